// The end of a play in the level scene: whether it counts as won, the failure banner, the result
// popup (count-up, stars, saved results, coin levels) and what Replay and Next start.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "scenes/level/ArcadeLevelLayerProbe.h"
#include "LevelSceneTest.h"
#include "LogCapture.h"
#include "app/FBUserDefault.h"
#include "app/shell/GameApplication.h"
#include "board/ArcadeBubblesMode.h"
#include "board/LevelInitializer.h"
#include "board/RandomLevelInitializer.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "levels/EaseLevels.h"
#include "levels/LevelCase.h"
#include "levels/LevelsFactory.h"
#include "scenes/frontend/LevelsMapLayer.h"
#include "scenes/level/LevelResultPopup.h"
#include "scenes/level/LevelResults.h"
#include "services/Wallet.h"
#include "ui/ErrorPopup.h"

namespace {

class LevelEndTest : public LevelSceneTest {
protected:
    void play(int level) {
        open(level);
        ASSERT_TRUE(waitForInput());
    }
    // The rules engine ends the play with this score.
    // Ends the play with `score`; a loss's offer of more shots is declined at once.
    void endWith(int score, bool won, EOnGameEndReason reason = EOnGameEndWon) {
        mode().AddScore(score - mode().GetScore());
        scene->OnGameEnd(won, reason);
        declineOffer();
    }
    void advance(float seconds) {
        for (float t = 0.f; t < seconds - 1e-4f; t += 1.f / 60.f) runner.step();
    }
    LevelResultPopup& popup() const { return *scene->GetResultPopup(); }
    bool popupOpen() const { return scene->GetResultPopup() && scene->GetResultPopup()->m_isOpen; }
    int star(int n) const {
        const LevelInitializer& level = *scene->GetLevel();
        return n == 1 ? level.GetStar1Score() : n == 2 ? level.GetStar2Score() : level.GetStar3Score();
    }
    // Runs the count-up to its end.
    void countUp() {
        for (int i = 0; i < 100000 && popup().IsCounting(); ++i) runner.step();
    }
};

// A win below the first star and a loss both end with the failure banner, whose times are fixed:
// below the screen until 0.5 s, in the middle from 1 s, gone at 2.5 s, when the result popup opens
// (no interstitial is due offline).
TEST_F(LevelEndTest, FailureBannerTimesForALossAndAWinBelowTheFirstStar) {
    struct Case {
        const char* name;
        bool won;
        EOnGameEndReason reason;
    };
    for (const Case& c : {Case{"win below star 1", true, EOnGameEndWon}, Case{"out of shots", false, EOnGameEndOutOfShots},
                          Case{"out of time", false, EOnGameEndOutOfTime}}) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        play(1);
        endWith(star(1) - 1, c.won, c.reason);
        engine::Node* banner = scene->getChildren().back();
        ASSERT_NE(dynamic_cast<engine::Sprite*>(banner), nullptr);
        EXPECT_FALSE(scene->IsLevelWon());
        EXPECT_TRUE(mode().IsGameOver());
        const float middle = engine::Director::getInstance()->getWinSize().height / 2;
        advance(0.45f);
        EXPECT_LT(banner->getPositionY(), 0.f);
        advance(0.6f);
        EXPECT_FLOAT_EQ(banner->getPositionY(), middle);
        // The rules engine's game-over shake ends at 2.44 s: the result still waits for the banner.
        advance(1.35f);
        EXPECT_FALSE(popupOpen());
        EXPECT_EQ(banner->getParent(), scene);
        advance(0.1f);
        ASSERT_TRUE(popupOpen());
        EXPECT_FALSE(popup().GetResult().won);
        EXPECT_EQ(popup().GetShownScore(), star(1) - 1);
        EXPECT_EQ(popup().GetShownStars(), 0);
        advance(5.f);
        EXPECT_TRUE(popupOpen());
    }
}

