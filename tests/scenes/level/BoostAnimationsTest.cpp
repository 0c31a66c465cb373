#include <gtest/gtest.h>

#include "LevelSceneTest.h"
#include "board/ArcadeBubblesMode.h"
#include "board/Ball.h"
#include "board/TrackableSprite.h"
#include "effects/ArmatureDataBuilder.h"
#include "engine/ArmatureAnimation.h"
#include "engine/RefPtr.h"
#include "engine/ui/Widget.h"
#include "scenes/level/BoostAnimations.h"

namespace {

using engine::RefPtr;

// A one-bone figure with the two movements the boost animations play.
ArmatureRecipe figure() {
    using B = ArmatureDataBuilder;
    ArmatureRecipe recipe;
    recipe.dataVersion = 1.6f;
    recipe.bones = {{"body", "", 1, B::at(0, 0), {{"body.png"}}}};
    for (const char* name : {"dragonFlying", "Animation2"}) {
        Movement m;
        m.name = name;
        m.duration = 30;
        m.loop = true;
        // Frames count from 0, so the key at 29 is the last of the 30; the bone moves 10 units up
        // between the two keys.
        m.bones = {{"body", {{0, 0, B::at(0, 0)}, {29, 0, B::at(0, 10)}}}};
        recipe.movements.push_back(m);
    }
    recipe.textures = {{"body", 80, 60, 0.5f, 0.5f}};
    return recipe;
}

// Each test starts with level 1 open and taking input; the figures must be created after SetUp,
// since that is where their recipe gets its name.
class BoostAnimationsTest : public LevelSceneTest {
protected:
    void SetUp() override {
        LevelSceneTest::SetUp();
        ArmatureDataBuilder::registerOnce("boost_figure", figure);
        open(1);
        ASSERT_TRUE(waitForInput());
    }
    // The returned pointer is not an owning one: the figure lives as long as the scene keeps it as
    // a child.
    engine::Armature* addFigure() {
        engine::Armature* armature = engine::Armature::create("boost_figure");
        scene->addChild(armature, 5);
        return armature;
    }
    // A released (or other) touch on a button with `tag`.
    void click(int tag, engine::ui::TouchEventType event = engine::ui::TouchEventType::Ended) {
        // The button is never added to the scene, so the RefPtr alone holds it during the call,
        // and the tag is all that tells one boost from another.
        RefPtr<engine::Node> button = engine::Node::create();
        button->setTag(tag);
        scene->preBoostClicked(button.get(), static_cast<int>(event));
    }
};

// No figures are handed over and the runner is not advanced, so the callbacks must run inside the
// calls themselves: two animations, each shown and hidden, make 4.
TEST_F(BoostAnimationsTest, WithoutTheirArmaturesTheWaitersAreCalledAtOnce) {
    int done = 0;
    for (bool showing : {true, false}) {
        scene->DragonFireballAnimation(showing, [&] { ++done; });
        scene->SniperAnimation(showing, [&] { ++done; });
    }
    EXPECT_EQ(done, 4);
}

TEST_F(BoostAnimationsTest, TheDragonRisesToTheCannonFlyingAndSinksAway) {
    engine::Armature* dragon = addFigure();
    ASSERT_TRUE(dragon);
    // Hidden first, so that the visibility check after the start proves that the animation itself
    // shows the figure.
    dragon->setVisible(false);
    scene->SetBoostArmatures(dragon, nullptr, nullptr);
    const engine::Vec2 cannon = scene->GetCannon()->getPosition();
    int done = 0;
    scene->DragonFireballAnimation(true, [&] { ++done; });
    EXPECT_TRUE(dragon->isVisible());
    EXPECT_LT(dragon->getPosition().y, 0.f);  // from below the screen
    EXPECT_EQ(dragon->getAnimation()->getCurrentMovementID(), "dragonFlying");
    const float rise = BoostAnimations::kDragonRise[0] + BoostAnimations::kDragonRise[1] + BoostAnimations::kDragonRise[2];
    runner.advance(rise - 0.1f);
    EXPECT_EQ(done, 0);
    // Together the two advances come to rise - 0.1 + 0.15, which is 0.05 s past the end of the
    // three-part rise.
    runner.advance(0.15f);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(dragon->getPosition(), cannon);

    scene->DragonFireballAnimation(false, [&] { ++done; });
    runner.advance(BoostAnimations::kDragonFall + 0.05f);
    EXPECT_EQ(done, 2);
    EXPECT_FALSE(dragon->isVisible());
    EXPECT_FALSE(dragon->getAnimation()->isPlaying());
    EXPECT_LT(dragon->getPosition().y, 0.f);
}

TEST_F(BoostAnimationsTest, TheSniperBringsItsNodeUpGivesTheSoapItsStartAndLeaves) {
    engine::Armature* sniper = addFigure();
    // The test keeps its own reference, because the node is taken off the scene at the end and is
    // still asked for its parent afterwards.
    RefPtr<engine::Node> node = engine::Node::create();
    node->setContentSize(engine::Size(120.f, 150.f));
    scene->addChild(node.get(), 5);
    scene->SetBoostArmatures(nullptr, sniper, node.get());
    const engine::Vec2 cannon = scene->GetCannon()->getPosition();
    int done = 0;
    scene->SniperAnimation(true, [&] { ++done; });
    EXPECT_EQ(sniper->getAnimation()->getCurrentMovementID(), "Animation2");
    runner.advance(BoostAnimations::kSniperRise + 0.05f);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(node->getPosition(), cannon);
    // The soap bubble starts at the figure's hand.
    EXPECT_EQ(scene->GetBubbleSoapSniperPosition(), node->convertToWorldSpace(engine::Vec2(55.f, 150.f - 48.f)));

    scene->SniperAnimation(false, [&] { ++done; });
    runner.advance(BoostAnimations::kSniperFall + 0.05f);
    EXPECT_EQ(done, 2);
    EXPECT_FALSE(sniper->isVisible());  // it was playing: shrunk away
    EXPECT_FALSE(node->getParent());
    EXPECT_EQ(scene->GetSniperNode(), node.get());  // still held, so still safe to ask
    EXPECT_NO_FATAL_FAILURE(scene->GetBubbleSoapSniperPosition());
}

TEST_F(BoostAnimationsTest, TheSuperAimAndTheSuperSwapTurnOnOnceOnARelease) {
    const std::vector<engine::Sprite*>& dots = scene->GetAimDots();
    click(BoostAnimations::kSuperAimTag, engine::ui::TouchEventType::Began);
    EXPECT_FALSE(scene->IsSuperAimOn());
    for (int i = 0; i < 2; ++i) click(BoostAnimations::kSuperAimTag);
    EXPECT_TRUE(scene->IsSuperAimOn());
    for (engine::Sprite* dot : dots) {
        ASSERT_EQ(dot->getChildrenCount(), 1u);  // one glow, however often pressed
        EXPECT_EQ(dot->getChildren()[0]->getPosition(),
                  engine::Vec2(dot->getContentSize().width / 2, dot->getContentSize().height / 2));
    }

    // Copied before the clicks, because the super swap shifts the next bubble to the left and its
    // old place is needed for the comparisons below.
    const engine::Vec2 nextHome = scene->GetNextBall()->GetSprite()->getPosition();
    const size_t children = scene->getChildrenCount();
    for (int i = 0; i < 2; ++i) click(BoostAnimations::kSuperSwapTag);
    ASSERT_EQ(scene->getChildrenCount(), children + 1);  // the second cannon, once
    int secondCannons = 0;
    for (engine::Node* child : scene->getChildren()) {
        // The second cannon has no getter used here, so it is recognised by z-order 3 together
        // with the next bubble's old place.
        secondCannons += child->getLocalZOrder() == 3 && child->getPosition() == nextHome ? 1 : 0;
    }
    EXPECT_EQ(secondCannons, 1);
    ASSERT_TRUE(scene->GetSuperSwapIsActive());
    Ball* afterNext = scene->GetAfterNextBall();
    ASSERT_TRUE(afterNext);
    EXPECT_GE(afterNext->GetColor(), 1);
    EXPECT_LE(afterNext->GetColor(), 6);
    EXPECT_GT(afterNext->GetSprite()->getPosition().x, nextHome.x);
    EXPECT_LT(scene->GetNextBall()->GetSprite()->getPosition().x, nextHome.x);

    // The swap now turns the three cannon bubbles round.
    const int mine = scene->GetMyBall()->GetColor();
    // The colours are saved as numbers before the swap: (mine, next, after) must become (next,
    // after, mine), and afterNext is read through the same pointer on both sides.
    const int next = scene->GetNextBall()->GetColor();
    const int after = afterNext->GetColor();
    ASSERT_TRUE(mode().swap());
    ASSERT_TRUE(runner.runUntil([&] { return !mode().GetIfTouched(); }, 2.f));
    EXPECT_EQ(scene->GetMyBall()->GetColor(), next);
    EXPECT_EQ(scene->GetNextBall()->GetColor(), after);
    EXPECT_EQ(afterNext->GetColor(), mine);

    // A restart keeps the three cannon bubbles and frees the after-next one with the scene.
    scene->newGameButtonClicked(nullptr);
    runner.advance(1.f);
    EXPECT_EQ(scene->GetAfterNextBall(), afterNext);
}

// Passes if tearing down the scene with both animations unfinished does no harm. The callbacks
// capture nothing, since the test's locals are already gone by the time TearDown runs.
TEST_F(BoostAnimationsTest, TheSceneMayGoWhileTheDragonAndTheSniperMove) {
    engine::Armature* dragon = addFigure();
    engine::Armature* sniper = addFigure();
    engine::Node* node = engine::Node::create();
    scene->addChild(node);
    scene->SetBoostArmatures(dragon, sniper, node);
    scene->DragonFireballAnimation(true, [] {});
    scene->SniperAnimation(true, [] {});
    runner.advance(0.2f);
    // TearDown takes the scene away in mid-flight.
}

}  // namespace
