#pragma once
// One bone of an armature. Every bone is a child of its armature at its bone z order, so draw
// order is by z across the whole armature; the bone hierarchy (parent bones) lives only in the
// transforms. A bone's place in the armature is its rest transform combined with the current
// key-frame values, inside its parent bone's; its Node position, scale and rotation are not used.
// The current display is the bone's only child.
#include <vector>

#include "engine/BlendFunc.h"
#include "engine/BoneData.h"
#include "engine/Node.h"
#include "engine/RefPtr.h"
#include "engine/TweenValues.h"

namespace engine {

class Bone : public Node {
public:
    // Autoreleased; null for null data.
    static Bone* create(BoneData* data);
    using Node::init;
    bool init(BoneData* data);

    BoneData* getBoneData() const { return _data.get(); }
    Bone* getParentBone() const { return _parentBone; }
    // Refused (false, logged) when it would make the hierarchy a loop. The parent must belong to
    // the same armature, which keeps both alive.
    bool setParentBone(Bone* parent);

    size_t getDisplayCount() const { return _displays.size(); }
    // -1 when nothing is shown.
    int getDisplayIndex() const { return _displayIndex; }
    // -1 shows nothing; an index without a display shows nothing (logged).
    void changeDisplayWithIndex(int index);
    // The node shown, null when none.
    Node* getDisplayNode() const;

    // Key-frame values from the animation: display, transform and colour.
    void setTweenValues(const TweenValues& values);
    const TweenValues& getTweenValues() const { return _tween; }
    // The rest transform with the key-frame values applied.
    BoneTransform getCurrentTransform() const;
    BoneColor getCurrentColor() const;
    // From this bone's space to the armature's.
    AffineTransform getArmatureTransform() const;
    // The current display's skin inside the armature transform.
    AffineTransform getNodeToParentTransform() const override;

    // Passed to the sprite displays.
    void setBlendFunc(const BlendFunc& blendFunc);

private:
    void applyColor();

    RefPtr<BoneData> _data;
    // A sibling under the same armature, not owned.
    Bone* _parentBone = nullptr;
    std::vector<RefPtr<Node>> _displays;
    int _displayIndex = -1;
    TweenValues _tween;
};

}  // namespace engine
