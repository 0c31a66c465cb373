// The arcade scene: HUD, star markers and stars, counters and clock, aim guide, touch gate.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <tuple>
#include <utility>

#include "scenes/level/ArcadeLevelLayerProbe.h"
#include "LevelSceneTest.h"
#include "app/FBUserDefault.h"
#include "app/SharedConstants.h"
#include "app/SharedFiles.h"
#include "app/SharedMembers.h"
#include "board/ArcadeBubblesMode.h"
#include "board/Ball.h"
#include "board/BoardGeometry.h"
#include "board/BubblesAlgorithm.h"
#include "board/BubblesNode.h"
#include "board/Boost.h"
#include "board/RandomLevelInitializer.h"
#include "engine/Armature.h"
#include "engine/Director.h"
#include "engine/ParticleSystem.h"
#include "engine/RefPtr.h"
#include "engine/Scene.h"
#include "engine/ui/TextAtlas.h"
#include "scenes/level/BoostAnimations.h"
#include "ui/BasePopUp.h"
#include "ui/TouchRefusals.h"
#include "engine/UserDefault.h"
#include "board/TrackableSprite.h"
#include "ui/ZerarozIvivirOdevIvod.h"

namespace {

class ArcadeLevelLayerTest : public LevelSceneTest {
protected:
    // Where a marker sits between the bar's ends, 0 to 1.
    float along(engine::Sprite* marker) const {
        engine::ProgressTimer* bar = ArcadeLevelLayerProbe(*scene).GetStarBar();
        const float w = bar->getContentSize().width * bar->getScaleX();
        return (marker->getPositionX() - (bar->getPositionX() - w / 2)) / w;
    }
    void thresholds(int a, int b, int c) {
        scene->GetLevel()->SetStar1Score(a / 10);
        scene->GetLevel()->SetStar2Score(b / 10);
        scene->GetLevel()->SetStar3Score(c / 10);
    }
};

TEST_F(ArcadeLevelLayerTest, HudOfAShotsLevel) {
    EXPECT_FALSE(FBUserDefault::getInstance()->getBoolForKey("Tutorial_begin_sended", false));
    open(1);
    // The first play of level 1 by a user without stars marks the tutorial's start as sent.
    EXPECT_TRUE(FBUserDefault::getInstance()->getBoolForKey("Tutorial_begin_sended", false));
    ASSERT_NE(scene->GetMovesLabel(), nullptr);
    EXPECT_EQ(scene->GetMovesLabel()->getString(), std::to_string(scene->GetLevel()->m_shots));
    // Two lanterns, bomb left of the platform and fireball right, counting from 0; the swap button
    // sits on the next bubble in the same menu.
    const auto& items = scene->GetBoostItems();
    ASSERT_EQ(items.size(), 2u);
    const engine::Rect platform = scene->GetCannonBase()->getBoundingBox();
    EXPECT_LT(items.at(BoostBomb).button->getPositionX(), platform.getMinX());
    EXPECT_GT(items.at(BoostFireball).button->getPositionX(), platform.getMaxX());
    engine::Node* swap = scene->GetBoostMenu()->getChildByTag(ArcadeLevelLayer::kSwapButtonTag);
    ASSERT_NE(swap, nullptr);
    EXPECT_EQ(swap->getPosition(), scene->GetNextBall()->GetSprite()->getPosition());
    EXPECT_GT(swap->getNumberOfRunningActions(), 0u);
    for (BoostTypes type : {BoostBomb, BoostFireball, BoostMulticolor, BoostDeathRow}) {
        ASSERT_NE(scene->GetBoostCounter(type), nullptr) << type;
    }
    EXPECT_EQ(scene->GetBoostCounter(BoostBomb)->GetCount(), 0);
}

// The playing scene with the level's limit replaced before the HUD is laid out.
class LimitedScene : public LionTutorialLevelLayer {
public:
    static int s_limitType;
    BaseBubblesMode* GetMode() override {
        BaseBubblesMode* made = ArcadeLevelLayer::GetMode();
        m_level->m_limitType = s_limitType;
        m_level->m_timeLimit = 45;
        return made;
    }
};
int LimitedScene::s_limitType = 0;

TEST_F(ArcadeLevelLayerTest, HudByLimitType) {
    struct Case {
        int limitType;
        bool label;
        const char* shown;
        bool paused;
    };
    for (const Case& c : {Case{0, true, nullptr, false}, Case{1, true, "45", true}, Case{2, false, nullptr, false}}) {
        SCOPED_TRACE(c.limitType);
        LimitedScene::s_limitType = c.limitType;
        engine::RefPtr<LimitedScene> layer = engine::createObject<LimitedScene>(SExtraArcadePowerups{}, 1);
        engine::RefPtr<engine::Scene> shown = engine::Scene::create();
        shown->addChild(layer.get());
        shown->setScene();
        ASSERT_EQ(layer->GetMovesLabel() != nullptr, c.label);
        if (c.label) {
            const std::string expected = c.shown ? c.shown : std::to_string(layer->GetLevel()->m_shots);
            EXPECT_EQ(layer->GetMovesLabel()->getString(), expected);
        }
        EXPECT_EQ(layer->IsPaused(), c.paused);
        // The goal popup shows the shots whatever the limit.
        auto* shots = dynamic_cast<engine::ui::TextAtlas*>(layer->GetGoalPopup()->getChildByName("shots_font"));
        ASSERT_NE(shots, nullptr);
        EXPECT_EQ(shots->getStringValue(), std::to_string(layer->GetLevel()->m_shots));
        shown->cleanup();
        shown->removeAllChildrenWithCleanup(true);
    }
}

TEST_F(ArcadeLevelLayerTest, StoredCountsStartAtZeroOnTheBarButTheHiddenLanternsKeepTheirs) {
    for (BoostTypes type : {BoostBomb, BoostMulticolor}) {
        engine::UserDefault::getInstance()->setStringForKey(Boost::KeyFor(type).c_str(), "{\"count\": 4}");
    }
    open(1);
    EXPECT_EQ(scene->GetBoostCounter(BoostBomb)->GetCount(), 0);
    EXPECT_EQ(scene->GetBoostCounter(BoostMulticolor)->GetCount(), 4);
}

TEST_F(ArcadeLevelLayerTest, StarMarkersAlongTheBar) {
    open(1);
    struct Case {
        int star1, star2, star3;
        float at1, at2;
    };
    for (const Case& c : {Case{1000, 2000, 4000, 0.2f, 0.4f}, Case{500, 1500, 3000, 0.8f / 6, 0.4f},
                          Case{1000, 2000, 0, 0.8f, 0.8f}}) {
        SCOPED_TRACE(c.star3);
        thresholds(c.star1, c.star2, c.star3);
        scene->PlaceStarMarkers();
        EXPECT_NEAR(along(scene->GetStarMarker(1)), c.at1, 1e-4);
        EXPECT_NEAR(along(scene->GetStarMarker(2)), c.at2, 1e-4);
        EXPECT_NEAR(along(scene->GetStarMarker(3)), 0.8f, 1e-4);
    }
    // Without a third threshold the bar does not divide by it: any score fills it.
    scene->ScoreAdded(50, 50);
    runner.advance(4.f);
    EXPECT_FLOAT_EQ(ArcadeLevelLayerProbe(*scene).GetStarBar()->getPercentage(), 100.f);
}

TEST_F(ArcadeLevelLayerTest, StarsAndBarFromScoreEvents) {
    open(1);
    thresholds(1000, 2000, 4000);
    SharedMembers::getInstance()->SetIfSound(false);
    struct Step {
        int added;
        int total;
        int stars;
        float bar;
    };
    // One event crossing two thresholds gives only the lower star; a skipped star is never given later.
    for (const Step& s : {Step{900, 900, 0, 18.f}, Step{1200, 2100, 1, 42.f}, Step{100, 2200, 1, 44.f},
                          Step{-100, 2100, 1, 44.f}, Step{2000, 4100, 3, 82.f}, Step{2000, 6100, 3, 100.f}}) {
        SCOPED_TRACE(s.total);
        scene->ScoreAdded(s.added, s.total);
        EXPECT_EQ(scene->GetScoreLabel()->getString(), std::to_string(s.total));
        EXPECT_EQ(scene->GetEarnedStars(), s.stars);
        runner.advance(1.5f);
        EXPECT_NEAR(ArcadeLevelLayerProbe(*scene).GetStarBar()->getPercentage(), s.bar, 1e-3);
    }
    // Star 3 shows every overlay up to it.
    for (int tag : {ArcadeLevelLayer::kStar1OverlayTag, ArcadeLevelLayer::kStar2OverlayTag,
                    ArcadeLevelLayer::kStar3OverlayTag}) {
        EXPECT_TRUE(scene->getChildByTag(tag)->isVisible()) << tag;
    }
}

TEST_F(ArcadeLevelLayerTest, FirstStarOverlayAfterTheFlightAndBarTiming) {
    open(1);
    thresholds(1000, 2000, 4000);
    scene->ScoreAdded(900, 900);
    runner.advance(1.f);
    scene->ScoreAdded(200, 1100);
    runner.advance(0.06f);
    EXPECT_GT(ArcadeLevelLayerProbe(*scene).GetStarBar()->getPercentage(), 18.f);
    EXPECT_LT(ArcadeLevelLayerProbe(*scene).GetStarBar()->getPercentage(), 22.f);
    EXPECT_FALSE(scene->getChildByTag(ArcadeLevelLayer::kStar1OverlayTag)->isVisible());
    runner.advance(0.7f);
    EXPECT_NEAR(ArcadeLevelLayerProbe(*scene).GetStarBar()->getPercentage(), 22.f, 1e-3);
    EXPECT_TRUE(scene->getChildByTag(ArcadeLevelLayer::kStar1OverlayTag)->isVisible());
    EXPECT_FALSE(scene->getChildByTag(ArcadeLevelLayer::kStar2OverlayTag)->isVisible());
}

TEST_F(ArcadeLevelLayerTest, TimeLevelClockTenSecondsMessageAndPause) {
    open(1);
    ASSERT_TRUE(waitForInput());
    LevelInitializer* level = scene->GetLevel();
    level->m_limitType = 1;
    level->m_timeLimit = 12;
    mode().SetCurrentTime(0);
    EXPECT_EQ(scene->GetMovesLabel()->getString(), "12");
    scene->levelTime(1.f);
    EXPECT_EQ(scene->GetMovesLabel()->getString(), "11");
    EXPECT_FALSE(ArcadeLevelLayerProbe(*scene).HasCountdownShown());
    scene->levelTime(1.f);
    EXPECT_EQ(scene->GetMovesLabel()->getString(), "10");
    EXPECT_TRUE(ArcadeLevelLayerProbe(*scene).HasCountdownShown());
    // A refused touch while paused ends the pause; until then the clock stands.
    runner.touchDown(aimPoint(0.f));
    runner.step();
    runner.touchUp(aimPoint(0.f));
    runner.step();
    EXPECT_FALSE(scene->IsPaused());
}

TEST_F(ArcadeLevelLayerTest, AimGuideClampColoursAndRefusedInput) {
    open(1);
    ASSERT_TRUE(waitForInput());
    engine::Node* dots = scene->GetAimDotsNode();
    scene->SetCannonRotation(65.f);
    EXPECT_FLOAT_EQ(scene->GetCannon()->getRotation(), 65.f);
    EXPECT_TRUE(dots->isVisible());
    scene->SetCannonRotation(70.f);
    EXPECT_FLOAT_EQ(scene->GetCannon()->getRotation(), 65.f);
    EXPECT_FALSE(dots->isVisible());
    dots->setVisible(true);

    // A straight shot: the first dot 0.6 D ahead of the cannon, the others along the path.
    const double D = SharedMembers::getInstance()->m_ballDiameter;
    scene->SetCannonRotation(0.f);
    const engine::Vec2 cannon = scene->GetCannonPosition();
    engine::Sprite* first = scene->GetAimDots()[0];
    EXPECT_NEAR(first->getPositionX(), cannon.x, 1e-3);
    EXPECT_NEAR(first->getPositionY() - cannon.y, 0.6 * D, 1e-3);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->getColor(), Ball::GetColor(scene->GetMyBall()));

