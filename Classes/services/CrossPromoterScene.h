#pragma once
#include <string>

#include "engine/Color.h"
#include "services/ECPSceneMode.h"
#include "services/SPromotionalAd.h"

namespace engine {
class Scene;
class Sprite;
}  // namespace engine

// The full-screen promotion. Its screen arrives with the platform services; until then opening it
// shows nothing.
class CrossPromoterScene {
public:
    static void Open(ECPSceneMode mode, engine::Sprite* background, engine::Sprite* closeButton, SPromotionalAd ad,
                     const std::string& text, const engine::Color3B& color, engine::Scene* returnScene);
};
