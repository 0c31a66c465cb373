#include "scenes/frontend/LoadingScene.h"

#include "engine/Scene.h"

engine::Scene* LoadingScene::createScene() {
    engine::Scene* scene = engine::Scene::create();
    if (LoadingScene* layer = create()) scene->addChild(layer);
    return scene;
}

LoadingScene* LoadingScene::create() { return engine::createObject<LoadingScene>(); }