    // While input is refused the dots stay where they were, whatever the angle.
    mode().SetIfTouched(true);
    const engine::Vec2 before = first->getPosition();
    scene->SetCannonRotation(30.f);
    EXPECT_EQ(first->getPosition(), before);
    EXPECT_TRUE(first->isVisible());
    mode().SetIfTouched(false);

    // A hidden current bubble gives the next bubble's colour; a fireball gives orange.
    scene->GetMyBall()->GetSprite()->setVisible(false);
    scene->SetCannonRotation(10.f);
    EXPECT_EQ(first->getColor(), Ball::GetColor(scene->GetNextBall()));
    scene->GetMyBall()->GetSprite()->setVisible(true);
    mode().SetCurrentBoost(BoostFireball);
    scene->SetCannonRotation(10.f);
    EXPECT_EQ(first->getColor(), engine::Color3B(255, 180, 0));
    // A multicolour boost gives each dot a playable colour of its own, once; back to none, one colour.
    mode().SetCurrentBoost(BoostMulticolor);
    scene->SetCannonRotation(10.f);
    std::set<std::tuple<int, int, int>> colours;
    for (engine::Sprite* dot : scene->GetAimDots()) {
        const engine::Color3B c = dot->getColor();
        colours.insert({c.r, c.g, c.b});
        bool playable = false;
        for (int code = 1; code <= 6; ++code) playable = playable || c == Ball::GetColor(code);
        EXPECT_TRUE(playable);
    }
    EXPECT_GT(colours.size(), 1u);
    EXPECT_EQ(ArcadeLevelLayerProbe(*scene).GetAimColor(), Ball::GetColor(ColorMulti));
    mode().SetCurrentBoost(BoostNone);
    scene->SetCannonRotation(10.f);
    for (engine::Sprite* dot : scene->GetAimDots()) EXPECT_EQ(dot->getColor(), Ball::GetColor(scene->GetMyBall()));
}