// A last score that crosses two thresholds at once lights only the first on the bar as it comes;
// once the win is kept, the bar shows the stars the popup shows and the store keeps.
TEST_F(LevelEndTest, TheBarShowsTheStarsTheWinKeeps) {
    play(1);
    endWith(star(2) + 10, true);
    for (int i = 0; i < 1200 && !popupOpen(); ++i) runner.step();
    ASSERT_TRUE(popupOpen());
    countUp();
    const int kept = FBUserDefault::getInstance()->getLevelStars(0);
    EXPECT_EQ(kept, 2);
    EXPECT_EQ(popup().GetShownStars(), kept);
    const int tags[] = {ArcadeLevelLayer::kStar1OverlayTag, ArcadeLevelLayer::kStar2OverlayTag,
                        ArcadeLevelLayer::kStar3OverlayTag};
    for (int star = 1; star <= 3; ++star) {
        SCOPED_TRACE(star);
        EXPECT_EQ(scene->getChildByTag(tags[star - 1])->isVisible(), star <= kept);
    }
}

// The count-up adds 150 a step (0.016 s), 350 once past the third star, shows one star a step as
// their thresholds are passed, and a touch on the friends panel finishes it at once.
TEST_F(LevelEndTest, CountUpStepsStarsAndATapThatStopsIt) {
    play(1);
    const int score = star(3) + 1000;
    endWith(score, true);
    runner.step();
    ASSERT_TRUE(popupOpen());
    EXPECT_TRUE(popup().GetResult().won);
    EXPECT_EQ(popup().GetShownScore(), 0);
    advance(0.2f);
    int before = popup().GetShownScore();
    int stars = 0;
    int steps = 0;
    while (popup().IsCounting() && steps < 10000) {
        runner.step();
        const int now = popup().GetShownScore();
        if (now != before) {
            ++steps;
            EXPECT_EQ(now - before, std::min(score - before, before > star(3) ? 350 : 150)) << "from " << before;
        }
        EXPECT_LE(popup().GetShownStars() - stars, 1);
        stars = popup().GetShownStars();
        EXPECT_EQ(stars, LevelResults::StarsFor(now, *scene->GetLevel()));
        before = now;
    }
    EXPECT_EQ(popup().GetShownScore(), score);
    EXPECT_EQ(popup().GetShownStars(), 3);

    // A second play, stopped by a tap on the friends panel.
    TearDown();
    SetUp();
    play(1);
    endWith(star(2), true);
    advance(0.3f);
    ASSERT_TRUE(popup().IsCounting());
    ASSERT_LT(popup().GetShownScore(), star(2));
    popup().StopEndLevelScore(nullptr, engine::ui::TouchEventType::Began);
    EXPECT_FALSE(popup().IsCounting());
    EXPECT_EQ(popup().GetShownScore(), star(2));
    EXPECT_EQ(popup().GetShownStars(), 2);
    advance(1.f);
    EXPECT_EQ(popup().GetShownScore(), star(2));
}

// Two thresholds within one step of the count-up: the second star follows at the next step, so the
// count ends with every star the score earns, still one star a step.
TEST_F(LevelEndTest, TwoThresholdsInOneStepShowBothStars) {
    play(1);
    LevelInitializer* level = scene->GetLevel();
    // The record keeps tenths: thresholds 1000, 1050 and 4000.
    level->SetStar1Score(100);
    level->SetStar2Score(105);
    level->SetStar3Score(400);
    ASSERT_EQ(star(2), 1050);
    endWith(5000, true);
    runner.step();
    ASSERT_TRUE(popupOpen());
    advance(0.2f);
    int stars = popup().GetShownStars();
    bool behind = false;
    for (int i = 0; i < 100000 && popup().IsCounting(); ++i) {
        runner.step();
        EXPECT_LE(popup().GetShownStars() - stars, 1);
        stars = popup().GetShownStars();
        EXPECT_LE(stars, LevelResults::StarsFor(popup().GetShownScore(), *level));
        behind = behind || stars < LevelResults::StarsFor(popup().GetShownScore(), *level);
    }
    EXPECT_TRUE(behind) << "the 900 to 1050 step passes both thresholds";
    EXPECT_EQ(popup().GetShownScore(), 5000);
    EXPECT_EQ(popup().GetShownStars(), 3);
}

