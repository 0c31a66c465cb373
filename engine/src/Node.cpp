#include "engine/Node.h"

#include <algorithm>
#include <cassert>
#include <cstring>

#include "engine/Action.h"
#include "engine/ActionManager.h"
#include "engine/EventDispatcher.h"
#include "engine/Log.h"
#include "engine/RefPtr.h"
#include "engine/Scene.h"

namespace engine {
namespace {
unsigned long g_nextArrival = 1;
unsigned long g_treeVersion = 0;
}  // namespace

unsigned long Node::getTreeVersion() { return g_treeVersion; }

Node* Node::create() { return createObject<Node>(); }

// Watched until it first enters a scene: only a node never shown may let go of its holders.
Node::Node() { watchFewReferences(true); }

Node::~Node() {
    if (!_children.empty()) ++g_treeVersion;
    for (Node* child : _children) {
        child->_parent = nullptr;
        child->release();
    }
    Scheduler::getInstance().unscheduleAllForTarget(this);
    EventDispatcher::getInstance().removeEventListenersForTarget(this);
}

bool Node::init() { return true; }

// --- children ---

void Node::addChild(Node* child) { addChild(child, child ? child->getLocalZOrder() : 0); }

void Node::addChild(Node* child, int localZOrder) {
    addChild(child, localZOrder, child ? child->getTag() : kInvalidTag);
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    ENGINE_CHECK(child, "addChild of null");
    if (!child) return;
    ENGINE_CHECK(!child->_parent, "addChild of a node that already has a parent");
    if (child->_parent) return;
    child->setTag(tag);
    insertChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    ENGINE_CHECK(child, "addChild of null");
    if (!child || child->_parent) return;
    child->setName(name);
    insertChild(child, localZOrder);
}

void Node::insertChild(Node* child, int z) {
    child->retain();
    child->_parent = this;
    child->_localZOrder = z;
    child->_orderOfArrival = g_nextArrival++;
    ++g_treeVersion;
    // Kept sorted: a newcomer goes after every child of equal z.
    auto position = std::upper_bound(_children.begin(), _children.end(), z,
                                     [](int value, const Node* n) { return value < n->_localZOrder; });
    _children.insert(position, child);
    child->updateDisplayedOpacity(_cascadeOpacityEnabled ? _displayedOpacity : 255);
    childAdded(child);
    if (_running) {
        // Held: its onEnter may remove it again.
        RefPtr<Node> held(child);
        child->onEnter();
        if (child->_parent == this) child->onEnterTransitionDidFinish();
    }
}

void Node::detachChild(Node* child, bool cleanup) {
    // A hook below may remove the child once more (its own onExit removing itself): one removal is enough.
    if (child->_detaching) return;
    RefPtr<Node> held(child);
    child->_detaching = true;
    if (child->_running) {
        child->onExitTransitionDidStart();
        if (child->_running) child->onExit();
    }
    if (cleanup) child->cleanup();
    auto it = std::find(_children.begin(), _children.end(), child);
    if (it != _children.end()) _children.erase(it);
    ++g_treeVersion;
    child->_parent = nullptr;
    child->_detaching = false;
    child->release();
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child || child->_parent != this) return;
    detachChild(child, cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    forEachChild([&](Node* child) { detachChild(child, cleanup); });
}

void Node::forEachChild(const std::function<void(Node*)>& hook) {
    // The children as the walk began, each held for the walk: a hook may remove, free or add any
    // node. One that has left this node by its turn is skipped; one added during the walk is not visited.
    const std::vector<RefPtr<Node>> children(_children.begin(), _children.end());
    for (const RefPtr<Node>& child : children) {
        if (child->_parent == this) hook(child.get());
    }
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (_parent) _parent->removeChild(this, cleanup);
}

void Node::reorderChild(Node* child, int localZOrder) {
    if (!child || child->_parent != this) return;
    auto it = std::find(_children.begin(), _children.end(), child);
    _children.erase(it);
    child->_localZOrder = localZOrder;
    child->_orderOfArrival = g_nextArrival++;
    ++g_treeVersion;
    auto position = std::upper_bound(_children.begin(), _children.end(), localZOrder,
                                     [](int value, const Node* n) { return value < n->_localZOrder; });
    _children.insert(position, child);
}

void Node::setLocalZOrder(int z) {
    // A child with a parent goes through reorderChild, because writing the field alone would leave
    // the parent's list unsorted, and the binary search in insertChild relies on that order.
    if (_parent) {
        _parent->reorderChild(this, z);
    } else {
        _localZOrder = z;
    }
}

Node* Node::getChildByTag(int tag) const {
    for (Node* child : _children) {
        if (child->getTag() == tag) return child;
    }
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* child : _children) {
        if (child->getName() == name) return child;
    }
    return nullptr;
}

