/*
 * Plays an Animation on a target that can display frames, mapping progress over all loops to a
 * frame index. The target is cast to FrameDisplay at start; if that fails, a warning is logged and
 * updates do nothing.
 */
#include "engine/Animate.h"

#include <algorithm>
#include <cmath>

#include "engine/FrameDisplay.h"
#include "engine/Log.h"
#include "engine/Node.h"

namespace engine {

Animate* Animate::create(Animation* animation) {
    ENGINE_CHECK(animation, "animate of a null animation");
    if (!animation) return nullptr;
    auto* animate = new Animate(animation);
    animate->autorelease();
    return animate;
}

Animate::Animate(Animation* animation) : _animation(animation) {
    // The progress covers all loops: three loops of 0.5 seconds last 1.5 seconds.
    initWithDuration(animation->getDuration() * static_cast<float>(animation->getLoops()));
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Forgets the last index so that a restarted action sets its first frame again.
    _shown = kNoFrame;
    _display = dynamic_cast<FrameDisplay*>(target);
    if (!_display) log(LogLevel::Warning, "actions", "animate on a node that shows no frames");
    _originalFrame = _display ? _display->getDisplayFrame() : nullptr;
}

void Animate::stop() {
    if (_display && _animation->getRestoreOriginalFrame()) _display->setDisplayFrame(_originalFrame.get());
    _display = nullptr;
    _originalFrame.reset();
    ActionInterval::stop();
}

void Animate::update(float t) {
    const auto& frames = _animation->getFrames();
    if (!_display || frames.empty()) return;
    // Position within the current loop; the very end shows the last frame.
    const float loops = t * static_cast<float>(_animation->getLoops());
    const float phase = t >= 1.f ? 1.f : loops - std::floor(loops);
    const size_t count = frames.size();
    // With 4 frames and 2 loops, t = 0.625 gives loops 1.25, phase 0.25 and index 1. At t = 1 the
    // product is 4, which min() brings back to 3.
    const size_t index = std::min(count - 1, static_cast<size_t>(std::max(0.f, phase) * static_cast<float>(count)));
    if (index == _shown) return;
    _shown = index;
    _display->setDisplayFrame(frames[index].get());
}

}  // namespace engine