TEST_F(ArcadeLevelLayerTest, AimLandingIsTheGuidesTraceOfTheLastRotationOnly) {
    open(1);
    ASSERT_TRUE(waitForInput());
    // From where a shot of the cannon bubble leaves, as the rules engine and the headless player take it.
    TrackableSprite* sprite = scene->GetMyBall()->GetSprite();
    const engine::Vec2 start = BoardGeometry::ShotStart(scene->GetBubblesNode(), sprite, sprite->getPosition());
    int row = -1;
    int col = -1;
    for (const float degrees : {-60.f, -23.5f, 0.f, 17.25f, 41.f, 60.f}) {
        scene->SetCannonRotation(degrees);
        ASSERT_TRUE(scene->AimLanding(degrees, start, row, col)) << degrees;
        const BubblesAlgorithm::Path trace = BubblesAlgorithm().TraceShot(scene, degrees, start);
        EXPECT_EQ(std::make_pair(row, col), std::make_pair(trace.row, trace.col)) << degrees;
        // Another angle or another start was not traced.
        EXPECT_FALSE(scene->AimLanding(degrees + 0.5f, start, row, col)) << degrees;
        EXPECT_FALSE(scene->AimLanding(degrees, start + engine::Vec2(1.f, 0.f), row, col)) << degrees;
    }
    // No guide is traced while a shot is on its way, nor under the sniper: the trace of the same
    // rotation before it is gone too.
    scene->SetCannonRotation(0.f);
    ASSERT_TRUE(scene->AimLanding(0.f, start, row, col));
    mode().SetIfTouched(true);
    scene->SetCannonRotation(0.f);
    EXPECT_FALSE(scene->AimLanding(0.f, start, row, col));
    mode().SetIfTouched(false);
    scene->SetCannonRotation(0.f);
    ASSERT_TRUE(scene->AimLanding(0.f, start, row, col));
    mode().SetCurrentBoost(BoostSniper);
    scene->SetCannonRotation(0.f);
    EXPECT_FALSE(scene->AimLanding(0.f, start, row, col));
    mode().SetCurrentBoost(BoostNone);
}

