// The playing scene's tutorial mode, driven in the real scene of level 6 (a board whose rows 4 to 13
// are full) on the virtual clock.
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "LevelPlayExtrasTest.h"
#include "app/FBUserDefault.h"
#include "board/ArcadeBubblesMode.h"
#include "board/Ball.h"
#include "board/BubblesNode.h"
#include "engine/AudioEngine.h"
#include "engine/Event.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "scenes/level/PurchaseBoostPopup.h"
#include "services/Wallet.h"
#include "ui/BasePopUp.h"
#include "ui/ZerarozIvivirOdevIvod.h"

namespace {

using Cells = std::set<std::pair<int, int>>;

// Both ends are included: row(13, 0, 10) gives eleven cells, and a `from` above `to` gives none.
Cells row(int r, int from, int to) {
    Cells cells;
    for (int c = from; c <= to; ++c) cells.emplace(r, c);
    return cells;
}

// Bounds are inclusive and rows come first: block(5, 7, 4, 6) is rows 5 to 7 by columns 4 to 6,
// nine cells.
Cells block(int rows0, int rows1, int cols0, int cols1) {
    Cells cells;
    for (int r = rows0; r <= rows1; ++r) {
        for (int c = cols0; c <= cols1; ++c) cells.emplace(r, c);
    }
    return cells;
}

// Reads the board back as sets of (row, column) cells, so that a tutorial step's marks can be
// compared whole: a missing cell and an extra one both fail.
class TutorialModeTest : public LevelPlayExtrasTest {
protected:
    static constexpr int kLevel = 6;

    // Takes a plain function pointer, so the predicates passed in cannot capture anything. Cells
    // without a bubble are skipped before the predicate sees them.
    Cells flagged(bool (*has)(Ball*)) const {
        Cells cells;
        for (const auto& [r, columns] : scene->GetBubbles()) {
            for (const auto& [c, ball] : columns) {
                if (ball && has(ball)) cells.emplace(r, c);
            }
        }
        return cells;
    }
    Cells hinted() const { return flagged([](Ball* b) { return b->GetIsHint(); }); }
    Cells slimed() const { return flagged([](Ball* b) { return b->GetIsSlime(); }); }

