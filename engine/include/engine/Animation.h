#pragma once
// The frames of a frame animation and how to play them. It owns (retains) its frames; what a frame
// is belongs to the node that shows it (see FrameDisplay).
#include <vector>

#include "engine/Ref.h"
#include "engine/RefPtr.h"

namespace engine {

class Animation : public Ref {
public:
    // Null when a frame is null, the delay is negative or there are no loops.
    static Animation* create(const std::vector<Ref*>& frames, float delayPerUnit, unsigned loops = 1,
                             bool restoreOriginalFrame = false);

    const std::vector<RefPtr<Ref>>& getFrames() const { return _frames; }
    // Seconds each frame shows.
    float getDelayPerUnit() const { return _delayPerUnit; }
    unsigned getLoops() const { return _loops; }
    // Whether the frame shown before the animation comes back when it stops.
    bool getRestoreOriginalFrame() const { return _restoreOriginalFrame; }
    // Seconds of one loop.
    float getDuration() const { return _delayPerUnit * static_cast<float>(_frames.size()); }

private:
    Animation(const std::vector<Ref*>& frames, float delayPerUnit, unsigned loops, bool restoreOriginalFrame);

    std::vector<RefPtr<Ref>> _frames;
    float _delayPerUnit;
    unsigned _loops;
    bool _restoreOriginalFrame;
};

}  // namespace engine
