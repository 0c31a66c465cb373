#pragma once
#include "engine/Layer.h"

namespace engine {
class Scene;
}

// The logo on a dark background for one second, then a fade to the loading scene.
class SplashScene : public engine::Layer {
public:
    static constexpr float kShowSeconds = 1.0f;
    static constexpr float kFadeSeconds = 0.3f;

    static engine::Scene* createScene();
    static SplashScene* create();

    bool init() override;
    void onEnter() override;
    void finishSplash(float dt);
};
