/*
 * Holds the key frames of one bone and computes its pose at a given frame time. The search takes
 * the frames in the order they were added, so they must be added by rising frameIndex.
 */
#include "engine/MovementBoneData.h"

#include "engine/Log.h"
#include "engine/TweenEasing.h"

namespace engine {

MovementBoneData* MovementBoneData::create() { return createObject<MovementBoneData>(); }

void MovementBoneData::addFrameData(FrameData* frame) {
    ENGINE_CHECK(frame, "addFrameData of null");
    if (frame) _frames.emplace_back(frame);
}


TweenValues MovementBoneData::valuesAt(double frame, int defaultEasing) const {
    TweenValues values;
    if (_frames.empty()) return values;
    // The last key frame at or before `frame`; the first when `frame` comes before all of them.
    size_t i = 0;
    while (i + 1 < _frames.size() && _frames[i + 1]->frameIndex <= frame) ++i;
    const FrameData& from = *_frames[i];
    values.transform = from.transform;
    values.color = from.color;
    values.displayIndex = from.displayIndex;
    // Past the last key, before the first, or without tweening, the key's values hold unchanged.
    if (i + 1 == _frames.size() || !from.isTween || frame <= from.frameIndex) return values;

    const FrameData& to = *_frames[i + 1];
    const double span = to.frameIndex - from.frameIndex;
    if (span <= 0) return values;
    // An easing of 0 on the key means the caller's default applies.
    const int easing = from.tweenEasing != 0 ? from.tweenEasing : defaultEasing;
    // Keys at 10 and 20 with frame 15 feed 0.5 to the easing. The display index stays that of the
    // earlier key.
    const float t = easing::tweenEasing(easing, static_cast<float>((frame - from.frameIndex) / span));
    values.transform = BoneTransform::lerp(from.transform, to.transform, t);
    values.color = BoneColor::lerp(from.color, to.color, t);
    return values;
}

}  // namespace engine
