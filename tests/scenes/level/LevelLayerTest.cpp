// The base level scene: geometry, registry, node tree, pool, entry, scrolling, physics, cannon switch,
// teardown and what a scene leaves behind.
#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>

#include "LevelSceneTest.h"
#include "app/IPositioner.h"
#include "app/SharedMembers.h"
#include "board/ArcadeBubblesMode.h"
#include "board/Ball.h"
#include "board/BubblesNode.h"
#include "board/TrackableSprite.h"
#include "effects/burn_anim.h"
#include "effects/galaxy.h"
#include "effects/new_star_spark.h"
#include "effects/water_splash.h"
#include "engine/ActionManager.h"
#include "engine/ArmatureDataManager.h"
#include "engine/AutoreleasePool.h"
#include "engine/Director.h"
#include "engine/GLView.h"
#include "engine/ParticleSystemQuad.h"
#include "engine/RefPtr.h"
#include "engine/Scheduler.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"

namespace {

// Opens real levels through the shared fixture and checks them from outside, by reading the
// scene's getters after driving time by hand. A typical case calls open, lets the runner advance
// until the entry scroll has ended, acts on the scene, then advances again and compares positions,
// counters and the input lock. Time passes only when a test steps the runner or calls the scene's
// update, so a check straight after a call sees what that call did at once. The last cases tear
// scenes down and compare the global scheduler and action manager counts before and after.
class LevelLayerTest : public LevelSceneTest {};

// Builds level 1 in a window of that size and checks the board geometry written for it.

class LevelGeometryTest : public LevelSceneTest {
protected:
    // The order matters: the window size is set first, then the positioner instance is dropped,
    // and only then is the level built, so that no positioner made for an earlier window size
    // takes part in the geometry.
    void openIn(const engine::Size& window) {
        engine::Director::getInstance()->getOpenGLView()->setFrameSize(window);
        IPositioner::resetInstance();
        open(1);
    }
};

// The width holds eleven balls plus the half ball by which alternate rows are shifted. For 720 the
// diameter is 720 / 11.5, about 62.61, so the first centre is at 31.30 and the last at 688.70,
// which is 10.5 diameters further on.
TEST_F(LevelGeometryTest, WidthLimitedWindowCentresElevenAndAHalfBalls) {
    openIn(engine::Size(720, 1280));
    const SharedMembers* shared = SharedMembers::getInstance();
    const double D = 720 / 11.5;
    EXPECT_NEAR(shared->m_ballDiameter, D, 1e-6);
    EXPECT_NEAR(shared->m_boardLeftX, D / 2, 1e-3);
    EXPECT_NEAR(shared->m_boardRightX, 720 - D / 2, 1e-3);
    // With D about 62.61 this is 1280 - 106.43 - 2.09, or about 1171.48.
    EXPECT_NEAR(shared->m_boardTopY, 1280 - 1.7 * D - D / 30, 1e-3);
    EXPECT_EQ(shared->m_columns, 11);
    EXPECT_EQ(shared->m_ballToBoardRows, 8);
}

TEST_F(LevelGeometryTest, ShortScreenDropsARowAndCentresSmallerBalls) {
    openIn(engine::Size(720, 700));
    const SharedMembers* shared = SharedMembers::getInstance();
    const double D = shared->m_ballDiameter;
    // At least half a unit smaller than the width alone would allow, which shows that the height
    // set the diameter here.
    EXPECT_LT(D, 720 / 11.5 - 0.5);
    EXPECT_EQ(shared->m_screenRows, 16);
    // The width left over by the smaller balls is split evenly between both sides. A diameter 0.5
    // below the full one already leaves 5.75 in all, so m comes out above 2.8.
    const double m = (720 - 11.5 * D) / 2;
    EXPECT_GT(m, 1.0);
    EXPECT_NEAR(shared->m_boardLeftX, m + D / 2, 1e-3);
    EXPECT_NEAR(shared->m_boardRightX, 720 - m - D / 2, 1e-3);
    EXPECT_NEAR(shared->m_boardTopY, 700 - 1.7 * D - D / 30, 1e-3);
}

// The list of names is compared in iteration order, so it must stay sorted: a new effect goes into
// its alphabetical place, not at the end.
TEST_F(LevelLayerTest, RegistryHoldsNineEffectsAndTheBombSwirlEachWithItsFactory) {
    open(1);
    const auto& registry = scene->GetParticleRegistry();
    // The nine effects of particle files, and the swirl that a popped bomb leaves, made in code.
    const std::vector<std::string> names = {"blue_particle.plist", "burn_anim.plist",    "cannon_change.plist",
                                            "circ_stars.plist",    "cotton_particle.plist", "galaxy",
                                            "moving_magic.plist",
                                            "new_star_spark.plist", "reg_cannon.plist",  "water_splash.plist"};
    std::vector<std::string> found;
    for (const auto& [name, entry] : registry) {
        found.push_back(name);
        // An assert, because the next two lines dereference the batch.
        ASSERT_TRUE(entry.batch) << name;
        EXPECT_EQ(entry.batch->getCapacity(), 500u) << name;
        EXPECT_EQ(entry.batch->getParent(), scene) << name;
    }
    EXPECT_EQ(found, names);
    struct Made {
        const char* name;
        bool (*isOfClass)(engine::Node*);
    };
    // Each factory is known by the class of the node it makes. The cotton effect has no class of
    // its own here: it shares burn_anim with the burn effect.
    for (const Made& m : {Made{"new_star_spark.plist", [](engine::Node* n) { return dynamic_cast<new_star_spark*>(n) != nullptr; }},
                          Made{"cotton_particle.plist", [](engine::Node* n) { return dynamic_cast<burn_anim*>(n) != nullptr; }},
                          Made{"burn_anim.plist", [](engine::Node* n) { return dynamic_cast<burn_anim*>(n) != nullptr; }},
                          Made{"water_splash.plist", [](engine::Node* n) { return dynamic_cast<water_splash*>(n) != nullptr; }},
                          Made{"galaxy", [](engine::Node* n) { return dynamic_cast<galaxy*>(n) != nullptr; }}}) {
        engine::Node* effect = scene->RunParticles(m.name, engine::Vec2(10, 20), false, 3);
        ASSERT_NE(effect, nullptr) << m.name;
        EXPECT_TRUE(m.isOfClass(effect)) << m.name;
        EXPECT_EQ(effect->getParent(), registry.at(m.name).batch.get());
        // The z passed to RunParticles ends up on the batch and not on the effect, so effects of
        // the same name share one draw order.
        EXPECT_EQ(registry.at(m.name).batch->getLocalZOrder(), 3);
        EXPECT_EQ(effect->getPosition(), engine::Vec2(10, 20));
    }
    // In board space the effect follows the scrolled board.
    engine::Node* onBoard = scene->RunParticles("circ_stars.plist", engine::Vec2(10, 20), true, 0);
    // The batch hangs from the scene, not from the board, so a board position has to be converted
    // before the effect is placed.
    EXPECT_EQ(onBoard->getPosition(), scene->GetBubblesNode()->convertToWorldSpace(engine::Vec2(10, 20)));
    // An unknown name gives null instead of an effect, so callers that pass a name from data must
    // be ready for it.
    EXPECT_EQ(scene->RunParticles("no_such.plist", engine::Vec2(), false, 0), nullptr);
    // Particle displays of armatures are made by the same factories.
    const auto& display = engine::ArmatureDataManager::getInstance()->getParticleDisplayFactory();
    ASSERT_TRUE(display);
    engine::RefPtr<engine::Node> spark = display("new_star_spark.plist");
    EXPECT_NE(dynamic_cast<new_star_spark*>(spark.get()), nullptr);
    EXPECT_EQ(display("no_such.plist"), nullptr);
}

TEST_F(LevelLayerTest, NodeTreeOrderAndPixelFormats) {
    open(1);
    struct Z {
        const char* label;
        engine::Node* node;
        int z;
    };
    for (const Z& z : {Z{"board", scene->GetBubblesNode(), 0}, Z{"aim dots", scene->GetAimDotsNode(), 2},
                       Z{"cannon", scene->GetCannon(), 2}, Z{"cannon base", scene->GetCannonBase(), 3},
                       Z{"score", scene->GetScoreLabel(), 2}, Z{"target", scene->GetTarget(), 2}}) {
        EXPECT_EQ(z.node->getParent(), scene) << z.label;
        EXPECT_EQ(z.node->getLocalZOrder(), z.z) << z.label;
    }
    // The streak is a child of the board, unlike the nodes above, which hang from the scene.
    EXPECT_EQ(scene->GetMotionStreak()->getParent(), scene->GetBubblesNode());
    // Children are kept in draw order: the board goes over the background that shares its z.
    const auto& children = scene->getChildren();
    const auto board = std::find(children.begin(), children.end(), scene->GetBubblesNode());
    const auto background = std::find_if(children.begin(), children.end(), [](engine::Node* child) {
        auto* sprite = dynamic_cast<engine::Sprite*>(child);
        return sprite && sprite->getTexture() && sprite->getTexture()->getPath() == "bg.png";
    });
    // Checked before the subtraction below, since a missing background would give the end iterator
    // and a misleading index.
    ASSERT_NE(background, children.end());
    EXPECT_LT(background - children.begin(), board - children.begin());
    // The ball's sprite sits two levels below the node that carries the z, so the order is read
    // from its grandparent.
    EXPECT_EQ(scene->GetMyBall()->GetSprite()->getParent()->getParent()->getLocalZOrder(), 4);
    EXPECT_EQ(scene->GetAimDots().size(), 50u);
    // None shows before the aim places it.
    for (engine::Sprite* dot : scene->GetAimDots()) EXPECT_FALSE(dot->isVisible());
    EXPECT_EQ(scene->GetFollowerNodes().size(), 6u);
    EXPECT_FALSE(scene->GetCannon()->isVisible());
    EXPECT_FALSE(scene->GetTarget()->isVisible());
    // The background and the platform are full colour; the rest of the scene is 16-bit.
    EXPECT_EQ(engine::Texture2D::getDefaultAlphaPixelFormat(), engine::PixelFormat::RGBA4444);
    EXPECT_EQ(static_cast<engine::Sprite*>(scene->GetCannonBase())->getTexture()->getPixelFormat(),
              engine::PixelFormat::RGBA8888);
    EXPECT_EQ(scene->GetTarget()->getTexture()->getPixelFormat(), engine::PixelFormat::RGBA4444);
}

TEST_F(LevelLayerTest, EntryStartsOneScreenDownLockedAndScrollsIn) {
    open(1);
    const float H = engine::Director::getInstance()->getVisibleSize().height;
    // The pool is 30 free empty bubbles.
    ASSERT_EQ(scene->GetFallBallPool().size(), 30u);
    for (const auto& [ball, inUse] : scene->GetFallBallPool()) {
        EXPECT_FALSE(inUse);
        EXPECT_EQ(ball->GetColor(), 0);
    }
    // The first frame has entered the scene: the scroll runs, and input waits for it.
    EXPECT_TRUE(mode().GetIfTouched());
    // The scroll starts a full screen height down and has run only briefly, so the board must
    // still be more than half a screen below its place.
    EXPECT_LT(scene->GetBubblesNode()->getPositionY(), -H / 2);
    for (engine::Node* follower : scene->GetFollowerNodes()) {
        EXPECT_EQ(follower->getPositionY(), scene->GetBubblesNode()->getPositionY());
    }
    // Four seconds is enough for the entry scroll of this level to end and lift the lock; other
    // cases wait the same time before they act.
    runner.advance(4.f);
    EXPECT_FALSE(mode().GetIfTouched());
    EXPECT_GE(scene->GetBubblesNode()->getPositionY(), 0.f);
    // It stands where the level's rows put it: another scroll there is no scroll.
    int done = 0;
    // The callback runs inside the call itself: no time is advanced before the count is checked.
    scene->MoveBoard(SharedMembers::getInstance()->m_levelRows, [&done] { ++done; });
    EXPECT_EQ(done, 1);
}

TEST_F(LevelLayerTest, MoveBoardRowsTimesAndFollowers) {
    open(1);
    runner.advance(4.f);
    const double D = SharedMembers::getInstance()->m_ballDiameter;
    struct Case {
        int row;
        float fromY;
        float toY;
        float seconds;
    };
    // Exactly five rows (rounded down to a float) take 0.2 s a row; anything above, 0.1 s a row.
    const float five = std::nextafter(static_cast<float>(5 * D), 0.f);
    const float six = static_cast<float>(6 * D);
    // Target row 20 lies 12 rows past the 8 that fit at rest, and rows are 0.85 of a diameter
    // apart, so the board travels 10.2 diameters. The time follows the distance in diameters, not
    // the row count: 10.2 * 0.1 = 1.02 s.
    const float row20 = static_cast<float>(12 * 0.85f * D);
    for (const Case& c : {Case{4, five, 0.f, 1.0f}, Case{8, six, 0.f, 0.6f}, Case{20, 0.f, row20, 1.02f}}) {
        SCOPED_TRACE(c.row);
        scene->GetBubblesNode()->setPositionY(c.fromY);
        // The followers are put level with the board by hand, so that the check halfway compares
        // the same motion from the same start.
        for (engine::Node* f : scene->GetFollowerNodes()) f->setPositionY(c.fromY);
        int done = 0;
        scene->MoveBoard(c.row, [&done] { ++done; });
        EXPECT_TRUE(mode().GetIfTouched());
        runner.advance(c.seconds * 0.5f);
        for (engine::Node* f : scene->GetFollowerNodes()) {
            EXPECT_NEAR(f->getPositionY(), scene->GetBubblesNode()->getPositionY(), 1e-3);
        }
        EXPECT_EQ(done, 0);
        // The extra 0.05 s covers frame rounding, so that the last frame of the scroll and its
        // callback have surely run.
        runner.advance(c.seconds * 0.5f + 0.05f);
        EXPECT_EQ(done, 1);
        EXPECT_NEAR(scene->GetBubblesNode()->getPositionY(), c.toY, 0.5f);
        EXPECT_FALSE(mode().GetIfTouched());
        EXPECT_FALSE(scene->IsBoardMoving());
    }
}

// With no distance to scroll, the lock is already on when the callback runs, and nothing lifts it
// afterwards. A caller whose callback forgets to unlock leaves the input blocked.
TEST_F(LevelLayerTest, MoveBoardToTheSamePlaceRunsDoneAtOnceAndLeavesTheLockToIt) {
    struct Case {
        const char* name;
        bool doneUnlocks;
    };
    for (const Case& c : {Case{"a done that keeps the lock", false}, Case{"a done that lifts it", true}}) {
        SCOPED_TRACE(c.name);
        open(1);
        runner.advance(4.f);
        ASSERT_FALSE(mode().GetIfTouched());
        int done = 0;
        bool lockedInDone = false;
        // The flag is copied into the lambda, while the counter and the lock result are captured
        // by reference and so must outlive any late call, which the wait below would reveal.
        scene->MoveBoard(SharedMembers::getInstance()->m_levelRows, [&, unlocks = c.doneUnlocks] {
            ++done;
            lockedInDone = mode().GetIfTouched();
            if (unlocks) mode().SetIfTouched(false);
        });
        EXPECT_EQ(done, 1);
        EXPECT_TRUE(lockedInDone);
        // The lock simply stays as the callback left it.
        EXPECT_EQ(mode().GetIfTouched(), !c.doneUnlocks);
        EXPECT_FALSE(scene->IsBoardMoving());
        runner.advance(1.f);
        EXPECT_EQ(done, 1);
    }
}

TEST_F(LevelLayerTest, PhysicsStepIsSixTimesTheFrameCappedAtAFifth) {
    open(1);
    Ball* probe = scene->GetFallBallPool().begin()->first;
    b2Body* body = probe->GetBody();
    for (const auto& [dt, step] : std::vector<std::pair<float, float>>{{0.05f, 0.2f}, {0.02f, 0.12f}}) {
        // The body must be dynamic before the velocity is set, because Box2D ignores a velocity
        // given to a static body. Gravity and damping are switched off so that the speed stays
        // exactly 1 through the step.
        probe->SetBodyDynamic(true);
        body->SetGravityScale(0.f);
        body->SetLinearDamping(0.f);
        body->SetTransform(b2Vec2(0, 0), 0);
        body->SetLinearVelocity(b2Vec2(1.f, 0.f));
        scene->update(dt);
        EXPECT_NEAR(body->GetPosition().x, step, 1e-4) << dt;
        probe->SetBodyDynamic(false);
    }
}

TEST_F(LevelLayerTest, AFallenBubbleFarBelowTheScreenIsParkedWhileOthersFallOn) {
    open(1);
    runner.advance(4.f);
    const float H = engine::Director::getInstance()->getVisibleSize().height;
    std::vector<Ball*> spares;
    scene->AllocBallsToFall(3, spares);
    ASSERT_EQ(spares.size(), 3u);
    struct Case {
        float worldY;
        float upward;
        bool parked;
    };
    // Parking needs both conditions: the bubble is far below the screen and it is moving down. The
    // third bubble is just as low as the second but still rising, so it is left alone.
    const std::vector<Case> cases{{H / 2, 0.f, false}, {-1.5f * H, -1.f, true}, {-1.5f * H, 1.f, false}};
    for (size_t i = 0; i < cases.size(); ++i) {
        TrackableSprite* sprite = spares[i]->GetSprite();
        sprite->SetUsePhysics(true);
        // Heights are given in world space, so they are converted to the space of the sprite's
        // parent before they are set.
        sprite->setPosition(sprite->getParent()->convertToNodeSpace(engine::Vec2(100.f, cases[i].worldY)));
        spares[i]->SetBodyDynamic(true);
        spares[i]->GetBody()->SetLinearVelocity(b2Vec2(0.f, cases[i].upward));
    }
    scene->update(0.02f);
    for (size_t i = 0; i < cases.size(); ++i) {
        const b2Body* body = spares[i]->GetBody();
        // A parked bubble is recognised by its body having been turned static.
        EXPECT_EQ(body->GetType() == b2_staticBody, cases[i].parked) << i;
        const engine::Vec2 at = spares[i]->GetSprite()->getParent()->convertToWorldSpace(spares[i]->GetSprite()->getPosition());
        // Parked where it was; the others moved on in the step.
        if (cases[i].parked) {
            EXPECT_NEAR(at.y, cases[i].worldY, 0.01f) << i;
        } else {
            // The first bubble starts at rest, so gravity alone has to move it this far within the
            // single 0.12 s step.
            EXPECT_GT(std::fabs(at.y - cases[i].worldY), 0.1f) << i;
        }
    }
}

TEST_F(LevelLayerTest, SwitchCannonTimingsColoursAndASecondSwitch) {
    open(1);
    ASSERT_TRUE(waitForInput());
    Ball* mine = scene->GetMyBall();
    Ball* boost = scene->GetBoostBall();
    int first = 0;
    int second = 0;
    scene->SwitchCannon("cannon_bomb.png", [&first] { ++first; });
    EXPECT_EQ(scene->GetCannonImage(), "cannon_bomb.png");
    runner.advance(0.25f);
    // The second switch stops the first one's sequences, and the first one's done with them.
    scene->SwitchCannon("cannon_reg.png", [&second] { ++second; });
    // This is 0.70 s after the first switch and 0.45 s after the second. A switch reports done
    // between 0.45 and 0.55 s after its start, so the first would have reported by now had it not
    // been stopped.
    runner.advance(0.45f);
    EXPECT_EQ(first + second, 0);
    runner.advance(0.1f);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    runner.advance(1.f);
    EXPECT_EQ(first, 0);
    EXPECT_TRUE(mine->GetSprite()->isVisible());
    EXPECT_EQ(mine->GetSprite()->getPosition(), scene->GetMyBallHome());
    EXPECT_FALSE(boost->GetSprite()->isVisible());
    EXPECT_NEAR(scene->GetNextBall()->GetSprite()->getScale(), scene->GetNextBall()->GetBaseScale(), 1e-4);
    // A colour that has left the board is replaced on the way back; one still there is kept.
    const int kept = mine->GetColor();
    scene->SwitchCannon("cannon_reg.png", [] {});
    EXPECT_EQ(mine->GetColor(), kept);
    for (auto& [row, columns] : scene->GetBubbles()) {
        for (auto& [col, ball] : columns) {
            // Repainting every board bubble of that colour removes it from the board; the
            // replacement is 1, or 2 when the colour to remove is 1 itself.
            if (ball->GetColor() == kept) ball->SetColor(kept == 1 ? 2 : 1);
        }
    }
    scene->SwitchCannon("cannon_reg.png", [] {});
    EXPECT_NE(mine->GetColor(), kept);
    // The new colour is one that the board still has.
    EXPECT_GT(scene->GetTotalBubbles(mine->GetColor()), 0);
}

TEST_F(LevelLayerTest, FallPoolGrowsAndReleasedBallsComeBack) {
    open(1);
    std::vector<Ball*> out;
    // Ten more than the 30 free bubbles made with the scene. The pool grows by exactly the
    // shortfall, to 40, and all of them are marked in use.
    scene->AllocBallsToFall(40, out);
    EXPECT_EQ(out.size(), 40u);
    EXPECT_EQ(scene->GetFallBallPool().size(), 40u);
    for (const auto& [ball, inUse] : scene->GetFallBallPool()) EXPECT_TRUE(inUse);
    // Releasing clears the in-use mark and resets the colour to 0, the empty state in which the
    // pool started, while the bubble stays in the pool.
    scene->ReleaseBallToFall(out.front());
    EXPECT_FALSE(scene->GetFallBallPool().at(out.front()));
    EXPECT_EQ(out.front()->GetColor(), 0);
}

TEST_F(LevelLayerTest, TeardownMidShotStopsEveryCallback) {
    open(1);
    ASSERT_TRUE(waitForInput());
    runner.touchDown(aimPoint(5.f));
    runner.step();
    runner.touchUp(aimPoint(5.f));
    runner.step(3);
    // The lock shows that the shot is really under way; without it the teardown would not be
    // tested in the middle of a flight.
    ASSERT_TRUE(mode().GetIfTouched());
    scene->DrawCombo(12);
    scene->SwitchCannon("cannon_fireball.png", [] {});
    // The scene goes while the shot flies, the banner runs and the switch waits.
    engine::Director::getInstance()->getRunningScene()->removeAllChildrenWithCleanup(true);
    // The pointer is dropped because the removal may have destroyed the scene. The three seconds
    // then run past the time at which the pending callbacks would have fired, and reaching the end
    // without a crash is the result.
    scene = nullptr;
    runner.advance(3.f);
    SUCCEED();
}

// A bubble held past the scene loses its body with the world, not after it (ASan shows it).
TEST_F(LevelLayerTest, BubblesHeldPastTheSceneLoseTheirBodiesWithTheWorld) {
    open(1);
    // These references keep the two bubbles alive while the world that owns their bodies goes.
    // Box2D frees the bodies with the world, so a pointer kept after that would dangle; null is
    // the proof that it was cleared in time.
    engine::RefPtr<Ball> held = scene->GetMyBall();
    engine::RefPtr<Ball> onBoard = scene->GetBubbles().begin()->second.begin()->second;
    ASSERT_NE(held->GetBody(), nullptr);
    engine::Director::getInstance()->getRunningScene()->removeAllChildrenWithCleanup(true);
    scene = nullptr;
    runner.step();
    EXPECT_EQ(held->GetBody(), nullptr);
    EXPECT_EQ(onBoard->GetBody(), nullptr);
    // The link back to the board is cleared as well, since the bubble can outlive the board too.
    EXPECT_EQ(onBoard->GetBoard(), nullptr);
}


// A snapshot of the global totals: one target may hold several schedules, so entries and targets
// are counted apart.
struct Counts {
    size_t schedules, scheduledTargets, actionTargets;
    bool operator==(const Counts& o) const {
        return schedules == o.schedules && scheduledTargets == o.scheduledTargets && actionTargets == o.actionTargets;
    }
};

// Lets GoogleTest print both snapshots readably when a comparison fails.
std::ostream& operator<<(std::ostream& out, const Counts& c) {
    return out << c.schedules << " schedules on " << c.scheduledTargets << " targets, " << c.actionTargets
               << " targets with actions";
}

Counts liveCounts() {
    // Drained before counting, because objects that only the pool still holds would otherwise keep
    // their schedules and actions in the totals.
    engine::AutoreleasePool::getInstance().drain();
    const engine::Scheduler& scheduler = engine::Scheduler::getInstance();
    return {scheduler.getEntryCount(), scheduler.getTargetCount(), engine::ActionManager::getInstance().getTargetCount()};
}

// Building a level's scene and letting it go unshown, again and again, leaves no schedule or action
// behind (its effect samples and its result popup's spinner among them).
TEST_F(LevelLayerTest, ScenesBuiltAndLetGoLeaveNoSchedulesOrActionsBehind) {
    const Counts before = liveCounts();
    for (int level : {1, 12, 40, 1}) {
        // A fixed seed for each level makes a failure repeatable.
        srand48(level);
        engine::RefPtr<engine::Scene> built = LionTutorialLevelLayer::createScene(SExtraArcadePowerups{}, level);
        built->setScene();
        // The scene is never given to the director, so the test calls cleanup itself and then
        // drops its reference, both before counting.
        built->cleanup();
        built = nullptr;
        EXPECT_EQ(liveCounts(), before) << "after level " << level;
    }
}

// Playing levels one after another (shown, played for a while, replaced) keeps the counts where an
// empty scene has them: a player going through many levels keeps the same frame cost and memory.
TEST_F(LevelLayerTest, LevelsPlayedOneAfterAnotherLeaveNoSchedulesOrActionsBehind) {
    engine::Director* director = engine::Director::getInstance();
    director->runWithScene(engine::Scene::create());
    runner.step(2);
    // Taken with an empty scene already running, so that the state compared after each level is
    // the same kind of state.
    const Counts before = liveCounts();
    for (int level : {1, 12, 40, 1}) {
        srand48(level);
        engine::Scene* shown = LionTutorialLevelLayer::createScene(SExtraArcadePowerups{}, level);
        shown->setScene();
        director->replaceScene(shown);
        runner.advance(3.f);
        director->replaceScene(engine::Scene::create());
        // Two steps let the change to the empty scene finish before the counts are read. The
        // level's raw pointer is not used after the replacement, as nothing here keeps that scene
        // alive.
        runner.step(2);
        EXPECT_EQ(liveCounts(), before) << "after level " << level;
    }
}

}  // namespace
