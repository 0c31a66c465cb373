/*
 * Builds a playable level scene for the tests, drives it and takes it down again, and reads back
 * what the store has written. SetUp puts in the layout folder and fresh singletons, open seeds the
 * generator and shows the scene, and waitForInput then steps frames until a shot can be fired. The
 * driving helpers go through the fixture's `scene` pointer, so open has to come first.
 */
#include "LevelSceneTest.h"

#include <sqlite3.h>

#include <cmath>
#include <cstdlib>

#include "board/BubbleFrames.h"
#include "app/IPositioner.h"
#include "board/ArcadeBubblesMode.h"
#include "board/Ball.h"
#include "board/BoardProtocol.h"
#include "board/TrackableSprite.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Scene.h"
#include "levels/LevelsFactory.h"

// The layouts as committed, found from the source folder so that the tests run from any folder.
std::string gameAssetsFolder() { return std::string(BUBBLES_SOURCE_DIR) + "/tools/assets/layouts"; }

std::string committedValue(const std::string& key) {
    const std::string path = engine::FileUtils::getInstance()->getWritablePath() + "/UserDefault.sqlite";
    sqlite3* db = nullptr;
    std::string value = "(none)";
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* row = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT value FROM entries WHERE key = ?", -1, &row, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(row, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(row) == SQLITE_ROW) value = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
        }
        sqlite3_finalize(row);
    }
    // Outside the branch because a failed open can still leave a handle to release; closing a null
    // one does nothing.
    sqlite3_close(db);
    return value;
}

void LevelSceneTest::SetUp() {
    GameTest::SetUp();
    engine::FileUtils::getInstance()->setSearchPaths({gameAssetsFolder()});
    BubbleFrames::install();
    LevelsFactory::resetInstance();
    IPositioner::resetInstance();
}

void LevelSceneTest::TearDown() {
    // The scene's children go while the singletons they were built with still exist, and one frame
    // runs before those are reset.
    if (scene) engine::Director::getInstance()->getRunningScene()->removeAllChildrenWithCleanup(true);
    scene = nullptr;
    runner.step();
    LevelsFactory::resetInstance();
    IPositioner::resetInstance();
    GameTest::TearDown();
}

LionTutorialLevelLayer* LevelSceneTest::open(int level, long seed) {
    // Seeded before the scene is built, so that draws made during the build repeat for the same
    // seed.
    srand48(seed);
    BoardProtocol::resetColorMemory();
    // The map's choice, as the tap leaves it; the scene is handed the number.
    LevelsFactory::getInstance()->SetCurrentLevel(level);
    engine::Scene* shown = LionTutorialLevelLayer::createScene(SExtraArcadePowerups{}, level);
    scene = static_cast<LionTutorialLevelLayer*>(shown->getChildren().front());
    shown->setScene();
    engine::Director::getInstance()->runWithScene(shown);
    runner.step();
    return scene;
}

ArcadeBubblesMode& LevelSceneTest::mode() const { return *scene->GetArcadeMode(); }

bool LevelSceneTest::waitForInput(float maxSeconds) {
    // The state is checked before each step, so a ready scene returns without running a frame; 30
    // seconds allow about 1800 frames.
    for (float t = 0.f; t < maxSeconds; t += 1.f / 60.f) {
        if (!scene->IsStartLocked() && !scene->IsBoardMoving() && !mode().GetIfTouched() &&
            scene->GetCannon()->getNumberOfRunningActions() == 0 &&
            scene->GetMyBall()->GetSprite()->getNumberOfRunningActions() == 0) {
            return true;
        }
        runner.step();
    }
    return false;
}

void LevelSceneTest::declineOffer() {
    BasePopUp* offer = scene->GetOutOfShotsPopup();
    if (!offer || !offer->m_isOpen) return;
    if (!offer->isClosing()) offer->CloseWithPresetCallback();
    // The close's callback, which carries the loss on to the game-over, runs a frame later.
    for (int frame = 0; frame < 60 && !mode().IsGameOver(); ++frame) runner.step();
}

engine::Vec2 LevelSceneTest::aimPoint(float degrees) const { return aimPointOf(*scene, degrees); }

engine::Vec2 aimPointOf(const LevelLayer& scene, float degrees) {
    // Measured from vertical, so sine gives x and cosine gives y: 0 degrees is 500 straight above
    // the cannon, 30 degrees is 250 right and about 433 up.
    const double r = degrees * M_PI / 180.0;
    return scene.GetCannonPosition() +
           engine::Vec2(static_cast<float>(std::sin(r) * 500.0), static_cast<float>(std::cos(r) * 500.0));
}
