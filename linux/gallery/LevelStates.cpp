// The level scene's states: its start, play, menus, offers and results, reached from the map.
#include <gtest/gtest.h>

#include <cmath>

#include "Gallery.h"
#include "board/ArcadeBubblesMode.h"
#include "board/LevelInitializer.h"
#include "engine/HeadlessRunner.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "levels/LevelsFactory.h"
#include "scenes/frontend/LevelsMapLayer.h"
#include "scenes/level/ArcadeLevelLayer.h"
#include "scenes/level/LevelResultPopup.h"
#include "ui/BasePopUp.h"

namespace gallery {
namespace {

// The level's scene, reached through the map with the levels before it finished.
ArcadeLevelLayer& play(Stage& stage, int level) {
    Stage::finishLevels(level - 1);
    return stage.toLevel(level);
}

int starScore(const ArcadeLevelLayer& scene, int stars) {
    const LevelInitializer& level = *scene.GetLevel();
    return stars == 1 ? level.GetStar1Score() : stars == 2 ? level.GetStar2Score() : level.GetStar3Score();
}

// Ends the play with the score of `stars` stars (a win) and runs on to the result popup.
LevelResultPopup* win(Stage& stage, ArcadeLevelLayer& scene, int stars) {
    ArcadeBubblesMode& mode = *scene.GetArcadeMode();
    mode.AddScore(starScore(scene, stars) + 500 - mode.GetScore());
    scene.OnGameEnd(true, EOnGameEndWon);
    stage.runUntil([&] { return scene.GetResultPopup() && scene.GetResultPopup()->m_isOpen; }, "the result popup", 20.f);
    return scene.GetResultPopup();
}

void countedWin(Stage& stage, int stars) {
    ArcadeLevelLayer& scene = play(stage, 2);
    LevelResultPopup* popup = win(stage, scene, stars);
    ASSERT_TRUE(popup);
    stage.runUntil([&] { return !popup->IsCounting(); }, "the end of the count-up", 30.f);
    stage.advance(0.5f);
}

// The out-of-shots (or out-of-time) offer, open.
void outOfLimit(Stage& stage, int level, EOnGameEndReason reason) {
    ArcadeLevelLayer& scene = play(stage, level);
    scene.OnGameEnd(false, reason);
    stage.runUntil([&] { return scene.GetOutOfShotsPopup() && scene.GetOutOfShotsPopup()->m_isOpen; }, "the offer");
    stage.settle(scene.GetOutOfShotsPopup(), "the offer");
}

}  // namespace

std::vector<ScreenState> levelStates() {
    return {
        {"goal_popup", "The goal popup as level 1 starts.",
         [](Stage& stage) {
             LevelsMapLayer& map = stage.toMap();
             stage.tap(map.getLevelButtons().front());
             stage.runUntil([&] { return map.getPrelevelPopup() && map.getPrelevelPopup()->m_isOpen; }, "the pre-level popup");
             stage.settle(map.getPrelevelPopup(), "the pre-level popup");
             stage.tap(map.getPrelevelPopup()->getChildByName("go_btn"));
             stage.runUntil(
                 [&] {
                     auto* scene = stage.content<ArcadeLevelLayer>();
                     return scene && scene->GetGoalPopup() && scene->GetGoalPopup()->m_isOpen;
                 },
                 "the goal popup");
             stage.settle(stage.content<ArcadeLevelLayer>()->GetGoalPopup(), "the goal popup");
         }},
        {"hud_shots", "Level 1 in play: the heads-up display of a shot limit.",
         [](Stage& stage) { play(stage, 1); }},
        {"aim_guide", "The aim guide while a finger aims the cannon.",
         [](Stage& stage) {
             ArcadeLevelLayer& scene = play(stage, 1);
             const double r = 20.0 * M_PI / 180.0;
             const engine::Vec2 aim = scene.GetCannonPosition() + engine::Vec2(static_cast<float>(std::sin(r) * 500.0),
                                                                              static_cast<float>(std::cos(r) * 500.0));
             stage.runner().touchDown(aim);
             stage.runner().step(2);
             stage.runner().touchMove(aim + engine::Vec2(10.f, 0.f));
             stage.runner().step(10);
         }},
        {"level_menu", "The in-level menu, open over the board.",
         [](Stage& stage) {
             ArcadeLevelLayer& scene = play(stage, 1);
             scene.OpenInGameMenu(nullptr);
             stage.advance(0.5f);
         }},
        {"quit_prompt", "The quit prompt from the in-level menu.",
         [](Stage& stage) {
             ArcadeLevelLayer& scene = play(stage, 1);
             scene.OpenInGameMenu(nullptr);
             stage.advance(0.3f);
             scene.ExitGameMenu(nullptr);
             stage.settle(scene.GetExitPopup(), "the quit prompt");
         }},
        {"out_of_shots", "The out-of-shots offer: more shots for coins.",
         [](Stage& stage) { outOfLimit(stage, 1, EOnGameEndOutOfShots); }},
        {"win_counting", "The win popup while its score counts up.",
         [](Stage& stage) {
             ArcadeLevelLayer& scene = play(stage, 2);
             LevelResultPopup* popup = win(stage, scene, 3);
             ASSERT_TRUE(popup);
             stage.advance(0.6f);
             ASSERT_TRUE(popup->IsCounting());
         }},
        {"win_one_star", "The win popup after a one-star win, counted.", [](Stage& stage) { countedWin(stage, 1); }},
        {"win_two_stars", "The win popup after a two-star win, counted.", [](Stage& stage) { countedWin(stage, 2); }},
        {"win_three_stars", "The win popup after a three-star win, counted.", [](Stage& stage) { countedWin(stage, 3); }},
        {"loss", "The loss popup after the out-of-shots offer is let go.",
         [](Stage& stage) {
             ArcadeLevelLayer& scene = play(stage, 2);
             scene.OnGameEnd(false, EOnGameEndOutOfShots);
             stage.runUntil([&] { return scene.GetOutOfShotsPopup() && scene.GetOutOfShotsPopup()->m_isOpen; }, "the offer");
             stage.settle(scene.GetOutOfShotsPopup(), "the offer");
             scene.GetOutOfShotsPopup()->CloseWithPresetCallback();
             stage.runUntil([&] { return scene.GetResultPopup() && scene.GetResultPopup()->m_isOpen; }, "the loss popup", 20.f);
             stage.settle(scene.GetResultPopup(), "the loss popup");
         }},
        {"next_level", "The next level's board after Next on a win: nothing of the win is left.",
         [](Stage& stage) {
             ArcadeLevelLayer& scene = play(stage, 2);
             LevelResultPopup* popup = win(stage, scene, 3);
             ASSERT_TRUE(popup);
             stage.runUntil([&] { return !popup->IsCounting(); }, "the end of the count-up", 30.f);
             stage.advance(0.5f);
             stage.tap(popup->getChildByName("next_btn"));
             stage.runUntil(
                 [&] {
                     ArcadeBubblesMode* mode = scene.GetArcadeMode();
                     return LevelsFactory::getInstance()->GetCurrentLevel() == 3 && mode && !scene.IsStartLocked() &&
                            !scene.IsBoardMoving() && mode->AcceptsShot();
                 },
                 "level 3 taking a shot");
             stage.advance(0.2f);
             // The banner and popups of the win are gone once the next play has started.
             EXPECT_EQ(stage.topPopup(), nullptr) << "a popup of the last play is still open";
         }},
    };
}

}  // namespace gallery
