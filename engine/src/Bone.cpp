/*
 * Shows one of several displays as a child node and places it from bone data, tween values and the
 * chain of parent bones. init builds the displays; later setTweenValues picks one and colours it,
 * while the transforms are worked out on each request. Parent bones are linked through
 * _parentBone, apart from the node tree.
 */
#include "engine/Bone.h"

#include "engine/DisplayFactory.h"
#include "engine/Log.h"
#include "engine/Sprite.h"

namespace engine {

Bone* Bone::create(BoneData* data) { return createObject<Bone>(data); }

bool Bone::init(BoneData* data) {
    ENGINE_CHECK(data, "Bone of null data");
    if (!data || !Node::init()) return false;
    _data = data;
    setName(data->name);
    // One node for each display record, in the same order: _displayIndex is used on both lists, so
    // the data's displays must not be reordered or removed afterwards.
    for (const auto& display : data->getDisplays()) _displays.emplace_back(DisplayFactory::createDisplay(*display));
    changeDisplayWithIndex(_displays.empty() ? -1 : 0);
    return true;
}

bool Bone::setParentBone(Bone* parent) {
    // The walks up the chain end only at a bone with no parent, so a loop would hang them. A null
    // parent skips this check and detaches the bone.
    for (const Bone* b = parent; b; b = b->_parentBone) {
        if (b == this) {
            log(LogLevel::Warning, "armature", "bone '%s' cannot hang from '%s': that would make a loop",
                getName().c_str(), parent->getName().c_str());
            return false;
        }
    }
    _parentBone = parent;
    return true;
}

void Bone::changeDisplayWithIndex(int index) {
    if (index == _displayIndex) return;
    // Without clean-up: a display keeps its own actions and schedules (a particle system's) for
    // when it is shown again.
    if (Node* shown = getDisplayNode()) removeChild(shown, false);
    const bool exists = index >= 0 && static_cast<size_t>(index) < _displays.size();
    if (index >= 0 && !exists) {
        log(LogLevel::Warning, "armature", "bone '%s' has no display %d", getName().c_str(), index);
    }
    // Any negative or unknown index hides the bone's display.
    _displayIndex = exists ? index : -1;
    if (Node* shown = getDisplayNode()) {
        addChild(shown);
        applyColor();
    }
}

Node* Bone::getDisplayNode() const { return _displayIndex < 0 ? nullptr : _displays[_displayIndex].get(); }

void Bone::setTweenValues(const TweenValues& values) {
    _tween = values;
    changeDisplayWithIndex(values.displayIndex);
    // Needed even after the call above, which returns early when the index is unchanged.
    applyColor();
}

BoneTransform Bone::getCurrentTransform() const { return _data->transform.combinedWith(_tween.transform); }

BoneColor Bone::getCurrentColor() const { return _data->color.combinedWith(_tween.color); }

AffineTransform Bone::getArmatureTransform() const {
    AffineTransform transform = getCurrentTransform().toAffine();
    for (const Bone* b = _parentBone; b; b = b->_parentBone) {
        // From the bone outwards: its own transform first, then each ancestor's.
        transform = transform.then(b->getCurrentTransform().toAffine());
    }
    return transform;
}

AffineTransform Bone::getNodeToParentTransform() const {
    const AffineTransform bone = getArmatureTransform();
    if (_displayIndex < 0) return bone;
    // The skin places the display within the bone, so it applies before the bone's transform.
    return _data->getDisplays()[_displayIndex]->skin.toAffine().then(bone);
}

void Bone::setBlendFunc(const BlendFunc& blendFunc) {
    for (const auto& display : _displays) {
        // Hidden displays are set too, and those that are not sprites are passed over.
        if (auto* sprite = dynamic_cast<Sprite*>(display.get())) sprite->setBlendFunc(blendFunc);
    }
}

void Bone::applyColor() {
    Node* shown = getDisplayNode();
    if (!shown) return;
    const BoneColor color = getCurrentColor();
    shown->setOpacity(color.a);
    shown->setColor(Color3B(color.r, color.g, color.b));
}

}  // namespace engine