TEST_F(ArcadeLevelLayerTest, BouncingGuideShowsTwoDotsAfterTheWall) {
    open(1);
    ASSERT_TRUE(waitForInput());
    scene->SetCannonRotation(-60.f);
    const auto& dots = scene->GetAimDots();
    const double D = SharedMembers::getInstance()->m_ballDiameter;
    size_t shown = 0;
    while (shown < dots.size() && dots[shown]->isVisible()) ++shown;
    ASSERT_GE(shown, 3u);
    for (size_t i = shown; i < dots.size(); ++i) EXPECT_FALSE(dots[i]->isVisible()) << i;
    // The last two go right after the bounce off the left wall, 0.6 D apart.
    EXPECT_GT(dots[shown - 1]->getPositionX(), dots[shown - 2]->getPositionX());
    EXPECT_NEAR(dots[shown - 1]->getPosition().distance(dots[shown - 2]->getPosition()), 0.6 * D, 1e-2);
    EXPECT_LT(dots[shown - 3]->getPositionX(), dots[shown - 4]->getPositionX());
}

TEST_F(ArcadeLevelLayerTest, SuperAimGuideFollowsTheBentPathPastTheSecondDot) {
    open(1);
    ASSERT_TRUE(waitForInput());
    const auto& dots = scene->GetAimDots();
    const double D = SharedMembers::getInstance()->m_ballDiameter;
    // Dots shown in a row from the first, and how many of them head right (after the left wall).
    const auto shownAndAfterWall = [&] {
        size_t shown = 0, right = 0;
        while (shown < dots.size() && dots[shown]->isVisible()) ++shown;
        for (size_t i = 1; i < shown; ++i) {
            if (dots[i]->getPositionX() > dots[i - 1]->getPositionX()) ++right;
        }
        return std::make_pair(shown, right);
    };
    scene->SetCannonRotation(-60.f);
    const auto plain = shownAndAfterWall();
    ASSERT_EQ(plain.second, 1u);  // two dots past the wall: one step right between them

    engine::RefPtr<engine::Node> button = engine::Node::create();
    button->setTag(BoostAnimations::kSuperAimTag);
    scene->preBoostClicked(button.get(), static_cast<int>(engine::ui::TouchEventType::Ended));
    ASSERT_TRUE(scene->IsSuperAimOn());
    scene->SetCannonRotation(-60.f);
    const auto super = shownAndAfterWall();
    EXPECT_GT(super.second, 2u);
    EXPECT_GT(super.first, plain.first);
    // The spacing carries on past the bounce: no two dots further apart than a step.
    for (size_t i = 1; i < super.first; ++i) {
        EXPECT_LE(dots[i]->getPosition().distance(dots[i - 1]->getPosition()), 0.6 * D + 1e-2) << i;
    }
}

