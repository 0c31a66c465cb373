/*
 * Shows a centred logo on a plain background and then hands over to the loading scene. The layer
 * builds its picture in init(), starts its timer in onEnter(), and the timer's callback replaces
 * the scene with a fade.
 */
#include "app/shell/SplashScene.h"

#include "engine/Director.h"
#include "engine/LayerColor.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/TransitionFade.h"
#include "scenes/frontend/LoadingScene.h"

engine::Scene* SplashScene::createScene() {
    engine::Scene* scene = engine::Scene::create();
    // If the layer cannot be made, the caller still gets a valid but empty scene, which has no
    // timer to move on from it.
    if (SplashScene* layer = create()) scene->addChild(layer);
    return scene;
}

SplashScene* SplashScene::create() { return engine::createObject<SplashScene>(); }

bool SplashScene::init() {
    if (!Layer::init()) return false;
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();

    engine::LayerColor* background = engine::LayerColor::create(engine::Color4B(58, 58, 58, 255));
    const engine::Size backgroundSize = background->getContentSize();
    background->setScaleX(visible.width / backgroundSize.width);
    background->setScaleY(visible.height / backgroundSize.height);
    background->setAnchorPoint(engine::Vec2(0, 0));
    background->setPosition(engine::Vec2(0, 0));
    addChild(background, 0);

    engine::Sprite* logo = engine::Sprite::create("quendorpng.png");
    // Makes the logo 60% of the visible width: a 500-wide picture on a 1000-wide view is scaled by
    // 1.2. One factor serves both axes, so its proportions hold.
    logo->setScale(0.6f * visible.width / logo->getContentSize().width);
    logo->setPosition(visible.width / 2, visible.height / 2);
    addChild(logo, 0);
    return true;
}

void SplashScene::onEnter() {
    Layer::onEnter();
    // Started on entering rather than in init(), so time between building and showing the scene is
    // not taken from the display time.
    scheduleOnce(&SplashScene::finishSplash, kShowSeconds);
}

void SplashScene::finishSplash(float) {
    engine::Director::getInstance()->replaceScene(engine::TransitionFade::create(kFadeSeconds, LoadingScene::createScene()));
}
