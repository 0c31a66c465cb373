#pragma once
#include "engine/Application.h"

// The game's application object: restores the player at launch, shows the splash, and handles the
// app going to the background and coming back.
class GameApplication : public engine::Application {
public:
    // Seeds the game's random generator with the time.
    GameApplication();
    ~GameApplication() override;

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

private:
    // A return to the foreground opens the promotion only over the map, or over no scene at all.
    static bool IsMapOrNoSceneShowing();
};