// A win stores score and stars when the score is better, and commits them to the file at once; the
// stars kept are never fewer than the popup shows nor than stored.
TEST_F(LevelEndTest, SavesABetterWinOnlyAndCommitsIt) {
    constexpr int kNone = -1;
    struct Case {
        const char* name;
        int storedScore;  // kNone: no result yet
        int storedStars;
        bool scoreStored;
        int starsKept;
    };
    // The play scores star 2 exactly.
    const Case cases[] = {
        {"first win", kNone, kNone, true, 2},
        {"better score, more stars stored", 10, 3, true, 3},
        {"weaker score, fewer stars stored", 1000000, 1, false, 2},
        {"weaker score, more stars stored", 1000000, 3, false, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        FBUserDefault* user = FBUserDefault::getInstance();
        if (c.storedScore != kNone) {
            user->setLevelScore(0, c.storedScore);
            user->setLevelStars(0, c.storedStars);
            FlushUserDefaults();
        }
        play(1);
        const int score = star(2);
        endWith(score, true);
        runner.step();
        ASSERT_TRUE(popupOpen());
        const int expectedScore = c.scoreStored ? score : c.storedScore;
        EXPECT_EQ(user->getLevelScore(0), expectedScore);
        EXPECT_EQ(user->getLevelStars(0), c.starsKept);
        EXPECT_EQ(committedValue("score_level_0"), std::to_string(expectedScore));
        EXPECT_EQ(committedValue("stars_level_0"), std::to_string(c.starsKept));
    }
}

TEST_F(LevelEndTest, ALostPlayStoresNothing) {
    play(1);
    endWith(star(3), false, EOnGameEndOutOfShots);
    advance(3.f);
    ASSERT_TRUE(popupOpen());
    popup().CloseWithPresetCallback();
    advance(1.5f);
    EXPECT_EQ(FBUserDefault::getInstance()->getLevelScore(0), -1);
    EXPECT_EQ(FBUserDefault::getInstance()->getLevelStars(0), -1);
}

// Levels 3, 8, 13, ... pay 5 coins on their first win beyond the last paid level, never on a replay.
TEST_F(LevelEndTest, CoinLevelsPayOnce) {
    Wallet* wallet = Wallet::getInstance();
    struct Step {
        int level;
        int paid;
    };
    const Step steps[] = {{3, 5}, {3, 0}, {8, 5}, {8, 0}, {3, 0}, {4, 0}};
    // One scene and one store: each step restarts in place with its level.
    play(steps[0].level);
    for (const Step& step : steps) {
        SCOPED_TRACE("level " + std::to_string(step.level));
        if (&step != steps) {
            scene->StartPlay(step.level);
            ASSERT_TRUE(waitForInput());
        }
        const int coins = wallet->GetCoinsCount();
        endWith(star(1), true);
        runner.step();
        ASSERT_TRUE(popupOpen());
        EXPECT_EQ(wallet->GetCoinsCount() - coins, step.paid);
        EXPECT_EQ(popup().GetResult().coins, step.paid);
        EXPECT_EQ(popup().getChildByName("earn_pannel")->isVisible(), step.paid > 0);
        popup().Close(nullptr);
        advance(0.5f);
    }
}

// Replay and Next restart in place once, however often they are tapped; the play they start
// carries nothing of the one before (no won flag, no stars), so leaving for the map stores nothing
// for the new level.
TEST_F(LevelEndTest, ReplayAndNextStartOneFreshPlay) {
    using Handler = void (LevelResultPopup::*)(engine::Ref*, engine::ui::TouchEventType);
    struct Case {
        const char* button;
        Handler tap;
    };
    for (const Case& c : {Case{"replay_btn", &LevelResultPopup::ReplayLevelClicked},
                          Case{"next_btn", &LevelResultPopup::NextLevelClicked}}) {
        const std::string button = c.button;
        SCOPED_TRACE(button);
        TearDown();
        SetUp();
        play(1);
        endWith(star(3), true);
        runner.step();
        ASSERT_TRUE(popupOpen());
        engine::ui::Widget* widget = popup().getChildByName(c.button);
        ASSERT_TRUE(widget->isVisible());
        (popup().*c.tap)(widget, engine::ui::TouchEventType::Began);
        EXPECT_FALSE(popup().isClosing()) << "acts on touch end only";
        (popup().*c.tap)(widget, engine::ui::TouchEventType::Ended);
        EXPECT_TRUE(popup().isClosing());
        (popup().*c.tap)(widget, engine::ui::TouchEventType::Ended);
        advance(0.5f);
        EXPECT_FALSE(popupOpen());
        EXPECT_TRUE(scene->IsBoardMoving()) << "the restart's scroll";
        const int level = button == "next_btn" ? 2 : 1;
        EXPECT_EQ(LevelsFactory::getInstance()->GetCurrentLevel(), level);
        EXPECT_FALSE(scene->IsLevelWon());
        EXPECT_EQ(scene->GetEarnedStars(), 0);
        EXPECT_EQ(mode().GetScore(), 0);
        scene->GoToLevelsMap(scene->IsLevelWon(), ArcadeLevelLayerProbe(*scene).GetEndReason());
        EXPECT_EQ(FBUserDefault::getInstance()->getLevelScore(level - 1), level == 1 ? star(3) : -1);
    }
}

// Win after win in one scene, each replayed: once the first round has built what the scene keeps
// (the result popup's friends table, the coins bar...), the node tree comes back to the same size.
TEST_F(LevelEndTest, WinAfterWinLeavesNoNodesBehind) {
    std::function<size_t(const engine::Node*)> count = [&count](const engine::Node* node) {
        size_t nodes = 1;
        for (const engine::Node* child : node->getChildren()) nodes += count(child);
        return nodes;
    };
    play(1);
    std::vector<size_t> sizes;
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        endWith(star(3), true);
        runner.step();
        ASSERT_TRUE(popupOpen());
        countUp();
        popup().ReplayLevelClicked(popup().getChildByName("replay_btn"), engine::ui::TouchEventType::Ended);
        ASSERT_TRUE(waitForInput());
        // The effects of the win and of the restart have played out.
        advance(6.f);
        sizes.push_back(count(engine::Director::getInstance()->getRunningScene()));
    }
    EXPECT_EQ(sizes[1], sizes[2]);
    EXPECT_EQ(sizes[2], sizes[3]);
}

