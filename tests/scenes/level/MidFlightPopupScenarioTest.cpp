// A shot in the air while a popup opens over the real level scene: the shot lands where it was
// aimed and its bubble is there when it arrives (or went with its group), whatever the popup, the
// fingers and the traces do meanwhile.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LevelPlayExtrasTest.h"
#include "app/SharedMembers.h"
#include "board/ArcadeBubblesMode.h"
#include "board/Ball.h"
#include "board/Boost.h"
#include "board/BubblesAlgorithm.h"
#include "board/BubblesNode.h"
#include "board/TrackableSprite.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "scenes/level/InGameMenu.h"
#include "scenes/level/PurchaseBoostPopup.h"
#include "services/Wallet.h"
#include "ui/BasePopUp.h"

namespace {

enum class Popup { InGameMenu, QuitPrompt, BoostPurchase, OutOfShotsOffer };

struct Case {
    const char* name;
    Popup popup;
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class MidFlightScene : public LevelPlayExtrasTest {
protected:
    void SetUp() override {
        LevelPlayExtrasTest::SetUp();
        engine::setLogSink([this](const engine::LogLine& line) {
            if (line.level == engine::LogLevel::Error && line.tag == "BaseBubblesMode") errors.push_back(line.message);
        });
    }
    void TearDown() override {
        engine::setLogSink({});
        LevelPlayExtrasTest::TearDown();
    }

    void open(Popup popup) {
        switch (popup) {
            case Popup::InGameMenu:
                runner.keyRelease(engine::KeyCode::Menu);
                runner.step();
                ASSERT_TRUE(scene->IsMenuOpen());
                break;
            case Popup::QuitPrompt:
                runner.keyRelease(engine::KeyCode::Back);
                runner.step();
                ASSERT_TRUE(scene->GetExitPopup() && scene->GetExitPopup()->m_isOpen);
                break;
            case Popup::BoostPurchase:
                // No bombs in stock: the button offers to buy some.
                click(BoostBomb);
                runner.step();
                ASSERT_TRUE(scene->GetBoostPurchasePopup() && scene->GetBoostPurchasePopup()->m_isOpen);
                break;
            case Popup::OutOfShotsOffer:
                // A limit that runs out while the shot flies (a clock does) ends the level there.
                scene->OnGameEnd(false, EOnGameEndOutOfTime);
                runner.step();
                ASSERT_TRUE(scene->GetOutOfShotsPopup() && scene->GetOutOfShotsPopup()->m_isOpen);
                break;
        }
    }
    // Closes the popup as a player does; the offer is taken (more shots), which gives play back.
    void close(Popup popup) {
        switch (popup) {
            case Popup::InGameMenu: runner.keyRelease(engine::KeyCode::Menu); break;
            case Popup::QuitPrompt: tap(scene->GetExitPopup()->getChildByName("resume_btn")); break;
            case Popup::BoostPurchase: scene->GetBoostPurchasePopup()->CloseWithPresetCallback(); break;
            case Popup::OutOfShotsOffer: scene->AddMovesOrTime(5); break;
        }
        runner.step();
    }
    // A finger aims elsewhere and lets go, and the game's trace runs for that aim, as the aim guide
    // and a player's aim do.
    void aimElsewhere(float degrees) {
        runner.touchDown(aimPoint(degrees));
        runner.step();
        runner.touchMove(aimPoint(degrees - 10.f));
        runner.step();
        const engine::Vec2 start = scene->GetBubblesNode()->convertToNodeSpace(scene->GetCannonPosition());
        BubblesAlgorithm().TraceShot(scene, degrees - 10.f, start);
        runner.touchUp(aimPoint(degrees - 10.f));
        runner.step();
    }

    // What the shot in the air was, and what the level had before it left.
    struct Shot {
        int row = 0;
        int col = 0;
        int color = 0;
        int shots = 0;
        int popped = 0;
    };
    // Fires at `degrees`; the shot's landing cell is the one its release traced.
    void fire(float degrees, Shot& shot) {
        shot.color = scene->GetMyBall()->GetColor();
        shot.shots = mode().GetCurrentMoves();
        shot.popped = mode().GetPopTotal();
        runner.touchDown(aimPoint(degrees));
        runner.step();
        runner.touchUp(aimPoint(degrees));
        runner.step();
        ASSERT_TRUE(mode().GetIfTouched()) << "the shot was fired";
        const engine::Vec2 aimed = SharedMembers::getInstance()->m_landingCell;
        shot.row = static_cast<int>(aimed.x);
        shot.col = static_cast<int>(aimed.y);
        ASSERT_TRUE(scene->GetBubbleAtIndex(shot.row, shot.col, false));
        ASSERT_TRUE(inFlight(shot)) << "the shot is in the air";
    }
    // Once the turn is over: nothing logged, the shot's bubble in its cell (or gone with its group),
    // and only the one shot counted besides the shots granted.
    void expectLandedAlone(const Shot& shot, int granted) {
        EXPECT_TRUE(errors.empty()) << errors.front();
        Ball* there = scene->GetBubbleAtIndex(shot.row, shot.col, false);
        const bool matched = mode().GetPopTotal() > shot.popped;
        EXPECT_TRUE(matched || (there && there->GetColor() == shot.color)) << "cell " << shot.row << ", " << shot.col;
        EXPECT_EQ(mode().GetCurrentMoves(), shot.shots - 1 + granted);
    }
    // Where the aim guide's dots on the screen stand: they follow the finger's line only while
    // play is given.
    std::vector<engine::Vec2> aimGuide() const {
        std::vector<engine::Vec2> at;
        if (!scene->GetAimDotsNode()->isVisible()) return at;
        for (const engine::Sprite* dot : scene->GetAimDots()) {
            if (dot->isVisible()) at.push_back(dot->getPosition());
        }
        return at;
    }
    bool inFlight(const Shot& shot) const {
        Ball* landing = scene->GetBubbleAtIndex(shot.row, shot.col, false);
        return landing && landing->GetSprite()->getNumberOfRunningActions() > 0;
    }

    std::vector<std::string> errors;
};

class MidFlightPopupScenarioTest : public MidFlightScene, public ::testing::WithParamInterface<Case> {};

TEST_P(MidFlightPopupScenarioTest, TheShotLandsInItsCellWithItsBubble) {
    const Case& c = GetParam();
    play(1);
    Shot shot;
    ASSERT_NO_FATAL_FAILURE(fire(8.f, shot));

    runner.step(2);
    open(c.popup);
    aimElsewhere(-30.f);
    close(c.popup);
    aimElsewhere(40.f);
    // The shot lands and its turn ends; no second shot went while it flew.
    ASSERT_TRUE(waitForInput(20.f));
    expectLandedAlone(shot, c.popup == Popup::OutOfShotsOffer ? 5 : 0);
}

const Case kCases[] = {
    {"InGameMenu", Popup::InGameMenu},
    {"QuitPrompt", Popup::QuitPrompt},
    {"BoostPurchase", Popup::BoostPurchase},
    {"OutOfShotsOffer", Popup::OutOfShotsOffer},
};

INSTANTIATE_TEST_SUITE_P(Popups, MidFlightPopupScenarioTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

// The offer's grant gives play back while the shot is still in the air. Only the player's own input
// follows: a finger that aims elsewhere (the aim guide traces its line), a tap on a boost in stock and
// a release. None of it may arm, fire or move the landing before the shot is down.
TEST_F(MidFlightScene, AGrantWhileTheShotFliesGivesNothingAwayBeforeItLands) {
    play(1);
    stock(BoostBomb, 2);
    Shot shot;
    ASSERT_NO_FATAL_FAILURE(fire(8.f, shot));
    runner.step(2);
    scene->OnGameEnd(false, EOnGameEndOutOfTime);
    runner.step();
    scene->AddMovesOrTime(5);
    runner.step();

    runner.touchDown(aimPoint(-30.f));
    runner.step();
    runner.touchMove(aimPoint(-45.f));
    runner.step();
    click(BoostBomb);
    runner.step();
    ASSERT_TRUE(inFlight(shot)) << "all of it came while the shot flew";
    EXPECT_EQ(mode().GetCurrentBoost(), BoostNone) << "a boost armed under a flying shot";
    EXPECT_EQ(stored(BoostBomb), 2);
    runner.touchUp(aimPoint(-45.f));
    runner.step();
    ASSERT_TRUE(waitForInput(20.f));
    expectLandedAlone(shot, 5);
    EXPECT_EQ(stored(BoostBomb), 2);
}

struct BoostShot {
    const char* name;
    BoostTypes type;
};
void PrintTo(const BoostShot& c, std::ostream* os) { *os << c.name; }

class MidFlightBoostShotTest : public MidFlightScene, public ::testing::WithParamInterface<BoostShot> {
protected:
    bool arm(BoostTypes type) {
        switch (type) {
            case BoostFireball: return mode().setFireBall(false);
            case BoostBomb: return mode().setBomb(false);
            case BoostMulticolor: return mode().setMulticolor(false);
            case BoostDeathRow: return mode().setDeathRow(false);
            default: return false;
        }
    }
};

// The offer's grant gives play back while the boost shot flies; then the player aims elsewhere,
// taps another boost in stock and lets go. Until the shot is down the lock holds: the aim guide
// stays, nothing is armed or paid for, no second shot goes, and the turn ends as one shot.
TEST_P(MidFlightBoostShotTest, NothingAimsFiresOrArmsBeforeTheShotLands) {
    const BoostShot& c = GetParam();
    play(1);
    const BoostTypes tapped = c.type == BoostBomb ? BoostFireball : BoostBomb;
    stock(tapped, 2);
    scene->GetBoostCounter(c.type)->SetCount(1);
    ASSERT_TRUE(arm(c.type));
    runner.advance(1.f);  // the arming's cannon switch is over
    ASSERT_FALSE(mode().GetIfTouched());
    const int shots = mode().GetCurrentMoves();
    runner.touchDown(aimPoint(8.f));
    runner.step();
    runner.touchUp(aimPoint(8.f));
    runner.step();
    ASSERT_TRUE(mode().GetIfTouched()) << "fired";
    scene->OnGameEnd(false, EOnGameEndOutOfTime);
    runner.step();
    const int granted = 5;
    scene->AddMovesOrTime(granted);
    runner.step();
    const std::vector<engine::Vec2> guide = aimGuide();

    runner.touchDown(aimPoint(-30.f));
    runner.step();
    runner.touchMove(aimPoint(-45.f));
    runner.step();
    EXPECT_EQ(aimGuide(), guide) << "the aim guide traced under a flying shot";
    click(tapped);
    runner.step();
    ASSERT_EQ(mode().GetCurrentMoves(), shots + granted) << "all of it came in flight";
    EXPECT_TRUE(mode().GetIfTouched());
    EXPECT_EQ(mode().GetCurrentBoost(), c.type);
    runner.touchUp(aimPoint(-45.f));
    runner.step();
    EXPECT_EQ(stored(tapped), 2);

    ASSERT_TRUE(waitForInput(20.f));
    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_EQ(mode().GetCurrentBoost(), BoostNone);
    EXPECT_EQ(mode().GetCurrentMoves(), shots - 1 + granted);
    EXPECT_EQ(stored(tapped), 2);
}

const BoostShot kBoostShots[] = {
    {"Fireball", BoostFireball},
    {"Bomb", BoostBomb},
    {"Multicolour", BoostMulticolor},
    {"DeathRow", BoostDeathRow},
};

INSTANTIATE_TEST_SUITE_P(Shots, MidFlightBoostShotTest, ::testing::ValuesIn(kBoostShots),
                         [](const ::testing::TestParamInfo<BoostShot>& info) { return info.param.name; });

}  // namespace

namespace {

// The last shot in the air, Back pressed while it flies (the quit prompt opens), the shot lands and
// the out-of-shots offer is taken by its buy button: the level's end took the quit prompt away, and
// from then on, replays included, the Menu key opens and closes the menu and a tap on the board
// closes it without firing.
TEST_F(MidFlightScene, TheQuitPromptTakenAwayByTheEndLeavesTheMenuWorking) {
    Wallet::getInstance()->SetCoinsCount(40);
    play(1);
    mode().SetCurrentMoves(1);
    const size_t ends = scene->GameEnds().size();
    runner.touchDown(aimPoint(0.f));
    runner.step();
    runner.touchUp(aimPoint(0.f));
    runner.step(2);
    ASSERT_TRUE(mode().GetIfTouched()) << "the last shot flies";
    runner.keyRelease(engine::KeyCode::Back);
    runner.step();
    ASSERT_TRUE(scene->GetExitPopup() && scene->GetExitPopup()->m_isOpen);
    for (int i = 0; i < 600 && scene->GameEnds().size() == ends; ++i) runner.step();
    ASSERT_GT(scene->GameEnds().size(), ends) << "the shot landed and the shots ran out";
    BasePopUp* offer = scene->GetOutOfShotsPopup();
    ASSERT_TRUE(offer && offer->m_isOpen);
    runner.advance(1.f);
    EXPECT_FALSE(scene->GetExitPopup() && scene->GetExitPopup()->m_isOpen) << "the end took the quit prompt away";
    tap(offer->getChildByName("outof_buy_btn"));
    runner.advance(1.f);
    ASSERT_EQ(scene->GetOutOfShotsPopup(), nullptr) << "the offer was taken";
    ASSERT_TRUE(waitForInput());

    const engine::Size window = engine::Director::getInstance()->getWinSize();
    const engine::Vec2 board(window.width * 0.6f, window.height * 0.5f);
    auto expectMenuWorks = [&](const char* when) {
        SCOPED_TRACE(when);
        ASSERT_TRUE(waitForInput());
        runner.keyRelease(engine::KeyCode::Menu);
        runner.advance(0.5f);
        ASSERT_TRUE(scene->IsMenuOpen()) << "the Menu key opens the menu";
        runner.keyRelease(engine::KeyCode::Menu);
        runner.advance(0.5f);
        ASSERT_FALSE(scene->IsMenuOpen()) << "the Menu key closes it";
        runner.keyRelease(engine::KeyCode::Menu);
        runner.advance(0.5f);
        ASSERT_TRUE(scene->IsMenuOpen());
        const int shots = mode().GetCurrentMoves();
        runner.tap(board);
        runner.advance(0.5f);
        EXPECT_FALSE(scene->IsMenuOpen()) << "a tap on the board closes the menu";
        EXPECT_FALSE(mode().GetIfTouched()) << "and fires nothing";
        EXPECT_EQ(mode().GetCurrentMoves(), shots);
    };
    expectMenuWorks("the same play");
    // The menu's replay starts the level again in the same scene.
    runner.keyRelease(engine::KeyCode::Menu);
    runner.advance(0.5f);
    ASSERT_TRUE(scene->IsMenuOpen());
    runner.advance(0.5f);
    const engine::Node* replay = scene->GetMenuItem(InGameMenu::Replay);
    ASSERT_NE(replay, nullptr);
    const engine::Size size = replay->getContentSize();
    runner.tap(replay->convertToWorldSpace(engine::Vec2(size.width / 2.f, size.height / 2.f)));
    runner.advance(0.5f);
    ASSERT_FALSE(scene->IsMenuOpen());
    expectMenuWorks("a replay");
}

}  // namespace
