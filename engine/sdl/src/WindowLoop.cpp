/*
 * Runs the game in fixed steps against the real clock. Each tick adds the time passed to a debt,
 * sleeps if less than a frame is owed, passes on input, then steps off the debt and presents once.
 * It returns false when the window closes or the ended director has no scene left.
 */
#include "engine/sdl/WindowLoop.h"

#include <algorithm>

#include "engine/Director.h"

namespace engine {
namespace sdl {

WindowLoop::WindowLoop(SdlWindow& window, HeadlessRunner& runner)
    : _window(window), _runner(runner), _last(SDL_GetPerformanceCounter()) {}

bool WindowLoop::tick() {
    const double frame = _runner.getFrameTime();
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 now = SDL_GetPerformanceCounter();
    _owed += static_cast<double>(now - _last) / frequency;
    _last = now;
    if (_owed < frame) {
        SDL_Delay(static_cast<Uint32>((frame - _owed) * 1000.0));
        now = SDL_GetPerformanceCounter();
        _owed += static_cast<double>(now - _last) / frequency;
        _last = now;
    }
    if (!_window.pumpEvents(_runner)) return false;
    // With 0.04 s owed at 60 frames a second this is 2, if the cap allows, and about 0.007 s
    // carries over. The lower bound of 1 covers a sleep cut short by whole milliseconds.
    const int due = std::clamp(static_cast<int>(_owed / frame), 1, kMaxCatchUpFrames);
    // Time beyond the catch-up is dropped rather than run later in a burst.
    _owed = std::max(0.0, std::min(_owed - due * frame, frame));
    SdlRenderer& renderer = _window.renderer();
    for (int i = 0; i < due; ++i) {
        renderer.setFramePassesEnabled(i == due - 1);
        _runner.step();
    }
    renderer.setFramePassesEnabled(true);
    _window.present();
    Director* director = Director::getInstance();
    return !(director->isEnded() && !director->getRunningScene());
}

}  // namespace sdl
}  // namespace engine
