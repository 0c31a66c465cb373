#pragma once
#include "engine/Application.h"

namespace engine {
class Scene;
}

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

    // Wires the screens to each other, which never name the ones they hand over to: the map starts
    // every level in the level scene, the loading scene preloads what that draws, and a level goes
    // back to the map. Launch calls it; so may whatever runs the screens without a launch.
    static void RegisterScenes();
    // Wires the services to the floors under them, which never include them: the layout asks the
    // ad service for the banner's height, the store grants bought boosts through the board, the
    // wallet's purchases reach the store, the server's confirmed coins reach the wallet, and the
    // web-loaded sprites get their pictures from the social client. Launch calls it first.
    static void RegisterServices();
    // A new level map, in a scene not yet shown: where a level goes back to.
    static engine::Scene* MakeMapScene();

private:
    // A return to the foreground opens the promotion only over the map, or over no scene at all.
    static bool IsMapOrNoSceneShowing();
};
