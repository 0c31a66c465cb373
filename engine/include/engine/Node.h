#pragma once
// The scene-graph node. A node owns (retains) its children; the tree is drawn and hit-tested in
// child order: ascending local z, and equal z in order of arrival (each addChild or reorder
// refreshes a node's arrival). Every property setter and getter is virtual, and the engine itself
// goes through them, so a subclass sees every change an action makes. Lifecycle hooks may change the
// tree (remove a sibling or the node itself, add children): the walks hold the children they visit.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "engine/Color.h"
#include "engine/Geometry.h"
#include "engine/Ref.h"
#include "engine/Scheduler.h"

namespace engine {

class Action;
class Scene;

class Node : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    static Node* create();
    virtual bool init();

    // --- children ---
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);
    virtual void removeChild(Node* child, bool cleanup = true);
    virtual void removeChildByTag(int tag, bool cleanup = true);
    virtual void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    virtual void removeFromParent() { removeFromParentAndCleanup(true); }
    virtual void removeFromParentAndCleanup(bool cleanup);
    virtual void reorderChild(Node* child, int localZOrder);
    // Children in draw order (lowest z first, then order of arrival).
    const std::vector<Node*>& getChildren() const { return _children; }
    size_t getChildrenCount() const { return _children.size(); }
    // Counts every change of any node's children or of their order (a child added, removed or
    // reordered, a parent gone with its children): what keeps an order derived from the tree can
    // tell whether it still holds.
    static unsigned long getTreeVersion();
    // First match in draw order.
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    Node* getParent() const { return _parent; }
    // The scene this node belongs to while it is in a scene's tree, else null.
    Scene* getScene() const;

    // --- identity ---
    virtual void setTag(int tag) { _tag = tag; }
    virtual int getTag() const { return _tag; }
    virtual void setName(const std::string& name) { _name = name; }
    virtual const std::string& getName() const { return _name; }
    virtual void setLocalZOrder(int z);
    virtual int getLocalZOrder() const { return _localZOrder; }
    unsigned long getOrderOfArrival() const { return _orderOfArrival; }

    // --- geometry ---
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    virtual const Vec2& getPosition() const { return _position; }
    virtual void setPositionX(float x) { setPosition(Vec2(x, getPosition().y)); }
    virtual float getPositionX() const { return getPosition().x; }
    virtual void setPositionY(float y) { setPosition(Vec2(getPosition().x, y)); }
    virtual float getPositionY() const { return getPosition().y; }
    virtual void setAnchorPoint(const Vec2& anchor) {
        _anchorPoint = anchor;
        _transformStale = true;
    }
    virtual const Vec2& getAnchorPoint() const { return _anchorPoint; }
    Vec2 getAnchorPointInPoints() const;
    virtual void setContentSize(const Size& size) {
        _contentSize = size;
        _transformStale = true;
    }
    virtual const Size& getContentSize() const { return _contentSize; }
    virtual void setScale(float scale) { setScaleX(scale); setScaleY(scale); }
    void setScale(float scaleX, float scaleY) { setScaleX(scaleX); setScaleY(scaleY); }
    // The uniform scale; logs when x and y differ.
    virtual float getScale() const;
    virtual void setScaleX(float scaleX) {
        _scaleX = scaleX;
        _transformStale = true;
    }
    virtual float getScaleX() const { return _scaleX; }
    virtual void setScaleY(float scaleY) {
        _scaleY = scaleY;
        _transformStale = true;
    }
    virtual float getScaleY() const { return _scaleY; }
    // Degrees, clockwise.
    virtual void setRotation(float degrees) {
        _rotation = degrees;
        _transformStale = true;
    }
    virtual float getRotation() const { return _rotation; }
    // Layers and scenes keep their origin at their position whatever their anchor.
    virtual void setIgnoreAnchorPointForPosition(bool ignore) {
        _ignoreAnchorPointForPosition = ignore;
        _transformStale = true;
    }
    virtual bool isIgnoreAnchorPointForPosition() const { return _ignoreAnchorPointForPosition; }

    // Box of the content after scale and rotation, in the parent's space.
    virtual Rect getBoundingBox() const;
    // Kept from one ask to the next until a geometry setter runs (touches, particles and aims ask
    // it of whole chains of parents many times a frame).
    virtual AffineTransform getNodeToParentTransform() const;
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const { return getNodeToWorldTransform().inverse(); }
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;

    // --- look ---
    virtual void setVisible(bool visible) { _visible = visible; }
    virtual bool isVisible() const { return _visible; }
    virtual void setOpacity(uint8_t opacity);
    virtual uint8_t getOpacity() const { return _opacity; }
    // Opacity after multiplying the cascading ancestors' opacities.
    virtual uint8_t getDisplayedOpacity() const { return _displayedOpacity; }
    virtual void setCascadeOpacityEnabled(bool enabled);
    virtual bool isCascadeOpacityEnabled() const { return _cascadeOpacityEnabled; }
    virtual void updateDisplayedOpacity(uint8_t parentOpacity);
    virtual void setColor(const Color3B& color) { _color = color; }
    virtual const Color3B& getColor() const { return _color; }

    // --- lifecycle ---
    bool isRunning() const { return _running; }
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    // Stops the node's actions and schedules, and those of its descendants.
    virtual void cleanup();

    // --- actions ---
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    // --- schedules (all keep running only while the node runs) ---
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float dt);
    template <typename T>
    void schedule(void (T::*selector)(float), float interval = 0.f,
                  unsigned repeat = Scheduler::kRepeatForever, float delay = 0.f) {
        Scheduler::getInstance().schedule(this, toSelector(selector), interval, repeat, delay, !_running);
    }
    template <typename T>
    void scheduleOnce(void (T::*selector)(float), float delay) {
        Scheduler::getInstance().schedule(this, toSelector(selector), 0.f, 0, delay, !_running);
    }
    template <typename T>
    void unschedule(void (T::*selector)(float)) {
        Scheduler::getInstance().unschedule(this, toSelector(selector));
    }
    void schedule(const Scheduler::Callback& callback, float interval, const std::string& key);
    void scheduleOnce(const Scheduler::Callback& callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    void unscheduleAllSelectors();
    bool isScheduled(const std::string& key) const;

    // The draw walk: children below zero, the node itself, then its other children; invisible
    // nodes are skipped with their subtrees.
    virtual void visit(const std::function<void(Node*)>& drawVisitor);
    // What the draw walk found this node to be (DrawRecorder::kindOf), kept because the walk runs
    // every frame and a node's type never changes once it is built. 0 until first drawn.
    uint8_t getDrawKind() const { return _drawKind; }
    void setDrawKind(uint8_t kind) { _drawKind = kind; }

    Node();
    ~Node() override;

protected:
    void fewReferencesLeft() override;
    // Called when a child is attached or detached, for containers that keep derived state.
    virtual void childAdded(Node*) {}
    // Room for that many children without growing; for containers that know their size.
    void reserveChildren(size_t count) { _children.reserve(count); }
    // For a subclass whose geometry getters answer from anything but these setters (a physics
    // body's place, a size laid out on demand): its transform is then worked out at every ask.
    void workOutTransformAtEveryAsk() { _keepsTransform = false; }

private:
    void insertChild(Node* child, int z);
    void detachChild(Node* child, bool cleanup);
    void forEachChild(const std::function<void(Node*)>& hook);
    AffineTransform workOutNodeToParentTransform() const;
    void pauseSchedulerAndActions();
    void resumeSchedulerAndActions();

    Node* _parent = nullptr;
    std::vector<Node*> _children;
    int _tag = kInvalidTag;
    std::string _name;
    int _localZOrder = 0;
    unsigned long _orderOfArrival = 0;

    Vec2 _position;
    Vec2 _anchorPoint;
    Size _contentSize;
    float _scaleX = 1.f;
    float _scaleY = 1.f;
    float _rotation = 0.f;
    bool _ignoreAnchorPointForPosition = false;
    // The transform the getters' values gave, until a setter changes one of them.
    mutable AffineTransform _nodeToParent;
    mutable bool _transformStale = true;
    bool _keepsTransform = true;

    bool _visible = true;
    uint8_t _opacity = 255;
    uint8_t _displayedOpacity = 255;
    bool _cascadeOpacityEnabled = false;
    Color3B _color;

    bool _running = false;
    bool _detaching = false;
    // Has been in a running scene: one that has may be shown again, paused, by whoever holds it.
    bool _hasEntered = false;
    // Let go of by everyone but its own timers and actions, before it ever entered a scene.
    bool _unseenAndLetGo = false;
    uint8_t _drawKind = 0;
};

}  // namespace engine
