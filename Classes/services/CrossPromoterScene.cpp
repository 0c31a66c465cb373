/*
 * Shows a promotion as a full scene: an optional background, the ad picture as a button, a title
 * that depends on the mode, and a close button on the picture's corner. Opening either replaces
 * the running scene, when a return scene is given, or is pushed on top of it, and closing undoes
 * whichever was used. Sizes are worked out from the ad outward, since the title and the close
 * button are scaled from the ad's size on screen. The ad button, the close button and the Back key
 * all end in the same close, which m_closed lets through once.
 */
#include "services/CrossPromoterScene.h"

#include <algorithm>

#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/MenuItemSprite.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/TransitionMoveInT.h"
#include "engine/TransitionSlideInB.h"
#include "services/CrossPromoter.h"

namespace {

// The ad's share is of the visible width and the close button's of the scaled ad's width. The two
// title shares are of the height that the ad leaves free.
constexpr float kAdWidthShare = 0.8f;
constexpr float kCloseWidthShare = 0.15f;
constexpr float kTitleTop = 0.98f;
constexpr float kTitlePictureShare = 1.f / 3.f;
constexpr float kTitleFontShare = 0.25f;

}  // namespace

void CrossPromoterScene::Open(ECPSceneMode mode, engine::Sprite* background, engine::Sprite* closeButton,
                              SPromotionalAd ad, const std::string& text, const engine::Color3B& color,
                              engine::Scene* returnScene) {
    // The ad is copied here, not moved, because it is still needed for the report below.
    engine::Scene* scene = createScene(mode, background, closeButton, ad, text, color, returnScene);
    if (!scene) return;
    engine::Director* director = engine::Director::getInstance();
    // closeButtonClicked makes the same choice, so the two must stay in step: a pushed scene is
    // popped, while a replaced one needs the return scene to go back to.
    if (returnScene) {
        director->replaceScene(engine::TransitionSlideInB::create(0.f, scene));
    } else {
        director->pushScene(engine::TransitionSlideInB::create(0.f, scene));
    }
    // Reached only when a scene was built, so a promotion without a picture is not reported as
    // shown.
    CrossPromoter::getInstance()->adShown(ad);
}

engine::Scene* CrossPromoterScene::createScene(ECPSceneMode mode, engine::Sprite* background,
                                               engine::Sprite* closeButton, SPromotionalAd ad, const std::string& text,
                                               const engine::Color3B& color, engine::Scene* returnScene) {
    CrossPromoterScene* layer = create(mode, background, closeButton, std::move(ad), text, color, returnScene);
    if (!layer) return nullptr;
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(layer);
    return scene;
}

CrossPromoterScene* CrossPromoterScene::create(ECPSceneMode mode, engine::Sprite* background,
                                               engine::Sprite* closeButton, SPromotionalAd ad, const std::string& text,
                                               const engine::Color3B& color, engine::Scene* returnScene) {
    return engine::createObject<CrossPromoterScene>(mode, background, closeButton, std::move(ad), text, color,
                                                    returnScene);
}

