#pragma once
// A widget that shows part of a larger container and moves it with a drag. The content offset is the
// container's position: from (view - container) up to (0, 0) on each scrolled axis; a bounceable view
// may be dragged past that range and springs back on release. The delegate hears every change of the
// offset, also those made in code. A drag that begins on a widget inside the view takes the touch from
// it once it has travelled past the threshold along a scrolled axis: that widget's touch is cancelled.
#include "engine/RefPtr.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

class ScrollView;

class ScrollViewDelegate {
public:
    virtual void scrollViewDidScroll(ScrollView* view) = 0;

protected:
    ~ScrollViewDelegate() = default;
};

class ScrollView : public Widget {
public:
    enum class Direction { Horizontal, Vertical, Both };
    static constexpr float kDragThreshold = 10.f;
    static constexpr float kAnimationDuration = 0.15f;

    static ScrollView* create();
    static ScrollView* create(const Size& viewSize);
    bool init() override;
    virtual bool init(const Size& viewSize);

    void setViewSize(const Size& size) { setContentSize(size); }
    const Size& getViewSize() const { return getContentSize(); }
    Layout* getContainer() const { return _container.get(); }
    void setContainerSize(const Size& size);
    void setDirection(Direction direction) { _direction = direction; }
    Direction getDirection() const { return _direction; }
    void setBounceable(bool bounceable) { _bounceable = bounceable; }
    bool isBounceable() const { return _bounceable; }
    void setDelegate(ScrollViewDelegate* delegate) { _delegate = delegate; }
    ScrollViewDelegate* getDelegate() const { return _delegate; }

    Vec2 getContentOffset() const;
    // Animated: over kAnimationDuration. Outside a bounceable drag the offset stays in range.
    void setContentOffset(const Vec2& offset, bool animated = false);
    void setContentOffsetInDuration(const Vec2& offset, float duration);
    Vec2 minContainerOffset() const;
    Vec2 maxContainerOffset() const;
    bool isDragging() const { return _dragging; }

    bool interceptsTouch(Touch* touch) const override;
    bool onTouchBegan(Touch* touch) override;
    void onTouchMoved(Touch* touch) override;
    void onTouchEnded(Touch* touch) override;
    void onTouchCancelled(Touch* touch) override;

protected:
    // Every offset change ends here.
    virtual void onScrolled();
    void update(float dt) override;
    void onSizeChanged() override;
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget* source) override;
    void copyClonedChildren(Widget* copy) const override;

private:
    Vec2 clamped(const Vec2& offset) const;
    void placeContainer(const Vec2& offset);
    void settle();

    RefPtr<Layout> _container;
    Direction _direction = Direction::Vertical;
    bool _bounceable = true;
    bool _dragging = false;
    ScrollViewDelegate* _delegate = nullptr;
    // A coded move in progress.
    bool _animating = false;
    Vec2 _animationFrom, _animationTo;
    float _animationTime = 0.f, _animationDuration = 0.f;
};

}  // namespace engine::ui