// The way back to the map is the one the shell registers; without one the level stays and says so
// (it never names the map itself).
TEST_F(LevelEndTest, GoingBackTakesTheRegisteredMapOrStaysAndSaysSo) {
    struct Case {
        const char* name;
        bool registered;
    };
    for (const Case& c : {Case{"the registered map is shown", true}, Case{"no map: the level stays", false}}) {
        SCOPED_TRACE(c.name);
        play(1);
        if (!c.registered) LevelLayer::SetMapSceneFactory(nullptr);
        engine::testing::LogCapture log;
        scene->ChangeToLevelsMap(false, EOnGameEndLost);
        advance(1.f);
        engine::Node* front = engine::Director::getInstance()->getRunningScene()->getChildren().front();
        EXPECT_EQ(dynamic_cast<LevelsMapLayer*>(front) != nullptr, c.registered);
        EXPECT_EQ(front == scene, !c.registered);
        EXPECT_EQ(log.contains("no map is registered to go back to"), !c.registered);
        LevelLayer::SetMapSceneFactory(&GameApplication::MakeMapScene);
        engine::Director::getInstance()->getRunningScene()->removeAllChildrenWithCleanup(true);
        scene = nullptr;
        runner.step();
    }
}

// Asking whether a level follows leaves the current level as it was: one nobody chose still follows
// the first unfinished level as levels are finished.
TEST_F(LevelEndTest, AskingForTheNextLevelChoosesNone) {
    LevelsFactory* factory = LevelsFactory::getInstance();
    ASSERT_EQ(factory->GetCurrentLevel(), 1);
    EXPECT_TRUE(ArcadeLevelLayer::HasLevelAfter(4));
    FBUserDefault::getInstance()->setLevelStars(0, 3);
    EXPECT_EQ(factory->GetCurrentLevel(), 2);
}

