#pragma once
#include <string>

#include "engine/FiniteTimeAction.h"
#include "engine/Node.h"
#include "engine/ParticleSystem.h"
#include "ui/UIRichElementImageFrame.h"

namespace bubbles_gui {

// A sprite frame carrying a particle effect and an effect sprite, with an action sequence repeated on
// it forever. The three are not owned: the creator keeps them alive while the element is listed.
class UIRichElementImageFrameWithFX : public UIRichElementImageFrame {
public:
    static UIRichElementImageFrameWithFX* create(uint8_t opacity, const std::string& frameName, float scaleX,
                                                 float scaleY, engine::ParticleSystem* particles, engine::Node* effectSprite,
                                                 engine::FiniteTimeAction* sequence, int lineHeight, float x,
                                                 float y);
    bool init(uint8_t opacity, const std::string& frameName, float scaleX, float scaleY, engine::ParticleSystem* particles,
              engine::Node* effectSprite, engine::FiniteTimeAction* sequence, int lineHeight, float x, float y);

    engine::ParticleSystem* particles = nullptr;
    engine::Node* effectSprite = nullptr;
    engine::FiniteTimeAction* sequence = nullptr;
};

}  // namespace bubbles_gui
