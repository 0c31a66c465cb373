/*
 * Plays whole turns of the arcade mode on a fixture scene that records what the mode asks of it:
 * particles, log entries, scores and game ends. A test lays out bubbles with put and ceiling, gets
 * the mode from arcade or freshArcade, then fires through OnFingerDown and OnFingerUp or calls a
 * single stage such as RemoveCalc. Time passes only when the runner advances, so a state between
 * release and landing can be examined. The touch point and landing cell are shared through
 * SharedMembers and must be set before the call that reads them. Loops over cases wait for one
 * turn's actions to finish before the next board is laid.
 */
#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "ArcadeTest.h"
#include "app/SharedFiles.h"
#include "app/SharedMembers.h"
#include "board/Ball.h"
#include "board/BallRope.h"
#include "board/BallRopeManager.h"
#include "codes/BoostTable.h"
#include "codes/TestBoostRow.h"
#include "codes/GridMeasures.h"
#include "engine/AudioEngine.h"

namespace {

// Common ground for the tests: ten shots, no clock, and a goal met when no plain colour is left.
// Tests that need other rules change the level before they use the mode.
class ArcadeBubblesModeTest : public ArcadeTest {
protected:
    void SetUp() override {
        ArcadeTest::SetUp();
        level.m_limitType = 0;
        level.m_shots = 10;
        level.m_goalType = 1;
    }
    // Counts how often the scene was asked to run the named particle effect since its record was
    // last cleared.
    int particles(const std::string& name) {
        return static_cast<int>(std::count(scene().m_particles.begin(), scene().m_particles.end(), name));
    }
    int logged(const std::string& entry) {
        return static_cast<int>(std::count(scene().m_log.begin(), scene().m_log.end(), entry));
    }
    // The log's entries among `of`, in their order.
    std::vector<std::string> loggedOf(const std::vector<std::string>& of) {
        std::vector<std::string> seen;
        for (const std::string& entry : scene().m_log) {
            if (std::find(of.begin(), of.end(), entry) != of.end()) seen.push_back(entry);
        }
        return seen;
    }
    // Aims straight up from the cannon.
    void aimUp() {
        // OnFingerDown takes the finger's position from SharedMembers, so the point is stored
        // first.
        SharedMembers::getInstance()->m_touchPoint = scene().GetCannonPosition() + engine::Vec2(0.f, 500.f);
        arcade().OnFingerDown();
    }
};

// Each case gives the goal, the limit, the shots left, the score and the board, and whether the
// level has then ended and is won. For example, goal 0 with 500 points goes on while 3 shots are
// left and is won at 0.
TEST_F(ArcadeBubblesModeTest, TheEndCheckFollowsGoalAndLimit) {
    struct Case {
        const char* name;
        int goal;
        int limit;
        int moves;
        int score;
        std::function<void()> board;
        bool ended;
        bool won;
    } cases[] = {
        {"board cleared of plain colours", 1, 0, 5, 0, [&] { put(0, 3, 7), put(0, 4, 9), put(1, 4, 12); }, true, true},
        {"a plain colour left, shots left", 1, 0, 5, 0, [&] { put(0, 3, 2); }, false, false},
        {"a plain colour left, no shots", 1, 0, 0, 0, [&] { put(0, 3, 2); }, true, false},
        {"score reached with shots left", 0, 0, 3, 500, [&] { put(0, 1, 1), put(0, 2, 2), put(0, 3, 3); }, false, false},
        {"score reached, shots spent", 0, 0, 0, 500, [&] { put(0, 1, 1), put(0, 2, 2), put(0, 3, 3); }, true, true},
        {"score short, shots spent", 0, 0, 0, 100, [&] { put(0, 1, 1), put(0, 2, 2), put(0, 3, 3); }, true, false},
        {"two colours left wins whatever the score", 0, 0, 3, 0, [&] { put(0, 1, 1), put(0, 2, 2); }, true, true},
        {"no limit never loses", 1, 2, 0, 0, [&] { put(0, 3, 2); }, false, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        scene().ClearStore();
        level.m_goalType = k.goal;
        level.m_limitType = k.limit;
        level.SetReachScore(40);
        // Each case gets a mode of its own, so no score or end state carries over from the one
        // before.
        ArcadeBubblesMode mode(&scene(), &scene(), &level, {});
        mode.SetCurrentMoves(k.moves);
        mode.AddScore(k.score);
        k.board();
        // With false the check only answers; the game is not marked as over, which the last line
        // of the loop confirms even for the cases that have ended.
        EXPECT_EQ(mode.CheckGameEnd(false), k.ended);
        // CheckWinLocal returns 0 for a won level and other values otherwise.
        EXPECT_EQ(mode.CheckWinLocal() == 0, k.won);
        EXPECT_FALSE(mode.IsGameOver());
    }
}

// The board stays the same for both checks. Only the cannon bubble changes, from the target colour
// 4 to 1, and the answer goes from 0, won, to 2.
TEST_F(ArcadeBubblesModeTest, GoalThreeCountsTheCannonBubbles) {
    level.m_goalType = 3;
    level.m_targetColor = 4;
    put(0, 2, 4);
    scene().GetMyBall()->SetColor(4);
    EXPECT_EQ(arcade().CheckWinLocal(), 0);
    scene().GetMyBall()->SetColor(1);
    EXPECT_EQ(arcade().CheckWinLocal(), 2);
}

TEST_F(ArcadeBubblesModeTest, ATimedLevelReportsItsLossOnce) {
    level.m_limitType = 1;
    level.m_timeLimit = 30;
    put(0, 3, 2);
    // The clock stands exactly at the limit: 30 of 30 seconds is already out of time.
    arcade().SetCurrentTime(30);
    EXPECT_TRUE(arcade().CheckGameEnd(true));
    // The second check still answers that the level has ended, but the scene must not be told
    // again.
    EXPECT_TRUE(arcade().CheckGameEnd(true));
    ASSERT_EQ(scene().m_gameEnds.size(), 1u);
    EXPECT_EQ(scene().m_gameEnds[0], std::make_pair(false, EOnGameEndOutOfTime));
    // While the end is pending nothing is paid for and nothing is swapped.
    bombs.SetCount(3);
    EXPECT_FALSE(arcade().setBomb(false));
    EXPECT_EQ(bombs.GetCount(), 3);
    EXPECT_FALSE(arcade().swap());
}

// The shot completes a group of three with (1, 4) and (1, 6). The bubble of colour 5 at (1, 1) is
// not part of it and keeps the level from being won, so the end has to be a loss.
TEST_F(ArcadeBubblesModeTest, TimeRunningOutDuringAPoppingShotIsReportedOnceAfterIt) {
    level.m_limitType = 1;
    level.m_timeLimit = 30;
    ceiling(7);
    put(1, 4, 3);
    put(1, 6, 3);
    put(1, 1, 5);
    scene().GetMyBall()->SetColor(3);
    scene().GetNextBall()->SetColor(3);
    arcade().SetCurrentTime(29);
    SharedMembers::getInstance()->m_touchPoint = cellPoint(1, 5);
    arcade().OnFingerDown();
    arcade().OnFingerUp(scene().GetMyBall());
    ASSERT_TRUE(arcade().GetIfTouched());
    arcade().SetCurrentTime(30);  // the clock ticks while the shot flies
    // Long enough for the shot to land, pop its group and end its turn, and the loss must be
    // reported within this time.
    runner.advance(3.f);
    for (int tick = 0; tick < 3; ++tick) arcade().CheckGameEnd(true);  // the clock's later checks
    ASSERT_EQ(scene().m_gameEnds.size(), 1u);
    EXPECT_EQ(scene().m_gameEnds[0], std::make_pair(false, EOnGameEndOutOfTime));
    // After a grant of more time the next loss is told again.
    level.m_timeLimit = 40;
    scene().AddMovesOrTime(0);
    arcade().SetCurrentTime(40);
    arcade().CheckGameEnd(true);
    EXPECT_EQ(scene().m_gameEnds.size(), 2u);
}

TEST_F(ArcadeBubblesModeTest, MinesFlyFromTheSixthAndEleventhBubbleOfOneShot) {
    for (int n : {5, 6, 11}) {
        SCOPED_TRACE(n);
        scene().ClearStore();
        scene().m_particles.clear();
        engine::AudioEngine::getInstance()->clearEvents();
        // The ceiling's colour 5 differs from the group's colour 2, so the group is exactly the n
        // bubbles put below it.
        ceiling(5);
        std::vector<Ball*> group;
        for (int c = 0; c < n; ++c) group.push_back(put(1 + c / kBoardColumns, c % kBoardColumns, 2));
        ArcadeBubblesMode& mode = freshArcade();
        mode.RemoveCalc(1, 0, 2, true, false);
        // The group is compared in order too: starting from (1, 0) it is collected from left to
        // right.
        ASSERT_EQ(mode.GetToRemove(), group);
        mode.RemoveBalls();
        runner.advance(0.35f);
        // The expected number of mines is 0 for 5 bubbles, 1 for 6 and 2 for 11. The correction is
        // for 5, where n / 5 is already 1 although the sixth bubble is missing.
        EXPECT_EQ(particles("new_star_spark.plist"), n / 5 - (n == 5 ? 1 : 0));
        // The hit is heard once however many mines fly: eleven bubbles send two mines and still
        // give one sound.
        EXPECT_EQ(played("sounds_ogg/mine_hit.ogg"), n >= 6 ? 1 : 0);
        // Lets this case's actions run out, so that none of them touches the bubbles of the next
        // board.
        runner.advance(2.f);
    }
}

TEST_F(ArcadeBubblesModeTest, LanternsLightAtTheirThresholds) {
    // One below each threshold, where nothing may light. The second set, 7, 10, 35 and 35, meets
    // each of them exactly.
    arcade().ChargeLanternsForTest({6, 9, 34, 34});
    arcade().OnCurrentBallEnds();
    EXPECT_FALSE(scene().m_fireballLit);
    EXPECT_FALSE(scene().m_bombLit);
    EXPECT_FALSE(scene().m_multiColorLit);
    EXPECT_FALSE(scene().m_deathRowLit);
    arcade().ChargeLanternsForTest({7, 10, 35, 35});
    arcade().OnCurrentBallEnds();
    EXPECT_TRUE(scene().m_fireballLit);
    EXPECT_TRUE(scene().m_bombLit);
    EXPECT_TRUE(scene().m_multiColorLit);
    EXPECT_TRUE(scene().m_deathRowLit);
    // Lighting the lanterns uses up their charge: all four counters are back at zero and the next
    // lighting has to be earned anew.
    EXPECT_EQ(arcade().GetBurstSeq(), 0);
    EXPECT_EQ(arcade().GetLastFallCount(), 0);
    EXPECT_EQ(arcade().GetPopTotal(), 0);
    EXPECT_EQ(arcade().GetFallTotal(), 0);

    // Once the level is over the fireball lantern no longer lights, but its sound still plays.
    scene().m_fireballLit = false;
    arcade().GameIsOver();
    arcade().ChargeLanternsForTest({7, 0, 0, 0});
    engine::AudioEngine::getInstance()->clearEvents();
    arcade().OnCurrentBallEnds();
    EXPECT_FALSE(scene().m_fireballLit);
    EXPECT_EQ(played("sounds_ogg/newbomb.ogg"), 1);
}

TEST_F(ArcadeBubblesModeTest, ABurstRunLongerThanTheFireballsShareIsReportedWithTheShotsLeft) {
    // The run before the shot, the bubbles the shot takes, and whether the run is reported.
    struct Case {
        int runBefore;
        int taken;
        bool reported;
    };
    // The run counts the bubbles of earlier shots together with this one's: 5 + 3 and 6 + 2 make 8
    // and are not reported, 6 + 3 makes 9 and 9 + 4 makes 13, and both are.
    for (const Case& c : {Case{5, 3, false}, Case{6, 3, true}, Case{6, 2, false}, Case{9, 4, true}}) {
        SCOPED_TRACE(testing::Message() << c.runBefore << " then " << c.taken);
        scene().ClearStore();
        scene().m_log.clear();
        ceiling(5);
        for (int col = 0; col < c.taken; ++col) put(1, col, 2);
        ArcadeBubblesMode& mode = freshArcade();
        mode.ChargeLanternsForTest({c.runBefore, 0, 0, 0});
        mode.RemoveCalc(1, 0, 2, true, false);
        // Calls the landing directly instead of firing, so the shot takes exactly the group worked
        // out by RemoveCalc above.
        mode.OnBallPathAnimationFinished();
        // The 9 is the number of shots left, 10 less this one, and not the length of the run; the
        // run of 13 is logged with the same number.
        EXPECT_EQ(logged("fireball streak 9"), c.reported ? 1 : 0);
        runner.advance(3.f);
    }
}

TEST_F(ArcadeBubblesModeTest, TheSwapExchangesTheCannonBubbles) {
    scene().GetMyBall()->SetColor(1);
    scene().GetNextBall()->SetColor(4);
    ASSERT_TRUE(arcade().swap());
    EXPECT_FALSE(arcade().swap());  // locked until it is done
    runner.advance(0.3f);
    EXPECT_EQ(scene().GetMyBall()->GetColor(), 4);
    EXPECT_EQ(scene().GetNextBall()->GetColor(), 1);
    EXPECT_FALSE(arcade().GetIfTouched());
    fireballs.SetCount(1);
    ASSERT_TRUE(arcade().setFireBall(false));
    // An armed boost blocks the swap, though the input is free again and the earlier swap has
    // ended.
    EXPECT_FALSE(arcade().swap());
}

TEST_F(ArcadeBubblesModeTest, ArmingIsPaidOnceAndRefusedWhenItCannot) {
    bombs.SetCount(1);
    // The argument says who pays: false takes one from the count, true arms for free, as a lit
    // lantern does.
    EXPECT_TRUE(arcade().setBomb(false));
    EXPECT_EQ(bombs.GetCount(), 0);
    EXPECT_EQ(arcade().GetCurrentBoost(), BoostBomb);
    EXPECT_EQ(scene().m_cannonImage, "cannon_bomb.png");
    EXPECT_FALSE(arcade().setFireBall(true));  // one boost at a time
    // Clears the boost without the refund that cancelling gives, so the count stays at 0 for the
    // next line.
    arcade().SetCurrentBoost(BoostNone);
    EXPECT_FALSE(arcade().setBomb(false));  // none left
    EXPECT_TRUE(arcade().setBomb(true));    // from a lit lantern
    EXPECT_EQ(bombs.GetCount(), 0);
    // Only the paid arming is reported as a use; both armings get their pictures.
    EXPECT_EQ(logged("Decrease 1 of 1 LevelUse"), 1);
    EXPECT_EQ(logged("armed 1"), 2);
    // The fireball was refused while the bomb was armed, so it must have left no arming pictures
    // either.
    EXPECT_EQ(logged("armed 2"), 0);
    arcade().SetCurrentBoost(BoostNone);
    arcade().GameIsOver();
    EXPECT_FALSE(arcade().setBomb(true));
    // A type the level has no count for is refused.
    ArcadeBubblesMode bare(&scene(), &scene(), &level, {});
    EXPECT_FALSE(bare.setBomb(true));
    EXPECT_FALSE(bare.setFireBall(false));
}

// Goes through the life of a boost in order: not armed, paid and cancelled, free and cancelled,
// fired, and armageddon, which has no time between arming and firing. A refund is due only for the
// paid one that was not yet fired.
TEST_F(ArcadeBubblesModeTest, CancellingRefundsWhatArmingCostAndNothingOnceFired) {
    // Nothing armed: nothing to cancel.
    EXPECT_FALSE(arcade().cancelActiveBoost());
    // Paid from the count: the count comes back and the cannon goes back to the plain one.
    bombs.SetCount(1);
    ASSERT_TRUE(arcade().setBomb(false));
    ASSERT_EQ(bombs.GetCount(), 0);
    EXPECT_TRUE(arcade().cancelActiveBoost());
    EXPECT_EQ(bombs.GetCount(), 1);
    EXPECT_EQ(arcade().GetCurrentBoost(), BoostNone);
    EXPECT_EQ(scene().m_cannonImage, "cannon_reg.png");
    EXPECT_FALSE(arcade().cancelActiveBoost());  // once only
    EXPECT_EQ(bombs.GetCount(), 1);
    EXPECT_EQ(logged("Increase 1 of 1 LevelUseCancel"), 1);
    // Armed free from a lantern: disarmed, but nothing is given that was never paid.
    runner.advance(0.6f);
    ASSERT_TRUE(arcade().setFireBall(true));
    EXPECT_TRUE(arcade().cancelActiveBoost());
    EXPECT_EQ(fireballs.GetCount(), 0);
    EXPECT_EQ(logged("Increase 1 of 2 LevelUseCancel"), 0);
    EXPECT_EQ(arcade().GetCurrentBoost(), BoostNone);
    // Fired: the boost is spent and stays armed until its turn ends.
    ceiling(3);
    // A full row below the ceiling makes sure that the bomb fired straight up meets bubbles.
    for (int c = 0; c < kBoardColumns; ++c) put(1, c, 4);
    runner.advance(0.6f);
    ASSERT_TRUE(arcade().setBomb(false));
    ASSERT_EQ(bombs.GetCount(), 0);
    runner.advance(0.6f);
    aimUp();
    arcade().OnFingerUp(scene().GetMyBall());
    ASSERT_TRUE(arcade().GetIfTouched());
    EXPECT_FALSE(arcade().cancelActiveBoost());
    EXPECT_EQ(arcade().GetCurrentBoost(), BoostBomb);
    EXPECT_EQ(bombs.GetCount(), 0);
    // The turn is over only when the boost is cleared and the input is released, so both are
    // awaited before the count is read again.
    ASSERT_TRUE(runner.runUntil([&] { return arcade().GetCurrentBoost() == BoostNone && !arcade().GetIfTouched(); }, 5.f));
    EXPECT_EQ(bombs.GetCount(), 0);
    // Armageddon is armed and fired in one call: never refunded.
    armageddons.SetCount(1);
    ASSERT_TRUE(arcade().armaggedon());
    EXPECT_FALSE(arcade().cancelActiveBoost());
    EXPECT_EQ(armageddons.GetCount(), 0);
}

TEST_F(ArcadeBubblesModeTest, PopHalfLeavesThePlayAlone) {
    ceiling(3);
    put(1, 4, 2);
    bombs.SetCount(1);
    ASSERT_TRUE(arcade().setBomb(false));
    // Score and shots are read after the arming, so that the comparison covers pophalf alone.
    const int score = arcade().GetScore();
    const int moves = arcade().GetCurrentMoves();
    arcade().pophalf();
    runner.advance(1.f);
    EXPECT_EQ(arcade().GetScore(), score);
    EXPECT_EQ(arcade().GetCurrentMoves(), moves);
    EXPECT_EQ(arcade().GetCurrentBoost(), BoostBomb);
    EXPECT_EQ(bombs.GetCount(), 0);
    EXPECT_EQ(scene().GetBubbleAtIndex(1, 4, false)->GetColor(), 2);
    // The eleven bubbles of the ceiling, one in each column, are all still there.
    EXPECT_EQ(scene().GetTotalBubbles(3), 11);
    EXPECT_TRUE(scene().m_gameEnds.empty());
}

TEST_F(ArcadeBubblesModeTest, AnArmedBombFiresOnceEvenWhenTheCannonSwitchReleasesTheInput) {
    ceiling(3);
    for (int c = 0; c < kBoardColumns; ++c) put(1, c, 4);
    bombs.SetCount(2);
    runner.advance(0.6f);  // let the arming's cannon switch finish
    ASSERT_TRUE(arcade().setBomb(false));
    runner.advance(0.6f);
    aimUp();
    arcade().OnFingerUp(scene().GetMyBall());
    ASSERT_TRUE(arcade().GetIfTouched());
    // What the bomb takes is already worked out at the release, before it lands. The size is kept
    // to show that a second release does not work it out again.
    const size_t removed = arcade().GetToRemove().size();
    EXPECT_GE(removed, 6u);
    // A release of the input while the bomb is still armed (the cannon switch's continuation
    // does that) must not let a second release fire it again.
    runner.advance(0.1f);
    arcade().SetIfTouched(false);
    ASSERT_EQ(arcade().GetCurrentBoost(), BoostBomb);
    arcade().OnFingerUp(scene().GetMyBall());
    EXPECT_EQ(played("sounds_ogg/Shoot.ogg"), 1);
    EXPECT_EQ(arcade().GetToRemove().size(), removed);
    ASSERT_TRUE(runner.runUntil([&] { return arcade().GetCurrentBoost() == BoostNone && !arcade().GetIfTouched(); }, 5.f));
    EXPECT_EQ(arcade().GetCurrentBoost(), BoostNone);
    EXPECT_EQ(played("sounds_ogg/Shoot.ogg"), 1);
    // One shot of ten and one bomb of two are spent, although the finger was lifted twice.
    EXPECT_EQ(arcade().GetCurrentMoves(), 9);
    EXPECT_EQ(bombs.GetCount(), 1);
    EXPECT_EQ(logged("bomb landed"), 1);
}

TEST_F(ArcadeBubblesModeTest, AFireballBurnsItsWayUpAndItsCopyGoesBackToThePool) {
    ceiling(3);
    const int col = 5;
    // Rows 1 to 4 get the colours 2, 3, 1 and 2, so no two neighbours in the column match and a
    // plain shot's rule could not take them together.
    for (int r = 1; r <= 4; ++r) put(r, col, 1 + r % 3);
    fireballs.SetCount(1);
    ASSERT_TRUE(arcade().setFireBall(false));
    runner.advance(0.6f);
    aimUp();
    arcade().OnFingerUp(scene().GetMyBall());
    ASSERT_TRUE(arcade().GetIfTouched());
    EXPECT_GE(arcade().GetToRemove().size(), 3u);
    ASSERT_TRUE(settle(10.f));
    runner.advance(0.5f);
    // The ball that flies as the fireball is borrowed from the falling balls' pool. One that was
    // not given back would still count as in use after the board has settled.
    EXPECT_EQ(scene().FallPoolInUse(), 0);
    EXPECT_EQ(arcade().GetCurrentMoves(), 9);
    const std::vector<std::string> flight = {"armed 2", "fireball released", "fireball flies", "fireball ends"};
    // Compares the order as well as the entries: armed, released, flying, ended, each exactly
    // once.
    EXPECT_EQ(loggedOf(flight), flight);
}

TEST_F(ArcadeBubblesModeTest, TheMulticolourShotTakesEveryPairTouchingItsLandingCell) {
    struct Case {
        const char* name;
        std::function<void()> board;
        size_t taken;
    } cases[] = {
        {"single bubbles of several colours", [&] { put(1, 4, 1), put(1, 6, 2), put(2, 5, 3); }, 1},
        {"a pair of one colour", [&] { put(1, 4, 2), put(1, 3, 2), put(1, 6, 3); }, 3},
        {"a pair and a three", [&] { put(1, 4, 2), put(1, 3, 2), put(2, 5, 4), put(3, 5, 4), put(3, 6, 4); }, 6},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        scene().ClearStore();
        ceiling(7);
        k.board();
        // The shot itself, already at its landing cell (1, 5), as RemoveCalc expects to find it.
        put(1, 5, 8);
        ArcadeBubblesMode& mode = freshArcade();
        ASSERT_TRUE(mode.setMulticolor(true));
        mode.RemoveCalc(1, 5, 8, true, false);
        // The shot counts as one in each total. The pair beside a single bubble gives 1 + 2 = 3,
        // the pair and the three give 1 + 2 + 3 = 6, and single bubbles stay, which leaves 1.
        EXPECT_EQ(mode.GetToRemove().size(), k.taken);
        EXPECT_EQ(mode.GetToRemove().front(), scene().GetBubbleAtIndex(1, 5, false));
        runner.advance(0.6f);  // the arming's cannon switch
    }
}

TEST_F(ArcadeBubblesModeTest, DeathRowTakesItsLandingRow) {
    ceiling(5);
    // Column 3 holds colour 9, which the row's removal passes over; the other ten columns get
    // colours 1 to 3.
    for (int c = 0; c < kBoardColumns; ++c) put(1, c, c == 3 ? 9 : 1 + c % 3);
    ASSERT_TRUE(arcade().setDeathRow(true));
    arcade().RemoveCalc(1, 5, 2, true, false);
    // The landing bubble first, then the row's ten bubbles of colour 1 to 8 (itself again among them).
    EXPECT_EQ(arcade().GetToRemove().size(), 11u);
}

TEST_F(ArcadeBubblesModeTest, AMovingSniperAimsAboveTheFingerAndLeavesTheTouchAsItWas) {
    snipers.SetCount(1);
    ArcadeBubblesMode& mode = arcade();
    ceiling(2);
    ASSERT_TRUE(mode.setSniper(false));
    runner.advance(0.6f);
    const engine::Vec2 cannon = scene().GetCannonPosition();
    const float lift = static_cast<float>(1.5 * SharedMembers::getInstance()->m_ballDiameter);
    SharedMembers::getInstance()->m_touchPoint = cannon + engine::Vec2(0.f, 400.f);
    mode.OnFingerDown();
    // The finger moves to where the point a lift above it is 45 degrees to the right.
    const engine::Vec2 finger = cannon + engine::Vec2(300.f, 300.f - lift);
    SharedMembers::getInstance()->m_touchPoint = finger;
    mode.OnFingerMove();
    EXPECT_NEAR(mode.AimRotation(), 45.f, 1e-3f);
    // The lift may be applied only for the aiming. If it stayed in the shared touch point, each
    // further move or the release would work from a point the finger is not at.
    EXPECT_EQ(SharedMembers::getInstance()->m_touchPoint, finger);
}

TEST_F(ArcadeBubblesModeTest, TheSniperTakesTheBubbleUnderTheFingerOnly) {
    snipers.SetCount(1);
    ArcadeBubblesMode& mode = arcade();
    ceiling(2);
    put(1, 4, 2);
    put(1, 5, 3);
    ASSERT_TRUE(mode.setSniper(false));
    runner.advance(0.6f);
    // An empty cell: nothing is fired and the sniper stays armed.
    SharedMembers::getInstance()->m_touchPoint = cellPoint(3, 5);
    mode.OnFingerDown();
    mode.OnFingerUp(scene().GetMyBall());
    EXPECT_FALSE(mode.GetIfTouched());
    EXPECT_EQ(mode.GetCurrentBoost(), BoostSniper);
    // Touch and lift without moving: the bubble under the finger.
    SharedMembers::getInstance()->m_touchPoint = cellPoint(1, 4);
    mode.OnFingerDown();
    mode.OnFingerUp(scene().GetMyBall());
    ASSERT_TRUE(mode.GetIfTouched());
    ASSERT_TRUE(runner.runUntil([&] { return mode.GetCurrentBoost() == BoostNone && !mode.GetIfTouched(); }, 5.f));
    EXPECT_EQ(scene().GetBubbleAtIndex(1, 4, false)->GetColor(), 0);
    EXPECT_EQ(scene().GetBubbleAtIndex(1, 5, false)->GetColor(), 3);
    // This ceiling bubble has the same colour as the one shot and touches it. It stays, because a
    // sniper takes a single bubble and not a group.
    EXPECT_EQ(scene().GetBubbleAtIndex(0, 4, false)->GetColor(), 2);
    // The first release hit an empty cell and cost nothing; only the second took a shot.
    EXPECT_EQ(mode.GetCurrentMoves(), 9);
    // The empty cell fired nothing: one soap bubble, which arrived.
    EXPECT_EQ(loggedOf({"soap starts", "soap arrives"}), (std::vector<std::string>{"soap starts", "soap arrives"}));
}

// Late completions (a grant, a board scroll's or a cannon switch's end) let go of the lock while a
// shot may still be in the air. Whatever the shot, it keeps the lock until it is down, and its own
// turn's end gives it back.
TEST_F(ArcadeBubblesModeTest, EveryShotInTheAirKeepsTheLockUntilItIsDown) {
    // The boost's count and the member function that arms it. Both are null for the plain shot,
    // which needs no arming.
    struct Case {
        const char* name;
        Boost* stock;
        bool (ArcadeBubblesMode::*arm)(bool);
    } cases[] = {
        {"plain", nullptr, nullptr},
        {"bomb", &bombs, &ArcadeBubblesMode::setBomb},
        {"multicolour", &multicolours, &ArcadeBubblesMode::setMulticolor},
        {"death row", &deathRows, &ArcadeBubblesMode::setDeathRow},
        {"fireball", &fireballs, &ArcadeBubblesMode::setFireBall},
        {"sniper", &snipers, &ArcadeBubblesMode::setSniper},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        scene().ClearStore();
        ceiling(2);
        put(1, 4, 3);
        put(1, 5, 4);
        ArcadeBubblesMode& mode = freshArcade();
        runner.advance(0.6f);
        if (k.arm) {
            k.stock->SetCount(1);
            ASSERT_TRUE((mode.*k.arm)(false));
            runner.advance(0.6f);  // the arming's cannon switch
        }
        // A shot is taken from the count when it comes down and not at its release, so an
        // unchanged number shows below that it is still flying.
        const int shots = mode.GetCurrentMoves();
        // The sniper needs a bubble under the finger, while the other shots only need a direction.
        if (mode.GetCurrentBoost() == BoostSniper) {
            SharedMembers::getInstance()->m_touchPoint = cellPoint(1, 4);
            mode.OnFingerDown();
        } else {
            aimUp();
        }
        mode.OnFingerUp(scene().GetMyBall());
        ASSERT_TRUE(mode.GetIfTouched()) << "fired";
        runner.advance(0.05f);
        ASSERT_EQ(mode.GetCurrentMoves(), shots) << "still in the air";
        // Does what a late completion does. In flight the request must have no effect, which the
        // next line checks.
        mode.SetIfTouched(false);
        EXPECT_TRUE(mode.GetIfTouched());
        // Waits first for the landing and then for the end of the turn, so the lock is seen to be
        // released by the shot's own turn.
        ASSERT_TRUE(runner.runUntil([&] { return mode.GetCurrentMoves() < shots; }, 5.f));
        ASSERT_TRUE(runner.runUntil([&] { return mode.GetCurrentBoost() == BoostNone && !mode.GetIfTouched(); }, 5.f))
            << "its turn's end gives the lock back";
        EXPECT_EQ(mode.GetCurrentMoves(), shots - 1);
    }
}

TEST_F(ArcadeBubblesModeTest, ArmageddonTakesATenthOfTheBoardWithoutSpendingAShot) {
    armageddons.SetCount(1);
    ArcadeBubblesMode& mode = arcade();
    for (int c = 0; c < kBoardColumns; ++c) put(0, c, 1 + c % 6);
    EXPECT_FALSE(mode.armaggedon());  // a tenth of 11 - 2 is below one
    // Three more full rows make 4 x 11 = 44 bubbles, with six colours spread over them.
    for (int r = 1; r <= 3; ++r) {
        for (int c = 0; c < kBoardColumns; ++c) put(r, c, 1 + (c + r) % 6);
    }
    ASSERT_TRUE(mode.armaggedon());  // 44 bubbles: four go
    // Of 44 bubbles two are set aside, and a tenth of the remaining 42 in whole numbers is 4.
    EXPECT_EQ(mode.GetToRemove().size(), 4u);
    EXPECT_EQ(armageddons.GetCount(), 0);
    ASSERT_TRUE(runner.runUntil([&] { return mode.GetCurrentBoost() == BoostNone && !mode.GetIfTouched(); }, 5.f));
    EXPECT_EQ(mode.GetCurrentMoves(), 10);
    int left = 0;
    for (const auto& [row, cols] : scene().GetBubbles()) {
        // A removed bubble keeps its place in the store with colour 0, so the ones left are
        // counted by colour and not by the size of the store.
        for (const auto& [col, b] : cols) left += b->GetColor() != 0 ? 1 : 0;
    }
    EXPECT_EQ(left, 40);
    EXPECT_FALSE(mode.armaggedon());  // none left
}

// A boost that is only a row of the table is armed, shot and removed by its row alone: the bubble
// it flies as, what its landing takes and how that goes, its sound, its burst and its sight.
TEST_F(ArcadeBubblesModeTest, ABoostAddedAsARowPlaysByItsRow) {
    const auto extra = static_cast<BoostTypes>(20);
    const SharedFiles* files = SharedFiles::getInstance();
    struct Case {
        const char* name;
        BoostShot shot;
        BoostTake take;
        BoostRemoval removal;
        BoostSound sound;
        bool burns;
        const char* sight;
        const char* soundFile;
        bool pops;  // the plain removal's one pop sound
    };
    const Case cases[] = {
        {"a bubble of the shot's colour blasting two cells round, all at once", BoostShot::ShotColour,
         BoostTake::Blast, BoostRemoval::AllOneFigure, BoostSound::CottonExplode, true, "eyesight_sniper.png",
         files->GetCottonExplodeSound(), false},
        {"a bubble of every colour taking the pairs it touches, as a plain shot goes", BoostShot::Multicolour,
         BoostTake::ColourGroups, BoostRemoval::Combo, BoostSound::MulticolourExplode, false, nullptr,
         files->GetMulticolorExplodeSound(), true},
        {"at once on a tenth of the board, without a shot", BoostShot::Instant, BoostTake::Match,
         BoostRemoval::AllEachFigure, BoostSound::SuperBombExplode, true, nullptr, files->GetSuperBombExplodeSound(),
         false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Every case starts on a fresh board, mode and sound record, because the counts of sounds
        // and particles below are for one boost only.
        TearDown();
        SetUp();
        BoostRow added = TestBoostRow(extra);
        added.cannon = "cannon_multicolor.png";
        added.arming = BoostArming::Aimed;
        added.shot = k.shot;
        added.take = k.take;
        added.removal = k.removal;
        added.sound = k.sound;
        added.burns = k.burns;
        added.sight = k.sight;
        // Holds the added row in the table for as long as this object lives. It has to be there
        // before the boost is armed and goes away at the end of the case.
        const ExtraBoostRow row(added);
        Boost count(extra, nullptr, "20_boost");
        count.SetCount(1);
        moreCounts[extra] = &count;
        ceiling(3);
        for (int r = 1; r <= 3; ++r) {
            for (int c = 0; c < kBoardColumns; ++c) put(r, c, 1 + (c + r) % 6);
        }
        const bool instant = k.shot == BoostShot::Instant;
        ArcadeBubblesMode& mode = arcade();
        ASSERT_TRUE(mode.ArmBoost(extra, false));
        EXPECT_EQ(count.GetCount(), 0);
        EXPECT_EQ(mode.GetCurrentBoost(), extra);
        // An instant boost has fired within ArmBoost, so its list is already complete here. For
        // the others the size is read again after their turn.
        size_t taken = mode.GetToRemove().size();
        if (instant) {
            EXPECT_EQ(taken, 4u);  // 44 bubbles
        } else {
            EXPECT_EQ(scene().m_cannonImage, "cannon_multicolor.png");
            EXPECT_EQ(scene().m_eyesight, k.sight ? k.sight : files->GetTargetImage());
            runner.advance(0.6f);  // the arming's cannon switch
            // Read before the release, since the cannon is loaded anew afterwards and would no
            // longer show the colour that was shot.
            const int shotColour = scene().GetMyBall()->GetColor();
            aimUp();
            mode.OnFingerUp(scene().GetMyBall());
            ASSERT_TRUE(mode.GetIfTouched());
            // The flying bubble is either the multicolour one or keeps the colour that was in the
            // cannon, as the row says.
            EXPECT_EQ(scene().GetBoostBall()->GetColor(), k.shot == BoostShot::Multicolour ? ColorMulti : shotColour);
            if (k.take == BoostTake::Blast) {
                EXPECT_GE(mode.GetToRemove().size(), 6u);
            }
        }
        ASSERT_TRUE(runner.runUntil([&] { return mode.GetCurrentBoost() == BoostNone && !mode.GetIfTouched(); }, 5.f));
        if (!instant) taken = mode.GetToRemove().size();
        // An instant boost leaves the ten shots alone, while an aimed one costs one.
        EXPECT_EQ(mode.GetCurrentMoves(), instant ? 10 : 9);
        EXPECT_EQ(played(k.soundFile), 1);
        int pops = 0;
        for (const std::string& file : engine::AudioEngine::getInstance()->effectsPlayed()) {
            // Finding the prefix at position 0 means that the name starts with it, so any of the
            // pop sounds counts.
            pops += file.rfind("sounds_ogg/pop", 0) == 0 ? 1 : 0;
        }
        EXPECT_EQ(pops, k.pops ? 1 : 0);
        // A burning boost shows one burst for each bubble taken, and the others show none.
        EXPECT_EQ(particles(files->GetBurningParticle()), k.burns ? static_cast<int>(taken) : 0);
        if (!instant) {
            EXPECT_EQ(scene().m_eyesight, files->GetTargetImage());
        }
    }
}

TEST_F(ArcadeBubblesModeTest, AMulticolourShotSwallowedByABlackHoleEndsItsTurn) {
    ceiling(3);
    ASSERT_TRUE(arcade().setMulticolor(true));
    runner.advance(0.6f);
    // No finger fired this shot, so the lock that a release would set is set by hand. The end of
    // the turn then has something to give back.
    arcade().SetIfTouched(true);
    // Colour 0 marks an empty cell: the shot has reached (1, 5) but no bubble is there to start a
    // group from.
    put(1, 5, 0);
    SharedMembers::getInstance()->m_landingCell = engine::Vec2(1.f, 5.f);
    arcade().OnBallPathAnimationFinished();
    ASSERT_TRUE(settle(5.f));
    EXPECT_EQ(arcade().GetCurrentBoost(), BoostNone);
}

TEST_F(ArcadeBubblesModeTest, AWinBombBlastsItsNeighboursOnceAndScoresEachOnce) {
    ceiling(3);
    Ball* bomb = put(1, 5, 2);
    // The neighbours have colours 3 and 4 and the bomb has 2, so whatever goes is taken by the
    // blast and not as a group of one colour.
    bomb->SetIsBomb(true);
    put(1, 4, 4);
    put(2, 5, 4);
    const int before = arcade().GetScore();
    // Enters the win sequence directly at the bombs, without the banner before them.
    arcade().OnWin(WinStepBombs);
    runner.advance(0.75f);
    // The bomb and its five coloured neighbours, (1, 4), (1, 6)... each 10 points once.
    const int victims = 1 + 1 + 2 + 1;  // itself, (1, 4), (0, 5) and (0, 6), (2, 5)
    EXPECT_EQ(arcade().GetScore() - before, victims * level.GetScorePerPop());
    EXPECT_FALSE(bomb->GetIsBomb());
}

TEST_F(ArcadeBubblesModeTest, AWinBombOnARopeBurstsAtOnceWithoutFallsAndTheSequenceGoesOn) {
    ceiling(3);
    Ball* bomb = put(1, 5, 2);
    bomb->SetIsBomb(true);
    Ball* other = put(1, 9, 4);
    put(2, 5, 4);
    put(3, 5, 5);  // hangs only through (2, 5)
    scene().GetRopeManager()->addRope(bomb, other);
    arcade().SetCurrentMoves(2);
    const int before = arcade().GetScore();
    arcade().OnWin(WinStepBombs);
    // No wait: the bomb and its coloured neighbours (0, 5), (0, 6), (2, 5) burst silently at once.
    EXPECT_EQ(bomb->GetColor(), 0);
    EXPECT_FALSE(bomb->GetIsBomb());
    EXPECT_TRUE(scene().GetBombBalls().empty());
    // Four bubbles burst: the bomb, two of the ceiling and (2, 5). The rope's other end at (1, 9)
    // is not a neighbour and scores nothing.
    EXPECT_EQ(arcade().GetScore() - before, 4 * level.GetScorePerPop());
    EXPECT_EQ(played("sounds_ogg/Explosion.ogg"), 0);
    // The rope is gone for the bubble at its other end as well; its place in the list remains and
    // holds null.
    EXPECT_EQ(scene().GetRopeManager()->GetRopesForBall(other), std::vector<BallRope*>{nullptr});
    // Nothing falls in this step: what the burst cut loose waits for the drop of the rest.
    EXPECT_EQ(scene().GetBubbleAtIndex(3, 5, false)->GetColor(), 5);
    EXPECT_EQ(scene().FallPoolInUse(), 0);
    EXPECT_EQ(arcade().GetWinStep(), WinStepBombs);
    // When its burst has played, the sequence asks for the next bomb, finds none and drops the rest.
    ASSERT_TRUE(runner.runUntil([&] { return arcade().GetWinStep() == WinStepDropRest; }, 2.f));
    // Only now are balls borrowed for falling, and (3, 5), which had lost its support in the
    // burst, goes with them.
    EXPECT_GT(scene().FallPoolInUse(), 0);
    EXPECT_EQ(scene().GetBubbleAtIndex(3, 5, false)->GetColor(), 0);
}

TEST_F(ArcadeBubblesModeTest, TheWinSequenceExplodesBombsDropsTheRestAndFiresBonusShots) {
    // No bubble on the board or in the cannon has colour 6, and the very first check finds the
    // level won.
    level.m_goalType = 3;
    level.m_targetColor = 6;
    level.SetStar1Score(100);
    ceiling(3);
    put(1, 2, 4)->SetIsBomb(true);
    put(1, 8, 4)->SetIsBomb(true);
    scene().GetMyBall()->SetColor(1);
    scene().GetNextBall()->SetColor(2);
    arcade().SetCurrentMoves(3);
    ASSERT_TRUE(arcade().CheckGameEnd(true));
    EXPECT_TRUE(arcade().IsGameOver());
    EXPECT_TRUE(arcade().IsWinByRules());
    EXPECT_FALSE(scene().m_featuresEnabled);
    // Nothing has been popped yet, so the score comes from the win itself, which lifts it to the
    // first star.
    EXPECT_EQ(arcade().GetScore(), level.GetStar1Score());
    // Banner (0.35 s later), bombs 0.7 s apart.
    runner.advance(0.4f);
    EXPECT_EQ(scene().m_winShows, 1);
    EXPECT_EQ(scene().GetBombBalls().size(), 2u);
    runner.advance(0.72f);
    EXPECT_EQ(scene().GetBombBalls().size(), 1u);
    runner.advance(0.7f);
    EXPECT_TRUE(scene().GetBombBalls().empty());
    runner.advance(1.0f);
    // The bombs are done, but the bonus shots still have to run before the scene is told of the
    // win.
    EXPECT_TRUE(scene().m_gameEnds.empty());
    ASSERT_TRUE(runner.runUntil([&] { return !scene().m_gameEnds.empty(); }, 10.f));
    EXPECT_EQ(scene().m_gameEnds[0], std::make_pair(true, EOnGameEndWon));
    EXPECT_EQ(scene().m_magicTimes, 1);
    int bonus = 0;
    for (const auto& s : scene().m_scores) bonus += s.points == 300 ? 1 : 0;
    // Each of the three shots left over becomes one bonus of 300 points, and the count of shots
    // then stands at 0.
    EXPECT_EQ(bonus, 3);
    EXPECT_EQ(arcade().GetCurrentMoves(), 0);
    // Gives the falling balls time to leave the board; each of them has to be back in the pool.
    runner.advance(11.f);
    EXPECT_EQ(scene().FallPoolInUse(), 0);
}

TEST_F(ArcadeBubblesModeTest, AGiftDroppedByTheWinIsNeitherFoundNorDamped) {
    put(0, 5, 7);
    Ball* gift = put(1, 5, ColorGift);
    arcade().SetCurrentMoves(1);
    std::vector<Ball*> spares;
    // Borrowing two balls and giving them back reveals which ones the pool will hand out next. The
    // drop moves two bubbles, (0, 5) and then the gift, so the gift falls as spares[1].
    scene().AllocBallsToFall(2, spares);  // the spares the drop will be given, in its order
    for (Ball* spare : spares) scene().ReleaseBallToFall(spare);
    ASSERT_TRUE(arcade().CheckGameEnd(true));
    // The gift's own bubble turns to colour 0 at the moment its falling copy takes over.
    ASSERT_TRUE(runner.runUntil([&] { return gift->GetColor() == 0; }, 5.f));
    EXPECT_EQ(arcade().GetWinStep(), WinStepDropRest);
    runner.advance(0.05f);
    EXPECT_EQ(scene().m_giftsFound, 0);
    EXPECT_NE(spares[1]->GetBody()->GetLinearDamping(), 2.f);
    ASSERT_TRUE(runner.runUntil([&] { return !scene().m_gameEnds.empty(); }, 10.f));
    // Asked again at the end, because the gift might otherwise be counted later, while it falls.
    EXPECT_EQ(scene().m_giftsFound, 0);
}

TEST_F(ArcadeBubblesModeTest, ATimedLevelsBonusPhaseEnds) {
    level.m_limitType = 1;
    level.m_timeLimit = 60;
    level.m_goalType = 1;
    put(0, 3, 7);
    arcade().SetCurrentTime(40);  // 20 s left: four bonus shots
    ASSERT_TRUE(arcade().CheckGameEnd(true));
    ASSERT_TRUE(runner.runUntil([&] { return !scene().m_gameEnds.empty(); }, 20.f));
    EXPECT_EQ(scene().m_gameEnds.size(), 1u);
    int bonus = 0;
    for (const auto& s : scene().m_scores) bonus += s.points == 300 ? 1 : 0;
    EXPECT_EQ(bonus, 4);
}

TEST_F(ArcadeBubblesModeTest, ALossGrantMoreShotsAndAFinalLoss) {
    ceiling(3);
    // Colour 4 matches nothing in a ceiling of colour 3, so the last shot pops nothing and the
    // level is lost.
    scene().GetMyBall()->SetColor(4);
    scene().GetNextBall()->SetColor(4);
    arcade().SetCurrentMoves(1);
    aimUp();
    arcade().OnFingerUp(scene().GetMyBall());
    ASSERT_TRUE(runner.runUntil([&] { return !scene().m_gameEnds.empty(); }, 5.f));
    EXPECT_EQ(scene().m_gameEnds.back(), std::make_pair(false, EOnGameEndOutOfShots));
    runner.advance(1.f);
    EXPECT_TRUE(arcade().IsEndPending());
    // No shot while the scene decides.
    aimUp();
    arcade().OnFingerUp(scene().GetMyBall());
    // The count stays at 0 and does not go below it: the release was ignored while the end was
    // pending.
    EXPECT_EQ(arcade().GetCurrentMoves(), 0);

    // One more shot clears the pending end. That shot is missed as well, and the second loss has
    // to be reported like the first.
    scene().AddMovesOrTime(1);
    runner.advance(0.5f);
    aimUp();
    arcade().OnFingerUp(scene().GetMyBall());
    ASSERT_TRUE(runner.runUntil([&] { return scene().m_gameEnds.size() == 2; }, 5.f));
    EXPECT_EQ(scene().m_gameEnds.back(), std::make_pair(false, EOnGameEndOutOfShots));
    arcade().GameIsOver();
    runner.advance(2.5f);
    // The final end plays its closing animation through once, and the scene hears of it a single
    // time.
    EXPECT_EQ(scene().m_gameOverAnimEnds, 1);
}

}  // namespace
