/*
 * Sizes a new scene to the window and centres its anchor; setScene is passed on to the first child
 * alone, and only if that is a Layer.
 */
#include "engine/Scene.h"

#include "engine/Director.h"
#include "engine/Layer.h"

namespace engine {

Scene* Scene::create() { return createObject<Scene>(); }

bool Scene::init() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

void Scene::setScene() {
    if (getChildren().empty()) return;
    if (auto* layer = dynamic_cast<Layer*>(getChildren().front())) layer->setScene();
}

}  // namespace engine