    // The cell must hold a bubble, since its sprite gives the position.
    engine::Vec2 worldOf(int r, int c) const {
        Ball* ball = scene->GetBubbleAtIndex(r, c, false);
        return scene->GetBubblesNode()->convertToWorldSpace(ball->GetSprite()->getPosition());
    }
    // The spotlight's position is relative to its layer; in world space it can be compared with
    // worldOf and the cannon's position.
    engine::Vec2 spotInWorld() const {
        HighlightLayer* layer = scene->GetHighlightLayer();
        return layer->convertToWorldSpace(layer->GetSpot()->getPosition());
    }
    // The stored flags count levels from zero, so level 6 is looked up as 5.
    bool tutorialDone() const { return FBUserDefault::getInstance()->getTutorialDone(kLevel - 1); }
};

TEST_F(TutorialModeTest, EachStateMarksOpensOrFinishes) {
    struct Case {
        const char* name;
        int state;
        Cells hints;
        Cells slime;
        int popupKind;  // 0: none opens
        bool done;
        bool finished;
    };
    // Each row gives the whole expected outcome of one state. State 9, for example, must hint the
    // nine cells of block(5, 7, 4, 6), add no slime, open no popup and leave the tutorial not
    // done.
    const Case cases[] = {
        {"hints the row under the board and explains the cotton candy", 6, row(13, 0, 10), {}, 6, false, false},
        {"hints nine cells of rows 5 to 7, with no popup of its own", 9, block(5, 7, 4, 6), {}, 0, false, false},
        {"slimes five bubbles of row 4", 38, {}, row(4, 3, 7), 0, false, false},
        {"a popup step without content opens nothing", 13, {}, {}, 0, false, false},
        {"a finishing step stores the tutorial as done", 8, {}, {}, 0, true, false},
        {"the last finishing step", 45, {}, {}, 0, true, false},
        {"24 finishes the tutorial and goes on as 25", 24, {}, {}, 0, true, true},
        {"a level without a step changes nothing", 7, {}, {}, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh fixture, as hints, slime and the stored done flag of the case
        // before would otherwise count against this one.
        TearDown();
        SetUp();
        play(kLevel);
        // Slime already on the board is noted first, so that only what the state adds is compared
        // below.
        const Cells slimeBefore = slimed();
        scene->SetTutorialState(c.state);
        EXPECT_EQ(scene->GetTutorialState(), c.state);
        EXPECT_EQ(hinted(), c.hints);
        Cells newSlime;
        for (const auto& cell : slimed()) {
            if (!slimeBefore.count(cell)) newSlime.insert(cell);
        }
        EXPECT_EQ(newSlime, c.slime);
        BasePopUp* popup = scene->GetTutorialPopup();
        // The popup may not exist at all when no step has opened one, so null counts as closed.
        EXPECT_EQ(popup && popup->m_isOpen, c.popupKind != 0);
        if (c.popupKind) {
            EXPECT_EQ(scene->GetTutorialPopupKind(), c.popupKind);
        }
        // An open popup holds the board's touches and the boost bar until its Play.
        EXPECT_EQ(scene->isTouchEnabled(), c.popupKind == 0);
        EXPECT_EQ(scene->GetBoostMenu()->isEnabled(), c.popupKind == 0);
        EXPECT_EQ(tutorialDone(), c.done);
        EXPECT_EQ(scene->IsTutorialFinished(), c.finished);
    }
}

TEST_F(TutorialModeTest, FinishingGivesTheGameBackAndStep22ClearsTheHints) {
    play(kLevel);
    // The hints, the hidden menu button and the stopped music are set up and checked first, so
    // that state 22 has something to undo.
    scene->SetTutorialState(9);
    ASSERT_FALSE(hinted().empty());
    scene->EnableAllGameFeatures(false);
    ASSERT_FALSE(scene->GetMenuButton()->isVisible());
    scene->ToggleTutorialBackgroundMusic();
    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    scene->SetTutorialState(22);
    EXPECT_TRUE(hinted().empty());
    EXPECT_TRUE(scene->GetMenuButton()->isVisible());
    EXPECT_TRUE(scene->GetBoostButton(BoostFireball)->isEnabled());
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    EXPECT_FALSE(scene->IsTutorialMusicPaused());
    EXPECT_TRUE(tutorialDone());
    // The stored flag and the scene's own answer are separate: state 22 sets the first and leaves
    // the second false.
    EXPECT_FALSE(scene->IsDoneTutorial());
}

TEST_F(TutorialModeTest, PopupKindsShowTheirLinesAndPictures) {
    struct Case {
        int kind;
        const char* line1;
        const char* line2;
        const char* image;
        const char* circle;
    };
    const Case cases[] = {
        {6, "Drop at least 10 bubbles", "at once for a cotton candy!", "tutorial_cotton_candy.png",
         "tutorial_circle_candy.png"},
        {23, "Make a 7 hits combo", "to get a fireball", "tutorial_fireball.png", "tutorial_circle_fireball.png"},
    };
    play(kLevel);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        scene->CreateTutorialPopup(c.kind);
        BasePopUp* popup = scene->GetTutorialPopup();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(scene->GetTutorialPopupKind(), c.kind);
        // A child that is missing or of another type reads as "(none)", so the comparison fails
        // with a readable value instead of a null dereference.
        auto text = [&](const char* name) {
            auto* widget = dynamic_cast<engine::ui::Text*>(popup->getChildByName(name));
            return widget ? widget->getString() : std::string("(none)");
        };
        auto image = [&](const char* name) {
            auto* widget = dynamic_cast<engine::ui::ImageView*>(popup->getChildByName(name));
            return widget ? widget->getTextureName() : std::string("(none)");
        };
        EXPECT_EQ(text("tutorial_line1"), c.line1);
        EXPECT_EQ(text("tutorial_line2"), c.line2);
        EXPECT_EQ(image("tutorial_img"), c.image);
        EXPECT_EQ(image("tutorial_circle"), c.circle);
    }
    // Another kind leaves the last popup as it was.
    scene->CreateTutorialPopup(9);
    // 23 was the last kind built in the loop, so it is still the one reported after the call with
    // 9.
    EXPECT_EQ(scene->GetTutorialPopupKind(), 23);
}

TEST_F(TutorialModeTest, PlayOrBackClosesThePopupAndGivesTouchesBack) {
    // Both ways out must end in the same state, so one set of checks serves the key and the
    // button, each on a fresh scene.
    for (bool back : {false, true}) {
        SCOPED_TRACE(back ? "Back" : "Play");
        TearDown();
        SetUp();
        play(kLevel);
        scene->SetTutorialState(6);
        BasePopUp* popup = scene->GetTutorialPopup();
        ASSERT_TRUE(popup && popup->m_isOpen);
        runner.advance(1.f);
        engine::ui::Widget* play = popup->getChildByName("play_btn");
        if (back) {
            runner.keyRelease(engine::KeyCode::Back);
        } else {
            tap(play);
            // The button stops taking touches with the first tap, before the popup has finished
            // closing, so a second tap cannot press it again.
            EXPECT_FALSE(play->isTouchEnabled());
        }
        runner.advance(1.f);
        EXPECT_FALSE(popup->m_isOpen);
        EXPECT_TRUE(scene->isTouchEnabled());
        EXPECT_TRUE(scene->GetBoostMenu()->isEnabled());
        // The board takes a shot again.
        const int moves = mode().GetCurrentMoves();
        // One move fewer shows that the touch reached the cannon and fired exactly one shot.
        runner.tap(aimPoint(5.f));
        runner.advance(3.f);
        EXPECT_EQ(mode().GetCurrentMoves(), moves - 1);
    }
}

TEST_F(TutorialModeTest, HighlightDimsAfterTheDelayAndPulsesOnTheHintedRow) {
    play(kLevel);
    scene->SetTutorialState(6);
    runner.advance(0.5f);
    // Closes the popup through its handler, leaving the hints of row 13 in place for the spotlight
    // to find.
    scene->TutorialPlayButtonClicked();
    runner.advance(1.f);
    scene->ShowTutorialDelay(1.f);
    HighlightLayer* layer = scene->GetHighlightLayer();
    ASSERT_NE(layer, nullptr);
    EXPECT_FALSE(scene->isTouchEnabled());
    // 0.9 s is still inside the 1 s delay, so nothing may be dimmed yet; the next 0.5 s reach 1.4
    // s, by when the dimming has to be complete.
    runner.advance(0.9f);
    EXPECT_EQ(layer->getOpacity(), 0);
    EXPECT_EQ(scene->GetHighlightText(), nullptr);
    runner.advance(0.5f);
    EXPECT_EQ(layer->getOpacity(), HighlightLayer::kDimOpacity);
    // The spotlight sits between the row's two ends and covers them.
    const engine::Vec2 left = worldOf(13, 0), right = worldOf(13, 10);
    EXPECT_NEAR(spotInWorld().x, (left.x + right.x) / 2, 1.f);
    EXPECT_NEAR(spotInWorld().y, (left.y + right.y) / 2, 1.f);
    // The spot's drawn width is its content width times its scale; it must exceed the distance
    // between the centres of the two end bubbles.
    EXPECT_GT(layer->GetSpot()->getContentSize().width * layer->GetSpotScaleX(), right.x - left.x);
    // The step's text fades in; touches come back once it is in.
    ASSERT_NE(scene->GetHighlightText(), nullptr);
    EXPECT_EQ(scene->GetHighlightText()->getString(), "Drop at least 10 bubbles at once for a cotton candy!");
    runner.advance(HighlightLayer::kFadeSeconds + LionTutorialLevelLayer::kTextFadeSeconds);
    EXPECT_TRUE(scene->isTouchEnabled());
    // Spotlight and text pulse within their bounds and do reach both ends.
    float low = 1e9f, high = 0.f;
    int dimmest = 255, brightest = 0;
    // 150 frames are 2.5 s at 60 a second, and the run must include both ends of the pulse for the
    // checks below to hold.
    for (int frame = 0; frame < 150; ++frame) {
        runner.step();
        const float scale = layer->GetSpot()->getScaleX();
        low = std::min(low, scale);
        high = std::max(high, scale);
        dimmest = std::min<int>(dimmest, scene->GetHighlightText()->getOpacity());
        brightest = std::max<int>(brightest, scene->GetHighlightText()->getOpacity());
    }
    const float base = layer->GetSpotScaleX();
    // The tolerance is two percent of the resting scale, as sampling once a frame can miss the
    // exact turning point.
    EXPECT_NEAR(low, base, 0.02f * base);
    EXPECT_NEAR(high, base * HighlightLayer::kPulseScale, 0.02f * base);
    EXPECT_NEAR(dimmest, LionTutorialLevelLayer::kTextPulseLow, 4);
    EXPECT_NEAR(brightest, 255, 4);

    scene->HideHLText();
    runner.advance(1.f);
    EXPECT_FALSE(layer->isVisible());
    EXPECT_EQ(scene->GetHighlightText(), nullptr);
    EXPECT_TRUE(scene->isTouchEnabled());
}

TEST_F(TutorialModeTest, AStepWithoutHintsOrTextLightsTheCannonAndFreesTouchesOnceIn) {
    play(kLevel);
    // This state leaves neither hinted cells nor a text, which sends the spotlight to the cannon.
    scene->SetTutorialState(40);
    scene->ShowTutorialDelay(0.f);
    EXPECT_FALSE(scene->isTouchEnabled());
    // Slightly longer than the fade, because touches come back when it ends and there is no text
    // to wait for.
    runner.advance(HighlightLayer::kFadeSeconds + 0.1f);
    EXPECT_TRUE(scene->isTouchEnabled());
    EXPECT_EQ(scene->GetHighlightText(), nullptr);
    EXPECT_NEAR(spotInWorld().x, scene->GetCannonPosition().x, 1.f);
    EXPECT_NEAR(spotInWorld().y, scene->GetCannonPosition().y, 1.f);
    // Hidden before it was in: touches are not left off.
    scene->ShowHLText("Aim here");
    EXPECT_FALSE(scene->isTouchEnabled());
    // Hiding comes in the same frame as showing, so the fade-in never gets to its end, and hiding
    // has to give the touches back itself.
    scene->HideHLText();
    runner.advance(1.f);
    EXPECT_TRUE(scene->isTouchEnabled());
}

TEST_F(TutorialModeTest, ARestartLeavesNothingOfTheTutorialOverTheNewPlay) {
    play(kLevel);
    scene->SetTutorialState(6);
    scene->ShowTutorialDelay(0.f);
    // 0.2 s in, the popup has been opened and the highlight started, so the restart has both to
    // clear away.
    runner.advance(0.2f);
    scene->newGameButtonClicked(nullptr);
    ASSERT_TRUE(waitForInput());
    // Another second gives any delayed step of the old play time to show itself before the checks.
    runner.advance(1.f);
    EXPECT_FALSE(scene->GetTutorialPopup()->m_isOpen);
    EXPECT_FALSE(scene->GetHighlightLayer()->isVisible());
    EXPECT_EQ(scene->GetHighlightText(), nullptr);
    EXPECT_TRUE(scene->GetBoostMenu()->isEnabled());
    const int moves = mode().GetCurrentMoves();
    runner.tap(aimPoint(5.f));
    runner.advance(3.f);
    EXPECT_EQ(mode().GetCurrentMoves(), moves - 1);
}

TEST_F(TutorialModeTest, BoostClickKeepsTheTypeAndArmsIt) {
    play(kLevel);
    // With bombs in stock the click arms one; with none it would offer to sell some.
    stock(BoostBomb, 2);
    scene->OnBoostClicked(scene->GetBoostButton(BoostBomb));
    // The type is kept at once, while the arming is checked half a second later.
    EXPECT_EQ(scene->GetTutorialBoost(), BoostBomb);
    runner.advance(0.5f);
    EXPECT_EQ(mode().GetCurrentBoost(), BoostBomb);
}

TEST_F(TutorialModeTest, PurchaseArrowBobsOverTheBuyButtonWhichClosesTheShop) {
    play(kLevel);
    Wallet::getInstance()->SetCoinsCount(500);
    scene->OpenTutorialPurchasePopup(BoostFireball);
    PurchaseBoostPopup* shop = scene->GetBoostPurchasePopup();
    ASSERT_TRUE(shop && shop->m_isOpen);
    engine::Sprite* arrow = scene->GetPurchaseArrow();
    ASSERT_NE(arrow, nullptr);
    engine::ui::Widget* buy = shop->getChildByName("buy_btn");
    EXPECT_EQ(arrow->getParent(), buy);
    runner.advance(1.f);
    // The high mark starts far below zero because the arrow's position in the button may be
    // negative.
    float low = 1e9f, high = -1e9f;
    for (int frame = 0; frame < 60; ++frame) {
        runner.step();
        low = std::min(low, arrow->getPositionY());
        high = std::max(high, arrow->getPositionY());
    }
    // Compares the whole travel from lowest to highest point with kArrowBob as a share of the
    // arrow's height, so the resting position does not matter.
    EXPECT_NEAR(high - low, LionTutorialLevelLayer::kArrowBob * arrow->getContentSize().height, 1.f);
    tap(buy);
    runner.advance(1.f);
    EXPECT_FALSE(shop->m_isOpen);
    EXPECT_EQ(scene->GetPurchaseArrow(), nullptr);
    // In the tutorial's shop the buy button just closes it: all 500 coins are still there.
    EXPECT_EQ(Wallet::getInstance()->GetCoinsCount(), 500);
    EXPECT_FALSE(scene->IsPaused());
    EXPECT_TRUE(scene->GetBoostMenu()->isEnabled());
    // The next opening sells as before: the tap starts a purchase and the shop stays open.
    click(BoostFireball);
    runner.advance(1.f);
    ASSERT_TRUE(shop->m_isOpen);
    tap(shop->getChildByName("buy_btn"));
    runner.advance(1.f);
    // The same popup now spends coins, which shows that the tutorial's handling of the button did
    // not outlast its own opening.
    EXPECT_LT(Wallet::getInstance()->GetCoinsCount(), 500);
}

}  // namespace