// Climbs to the root of the tree; the result is null when that root is not a Scene.
Scene* Node::getScene() const {
    const Node* node = this;
    while (node->_parent) node = node->_parent;
    return dynamic_cast<Scene*>(const_cast<Node*>(node));
}

// --- geometry ---

void Node::setPosition(const Vec2& position) {
    _position = position;
    _transformStale = true;
}

Vec2 Node::getAnchorPointInPoints() const {
    const Size& size = getContentSize();
    const Vec2& anchor = getAnchorPoint();
    return {anchor.x * size.width, anchor.y * size.height};
}

float Node::getScale() const {
    ENGINE_CHECK(getScaleX() == getScaleY(), "getScale of a node with different x and y scales");
    return getScaleX();
}

AffineTransform Node::getNodeToParentTransform() const {
    if (!_keepsTransform) return workOutNodeToParentTransform();
    if (_transformStale) {
        _nodeToParent = workOutNodeToParentTransform();
        _transformStale = false;
    }
#ifndef NDEBUG
    // Checked builds catch a subclass whose getters moved on without a setter.
    const AffineTransform fresh = workOutNodeToParentTransform();
    assert(std::memcmp(&fresh, &_nodeToParent, sizeof fresh) == 0 && "a geometry getter changed without its setter");
#endif
    return _nodeToParent;
}

AffineTransform Node::workOutNodeToParentTransform() const {
    const Vec2 anchor = getAnchorPointInPoints();
    const Vec2& position = getPosition();
    // Scale and rotation pivot about the anchor; the anchor lands on the position unless this node
    // keeps its origin there (layers and scenes).
    AffineTransform transform = AffineTransform::translation(-anchor.x, -anchor.y)
                                    .then(AffineTransform::scaling(getScaleX(), getScaleY()))
                                    .then(AffineTransform::rotationClockwise(getRotation()));
    if (isIgnoreAnchorPointForPosition()) {
        transform = transform.then(AffineTransform::translation(anchor.x, anchor.y));
    }
    return transform.then(AffineTransform::translation(position.x, position.y));
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform transform = getNodeToParentTransform();
    // Applied from the inside out: this node's own transform comes first, then each ancestor's up
    // to the root.
    for (const Node* p = _parent; p; p = p->_parent) transform = transform.then(p->getNodeToParentTransform());
    return transform;
}

// The box is in the parent's space, not the world's.
Rect Node::getBoundingBox() const {
    const Size& size = getContentSize();
    return getNodeToParentTransform().apply(Rect(0.f, 0.f, size.width, size.height));
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const { return getNodeToWorldTransform().apply(nodePoint); }

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const { return getWorldToNodeTransform().apply(worldPoint); }

// --- look ---

void Node::setOpacity(uint8_t opacity) {
    _opacity = opacity;
    // A parent that does not cascade counts as fully opaque, 255.
    updateDisplayedOpacity(_parent && _parent->isCascadeOpacityEnabled() ? _parent->getDisplayedOpacity() : 255);
}

void Node::setCascadeOpacityEnabled(bool enabled) {
    _cascadeOpacityEnabled = enabled;
    updateDisplayedOpacity(_parent && _parent->isCascadeOpacityEnabled() ? _parent->getDisplayedOpacity() : 255);
}

void Node::updateDisplayedOpacity(uint8_t parentOpacity) {
    // The product is computed as int, so it cannot overflow a byte before the division: 128 under
    // a parent of 128 gives 16384 / 255 = 64.
    _displayedOpacity = static_cast<uint8_t>(getOpacity() * parentOpacity / 255);
    // With cascading off the children get 255 and keep their own opacity, whatever this node
    // shows.
    const uint8_t passed = _cascadeOpacityEnabled ? _displayedOpacity : 255;
    for (Node* child : _children) child->updateDisplayedOpacity(passed);
}

// --- lifecycle ---

void Node::onEnter() {
    _running = true;
    _hasEntered = true;
    watchFewReferences(false);
    // A child added by an earlier sibling's hook has entered already.
    forEachChild([](Node* child) {
        if (!child->_running) child->onEnter();
    });
    resumeSchedulerAndActions();
}

void Node::onEnterTransitionDidFinish() {
    forEachChild([](Node* child) { child->onEnterTransitionDidFinish(); });
}

void Node::onExitTransitionDidStart() {
    forEachChild([](Node* child) { child->onExitTransitionDidStart(); });
}

// Pauses this node's schedules and actions and clears the running flag before the children exit,
// so a node added from their hooks is not entered.
void Node::onExit() {
    pauseSchedulerAndActions();
    _running = false;
    forEachChild([](Node* child) {
        // A sibling's hook may have made this child exit already, for example by removing it and
        // adding it back.
        if (child->_running) child->onExit();
    });
}

// Drops actions and schedules for the whole subtree, where onExit merely pauses them; a node
// removed without cleanup can therefore resume them when it enters again.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllSelectors();
    forEachChild([](Node* child) { child->cleanup(); });
}

