#pragma once
// Fixture for the level scenes: a fresh engine and store, the bubble frames, the game's asset
// folder as the only search root, a seeded generator, and the playing scene of a catalogue level
// built as the map builds it and shown at once.
#include <string>

#include "GameTest.h"
#include "scenes/level/LionTutorialLevelLayer.h"

class ArcadeBubblesMode;

class LevelSceneTest : public GameTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Builds and shows the scene of `level`; the entry scroll has not run yet.
    LionTutorialLevelLayer* open(int level, long seed = 7);
    // Runs frames until the scene takes a shot (start popup closed, board in place, input free).
    bool waitForInput(float maxSeconds = 30.f);
    ArcadeBubblesMode& mode() const;
    // Lets the out-of-shots offer go as its close button does and runs frames until the loss goes on
    // (nothing when no offer is up).
    void declineOffer();
    // The point a finger touches to aim at `degrees` from vertical.
    engine::Vec2 aimPoint(float degrees) const;

    LionTutorialLevelLayer* scene = nullptr;
};

// The point a finger touches to aim the scene's cannon at `degrees` from vertical.
engine::Vec2 aimPointOf(const LevelLayer& scene, float degrees);

// The value the store has committed to its file for a key, "(none)" without one: what a crash keeps.
std::string committedValue(const std::string& key);

// The game's own asset folder (the one the game reads at run time).
std::string gameAssetsFolder();