// Whether a level follows is answered from the level table: no record is built for the question,
// so the random sequence the plays shuffle their colours from goes on as if it had not been asked.
TEST_F(LevelEndTest, AskingForTheNextLevelBuildsNoRecord) {
    static int built;
    built = 0;
    LevelTable& table = LevelCase::getInstance()->Table();
    table.SetMainDesign(6, [] {
        ++built;
        return static_cast<LevelInitializer*>(new RandomLevelInitializer());
    });
    table.SetMainDesign(7, nullptr);
    srand48(5);
    const long first = lrand48();
    srand48(5);
    EXPECT_TRUE(ArcadeLevelLayer::HasLevelAfter(5));
    EXPECT_FALSE(ArcadeLevelLayer::HasLevelAfter(6));
    EXPECT_EQ(built, 0);
    EXPECT_EQ(lrand48(), first);
    LevelCase::resetInstance();
}

// Replay plays the level just played again and Next the one after it, even when the map's choice
// has been dropped meanwhile (as a reload of the player's results does): the play carries its
// number, and the rules engine gets that level's shots. Next moves the map's choice along.
TEST_F(LevelEndTest, ReplayAndNextFollowThePlayedLevelNotTheMapsChoice) {
    struct Case {
        const char* name;
        bool next;
        int played;
        int mapsChoice;
    };
    for (const Case& c : {Case{"Replay plays the level again", false, 5, 1}, Case{"Next plays the level after", true, 6, 6}}) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        const std::unique_ptr<LevelInitializer> record(LevelsFactory::getInstance()->GetLevel(c.played));
        const std::unique_ptr<LevelInitializer> firstUnfinished(LevelsFactory::getInstance()->GetLevel(1));
        ASSERT_NE(record->m_shots, firstUnfinished->m_shots);
        play(5);
        endWith(star(1), true);
        runner.step();
        LevelsFactory::getInstance()->SetCurrentLevel(LevelsFactory::kNoLevel);
        ASSERT_EQ(LevelsFactory::getInstance()->GetCurrentLevel(), 1);
        if (c.next) {
            scene->NextAfterPopupClosed();
        } else {
            scene->ReplayAfterPopupClosed();
        }
        ASSERT_TRUE(waitForInput());
        EXPECT_EQ(scene->PlayedLevel(), c.played);
        EXPECT_EQ(mode().GetCurrentMoves(), record->m_shots);
        EXPECT_EQ(LevelsFactory::getInstance()->GetCurrentLevel(), c.mapsChoice);
    }
}

// After the last level with a record, Next is not offered, and reaching it anyway leads to the map.
TEST_F(LevelEndTest, NoNextAfterTheLastLevel) {
    EXPECT_TRUE(ArcadeLevelLayer::HasLevelAfter(1));
    EXPECT_FALSE(ArcadeLevelLayer::HasLevelAfter(1450));
    play(1);
    endWith(star(1), true);
    runner.step();
    EXPECT_TRUE(popup().GetResult().nextShown);
    TearDown();
    SetUp();
    play(1450);
    endWith(star(1), true);
    runner.step();
    scene->NextAfterPopupClosed();
    EXPECT_EQ(LevelsFactory::getInstance()->GetCurrentLevel(), 1450);
    advance(1.5f);
    EXPECT_NE(engine::Director::getInstance()->getRunningScene()->getChildren().front(), scene);
    scene = nullptr;
}

