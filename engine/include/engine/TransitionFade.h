#pragma once
#include "engine/Color.h"
#include "engine/TransitionScene.h"

namespace engine {

// Fades the outgoing scene to a colour over the first half and the incoming scene in over the second.
class TransitionFade : public TransitionScene {
public:
    static TransitionFade* create(float duration, Scene* incoming, const Color3B& color = Color3B::black());
    // The colour overlay, for tests: its opacity follows the fade.
    Node* getOverlay() const { return _overlay; }
    bool init(float duration, Scene* incoming, const Color3B& color);

protected:
    void onEnter() override;
    void onProgress(float t) override;

private:
    Color3B _color;
    Node* _overlay = nullptr;
};

}  // namespace engine
