/*
 * Builds a small skeleton in code, plays its movements frame by frame and checks poses, displays,
 * events and bounds against values worked out by hand. `registerRobot` fills the shared
 * `ArmatureDataManager`, from which `Armature::create` looks records up by name, so registration
 * has to come first. The fixture then puts the armature in a running scene, and `step` advances
 * both the engine and the frame counter that events are stamped with. Separate tests cover the
 * manager's ownership rules and the easing curves that key frames select by code.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "EngineTest.h"
#include "LogCapture.h"
#include "engine/Armature.h"
#include "engine/ArmatureDataManager.h"
#include "engine/AutoreleasePool.h"
#include "engine/Director.h"
#include "engine/ParticleSystemQuad.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TweenEasing.h"

using namespace engine;

namespace {

// The defaults give a linear key that shows display 0 with no change of place, scale or colour.
// `easing` shapes the span that starts at this key, not the one that leads to it.
FrameData* key(int index, BoneTransform transform = {}, int easing = 0, int display = 0, BoneColor color = {}) {
    FrameData* frame = FrameData::create();
    frame->frameIndex = index;
    frame->transform = transform;
    frame->tweenEasing = easing;
    frame->displayIndex = display;
    frame->color = color;
    return frame;
}

// An empty `parent` makes a root bone. The order of `displays` sets the indices that key frames
// and `changeDisplayWithIndex` use.
BoneData* bone(const std::string& name, const std::string& parent, int z, BoneTransform transform,
               const std::vector<std::string>& displays) {
    BoneData* data = BoneData::create();
    data->name = name;
    data->parentName = parent;
    data->zOrder = z;
    data->transform = transform;
    for (const auto& d : displays) data->addDisplayData(DisplayData::create(DisplayType::Sprite, d));
    return data;
}

MovementBoneData* track(const std::string& name, const std::vector<FrameData*>& frames) {
    MovementBoneData* data = MovementBoneData::create();
    data->name = name;
    for (FrameData* f : frames) data->addFrameData(f);
    return data;
}

// `duration` counts frames: at speed 1 one engine step advances a movement by one frame.
MovementData* movement(const std::string& name, int duration, bool loop, const std::vector<MovementBoneData*>& bones) {
    MovementData* data = MovementData::create();
    data->name = name;
    data->duration = duration;
    data->loop = loop;
    for (MovementBoneData* b : bones) data->addMovementBoneData(b);
    return data;
}

// Skews are 0 and scales 1, so a key made with this moves the bone and leaves its own scale as it
// was.
BoneTransform at(float x, float y = 0.f) { return {x, y, 0.f, 0.f, 1.f, 1.f}; }

// "Robot": body (z 1) carries arm (z 3, own scale 2, two displays) and "Head Bone" (z 2); tail
// (z 0) is animated by no movement but "Loop".
void registerRobot() {
    ArmatureData* armature = ArmatureData::create();
    armature->name = "Robot";
    armature->addBoneData(bone("body", "", 1, at(10.f, 20.f), {"body.png"}));
    armature->addBoneData(bone("arm", "body", 3, {5.f, 0.f, 0.f, 0.f, 2.f, 2.f}, {"arm.png", "fist.png"}));
    armature->addBoneData(bone("Head Bone", "body", 2, at(0.f, 30.f), {"head.png"}));
    armature->addBoneData(bone("tail", "", 0, at(-5.f, 0.f), {"tail.png"}));

    AnimationData* animation = AnimationData::create();
    animation->name = "Robot";
    // Skews of two full turns in opposite directions; an interpolation that took the shortest way
    // would see no rotation here at all.
    const BoneTransform spin{0.f, 0.f, 4.f * 3.14159265f, -4.f * 3.14159265f, 1.f, 1.f};
    animation->addMovement(movement(
        "Wave", 20, false,
        {track("body", {key(0, at(0.f)), key(10, at(100.f), 4, 0, BoneColor::of(0, 255, 255, 255)), key(20, at(0.f))}),
         track("arm", {key(0), key(10, {0.f, 0.f, 0.f, 0.f, 0.5f, -0.5f}, 0, 1), key(20, spin, 0, 1)}),
         track("Head Bone", {key(0)})}));
    animation->addMovement(movement("Loop", 10, true,
                                    {track("body", {key(0, at(0.f)), key(10, at(50.f))}), track("tail", {key(0)})}));
    FrameData* held = key(0, at(0.f));
    // Keeps the pose of frame 0 unchanged until the key at frame 5, where x jumps to 50.
    held->isTween = false;
    animation->addMovement(movement("Step", 10, false, {track("body", {held, key(5, at(50.f))})}));

    ArmatureDataManager* manager = ArmatureDataManager::getInstance();
    manager->addArmatureData("Robot", armature);
    manager->addAnimationData("Robot", animation);
    TextureData* texture = TextureData::create();
    // Keyed without an extension, yet the pivot has to reach the display named `body.png`.
    texture->name = "body";
    texture->width = 40.f;
    texture->height = 80.f;
    texture->pivotX = 0.25f;
    texture->pivotY = 0.75f;
    manager->addTextureData("body", texture);
    // Width and height are left unset, so the pivotX of 0 must not become the arm's anchor.
    TextureData* empty = TextureData::create();
    empty->name = "arm";
    empty->pivotX = 0.f;
    manager->addTextureData("arm", empty);
}

// `frame` is the fixture's step count when the callback ran, which lets tests check when an event
// came as well as its order.
struct Event {
    MovementEventType type;
    std::string movement;
    int frame;
};

class ArmatureTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The frames must be cached before `Armature::create` below, which builds the displays.
        // Each is 40 x 80, the size that the bounding box figures rest on.
        for (const char* name : {"body.png", "arm.png", "fist.png", "head.png", "tail.png"}) {
            SpriteFrameCache::getInstance()->addSpriteFrame(SpriteFrame::create("robot.png", Rect(0, 0, 40, 80)), name);
        }
        registerRobot();
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene.get());
        // One step lets the scene become the running one before the armature joins it; it is not
        // counted in `frames`.
        runner.step();
        robot = Armature::create("Robot");
        scene->addChild(robot.get());
        robot->getAnimation()->setMovementEventCallFunc(
            [this](Armature*, MovementEventType type, const std::string& name) {
                events.push_back({type, name, frames});
            });
    }
    void TearDown() override {
        robot.reset();
        scene.reset();
        EngineTest::TearDown();
    }
    void step(int n = 1) {
        for (int i = 0; i < n; ++i) {
            // Counted before the engine runs, so an event raised during the nth step is stamped n.
            // An event stamped 0 would have come straight from `play`.
            ++frames;
            runner.step();
        }
    }
    // The result includes the bone's own offset: for body a key at x 100 reads as 110.
    float x(const char* boneName) const { return robot->getBone(boneName)->getCurrentTransform().x; }

    RefPtr<Scene> scene;
    RefPtr<Armature> robot;
    std::vector<Event> events;
    int frames = 0;
};

TEST(ArmatureDataManagerTest, RegistrationKeepsTheFirstRecordAndHoldsOneReference) {
    ArmatureDataManager::resetInstance();
    ArmatureDataManager* manager = ArmatureDataManager::getInstance();
    ArmatureData* first = ArmatureData::create();
    ArmatureData* second = ArmatureData::create();
    // A second record under a taken name is refused and the first stays. Names match exactly, so
    // "A B" is a separate entry and "a b " with a trailing space finds nothing.
    EXPECT_TRUE(manager->addArmatureData("a b", first));
    EXPECT_FALSE(manager->addArmatureData("a b", second));
    EXPECT_FALSE(manager->addArmatureData("x", nullptr));
    EXPECT_TRUE(manager->addArmatureData("A B", second));
    // Releases the references held by `create`, so the count of 1 below shows that the manager
    // alone keeps the record alive.
    AutoreleasePool::getInstance().drain();
    EXPECT_EQ(manager->getArmatureData("a b"), first);
    EXPECT_EQ(first->getReferenceCount(), 1u);
    EXPECT_EQ(manager->getArmatureData("a b "), nullptr);
    // Just "a b" and "A B" count; the refused duplicate and the null record left no entry.
    EXPECT_EQ(manager->getArmatureDataCount(), 2u);
    ArmatureDataManager::resetInstance();
    EXPECT_EQ(ArmatureDataManager::getInstance()->getArmatureDataCount(), 0u);
}

TEST_F(ArmatureTest, UnknownArmatureGivesNull) {
    EXPECT_EQ(Armature::create("robot"), nullptr);
    EXPECT_EQ(Armature::create("Robot "), nullptr);
}

TEST_F(ArmatureTest, BonesKeepRecordOrderDrawByZAndHangFromTheirParents) {
    std::vector<std::string> order;
    for (Bone* b : robot->getBones()) order.push_back(b->getName());
    EXPECT_EQ(order, (std::vector<std::string>{"body", "arm", "Head Bone", "tail"}));
    order.clear();
    // Bones are direct children of the armature whatever their parent bone, which lets an arm be
    // drawn above the head although both hang from body. Children come in z order: tail 0, body 1,
    // head 2, arm 3.
    for (Node* child : robot->getChildren()) order.push_back(child->getName());
    EXPECT_EQ(order, (std::vector<std::string>{"tail", "body", "Head Bone", "arm"}));

    EXPECT_EQ(robot->getBone("arm")->getParentBone(), robot->getBone("body"));
    EXPECT_EQ(robot->getBone("head bone"), nullptr);
    ASSERT_NE(robot->getBone("Head Bone"), nullptr);
    // The arm's origin lies at its offset inside the body.
    const Vec2 armOrigin = robot->getBone("arm")->getArmatureTransform().apply(Vec2());
    EXPECT_FLOAT_EQ(armOrigin.x, 15.f);
    EXPECT_FLOAT_EQ(armOrigin.y, 20.f);
}

TEST_F(ArmatureTest, AnimationListsItsMovements) {
    ArmatureAnimation* animation = robot->getAnimation();
    EXPECT_EQ(animation->getMovementCount(), 3u);
    EXPECT_EQ(animation->getAnimationData()->getMovementNames(), (std::vector<std::string>{"Wave", "Loop", "Step"}));
    EXPECT_EQ(animation->getAnimationData()->getMovement("Wave")->duration, 20);
    EXPECT_EQ(animation->getAnimationData()->getMovement("wave"), nullptr);
    EXPECT_FALSE(animation->isPlaying());
}

TEST_F(ArmatureTest, KeyFramesTweenWithTheirEasing) {
    robot->getAnimation()->play("Wave");
    // body: x 0 -> 100 linear over frames 0-10, then quad in back to 0; alpha 255 -> 0 -> 255.
    struct Case {
        int frame;
        float bodyX;
        uint8_t alpha;
    };
    // At frame 5 the span is half done: x is 50 plus the bone's 10, and alpha 127.5 rounds to 128.
    // At frame 15 quad in turns 0.5 into 0.25, so x is 100 - 25 + 10 = 85 and alpha 63.75 rounds
    // to 64.
    const Case cases[] = {{0, 10.f, 255}, {5, 60.f, 128}, {10, 110.f, 0}, {15, 85.f, 64}, {20, 10.f, 255}};
    int done = 0;
    for (const Case& c : cases) {
        // Frames in the table are absolute, so only the difference is stepped. The first case
        // steps 0 times, which shows that `play` itself sets the pose of frame 0.
        step(c.frame - done);
        done = c.frame;
        SCOPED_TRACE(c.frame);
        EXPECT_NEAR(x("body"), c.bodyX, 1e-3);
        EXPECT_EQ(robot->getBone("body")->getDisplayNode()->getOpacity(), c.alpha);
    }
}

TEST_F(ArmatureTest, AKeyFrameWithoutTweenHoldsUntilTheNext) {
    robot->getAnimation()->play("Step");
    // Frame 4 is the last one before the next key; tweening would have put x at 50 there instead
    // of 10.
    step(4);
    EXPECT_FLOAT_EQ(x("body"), 10.f);
    step(1);
    EXPECT_FLOAT_EQ(x("body"), 60.f);
}

TEST_F(ArmatureTest, KeyFrameScalesMultiplyTheBonesOwnAndSkewsDoNotWrap) {
    robot->getAnimation()->play("Wave");
    Bone* arm = robot->getBone("arm");
    EXPECT_FLOAT_EQ(arm->getCurrentTransform().scaleX, 2.f);
    step(5);
    // Halfway from 1 to 0.5 is 0.75, times the bone's own 2 gives 1.5. For scaleY, halfway from 1
    // to -0.5 is 0.25, which gives 0.5.
    EXPECT_FLOAT_EQ(arm->getCurrentTransform().scaleX, 1.5f);
    EXPECT_FLOAT_EQ(arm->getCurrentTransform().scaleY, 0.5f);
    step(5);
    EXPECT_FLOAT_EQ(arm->getCurrentTransform().scaleY, -1.f);
    step(5);
    // Half way to four turns is two turns, not the short way round.
    EXPECT_NEAR(arm->getCurrentTransform().skewX, 2.f * 3.14159265f, 1e-4);
    // Half way from -0.5 to 1, times the bone's own 2.
    EXPECT_NEAR(arm->getCurrentTransform().scaleY, 0.5f, 1e-5);
}

TEST_F(ArmatureTest, KeyFramesSwitchDisplaysAndUnanimatedBonesHide) {
    Bone* arm = robot->getBone("arm");
    EXPECT_TRUE(robot->getBone("tail")->isVisible());
    robot->getAnimation()->play("Wave");
    // "Wave" has no track for tail, so starting it hides the bone without waiting for a step.
    EXPECT_FALSE(robot->getBone("tail")->isVisible());
    EXPECT_EQ(arm->getDisplayIndex(), 0);
    // Display indices are not tweened: index 0 holds through frame 9 and changes on reaching the
    // key at 10.
    step(9);
    EXPECT_EQ(arm->getDisplayIndex(), 0);
    step(1);
    EXPECT_EQ(arm->getDisplayIndex(), 1);
    // Only the current display is attached; the other one waits outside the node tree.
    ASSERT_EQ(arm->getChildrenCount(), 1u);
    EXPECT_EQ(arm->getChildren().front(), arm->getDisplayNode());

    // The tracks are the other way round here: "Loop" moves tail and has none for arm.
    robot->getAnimation()->play("Loop");
    EXPECT_TRUE(robot->getBone("tail")->isVisible());
    EXPECT_FALSE(arm->isVisible());

    // The arm has two displays, so 7 is out of range. That selects nothing, as index -1, and
    // detaches the current display.
    arm->changeDisplayWithIndex(7);
    EXPECT_EQ(arm->getDisplayIndex(), -1);
    EXPECT_EQ(arm->getChildrenCount(), 0u);
}

TEST_F(ArmatureTest, TexturePivotIsTheDisplayAnchorUnlessTheRecordIsEmpty) {
    EXPECT_EQ(robot->getBone("body")->getDisplayNode()->getAnchorPoint(), Vec2(0.25f, 0.75f));
    EXPECT_EQ(robot->getBone("arm")->getDisplayNode()->getAnchorPoint(), Vec2(0.5f, 0.5f));
}

TEST_F(ArmatureTest, EventsComeAtTheVirtualTimeOfTheEnd) {
    struct Case {
        float speed;
        int completeFrame;
    };
    // The 20 frames of "Wave" divided by the speed give the step of completion: 20, 40 and 10.
    for (const Case c : {Case{1.f, 20}, Case{0.5f, 40}, Case{2.f, 10}}) {
        SCOPED_TRACE(c.speed);
        events.clear();
        frames = 0;
        robot->getAnimation()->setSpeedScale(c.speed);
        robot->getAnimation()->play("Wave");
        // Stops one step short, so the end is pinned to an exact step and not just to "by then".
        step(c.completeFrame - 1);
        EXPECT_FALSE(robot->getAnimation()->isComplete());
        step();
        EXPECT_TRUE(robot->getAnimation()->isComplete());
        ASSERT_EQ(events.size(), 2u);
        EXPECT_EQ(events[0].type, MovementEventType::Start);
        // Start is reported by the first step after `play` at every speed tried.
        EXPECT_EQ(events[0].frame, 1);
        EXPECT_EQ(events[1].type, MovementEventType::Complete);
        EXPECT_EQ(events[1].movement, "Wave");
        EXPECT_EQ(events[1].frame, c.completeFrame);
        // A finished movement that does not loop must stay quiet, with no second Complete.
        step(5);
        EXPECT_EQ(events.size(), 2u);
    }
}

TEST_F(ArmatureTest, LoopsReportEachRoundAndWrapTheTween) {
    robot->getAnimation()->play("Loop");
    step(25);
    // Start plus two rounds, at steps 10 and 20; the third round is still under way.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[1].type, MovementEventType::LoopComplete);
    EXPECT_EQ(events[1].frame, 10);
    EXPECT_EQ(events[2].frame, 20);
    // Step 25 is frame 5 of the third round, halfway from 0 to 50, on top of the bone's 10.
    EXPECT_NEAR(x("body"), 10.f + 25.f, 1e-3);
    EXPECT_TRUE(robot->getAnimation()->isPlaying());
}

TEST_F(ArmatureTest, NamesPlayInTurnAndBlendInFromThePreviousPose) {
    // The first movement loses no frames to the blend of 4: ten steps bring it to its own frame
    // 10, x 100 plus the bone's 10.
    robot->getAnimation()->playWithNames({"Wave", "Missing", "Loop"}, 4, false);
    step(10);
    EXPECT_NEAR(x("body"), 110.f, 1e-3);
    // Replaces the running list. The pose at this moment is what the four blend frames start from.
    robot->getAnimation()->play("Loop", 4);
    step(2);
    // Half way from x 100 to the first frame of "Loop" (0).
    EXPECT_NEAR(x("body"), 60.f, 1e-3);
    // The blend comes before the movement's own time: after four steps "Loop" is at its frame 0,
    // not at 4.
    step(2);
    EXPECT_NEAR(x("body"), 10.f, 1e-3);

    events.clear();
    // Taken before the new list plays, so the steps below count from 1 although `frames` keeps
    // running.
    const int base = frames;
    robot->getAnimation()->playWithNames({"Wave", "Missing", "Wave"}, 0, false);
    step(40);
    std::vector<std::pair<MovementEventType, int>> seen;
    for (const Event& e : events) seen.emplace_back(e.type, e.frame - base);
    // The unknown name is skipped without an event. The second "Wave" starts in the step that
    // completes the first, so no frame is lost between them and it ends at 40.
    const std::vector<std::pair<MovementEventType, int>> expected = {{MovementEventType::Start, 1},
                                                                     {MovementEventType::Complete, 20},
                                                                     {MovementEventType::Start, 20},
                                                                     {MovementEventType::Complete, 40}};
    EXPECT_EQ(seen, expected);
    EXPECT_FALSE(robot->getAnimation()->isPlaying());
}

TEST_F(ArmatureTest, PauseHoldsTheClockAndAHandlerMayRemoveTheArmature) {
    robot->getAnimation()->play("Wave");
    step(5);
    robot->getAnimation()->pause();
    // Fifty steps would finish the movement twice over; while paused it stays at frame 5.
    step(50);
    EXPECT_NEAR(x("body"), 60.f, 1e-3);
    robot->getAnimation()->resume();
    robot->getAnimation()->setMovementEventCallFunc([this](Armature* a, MovementEventType type, const std::string&) {
        if (type == MovementEventType::Complete) {
            // The scene lets go first, while the fixture's reference still keeps the armature
            // alive. The reset after it may destroy the armature inside its own callback, and the
            // update that raised the event has to survive that.
            a->removeFromParent();
            robot.reset();
        }
    });
    // The 15 frames left after the first 5, so Complete comes in the last of these steps.
    step(15);
    EXPECT_EQ(robot.get(), nullptr);
    // One more step shows that the scheduler no longer reaches for the removed armature.
    step();
}

TEST_F(ArmatureTest, DisplaysThatCannotBeMadeAreMissingNotFatal) {
    ArmatureData* data = ArmatureData::create();
    data->name = "Odd";
    // The parent names no bone of this armature, so the bone is treated as a root.
    BoneData* b = bone("b", "nowhere", 0, at(0.f), {std::string("\x28\xEE\xDC\x08", 4), "no frame.png"});
    b->addDisplayData(DisplayData::create(DisplayType::Particle, std::string("\x28\xEE\xDC\x08", 4)));
    b->addDisplayData(DisplayData::create(DisplayType::Particle, "sparks.plist"));
    data->addBoneData(b);
    ArmatureDataManager::getInstance()->addArmatureData("Odd", data);
    std::vector<std::string> asked;
    ArmatureDataManager::getInstance()->setParticleDisplayFactory([&asked](const std::string& file) -> Node* {
        asked.push_back(file);
        return Node::create();
    });

    engine::testing::LogCapture capture;
    RefPtr<Armature> odd = Armature::create("Odd");
    ASSERT_TRUE(odd);
    // The factory is asked once although two particle displays are listed; the other one never
    // reaches it.
    EXPECT_EQ(asked, std::vector<std::string>{"sparks.plist"});
    Bone* only = odd->getBone("b");
    EXPECT_EQ(only->getParentBone(), nullptr);
    // Displays that cannot be made keep their slots, so the indices in key frames still mean the
    // same display. Each slot yields a node, never null.
    EXPECT_EQ(only->getDisplayCount(), 4u);
    for (int i = 0; i < 4; ++i) {
        only->changeDisplayWithIndex(i);
        EXPECT_NE(only->getDisplayNode(), nullptr);
    }
    EXPECT_EQ(odd->getBoundingBox().size, Size());
    // No animation data was registered under "Odd"; playing any name then logs and does nothing
    // more.
    odd->getAnimation()->play("anything");
    EXPECT_TRUE(capture.contains("no movement 'anything'"));
}

TEST_F(ArmatureTest, AParticleDisplayKeepsEmittingAcrossADisplaySwitch) {
    ArmatureData* data = ArmatureData::create();
    data->name = "Sparkler";
    BoneData* b = bone("b", "", 0, at(0.f), {"body.png"});
    b->addDisplayData(DisplayData::create(DisplayType::Particle, "sparks.plist"));
    data->addBoneData(b);
    ArmatureDataManager::getInstance()->addArmatureData("Sparkler", data);
    ArmatureDataManager::getInstance()->setParticleDisplayFactory([](const std::string&) -> Node* {
        ParticleSystemQuad* sparks = ParticleSystemQuad::createWithTotalParticles(100);
        sparks->setDuration(-1.f);
        // The long life keeps particles from expiring between the two counts, so a higher second
        // count means new emission. The first count must also stay below the limit of 100, or
        // there would be no room to grow.
        sparks->setLife(10.f);
        sparks->setEmissionRate(60.f);
        return sparks;
    });
    RefPtr<Armature> sparkler = Armature::create("Sparkler");
    scene->addChild(sparkler.get());
    Bone* only = sparkler->getBone("b");
    only->changeDisplayWithIndex(1);
    auto* sparks = dynamic_cast<ParticleSystem*>(only->getDisplayNode());
    ASSERT_NE(sparks, nullptr);
    step(10);
    const size_t emitted = sparks->getParticleCount();
    EXPECT_GT(emitted, 0u);
    // Switching away detaches the particle node and switching back attaches the same one again.
    only->changeDisplayWithIndex(0);
    only->changeDisplayWithIndex(1);
    step(10);
    // A system left stopped would show no growth, and one restarted from nothing would only match
    // the first count after the same ten steps.
    EXPECT_GT(sparks->getParticleCount(), emitted);
}

TEST_F(ArmatureTest, BoundingBoxCoversTheVisibleDisplays) {
    robot->getAnimation()->play("Wave");
    // Only body, arm and head show, each a 40 x 80 frame. The arm, scaled 2 about its centre at
    // (15, 20), reaches furthest left and up; the tail at x -5 is hidden.
    const Rect box = robot->getBoundingBox();
    // Scaled by 2, the arm's frame is 80 x 160 and extends 40 and 80 from its centre: x from -25,
    // y from -60 to 100.
    EXPECT_FLOAT_EQ(box.getMinX(), 15.f - 40.f);
    EXPECT_FLOAT_EQ(box.getMaxY(), 20.f + 80.f);
    EXPECT_FLOAT_EQ(box.getMinY(), 20.f - 80.f);
    robot->setPosition(100.f, 0.f);
    // The box is in the parent's space, so moving the armature by 100 turns -25 into 75.
    EXPECT_FLOAT_EQ(robot->getBoundingBox().getMinX(), 75.f);
}

TEST_F(ArmatureTest, AnchorPointRefersToTheBoxOfTheDisplaysAtRest) {
    // At rest all four bones show: x from -25 (arm) to 55, y from -60 (arm) to 100.
    EXPECT_EQ(robot->getContentSize(), Size(80.f, 160.f));
    robot->setPosition(100.f, 200.f);
    // By default the armature's origin sits on its position.
    Vec2 body = robot->getBone("body")->getArmatureTransform().apply(Vec2());
    EXPECT_EQ(robot->convertToWorldSpace(body), Vec2(110.f, 220.f));
    // From here the box's lower left corner sits on the position, not the skeleton's origin, and
    // scaling grows the box from that corner.
    robot->setAnchorPoint(Vec2(0.f, 0.f));
    EXPECT_EQ(robot->getBoundingBox().origin, Vec2(100.f, 200.f));
    robot->setScale(2.f);
    EXPECT_EQ(robot->getBoundingBox().origin, Vec2(100.f, 200.f));
    EXPECT_EQ(robot->getBoundingBox().size, Size(160.f, 320.f));
}

TEST(TweenEasingTest, EveryCodeStartsAndEndsOnItsValues) {
    for (int code = -1; code <= 31; ++code) {
        SCOPED_TRACE(code);
        // Curves that merely approach their ends need them set exactly: a bare 2^(10(t - 1)) is
        // about 0.001 at t 0, well outside this tolerance.
        EXPECT_NEAR(easing::tweenEasing(code, 0.f), 0.f, 1e-6);
        EXPECT_NEAR(easing::tweenEasing(code, 1.f), 1.f, 1e-6);
    }
    struct Case {
        int code;
        float t, value;
    };
    // The values follow from the curve formulas. Code 4 squares 0.5 to 0.25, code 19 gives 1 -
    // sqrt(1 - 0.36) = 0.2, and code 28 mirrors 29: 1 - 0.765625 = 0.234375. Code 99 is unknown
    // and falls back to linear.
    const Case cases[] = {{-1, 0.3f, 0.3f},    {0, 0.3f, 0.3f},         {1, 0.5f, 1.f - std::cos(0.785398f)},
                          {2, 0.5f, 0.707107f}, {3, 0.25f, 0.146447f},  {4, 0.5f, 0.25f},
                          {5, 0.5f, 0.75f},     {6, 0.25f, 0.125f},     {7, 0.5f, 0.125f},
                          {8, 0.5f, 0.875f},    {9, 0.75f, 0.9375f},    {10, 0.5f, 0.0625f},
                          {13, 0.5f, 0.03125f}, {16, 0.5f, 0.03125f},   {17, 0.5f, 0.96875f},
                          {19, 0.6f, 0.2f},     {20, 0.4f, 0.8f},       {21, 0.5f, 0.5f},
                          {25, 0.5f, -0.0876975f}, {26, 0.5f, 1.0876975f}, {28, 0.5f, 0.234375f},
                          {29, 0.5f, 0.765625f}, {30, 0.5f, 0.5f},      {99, 0.3f, 0.3f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_NEAR(easing::tweenEasing(c.code, c.t), c.value, 1e-4);
    }
    // Elastic and back curves leave [0, 1] on the way.
    EXPECT_LT(easing::tweenEasing(22, 0.9f), 0.f);
    EXPECT_GT(easing::tweenEasing(23, 0.1f), 1.f);
}

}  // namespace