// Replay restarts in place: a fresh pool of 30 free falling balls, the level record shuffled anew,
// the lanterns out, the star bar empty, no stars or win carried over, and input refused until the
// board has scrolled in.
TEST_F(LevelEndTest, TheRestartStartsAFreshPlay) {
    play(1);
    std::set<std::map<int, int>> shuffles;
    for (int replay = 0; replay < 4; ++replay) {
        SCOPED_TRACE(replay);
        shuffles.insert(static_cast<RandomLevelInitializer*>(scene->GetLevel())->m_colorRemap);
        scene->FireballLantern();
        scene->BombLantern();
        endWith(star(3), true);
        advance(0.5f);
        ASSERT_TRUE(popupOpen());
        ASSERT_GT(ArcadeLevelLayerProbe(*scene).GetStarBar()->getPercentage(), 0.f);
        popup().ReplayLevelClicked(nullptr, engine::ui::TouchEventType::Ended);
        advance(0.1f);
        ASSERT_TRUE(scene->IsBoardMoving());
        EXPECT_EQ(scene->GetFallBallPool().size(), 30u);
        for (const auto& [ball, taken] : scene->GetFallBallPool()) EXPECT_FALSE(taken);
        EXPECT_FALSE(scene->HasFireballLantern());
        EXPECT_FALSE(scene->HasBombLantern());
        EXPECT_EQ(ArcadeLevelLayerProbe(*scene).GetStarBar()->getPercentage(), 0.f);
        for (int tag : {ArcadeLevelLayer::kStar1OverlayTag, ArcadeLevelLayer::kStar2OverlayTag,
                        ArcadeLevelLayer::kStar3OverlayTag}) {
            EXPECT_FALSE(scene->getChildByTag(tag)->isVisible());
        }
        EXPECT_EQ(scene->GetEarnedStars(), 0);
        EXPECT_FALSE(scene->IsLevelWon());
        EXPECT_EQ(mode().GetScore(), 0);
        EXPECT_EQ(scene->GetOutcome(), ArcadeLevelLayer::EOutcome::None);
        runner.touchDown(aimPoint(5.f));
        runner.step();
        EXPECT_TRUE(ArcadeLevelLayerProbe(*scene).IsTouchRefused());
        runner.touchUp(aimPoint(5.f));
        runner.step();
        EXPECT_EQ(mode().GetCurrentMoves(), scene->GetLevel()->m_shots) << "no shot while it scrolls";
        ASSERT_TRUE(waitForInput());
    }
    EXPECT_GT(shuffles.size(), 1u);
}

// Thresholds out of order (a third below the first): the bar's markers stay on the bar, and play
// earns stars in order, one at a time.
TEST_F(LevelEndTest, ThresholdsOutOfOrderKeepTheBarSane) {
    play(1);
    LevelInitializer* level = scene->GetLevel();
    level->SetStar1Score(200);
    level->SetStar2Score(800);
    level->SetStar3Score(100);
    ASSERT_LT(star(3), star(1));
    scene->PlaceStarMarkers();
    const engine::Rect bar = ArcadeLevelLayerProbe(*scene).GetStarBar()->getBoundingBox();
    for (int n = 1; n <= 3; ++n) {
        const float x = scene->GetStarMarker(n)->getPositionX();
        EXPECT_GE(x, bar.getMinX()) << n;
        EXPECT_LE(x, bar.getMaxX()) << n;
    }
    mode().AddScore(star(1) - 1);
    EXPECT_EQ(scene->GetEarnedStars(), 0) << "past the third threshold, below the first";
    mode().AddScore(1);
    EXPECT_EQ(scene->GetEarnedStars(), 1);
    mode().AddScore(star(2) - star(1));
    EXPECT_EQ(scene->GetEarnedStars(), 2);
}

// Sharing offline shows the error over the result popup, which takes touches and keys again, in its
// place, once the error has closed.
TEST_F(LevelEndTest, ShareOfflineShowsTheErrorOverTheResult) {
    play(1);
    endWith(star(1), true);
    advance(0.5f);
    ASSERT_TRUE(popupOpen());
    const engine::Vec2 at = popup().getPosition();
    popup().BragClicked(nullptr, engine::ui::TouchEventType::Ended);
    BasePopUp* error = nullptr;
    for (engine::Node* child : scene->getChildren()) {
        if (auto* shown = dynamic_cast<ErrorPopup*>(child)) error = shown;
    }
    ASSERT_NE(error, nullptr);
    EXPECT_FALSE(popup().isTouchEnabled());
    EXPECT_FALSE(popup().isKeyboardEnabled());
    advance(0.5f);
    scene->setKeyboardEnabled(true);
    error->CloseWithPresetCallback();
    advance(1.f);
    EXPECT_TRUE(popupOpen());
    EXPECT_TRUE(popup().isTouchEnabled());
    EXPECT_TRUE(popup().isKeyboardEnabled());
    EXPECT_EQ(popup().getPosition(), at);
    // The keys are the result popup's alone: the scene under it answers none.
    EXPECT_FALSE(scene->isKeyboardEnabled());
}

