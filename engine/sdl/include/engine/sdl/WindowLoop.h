#pragma once
// Runs the frame loop in a window on real time: the virtual clock takes fixed 1/60 s steps as real
// time passes (a late frame catches up by a few steps, drawing only the last), input is read
// before the frames and the picture shown after them.
#include <SDL.h>

#include "engine/HeadlessRunner.h"
#include "engine/sdl/SdlWindow.h"

namespace engine {
namespace sdl {

class WindowLoop {
public:
    static constexpr int kMaxCatchUpFrames = 4;

    WindowLoop(SdlWindow& window, HeadlessRunner& runner);
    // One turn: waits until a frame is due, reads the window's events, runs the frames due and
    // presents. False once the window has been closed or the director has ended.
    bool tick();

private:
    SdlWindow& _window;
    HeadlessRunner& _runner;
    Uint64 _last;
    double _owed = 0.0;
};

}  // namespace sdl
}  // namespace engine
