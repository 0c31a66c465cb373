// Level 1 from the catalogue played to its end in the real playing scene through touches only:
// drag to aim, release to fire, with the real rules engine, Box2D and the effects on the virtual clock.
#include <gtest/gtest.h>

#include <set>

#include "LevelSceneTest.h"
#include "board/ArcadeBubblesMode.h"
#include "board/Ball.h"
#include "board/BubblesAlgorithm.h"
#include "board/BubblesNode.h"
#include "board/RandomLevelInitializer.h"
#include "ui/TrackableSprite.h"

namespace {

class LevelOneScenarioTest : public LevelSceneTest {
protected:
    // How many bubbles of `color` a bubble landing in the cell would join.
    int joined(int row, int col, int color) {
        std::set<std::pair<int, int>> seen{{row, col}};
        std::vector<std::pair<int, int>> work{{row, col}};
        for (size_t i = 0; i < work.size(); ++i) {
            for (const auto& cell : BaseBubblesMode::GetCloseBubblesIndices(work[i].first, work[i].second, 1)) {
                Ball* b = scene->GetBubbleAtIndex(cell.first, cell.second, false);
                if (b && b->GetColor() == color && seen.insert(cell).second) work.push_back(cell);
            }
        }
        return static_cast<int>(work.size());
    }
    // The angle whose shot joins the biggest group, lowest on the board first.
    float chooseAngle() {
        TrackableSprite* sprite = scene->GetMyBall()->GetSprite();
        const engine::Vec2 start =
            scene->GetBubblesNode()->convertToNodeSpace(sprite->getParent()->convertToWorldSpace(sprite->getPosition()));
        float best = 0.f;
        int bestValue = -1;
        for (int degrees = -60; degrees <= 60; degrees += 2) {
            const BubblesAlgorithm::Path path = BubblesAlgorithm().TraceShot(scene, degrees, start);
            Ball* there = scene->GetBubbleAtIndex(path.row, path.col, false);
            if (there && there->GetColor() != 0) continue;
            const int value = joined(path.row, path.col, scene->GetMyBall()->GetColor()) * 100 + path.row;
            if (value > bestValue) {
                bestValue = value;
                best = static_cast<float>(degrees);
            }
        }
        return best;
    }
};

TEST_F(LevelOneScenarioTest, PlayedToAWinThroughTouches) {
    open(1);
    int shots = 0;
    while (scene->GetOutcome() == ArcadeLevelLayer::EOutcome::None && shots < 60) {
        if (!waitForInput()) break;
        if (scene->GetOutcome() != ArcadeLevelLayer::EOutcome::None || mode().IsGameOver()) break;
        const float angle = chooseAngle();
        // A drag from below the aim point up to it, then the release there.
        runner.touchDown(aimPoint(angle) + engine::Vec2(0.f, -40.f));
        runner.step();
        runner.touchMove(aimPoint(angle));
        runner.step();
        runner.touchUp(aimPoint(angle));
        runner.step();
        ++shots;
    }
    // The win sequence (banner, bonus shots) plays out.
    for (float t = 0.f; t < 60.f && scene->GetOutcome() == ArcadeLevelLayer::EOutcome::None; t += 0.25f) {
        runner.advance(0.25f);
    }
    EXPECT_EQ(scene->GetOutcome(), ArcadeLevelLayer::EOutcome::Won) << shots << " shots";
    EXPECT_GE(scene->GetEarnedStars(), 1);
    EXPECT_GT(shots, 0);
}

TEST_F(LevelOneScenarioTest, LevelThreeShowsItsScriptedColours) {
    open(3);
    const auto* record = static_cast<RandomLevelInitializer*>(scene->GetLevel());
    const int scripted = record->m_colorRemap.at(1) + 1;
    EXPECT_EQ(scene->GetMyBall()->GetColor(), scripted);
    EXPECT_EQ(scene->GetNextBall()->GetColor(), scripted);
}

}  // namespace
