/*
 * Moves a node's percentage between two fixed values over a duration. startWithTarget() looks for
 * the PercentageNode interface and must run before update(), which uses the pointer it stores.
 */
#include "engine/ProgressFromTo.h"

#include "Tween.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/PercentageNode.h"

namespace engine {

ProgressFromTo* ProgressFromTo::create(float duration, float fromPercentage, float toPercentage) {
    auto* progress = new ProgressFromTo(duration, fromPercentage, toPercentage);
    progress->autorelease();
    return progress;
}

ProgressFromTo::ProgressFromTo(float duration, float fromPercentage, float toPercentage)
    : _from(fromPercentage), _to(toPercentage) {
    initWithDuration(duration);
}

void ProgressFromTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // The cast gives null for other nodes; the action then runs its full time without effect.
    _bar = dynamic_cast<PercentageNode*>(target);
    if (!_bar) log(LogLevel::Warning, "actions", "progress action on a node without a percentage");
}

void ProgressFromTo::update(float t) {
    if (_bar) _bar->setPercentage(tween::lerp(_from, _to, t));
}

}  // namespace engine