// After a win, the play that Replay or Next starts takes its very first tap as a shot: nothing of
// the win's pause is carried over.
TEST_F(LevelEndTest, TheFirstTapAfterAWinShoots) {
    using Handler = void (LevelResultPopup::*)(engine::Ref*, engine::ui::TouchEventType);
    struct Case {
        const char* button;
        Handler tap;
    };
    for (const Case& c : {Case{"replay_btn", &LevelResultPopup::ReplayLevelClicked},
                          Case{"next_btn", &LevelResultPopup::NextLevelClicked}}) {
        SCOPED_TRACE(c.button);
        TearDown();
        SetUp();
        play(1);
        // The win sequence's banner, then its end.
        scene->RunWinAnimations();
        endWith(star(3), true);
        advance(4.f);
        ASSERT_TRUE(popupOpen());
        (popup().*c.tap)(popup().getChildByName(c.button), engine::ui::TouchEventType::Ended);
        advance(0.5f);
        ASSERT_TRUE(waitForInput());
        runner.touchDown(aimPoint(5.f));
        runner.step();
        EXPECT_FALSE(ArcadeLevelLayerProbe(*scene).IsTouchRefused());
        runner.touchUp(aimPoint(5.f));
        runner.step(3);
        EXPECT_TRUE(mode().GetIfTouched()) << "the first tap fired";
    }
}

// A scene whose level 2 is a 45 s level and whose level 1 keeps its shots, for every record a
// restart makes (the record's first score report comes before its HUD is reset).
class MixedLimitsScene : public LionTutorialLevelLayer {
public:
    BaseBubblesMode* GetMode() override {
        BaseBubblesMode* made = ArcadeLevelLayer::GetMode();
        limit();
        return made;
    }
    void ScoreAdded(int points, int total) override {
        limit();
        LionTutorialLevelLayer::ScoreAdded(points, total);
    }

private:
    void limit() {
        if (!m_level || PlayedLevel() != 2) return;
        m_level->m_limitType = 1;
        m_level->m_timeLimit = 45;
    }
};

// A restart runs the clock by the limit of the level it starts: shots then time gets a clock, time
// then shots none (a stray clock would count time on a shots level).
TEST_F(LevelEndTest, TheRestartClockFollowsTheNewLevel) {
    struct Case {
        int from;
        int to;
        bool ticks;
    };
    for (const Case& c : {Case{1, 2, true}, Case{2, 1, false}, Case{2, 2, true}}) {
        SCOPED_TRACE(std::to_string(c.from) + " then " + std::to_string(c.to));
        TearDown();
        SetUp();
        srand48(7);
        auto* layer = engine::createObject<MixedLimitsScene>(SExtraArcadePowerups{}, c.from);
        engine::Scene* shown = engine::Scene::create();
        shown->addChild(layer);
        scene = layer;
        shown->setScene();
        engine::Director::getInstance()->runWithScene(shown);
        runner.step();
        ASSERT_TRUE(waitForInput());
        ASSERT_EQ(scene->GetLevel()->m_limitType == 1, c.from == 2);
        scene->StartPlay(c.to);
        ASSERT_TRUE(waitForInput());
        ASSERT_EQ(scene->GetLevel()->m_limitType == 1, c.to == 2);
        // A time level's clock waits for the first tap.
        runner.touchDown(aimPoint(5.f));
        runner.step();
        runner.touchUp(aimPoint(5.f));
        runner.step();
        const int before = mode().GetCurrentTime();
        advance(3.5f);
        EXPECT_EQ(mode().GetCurrentTime() - before >= 3, c.ticks) << mode().GetCurrentTime() - before;
        if (!c.ticks) {
            EXPECT_EQ(mode().GetCurrentTime(), 0);
        }
    }
}

