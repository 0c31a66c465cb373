#pragma once
// One movement (a named animation) of an armature: its timing and the key frames of each bone it
// animates. Durations are in frames of the animation's frame rate.
#include <map>
#include <string>
#include <vector>

#include "engine/MovementBoneData.h"
#include "engine/Ref.h"
#include "engine/RefPtr.h"

namespace engine {

class MovementData : public Ref {
public:
    // Autoreleased.
    static MovementData* create();
    bool init() { return true; }

    // A bone already present keeps its first record (logged); a null record is refused.
    void addMovementBoneData(MovementBoneData* bone);
    // Null when the movement does not animate the bone. Names match byte for byte.
    MovementBoneData* getMovementBoneData(const std::string& boneName) const;
    // In the order added.
    const std::vector<RefPtr<MovementBoneData>>& getMovementBones() const { return _bones; }

    std::string name;
    int duration = 0;
    // Playback speed of this movement.
    float scale = 1.f;
    // Frames over which the bones blend into this movement from the previous one.
    int durationTo = 0;
    int durationTween = 0;
    bool loop = false;
    // Used for key frames whose own easing is linear.
    int tweenEasing = 0;

private:
    std::vector<RefPtr<MovementBoneData>> _bones;
    std::map<std::string, MovementBoneData*> _byName;
};

}  // namespace engine
