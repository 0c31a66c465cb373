#pragma once
// Drives the frame loop without a display: fixed time steps, injected touches and keys, and the
// application's launch, background and foreground hooks. Used by tests and by the headless game.
#include <functional>
#include <utility>

#include "engine/Director.h"
#include "engine/Event.h"
#include "engine/Geometry.h"

namespace engine {

class HeadlessRunner {
public:
    explicit HeadlessRunner(float frameTime = Director::kDefaultFrameTime) : _frameTime(frameTime) {}

    float getFrameTime() const { return _frameTime; }

    // The application hooks, as the platform calls them.
    bool launch();
    void enterBackground();
    void enterForeground();

    void step(unsigned frames = 1);
    // Runs as many whole frames as fit in `seconds` (rounded to the nearest frame).
    void advance(float seconds);
    // Steps until `done` holds; false when it did not within `maxSeconds`.
    bool runUntil(const std::function<bool()>& done, float maxSeconds);

    // Touches take effect at the start of the next frame.
    void touchDown(const Vec2& location, int id = 0);
    void touchMove(const Vec2& location, int id = 0);
    void touchUp(const Vec2& location, int id = 0);
    void touchCancel(const Vec2& location, int id = 0);
    // Down, one frame, up, one frame.
    void tap(const Vec2& location);
    void keyRelease(KeyCode key);

    // Called after each frame this runner runs, by whichever call ran it (a player driving the clock
    // through advance or tap included): the headless game watches the scene and takes its pictures
    // there. An empty function removes it.
    void setFrameObserver(std::function<void()> observer) { _observer = std::move(observer); }

private:
    float _frameTime;
    std::function<void()> _observer;
};

}  // namespace engine