// The menu open as the play ends, won or lost, closes with it; the end keeps play paused and the
// boost bar off.
TEST_F(LevelEndTest, TheEndClosesTheInGameMenu) {
    struct Case {
        const char* name;
        std::function<void(ArcadeLevelLayer&)> end;
    };
    for (const Case& c : {Case{"win", [](ArcadeLevelLayer& s) { s.RunWinAnimations(); }},
                          Case{"loss", [](ArcadeLevelLayer& s) { s.ShowLevelFailed(EOnGameEndLost); }}}) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        play(1);
        scene->OpenInGameMenu(nullptr);
        advance(0.5f);
        ASSERT_TRUE(scene->IsMenuOpen());
        c.end(*scene);
        EXPECT_FALSE(scene->IsMenuOpen());
        EXPECT_TRUE(scene->IsPaused());
        EXPECT_FALSE(scene->GetBoostMenu()->isEnabled());
    }
}

TEST_F(LevelEndTest, GoalLineByGoalType) {
    struct Case {
        int goal;
        const char* line;
    };
    for (const Case& c : {Case{GoalScore, "1234"}, Case{GoalClear, "Clear Screen"}, Case{GoalIce, "Clear Ice"},
                          Case{GoalColor, "Clear Color 5"}, Case{GoalDolls, "Save babies"}}) {
        EXPECT_EQ(ArcadeLevelLayer::GoalDescription(c.goal, 1234, 5), c.line) << c.goal;
    }
}

// A loss counts against the level with its reason; a win clears the count.
TEST_F(LevelEndTest, GameEndedReportsThePlayToTheEaseBookkeeping) {
    play(1);
    const int before = EaseLevels::getInstance()->GetLoseCount(1);
    endWith(0, false, EOnGameEndOutOfShots);
    scene->GameEnded(nullptr);
    EXPECT_EQ(EaseLevels::getInstance()->GetLoseCount(1), before + 1);
    scene->GameEnded(nullptr);
    EXPECT_EQ(EaseLevels::getInstance()->GetLoseCount(1), before + 2);

    TearDown();
    SetUp();
    play(1);
    EaseLevels::getInstance()->StoreLevelData(1, 0, 4, 0);
    endWith(star(3), true);
    ASSERT_TRUE(scene->IsLevelWon());
    scene->GameEnded(nullptr);
    EXPECT_EQ(EaseLevels::getInstance()->GetLoseCount(1), 0);
    scene->showFullScreenAd();  // shows nothing and opens nothing
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene()->getChildrenCount(), 1u);
}

}  // namespace

// A lantern still lit when a shot wins the level: its shine leaves with the bar at the win's start
// and stays gone (the shot's turn, which gives the bar back in play, ends after it), through the
// bonus shots to the result popup.
TEST_F(LevelEndTest, ALitLanternsShineStaysGoneThroughTheWinsBonusShots) {
    play(1);
    scene->FireballLantern();
    const engine::Sprite* shine = scene->GetBoostItems().at(BoostFireball).shine.get();
    ASSERT_TRUE(shine->getParent() && shine->isVisible());
    // Won with shots left: a colour goal whose colour is not on the board.
    scene->GetLevel()->m_goalType = GoalColor;
    scene->GetLevel()->m_targetColor = 99;
    mode().SetCurrentMoves(4);
    // A shot whose pops win: the falls start the win, then the shot's turn ends.
    ASSERT_TRUE(mode().CheckGameEnd(true));
    mode().NewTurn();
    int seenFrames = 0;
    for (int i = 0; i < 60 * 60 && !popupOpen(); ++i) {
        runner.step();
        if (shine->getParent() && shine->isVisible()) ++seenFrames;
    }
    ASSERT_TRUE(popupOpen());
    EXPECT_TRUE(mode().IsWinByRules());
    EXPECT_LE(mode().GetCurrentMoves(), 0) << "the bonus shots were not all fired";
    EXPECT_EQ(seenFrames, 0);
}
