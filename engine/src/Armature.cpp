/*
 * Builds a skeleton of bones from named armature data and lets an ArmatureAnimation pose them on
 * each update. Bones are direct children of the armature node, while their hierarchy is linked
 * separately through setParentBone(). The box around the displays at init fixes the content size,
 * the anchor and _contentOrigin, which getNodeToParentTransform() later uses.
 */
#include "engine/Armature.h"

#include <algorithm>

#include "engine/ArmatureDataManager.h"
#include "engine/Log.h"

namespace engine {

Armature* Armature::create(const std::string& name) { return createObject<Armature>(name); }

// Fails without armature data, but missing animation data is tolerated: ArmatureAnimation then
// works with an empty set.
bool Armature::init(const std::string& name) {
    ArmatureDataManager* manager = ArmatureDataManager::getInstance();
    _data = manager->getArmatureData(name);
    if (!_data) {
        log(LogLevel::Warning, "armature", "no armature data '%s'", name.c_str());
        return false;
    }
    if (!Node::init()) return false;
    setName(name);
    _animation = std::make_unique<ArmatureAnimation>(*this, manager->getAnimationData(name));
    for (const auto& boneData : _data->getBones()) {
        Bone* bone = Bone::create(boneData.get());
        if (!bone) continue;
        addChild(bone, boneData->zOrder);
        _bones.push_back(bone);
        _bonesByName.emplace(boneData->name, bone);
    }
    // Parents are linked in a second pass because a bone may be listed before its parent.
    for (Bone* bone : _bones) {
        const std::string& parentName = bone->getBoneData()->parentName;
        if (parentName.empty()) continue;
        Bone* parent = getBone(parentName);
        if (!parent) {
            log(LogLevel::Warning, "armature", "armature '%s': bone '%s' has no parent '%s'; it hangs from the armature",
                name.c_str(), bone->getName().c_str(), parentName.c_str());
            continue;
        }
        bone->setParentBone(parent);
    }
    // Measured after linking, when the bones have their parents.
    const Rect rest = displayBox();
    _contentOrigin = rest.origin;
    setContentSize(rest.size);
    if (rest.size.width > 0.f && rest.size.height > 0.f) {
        // Puts the anchor on the armature's own origin. A box from x = -20 with width 80 gives an
        // anchor x of 20 / 80 = 0.25. Flat boxes are skipped to avoid dividing by zero.
        setAnchorPoint(Vec2(-rest.origin.x / rest.size.width, -rest.origin.y / rest.size.height));
    }
    scheduleUpdate();
    return true;
}

Bone* Armature::getBone(const std::string& name) const {
    auto it = _bonesByName.find(name);
    return it == _bonesByName.end() ? nullptr : it->second;
}

void Armature::setBlendFunc(const BlendFunc& blendFunc) {
    _blendFunc = blendFunc;
    for (Bone* bone : _bones) bone->setBlendFunc(blendFunc);
}

// Union of the visible displays' boxes in the armature's own space; an empty rect at the origin if
// there are none.
Rect Armature::displayBox() const {
    bool any = false;
    float minX = 0.f, minY = 0.f, maxX = 0.f, maxY = 0.f;
    for (const Bone* bone : _bones) {
        const Node* display = bone->getDisplayNode();
        if (!bone->isVisible() || !display || !display->isVisible()) continue;
        const Size& size = display->getContentSize();
        if (size.width <= 0.f && size.height <= 0.f) continue;
        const Rect box = display->getNodeToParentTransform().then(bone->getNodeToParentTransform()).apply(
            Rect(0.f, 0.f, size.width, size.height));
        // The first box sets the limits outright; merging it with the initial zeros would stretch
        // the result to the origin.
        if (!any) {
            minX = box.getMinX(), minY = box.getMinY(), maxX = box.getMaxX(), maxY = box.getMaxY();
            any = true;
        } else {
            minX = std::min(minX, box.getMinX());
            minY = std::min(minY, box.getMinY());
            maxX = std::max(maxX, box.getMaxX());
            maxY = std::max(maxY, box.getMaxY());
        }
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

Rect Armature::getBoundingBox() const { return getNodeToParentTransform().apply(displayBox()); }

AffineTransform Armature::getNodeToParentTransform() const {
    // The node transform places the content box; the bones live in the armature's own space.
    return AffineTransform::translation(-_contentOrigin.x, -_contentOrigin.y).then(Node::getNodeToParentTransform());
}

void Armature::update(float dt) { _animation->update(dt); }

}  // namespace engine
