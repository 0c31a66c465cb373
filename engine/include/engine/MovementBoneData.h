#pragma once
// The key frames of one bone in one movement, in frame order.
#include <string>
#include <vector>

#include "engine/FrameData.h"
#include "engine/Ref.h"
#include "engine/RefPtr.h"
#include "engine/TweenValues.h"

namespace engine {

class MovementBoneData : public Ref {
public:
    // Autoreleased.
    static MovementBoneData* create();
    bool init() { return true; }

    // Frames are kept in the order added; a null frame is refused (logged).
    void addFrameData(FrameData* frame);
    const std::vector<RefPtr<FrameData>>& getFrames() const { return _frames; }

    // The values at a frame (fractions allowed) of this bone's timeline: the key frame at or before
    // it, tweened toward the next one with the key frame's easing (or `defaultEasing` when the
    // key frame's is linear). Before the first key frame and after the last, that frame holds.
    TweenValues valuesAt(double frame, int defaultEasing) const;

    std::string name;
    // Fraction of the movement's duration by which this bone runs behind.
    float delay = 0.f;
    // Playback speed of this bone relative to the movement.
    float scale = 1.f;

private:
    std::vector<RefPtr<FrameData>> _frames;
};

}  // namespace engine
