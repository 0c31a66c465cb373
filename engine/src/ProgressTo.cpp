/*
 * Moves a node's percentage from its current value to a given one over a duration. The start value
 * is read when the action starts, not when it is created, so it continues from wherever earlier
 * actions left the node.
 */
#include "engine/ProgressTo.h"

#include "Tween.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/PercentageNode.h"

namespace engine {

ProgressTo* ProgressTo::create(float duration, float percentage) {
    auto* progress = new ProgressTo(duration, percentage);
    progress->autorelease();
    return progress;
}

ProgressTo::ProgressTo(float duration, float percentage) : _to(percentage) { initWithDuration(duration); }

void ProgressTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _bar = dynamic_cast<PercentageNode*>(target);
    if (_bar) {
        _from = _bar->getPercentage();
    } else {
        log(LogLevel::Warning, "actions", "progress action on a node without a percentage");
    }
}

// Does nothing when the target has no percentage.
void ProgressTo::update(float t) {
    if (_bar) _bar->setPercentage(tween::lerp(_from, _to, t));
}

}  // namespace engine
