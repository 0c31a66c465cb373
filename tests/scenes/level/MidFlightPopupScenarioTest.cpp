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
#include "board/BubblesAlgorithm.h"
#include "board/BubblesNode.h"
#include "engine/Log.h"
#include "ui/BasePopUp.h"
#include "ui/PurchaseBoostPopup.h"
#include "ui/TrackableSprite.h"

namespace {

enum class Popup { InGameMenu, QuitPrompt, BoostPurchase, OutOfShotsOffer };

struct Case {
    const char* name;
    Popup popup;
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class MidFlightPopupScenarioTest : public LevelPlayExtrasTest, public ::testing::WithParamInterface<Case> {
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

    std::vector<std::string> errors;
};

TEST_P(MidFlightPopupScenarioTest, TheShotLandsInItsCellWithItsBubble) {
    const Case& c = GetParam();
    play(1);
    const int color = scene->GetMyBall()->GetColor();
    const int shots = mode().GetCurrentMoves();
    const int popped = mode().GetPopTotal();
    runner.touchDown(aimPoint(8.f));
    runner.step();
    runner.touchUp(aimPoint(8.f));
    runner.step();
    ASSERT_TRUE(mode().GetIfTouched()) << "the shot was fired";
    const engine::Vec2 aimed = SharedMembers::getInstance()->m_landingCell;
    const int row = static_cast<int>(aimed.x);
    const int col = static_cast<int>(aimed.y);
    Ball* landing = scene->GetBubbleAtIndex(row, col, false);
    ASSERT_TRUE(landing);
    ASSERT_GT(landing->GetSprite()->getNumberOfRunningActions(), 0) << "the shot is in the air";

    runner.step(2);
    open(c.popup);
    aimElsewhere(-30.f);
    close(c.popup);
    aimElsewhere(40.f);
    // The shot lands and its turn ends; no second shot went while it flew.
    ASSERT_TRUE(waitForInput(20.f));

    EXPECT_TRUE(errors.empty()) << errors.front();
    Ball* there = scene->GetBubbleAtIndex(row, col, false);
    const bool matched = mode().GetPopTotal() > popped;
    EXPECT_TRUE(matched || (there && there->GetColor() == color)) << "cell " << row << ", " << col;
    const int granted = c.popup == Popup::OutOfShotsOffer ? 5 : 0;
    EXPECT_EQ(mode().GetCurrentMoves(), shots - 1 + granted);
}

const Case kCases[] = {
    {"InGameMenu", Popup::InGameMenu},
    {"QuitPrompt", Popup::QuitPrompt},
    {"BoostPurchase", Popup::BoostPurchase},
    {"OutOfShotsOffer", Popup::OutOfShotsOffer},
};

INSTANTIATE_TEST_SUITE_P(Popups, MidFlightPopupScenarioTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

}  // namespace
