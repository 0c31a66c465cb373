/*
 * Builds a sprite-frame element that also refers to a particle system, an effect node and an
 * action. The shared fields go through the base class's initFrame, and only the three pointers are
 * set here.
 */
#include "ui/UIRichElementImageFrameWithFX.h"

namespace bubbles_gui {

UIRichElementImageFrameWithFX* UIRichElementImageFrameWithFX::create(uint8_t opacity, const std::string& frameName,
                                                                     float scaleX, float scaleY,
                                                                     engine::ParticleSystem* particles,
                                                                     engine::Node* effectSprite,
                                                                     engine::FiniteTimeAction* sequence,
                                                                     int lineHeight, float x, float y) {
    return engine::createObject<UIRichElementImageFrameWithFX>(opacity, frameName, scaleX, scaleY, particles,
                                                               effectSprite, sequence, lineHeight, x, y);
}

bool UIRichElementImageFrameWithFX::init(uint8_t o, const std::string& f, float sx, float sy, engine::ParticleSystem* p,
                                         engine::Node* e, engine::FiniteTimeAction* s, int lh, float px, float py) {
    // Calls initFrame, not the base init, which would tag the element as a plain IMAGE_FRAME.
    initFrame(IMAGE_FRAME_WITH_FX, o, f, sx, sy, lh, px, py);
    // Plain pointer copies that retain nothing; null is accepted and stored as it is.
    particles = p;
    effectSprite = e;
    sequence = s;
    return true;
}

}  // namespace bubbles_gui
