#pragma once
// One bone of an armature: its parent (by name; empty hangs it from the armature), draw order,
// rest transform, colour and displays.
#include <string>
#include <vector>

#include "engine/BoneColor.h"
#include "engine/BoneTransform.h"
#include "engine/DisplayData.h"
#include "engine/Ref.h"
#include "engine/RefPtr.h"

namespace engine {

class BoneData : public Ref {
public:
    // Autoreleased.
    static BoneData* create();
    bool init() { return true; }

    // In the order added; a null display is refused (logged).
    void addDisplayData(DisplayData* display);
    const std::vector<RefPtr<DisplayData>>& getDisplays() const { return _displays; }

    std::string name;
    std::string parentName;
    // Higher is drawn above, across the whole armature.
    int zOrder = 0;
    BoneTransform transform;
    BoneColor color;

private:
    std::vector<RefPtr<DisplayData>> _displays;
};

}  // namespace engine