TEST_F(ArcadeLevelLayerTest, TouchGateByState) {
    open(1);
    ASSERT_TRUE(waitForInput());
    struct Case {
        const char* label;
        void (*set)(ArcadeLevelLayer&, ArcadeBubblesMode&);
        bool refused;
        // The reason the refusal is counted under; null when the touch is taken.
        const char* reason;
    };
    auto counted = [](const char* reason) {
        const auto& all = TouchRefusals::All();
        const auto screen = all.find("ArcadeLevelLayer");
        if (screen == all.end()) return 0;
        const auto found = screen->second.find(reason);
        return found == screen->second.end() ? 0 : found->second;
    };
    auto total = [] {
        int sum = 0;
        for (const auto& [screen, reasons] : TouchRefusals::All()) {
            for (const auto& [reason, count] : reasons) sum += count;
        }
        return sum;
    };
    // A refused touch's end closes the menu, so the menu's row leaves play free again; the end of
    // the level stays.
    for (const Case& c :
         {Case{"free", [](ArcadeLevelLayer&, ArcadeBubblesMode&) {}, false, nullptr},
          Case{"menu open", [](ArcadeLevelLayer& s, ArcadeBubblesMode&) { s.OpenInGameMenu(nullptr); }, true,
               "in-game menu open"},
          Case{"game over", [](ArcadeLevelLayer&, ArcadeBubblesMode& m) { m.GameIsOver(); }, true, "level over"},
          Case{"out-of-shots offer up", [](ArcadeLevelLayer& s, ArcadeBubblesMode&) { s.ShowPurchaseEndPopup(EOnGameEndLost); },
               true, "out-of-shots offer open"}}) {
        SCOPED_TRACE(c.label);
        c.set(*scene, mode());
        const int before = c.reason ? counted(c.reason) : 0;
        const int all = total();
        runner.touchDown(aimPoint(80.f));
        runner.step();
        EXPECT_EQ(ArcadeLevelLayerProbe(*scene).IsTouchRefused(), c.refused);
        EXPECT_EQ(total(), all + (c.refused ? 1 : 0));
        if (c.reason) {
            EXPECT_EQ(counted(c.reason), before + 1);
        }
        runner.touchUp(aimPoint(80.f));
        runner.step();
    }
    EXPECT_FALSE(scene->IsMenuOpen());
}

