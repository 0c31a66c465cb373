#pragma once
// Front-end screen tests: the game's asset pack on the search path with the map's sheets
// loaded, a map piece image whose height is not the 1,600 units a piece is drawn in, and a
// running scene to show screens in.
#include <string>

#include "GameTest.h"
#include "TempDir.h"
#include "engine/Scene.h"

class LevelsMapLayer;

class FrontendTest : public GameTest {
protected:
    // The piece image's size: a height other than 1,600 px shows that places follow the image.
    static constexpr float kPieceWidth = 768.f;
    static constexpr float kPieceHeight = 1024.f;

    void SetUp() override;
    void TearDown() override;

    static std::string assetsFolder();
    // Stores stars for level indices [0, count).
    static void finishLevels(int count, int stars = 3);
    // A built map scene, retained by the fixture, shown when `show`.
    LevelsMapLayer* buildMap(bool show = true);
    static engine::Vec2 centreOf(const engine::Node* node);

    engine::RefPtr<engine::Scene> mapScene;
    // Ahead of the pack on the search path: the piece image of the size above.
    engine::testing::TempDir pieceFolder;
};
