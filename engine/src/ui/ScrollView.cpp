/*
 * Moves a container node inside a smaller view, by touch, by direct calls or by a timed animation.
 * Changes of offset go through placeContainer, which calls the virtual onScrolled only for a real
 * move. Offsets are the container's position: zero at most and negative when scrolled, except
 * while a bouncing drag pulls past the limits. Once the touch ends or is cancelled, settle
 * animates such an offset back into range.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/Touch.h"

namespace engine::ui {

ScrollView* ScrollView::create() { return createObject<ScrollView>(); }

ScrollView* ScrollView::create(const Size& viewSize) { return createObject<ScrollView>(viewSize); }

bool ScrollView::init() { return init(Size()); }

bool ScrollView::init(const Size& viewSize) {
    if (!Widget::init()) return false;
    ignoreContentAdaptWithSize(false);
    setTouchEnabled(true);
    _container = Layout::create();
    _container->setAnchorPoint(Vec2());
    // The qualified call makes the container a direct child of the view through Widget's own
    // addChild.
    Widget::addChild(_container.get());
    // Comes after the container exists, so a size change can already be applied to it.
    setContentSize(viewSize);
    return true;
}

void ScrollView::setContainerSize(const Size& size) {
    _container->setContentSize(size);
    // A smaller container may leave the old offset out of range, so it is clamped again.
    placeContainer(clamped(getContentOffset()));
}

Vec2 ScrollView::getContentOffset() const { return _container ? _container->getPosition() : Vec2(); }

Vec2 ScrollView::minContainerOffset() const {
    const Size& view = getContentSize();
    const Size& inner = _container->getContentSize();
    // With a view 200 high and a container 500 high the lowest y is -300, where the container's
    // top meets the view's top. A container smaller than the view gives 0, which pins it to the
    // origin and keeps low <= high, as std::clamp requires.
    return Vec2(std::min(0.f, view.width - inner.width), std::min(0.f, view.height - inner.height));
}

Vec2 ScrollView::maxContainerOffset() const { return Vec2(); }

Vec2 ScrollView::clamped(const Vec2& offset) const {
    const Vec2 low = minContainerOffset();
    const Vec2 high = maxContainerOffset();
    return Vec2(std::clamp(offset.x, low.x, high.x), std::clamp(offset.y, low.y, high.y));
}

void ScrollView::placeContainer(const Vec2& offset) {
    // An unchanged offset sends no notification, so code that needs onScrolled can't count on it
    // after each call.
    if (offset.x == getContentOffset().x && offset.y == getContentOffset().y) return;
    _container->setPosition(offset);
    onScrolled();
}

void ScrollView::onScrolled() {
    if (_delegate) _delegate->scrollViewDidScroll(this);
}

void ScrollView::setContentOffset(const Vec2& offset, bool animated) {
    if (animated) {
        setContentOffsetInDuration(offset, kAnimationDuration);
        return;
    }
    _animating = false;
    // Past the limits is allowed only during a drag of a bouncing view; otherwise the offset is
    // clamped.
    placeContainer(_bounceable && _dragging ? offset : clamped(offset));
}

void ScrollView::setContentOffsetInDuration(const Vec2& offset, float duration) {
    // Keeps a zero duration out of the division in update. The call passes false, so the two
    // methods don't call each other forever.
    if (duration <= 0.f) {
        setContentOffset(offset, false);
        return;
    }
    // The start may lie out of range, as after a bounce; the target is clamped.
    _animationFrom = getContentOffset();
    _animationTo = clamped(offset);
    _animationTime = 0.f;
    _animationDuration = duration;
    _animating = true;
    scheduleUpdate();
}

void ScrollView::update(float dt) {
    // Clearing _animating elsewhere doesn't unschedule the updates; the next one does so here.
    if (!_animating) {
        unscheduleUpdate();
        return;
    }
    _animationTime += dt;
    // Capped at 1 so that a long frame doesn't overshoot the target.
    const float t = std::min(1.f, _animationTime / _animationDuration);
    placeContainer(_animationFrom + (_animationTo - _animationFrom) * t);
    if (t >= 1.f) {
        _animating = false;
        unscheduleUpdate();
    }
}

void ScrollView::onSizeChanged() {
    // The size may change before init has made the container.
    if (_container) placeContainer(clamped(getContentOffset()));
}

bool ScrollView::interceptsTouch(Touch* touch) const {
    // Measured from where the touch began, so a slow drag made of tiny steps still passes the
    // threshold. Travel across the scroll direction doesn't count.
    const Vec2 travel = touch->getLocation() - touch->getStartLocation();
    const bool horizontal = _direction != Direction::Vertical && std::fabs(travel.x) > kDragThreshold;
    const bool vertical = _direction != Direction::Horizontal && std::fabs(travel.y) > kDragThreshold;
    return horizontal || vertical;
}

bool ScrollView::onTouchBegan(Touch* touch) {
    // A new touch stops a running animation, which would otherwise fight the finger.
    _animating = false;
    _dragging = true;
    return Widget::onTouchBegan(touch);
}

void ScrollView::onTouchMoved(Touch* touch) {
    Vec2 delta = touch->getDelta();
    if (_direction == Direction::Vertical) delta.x = 0.f;
    if (_direction == Direction::Horizontal) delta.y = 0.f;
    const Vec2 target = getContentOffset() + delta;
    placeContainer(_bounceable ? target : clamped(target));
    Widget::onTouchMoved(touch);
}

void ScrollView::settle() {
    _dragging = false;
    const Vec2 inRange = clamped(getContentOffset());
    // After a drag to y = 40 with a limit of 0, this glides back to 0. Without bouncing the offset
    // is already in range and nothing starts.
    if (inRange.x != getContentOffset().x || inRange.y != getContentOffset().y) setContentOffset(inRange, true);
}

void ScrollView::onTouchEnded(Touch* touch) {
    settle();
    Widget::onTouchEnded(touch);
}

void ScrollView::onTouchCancelled(Touch* touch) {
    settle();
    Widget::onTouchCancelled(touch);
}

Widget* ScrollView::createCloneInstance() const { return ScrollView::create(); }

void ScrollView::copySpecialProperties(const Widget* source) {
    const auto* view = static_cast<const ScrollView*>(source);
    _direction = view->_direction;
    _bounceable = view->_bounceable;
    setContainerSize(view->_container->getContentSize());
    // The container's size is copied first; the offset is then taken over unclamped, even in the
    // middle of a bounce.
    placeContainer(view->getContentOffset());
}

void ScrollView::copyClonedChildren(Widget* copy) const {
    // The container is the copy's own; only what it holds is copied.
    cloneWidgetsInto(_container.get(), static_cast<ScrollView*>(copy)->getContainer());
}

}  // namespace engine::ui