// A tap on the swap button changes the cannon bubble and the next one, and fires nothing.
TEST_F(ArcadeLevelLayerTest, TheSwapButtonsTapSwapsAndFiresNothing) {
    open(1);
    ASSERT_TRUE(waitForInput());
    const engine::Node* swap = scene->SwapButton();
    ASSERT_NE(swap, nullptr);
    const int cannon = scene->GetMyBall()->GetColor();
    const int next = scene->GetNextBall()->GetColor();
    ASSERT_NE(cannon, next);
    const int moves = mode().GetCurrentMoves();
    const engine::Size size = swap->getContentSize();
    runner.tap(swap->convertToWorldSpace(engine::Vec2(size.width / 2.f, size.height / 2.f)));
    runner.advance(1.f);
    EXPECT_EQ(scene->GetMyBall()->GetColor(), next);
    EXPECT_EQ(scene->GetNextBall()->GetColor(), cannon);
    EXPECT_EQ(mode().GetCurrentMoves(), moves);
    EXPECT_FALSE(mode().GetIfTouched());
}

TEST_F(ArcadeLevelLayerTest, DragTurnsTheCannonOnlyBeyondTheThreshold) {
    open(1);
    ASSERT_TRUE(waitForInput());
    const int T = SharedConstants::getInstance()->GetMinMovigPixels();
    const engine::Vec2 down = aimPoint(20.f);
    runner.touchDown(down);
    runner.step();
    const float aimed = scene->GetCannon()->getRotation();
    runner.touchMove(down + engine::Vec2(static_cast<float>(T), 0.f));
    runner.step();
    EXPECT_FLOAT_EQ(scene->GetCannon()->getRotation(), aimed);
    runner.touchMove(down + engine::Vec2(static_cast<float>(T + 1), 0.f));
    runner.step();
    EXPECT_NE(scene->GetCannon()->getRotation(), aimed);
    // Back to an angle the engine refuses, so the release fires nothing.
    runner.touchMove(aimPoint(80.f));
    runner.step();
    runner.touchUp(aimPoint(80.f));
    runner.step();
}

TEST_F(ArcadeLevelLayerTest, FeaturesOffAndOn) {
    open(1);
    scene->EnableAllGameFeatures(false);
    for (const auto& [type, item] : scene->GetBoostItems()) EXPECT_FALSE(item.button->isVisible()) << type;
    EXPECT_FALSE(scene->GetBoostMenu()->getChildByTag(ArcadeLevelLayer::kSwapButtonTag)->isVisible());
    EXPECT_FALSE(scene->isKeyboardEnabled());
    scene->EnableAllGameFeatures(true);
    for (const auto& [type, item] : scene->GetBoostItems()) EXPECT_TRUE(item.button->isVisible()) << type;
    EXPECT_TRUE(scene->isKeyboardEnabled());
}

}  // namespace