bool CrossPromoterScene::init(ECPSceneMode mode, engine::Sprite* background, engine::Sprite* closeButton,
                              SPromotionalAd ad, const std::string& text, const engine::Color3B& color,
                              engine::Scene* returnScene) {
    m_returnScene = returnScene;
    m_ad = std::move(ad);
    // The ad has to be stored before this test, which reads it from the member. The ad picture and
    // the close button are required; the background may be null.
    if (!Layer::init() || !m_ad.adSprite || !closeButton) return false;
    setKeyboardEnabled(true);
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    const float width = visible.width;
    const float height = visible.height;

    if (background) {
        background->setAnchorPoint(engine::Vec2(0.f, 0.f));
        background->setPosition(engine::Vec2(0.f, 0.f));
        const engine::Size size = background->getContentSize();
        // Width and height are scaled separately, so the picture fills the screen even if its
        // proportions change. A visible size of 1000 x 2000 over a 500 x 500 picture gives factors
        // 2 and 4.
        if (size.width > 0 && size.height > 0) background->setScale(width / size.width, height / size.height);
        addChild(background);
    }

    engine::Sprite* picture = m_ad.adSprite.get();
    auto* adButton = engine::MenuItemSprite::create(picture, picture, [this](engine::Ref*) { adClicked(); });
    const float pictureWidth = adButton->getContentSize().width;
    // A picture 400 wide on a visible width of 1000 gets 0.8 * 1000 / 400 = 2 and shows 800 wide.
    if (pictureWidth > 0) adButton->setScale(kAdWidthShare * width / pictureWidth);
    // Read after the scaling, so it is the size on screen; the layout below depends on that.
    const engine::Size adSize = adButton->getBoundingBox().size;

    // In this mode `text` names a picture. It takes a third of the free height: with a height of
    // 1000 and an ad 400 high, the title is 200 high.
    if (mode == ECPSceneModeMoreGames) {
        engine::Sprite* title = engine::Sprite::create(text);
        const float titleHeight = title->getContentSize().height;
        if (titleHeight > 0) title->setScale((height - adSize.height) * kTitlePictureShare / titleHeight);
        title->setAnchorPoint(engine::Vec2(0.5f, 1.f));
        title->setPosition(engine::Vec2(0.5f * width, kTitleTop * height));
        addChild(title);
    } else if (mode == ECPSceneModeExitPopup) {
        const float fontSize = (height - adSize.height) * kTitleFontShare;
        engine::Label* title = engine::Label::createWithTTF(kMoreGamesTitle, text, fontSize);
        const float labelWidth = title->getContentSize().width;
        // A label wider than the ad is made again at a proportionally smaller font size: at size
        // 40, a label 500 wide over an ad 400 wide is rebuilt at 32.
        if (labelWidth > adSize.width)
            title = engine::Label::createWithTTF(kMoreGamesTitle, text, fontSize * adSize.width / labelWidth);
        title->setAnchorPoint(engine::Vec2(0.5f, 1.f));
        title->setColor(color);
        title->setPosition(engine::Vec2(0.5f * width, kTitleTop * height));
        addChild(title);
    }

    auto* close =
        engine::MenuItemSprite::create(closeButton, closeButton, [this](engine::Ref*) { closeButtonClicked(); });
    const float closeWidth = close->getContentSize().width;
    if (closeWidth > 0) close->setScale(kCloseWidthShare * adSize.width / closeWidth);
    // Half the ad's size right and up from its position puts the close button on the ad's upper
    // right corner. Both items go into the same menu, so their positions share one space.
    close->setPosition(adButton->getPosition() + engine::Vec2(adSize.width / 2.f, adSize.height / 2.f));

    engine::Menu* menu = engine::Menu::create(adButton, close);
    addChild(menu);
    return true;
}

void CrossPromoterScene::adClicked() {
    if (m_closed) return;
    // A local copy, because closing may release this layer together with m_ad. After the close,
    // nothing here may touch a member.
    const SPromotionalAd ad = m_ad;
    closeButtonClicked();
    CrossPromoter::getInstance()->openLink(ad);
}

void CrossPromoterScene::closeButtonClicked() {
    // A second close before the scene has gone would leave (or pop) the scene below as well.
    if (m_closed) return;
    // Set before the director is called, so the guard already holds for a further tap or Back key
    // while the scene is still around.
    m_closed = true;
    CrossPromoter::getInstance()->adDissmissed();
    engine::Director* director = engine::Director::getInstance();
    if (m_returnScene) {
        director->replaceScene(engine::TransitionMoveInT::create(0.f, m_returnScene.get()));
    } else {
        director->popScene();
    }
}

// Back takes the same path as the close button, so the dismissal is reported and the return scene
// respected.
void CrossPromoterScene::onKeyReleased(engine::KeyCode key, engine::Event*) {
    if (key == engine::KeyCode::Back) closeButtonClicked();
}
