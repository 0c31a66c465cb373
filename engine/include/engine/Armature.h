#pragma once
// A skeletal animation node made from the armature data registered under a name: one Bone per
// bone record, hung from its parent bone by name, each a child of the armature at its z order,
// and an animation that plays the movements of the animation data of the same name. The
// armature advances on the virtual clock (a per-frame update) while it runs in a scene.
// Its content size is the box around its displays as first built; the anchor point refers to
// that box, and starts where the armature's own origin lies in it, so by default bone positions
// are relative to the armature's position.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/ArmatureAnimation.h"
#include "engine/ArmatureData.h"
#include "engine/BlendFunc.h"
#include "engine/Bone.h"
#include "engine/Node.h"
#include "engine/RefPtr.h"

namespace engine {

class Armature : public Node {
public:
    // Autoreleased; null (logged) when no armature data has that name.
    static Armature* create(const std::string& name);
    using Node::init;
    bool init(const std::string& name);

    ArmatureData* getArmatureData() const { return _data.get(); }
    ArmatureAnimation* getAnimation() const { return _animation.get(); }
    // Null when there is no such bone. Names match byte for byte.
    Bone* getBone(const std::string& name) const;
    // In the order of the bone records.
    const std::vector<Bone*>& getBones() const { return _bones; }

    // Passed to every sprite display.
    void setBlendFunc(const BlendFunc& blendFunc);
    const BlendFunc& getBlendFunc() const { return _blendFunc; }

    // The box around the displays of the visible bones, in the parent's space.
    Rect getBoundingBox() const override;
    AffineTransform getNodeToParentTransform() const override;
    void update(float dt) override;

private:
    // In the armature's own space; empty when nothing shows.
    Rect displayBox() const;

    RefPtr<ArmatureData> _data;
    std::unique_ptr<ArmatureAnimation> _animation;
    // Children of this node, which keeps them alive.
    std::vector<Bone*> _bones;
    std::map<std::string, Bone*> _bonesByName;
    BlendFunc _blendFunc;
    // Where the content box of the anchor point starts in the armature's own space.
    Vec2 _contentOrigin;
};

}  // namespace engine