namespace {

// What is wrong with the glows drawn on the board: each must be a mine's, on its bubble.
std::string strayGlows(LionTutorialLevelLayer& scene) {
    std::string faults;
    for (engine::Node* glow : scene.GetBubblesNode()->GetAuraBatch()->getChildren()) {
        if (!glow->isVisible()) continue;
        const Ball* owner = nullptr;
        for (const auto& [row, cols] : scene.GetBubbles()) {
            for (const auto& [col, ball] : cols) {
                if (ball && ball->GetAuraSprite() == glow) owner = ball;
            }
        }
        const engine::Vec2 at = glow->getPosition();
        const std::string where = std::to_string(static_cast<int>(at.x)) + "," + std::to_string(static_cast<int>(at.y));
        if (!owner) {
            faults += " a glow at " + where + " of no bubble of the board;";
        } else if (!owner->GetIsBomb() || owner->GetColor() == ColorEmpty || !owner->GetSprite()->isVisible()) {
            faults += " a glow at " + where + " where no mine stands;";
        } else if (at.distance(owner->GetSprite()->getPosition()) > 1.f) {
            faults += " a mine's glow at " + where + " away from its bubble;";
        }
    }
    return faults;
}

// A mine's glow is drawn on its bubble and goes with it: after shots whose pops bring mines on, and
// after fireballs that burn through mines, no glow is left where no mine stands.
TEST_F(ArcadeLevelLayerTest, MineGlowsStayOnTheirBubblesAndGoWithThem) {
    struct Case {
        const char* name;
        bool fireballs;
    };
    for (const Case& c : {Case{"plain shots", false}, Case{"fireballs through mines", true}}) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        open(1);
        ASSERT_TRUE(waitForInput());
        if (c.fireballs) {
            for (int i = 0; i < 6; ++i) {
                mode().AddRandomMine([] {}, scene->GetCannonPosition(), false, 1.f);
                runner.advance(1.f);
            }
        }
        int minesSeen = 0;
        for (int shot = 0; shot < 8 && !mode().IsGameOver(); ++shot) {
            if (c.fireballs) {
                ASSERT_TRUE(mode().setFireBall(true));
                runner.advance(1.f);
            }
            const float angle = c.fireballs ? static_cast<float>(shot * 8 - 28) : static_cast<float>((shot * 37) % 100 - 50);
            runner.touchDown(aimPoint(angle));
            runner.step();
            runner.touchUp(aimPoint(angle));
            runner.advance(4.f);
            for (const auto& [row, cols] : scene->GetBubbles()) {
                for (const auto& [col, ball] : cols) minesSeen += ball && ball->GetIsBomb() ? 1 : 0;
            }
            EXPECT_EQ(strayGlows(*scene), "") << "after shot " << shot;
        }
        EXPECT_GT(minesSeen, 0);
    }
}

// The magic-time banner goes with the play it opened in (Next or Replay in the middle of it), and
// the next play's banner plays to its end and goes as the first did.
TEST_F(ArcadeLevelLayerTest, TheMagicTimeBannerGoesWithItsPlayAndPlaysAgainInTheNext) {
    open(1);
    ASSERT_TRUE(waitForInput());
    engine::Armature* banner = scene->GetMagicTimeArmature();
    ASSERT_TRUE(banner);
    scene->DrawMagicTime();
    runner.advance(0.5f);
    ASSERT_TRUE(banner->isVisible());
    scene->newGameButtonClicked(nullptr);
    runner.advance(0.1f);
    EXPECT_FALSE(banner->isVisible());
    ASSERT_TRUE(waitForInput());
    scene->DrawMagicTime();
    runner.advance(0.5f);
    EXPECT_TRUE(banner->isVisible());
    runner.advance(5.f);
    EXPECT_FALSE(banner->isVisible());
}

// A replay in the middle of a play's effects takes them away: stopped with the old play, they would
// never play out and their glows would stay over the new board.
TEST_F(ArcadeLevelLayerTest, AReplayTakesTheLastPlaysEffectsAway) {
    open(1);
    ASSERT_TRUE(waitForInput());
    engine::RefPtr<engine::Node> effect(
        scene->RunParticles(SharedFiles::getInstance()->GetStarsMagicParticle(), engine::Vec2(100, 100), false, 0));
    ASSERT_TRUE(effect);
    runner.advance(0.1f);
    ASSERT_GT(dynamic_cast<engine::ParticleSystem*>(effect.get())->getParticleCount(), 0u);
    scene->newGameButtonClicked(nullptr);
    runner.advance(0.1f);
    EXPECT_EQ(effect->getParent(), nullptr);
}

}  // namespace
