#pragma once
#include <cstddef>

#include "engine/ActionInterval.h"
#include "engine/Animation.h"
#include "engine/RefPtr.h"

namespace engine {

class FrameDisplay;

// Plays an animation on a FrameDisplay target: each frame for the animation's delay, all its loops.
// A target that is not one is logged at the start and left alone.
class Animate : public ActionInterval {
public:
    // Null without an animation.
    static Animate* create(Animation* animation);

    Animation* getAnimation() const { return _animation.get(); }

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    static constexpr size_t kNoFrame = static_cast<size_t>(-1);
    explicit Animate(Animation* animation);

    RefPtr<Animation> _animation;
    FrameDisplay* _display = nullptr;  // the target itself, seen through its interface
    RefPtr<Ref> _originalFrame;        // held: the display may drop it while the animation runs
    size_t _shown = kNoFrame;
};

}  // namespace engine
