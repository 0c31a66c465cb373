/*
 * Drives the application without a window, by running the director's main loop in steps of a fixed
 * frame time. Touch and key methods only queue input with the event dispatcher, so frames must be
 * stepped afterwards for it to take effect.
 */
#include "engine/HeadlessRunner.h"

#include <cmath>

#include "engine/Application.h"
#include "engine/EventDispatcher.h"
#include "engine/Log.h"

namespace engine {

bool HeadlessRunner::launch() {
    Application* app = Application::getInstance();
    ENGINE_CHECK(app, "launch without an application object");
    return app && app->applicationDidFinishLaunching();
}

void HeadlessRunner::enterBackground() {
    if (Application* app = Application::getInstance()) app->applicationDidEnterBackground();
}

void HeadlessRunner::enterForeground() {
    if (Application* app = Application::getInstance()) app->applicationWillEnterForeground();
}

void HeadlessRunner::step(unsigned frames) {
    for (unsigned i = 0; i < frames; ++i) {
        Director::getInstance()->mainLoop(_frameTime);
        // Runs after each frame, so it sees that frame's finished state.
        if (_observer) _observer();
    }
}

void HeadlessRunner::advance(float seconds) {
    const long frames = std::lround(static_cast<double>(seconds) / _frameTime);
    if (frames > 0) step(static_cast<unsigned>(frames));
}

bool HeadlessRunner::runUntil(const std::function<bool()>& done, float maxSeconds) {
    const long maxFrames = std::lround(static_cast<double>(maxSeconds) / _frameTime);
    for (long i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        step();
    }
    // A last check, covering the final frame and a limit of zero frames.
    return done();
}

void HeadlessRunner::touchDown(const Vec2& location, int id) {
    EventDispatcher::getInstance().queueTouch(TouchPhase::Began, id, location);
}

void HeadlessRunner::touchMove(const Vec2& location, int id) {
    EventDispatcher::getInstance().queueTouch(TouchPhase::Moved, id, location);
}

void HeadlessRunner::touchUp(const Vec2& location, int id) {
    EventDispatcher::getInstance().queueTouch(TouchPhase::Ended, id, location);
}

void HeadlessRunner::touchCancel(const Vec2& location, int id) {
    EventDispatcher::getInstance().queueTouch(TouchPhase::Cancelled, id, location);
}

void HeadlessRunner::tap(const Vec2& location) {
    touchDown(location);
    // Puts the press and the release in separate frames.
    step();
    touchUp(location);
    step();
}

void HeadlessRunner::keyRelease(KeyCode key) { EventDispatcher::getInstance().queueKeyReleased(key); }

}  // namespace engine
