#pragma once
#include "engine/Layer.h"

namespace engine {
class Scene;
}

// The first scene after the splash. Its loading work (social login check, asset preloading, the map
// built in advance, play and connect buttons) arrives with the front-end screens.
class LoadingScene : public engine::Layer {
public:
    static engine::Scene* createScene();
    static LoadingScene* create();
};
