#pragma once
// A full-window node that can take touches and keys. Its origin stays at its position whatever its
// anchor; scale and rotation pivot about the anchor.
#include <vector>

#include "engine/Event.h"
#include "engine/EventListener.h"
#include "engine/Node.h"
#include "engine/RefPtr.h"

namespace engine {

class Touch;

enum class TouchMode { AllAtOnce, OneByOne };

class Layer : public Node {
public:
    static Layer* create();
    bool init() override;

    // The extension hook in which each scene builds its content.
    virtual void setScene() {}

    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return _touchEnabled; }
    void setTouchMode(TouchMode mode);
    TouchMode getTouchMode() const { return _touchMode; }
    void setSwallowsTouches(bool swallow);
    bool isSwallowsTouches() const { return _swallowsTouches; }
    // The listener that carries this layer's touches (null while touches are off).
    EventListener* getTouchListener() const { return _touchListener.get(); }

    void setKeyboardEnabled(bool enabled);
    bool isKeyboardEnabled() const { return _keyboardListener.get() != nullptr; }

    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);
    virtual void onTouchesBegan(const std::vector<Touch*>& touches, Event* event);
    virtual void onTouchesMoved(const std::vector<Touch*>& touches, Event* event);
    virtual void onTouchesEnded(const std::vector<Touch*>& touches, Event* event);
    virtual void onTouchesCancelled(const std::vector<Touch*>& touches, Event* event);
    virtual void onKeyReleased(KeyCode key, Event* event);

    ~Layer() override;

private:
    void rebuildTouchListener();

    bool _touchEnabled = false;
    bool _swallowsTouches = true;
    TouchMode _touchMode = TouchMode::AllAtOnce;
    RefPtr<EventListener> _touchListener;
    RefPtr<EventListenerKeyboard> _keyboardListener;
};

}  // namespace engine
