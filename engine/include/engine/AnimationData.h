#pragma once
// The movements of one armature, registered under the armature's name.
#include <map>
#include <string>
#include <vector>

#include "engine/MovementData.h"
#include "engine/Ref.h"
#include "engine/RefPtr.h"

namespace engine {

class AnimationData : public Ref {
public:
    // Autoreleased.
    static AnimationData* create();
    bool init() { return true; }

    // A movement already present keeps its first record (logged); a null record is refused.
    void addMovement(MovementData* movement);
    // Null when there is no such movement. Names match byte for byte.
    MovementData* getMovement(const std::string& name) const;
    // In the order added.
    const std::vector<std::string>& getMovementNames() const { return _names; }
    size_t getMovementCount() const { return _names.size(); }

    std::string name;

private:
    std::map<std::string, RefPtr<MovementData>> _movements;
    std::vector<std::string> _names;
};

}  // namespace engine
