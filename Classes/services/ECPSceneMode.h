#pragma once

// How the cross-promotion screen was opened.
enum ECPSceneMode {
    ECPSceneModeMoreGames = 0,  // from the map's more-games button, with a return scene and a title picture
    ECPSceneModeResumed = 1,    // on return to the foreground, no title
    ECPSceneModeExitPopup = 2,  // from the exit popup, titled "More Games"
};