void Node::fewReferencesLeft() {
    // A node built and let go of without ever entering a scene (a map built in advance and replaced
    // unshown) is kept only by its own timers and paused actions: nothing can show it again, so they
    // stop and it goes, with its children. One that has been shown may be added again, so it stays.
    if (_hasEntered || _parent || _unseenAndLetGo) return;
    const unsigned held = (Scheduler::getInstance().holds(this) ? 1u : 0u) + (ActionManager::getInstance().holds(this) ? 1u : 0u);
    if (held == 0 || getReferenceCount() != held) return;
    // Once only: inside an update the holders let go at its end, and this is reached again meanwhile.
    _unseenAndLetGo = true;
    watchFewReferences(false);
    RefPtr<Node> self(this);
    cleanup();
}

void Node::pauseSchedulerAndActions() {
    Scheduler::getInstance().pauseTarget(this);
    ActionManager::getInstance().pauseTarget(this);
}

void Node::resumeSchedulerAndActions() {
    Scheduler::getInstance().resumeTarget(this);
    ActionManager::getInstance().resumeTarget(this);
}

// --- actions ---

Action* Node::runAction(Action* action) {
    ENGINE_CHECK(action, "runAction of null");
    if (!action) return nullptr;
    // On a node that is not running the action is added paused, and onEnter resumes it.
    ActionManager::getInstance().addAction(action, this, !_running);
    return action;
}

void Node::stopAllActions() { ActionManager::getInstance().removeAllActionsFromTarget(this); }

void Node::stopAction(Action* action) { ActionManager::getInstance().removeAction(action); }

void Node::stopActionByTag(int tag) { ActionManager::getInstance().removeActionByTag(tag, this); }

Action* Node::getActionByTag(int tag) const { return ActionManager::getInstance().getActionByTag(tag, this); }

size_t Node::getNumberOfRunningActions() const {
    return ActionManager::getInstance().getNumberOfRunningActionsInTarget(this);
}

// --- schedules ---

void Node::scheduleUpdate() {
    Scheduler::getInstance().scheduleUpdate(this, [this](float dt) { update(dt); }, !_running);
}

void Node::unscheduleUpdate() { Scheduler::getInstance().unscheduleUpdate(this); }

void Node::update(float) {}

void Node::schedule(const Scheduler::Callback& callback, float interval, const std::string& key) {
    Scheduler::getInstance().schedule(this, key, callback, interval, Scheduler::kRepeatForever, 0.f, !_running);
}

void Node::scheduleOnce(const Scheduler::Callback& callback, float delay, const std::string& key) {
    // Interval 0 and repeat count 0 leave a single call after the delay.
    Scheduler::getInstance().schedule(this, key, callback, 0.f, 0, delay, !_running);
}

void Node::unschedule(const std::string& key) { Scheduler::getInstance().unschedule(this, key); }

void Node::unscheduleAllSelectors() { Scheduler::getInstance().unscheduleAllForTarget(this); }

bool Node::isScheduled(const std::string& key) const { return Scheduler::getInstance().isScheduled(this, key); }

void Node::visit(const std::function<void(Node*)>& drawVisitor) {
    if (!isVisible()) return;
    // Children below zero lie under their parent, the others over it.
    size_t i = 0;
    for (; i < _children.size() && _children[i]->getLocalZOrder() < 0; ++i) _children[i]->visit(drawVisitor);
    drawVisitor(this);
    for (; i < _children.size(); ++i) _children[i]->visit(drawVisitor);
}

}  // namespace engine
