/*
 * Exercises a decoration that loads its textures in the background, has a factory build its
 * armature once the last one arrives, then plays an intro movement followed by a main one. A test
 * makes a node in the running scene, requests it with asyncLoad, and calls deliver to let the
 * reads finish and a frame run. The fixture counts loaded callbacks and records the factory's
 * calls, which shows whether work was repeated. Replays are recognised by the current movement's
 * ID, reuse by the armature pointer staying the same.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrontendTest.h"
#include "effects/FlyingTV_ExportJson.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "scenes/frontend/LazyNodeArmature.h"

namespace {

// The flying television as an animated decoration, its two sheets from the asset pack loaded
// through the real texture cache, in a running scene.
class LazyNodeArmatureTest : public FrontendTest {
protected:
    void SetUp() override {
        FrontendTest::SetUp();
        // Comes before any make(), whose factory creates the armature by the name "FlyingTV".
        Append_FlyingTV_ExportJson();
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene.get());
        runner.step();
    }
    void TearDown() override {
        // The nodes go with the scene, while the sprite frame cache they draw from still stands;
        // the base TearDown resets it.
        scene.reset();
        FrontendTest::TearDown();
    }
    // The returned pointer is borrowed, since the scene keeps the node as its child. Both lambdas
    // write to the fixture, so `loaded` and `factoryOwners` add up over all the nodes a test
    // makes.
    LazyNodeArmature* make(std::vector<std::string> textures = {"AirBaloon0.png", "AirBaloon1.png"}) {
        LazyNodeArmature* node = LazyNodeArmature::create(
            [this] { ++loaded; }, {"AirBaloon0.plist", "AirBaloon1.plist"}, std::move(textures), "FlyLife",
            "FlyShots", engine::Size(100, 60),
            [this](LazyNodeArmature* owner) {
                factoryOwners.push_back(owner);
                return engine::Armature::create("FlyingTV");
            },
            engine::PixelFormat::RGBA4444);
        // A refused node is passed on as null for the caller's own assertion to report.
        if (node) scene->addChild(node);
        return node;
    }
    // Waits for the background reads to end, then runs one frame so that their completion can take
    // effect. Checks on a loaded node belong after this call, unless its textures were cached.
    void deliver() {
        engine::TextureCache::getInstance()->waitForAsyncReads();
        runner.step();
    }
    static bool hasFrame(const char* name) { return engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name); }

    engine::RefPtr<engine::Scene> scene;
    int loaded = 0;
    // In call order and not retained; compared with the node's address to see for whom the factory
    // ran.
    std::vector<LazyNodeArmature*> factoryOwners;
};

TEST_F(LazyNodeArmatureTest, ADecorationWithoutItsCallbackOrItsFactoryIsNotMade) {
    struct Case {
        const char* name;
        bool withCallback;
        bool withFactory;
    };
    const Case cases[] = {{"no loaded callback", false, true}, {"no factory", true, false}, {"neither", false, false}};
    for (const Case& c : cases) {
        // A default-constructed std::function is empty, which is how a missing callback or factory
        // is passed in.
        LazyNodeArmature::LoadedCallback onLoaded;
        if (c.withCallback) onLoaded = [] {};
        LazyNodeArmature::ArmatureFactory factory;
        if (c.withFactory) factory = [](LazyNodeArmature*) { return engine::Armature::create("FlyingTV"); };
        // The empty lists are not what causes the refusal: a later test loads a decoration without
        // textures. Only the missing function can make create return null here.
        EXPECT_EQ(LazyNodeArmature::create(onLoaded, {}, {}, "FlyLife", "FlyShots", engine::Size(1, 1), factory,
                                           engine::PixelFormat::RGBA4444),
                  nullptr)
            << c.name;
    }
}

TEST_F(LazyNodeArmatureTest, TheLastTextureBuildsTheArmatureAndPlaysTheIntroThenTheMainMovement) {
    LazyNodeArmature* node = make();
    ASSERT_TRUE(node);
    EXPECT_FALSE(node->isCaching());
    EXPECT_FALSE(node->isLoaded());
    node->forceLoad();  // nothing built yet: nothing to show
    EXPECT_FALSE(node->isLoaded());

    node->asyncLoad();
    EXPECT_TRUE(node->isCaching());
    node->asyncLoad();  // requested already
    deliver();
    EXPECT_EQ(loaded, 1);
    // Comparing the whole vector proves two things at once: the factory ran a single time, and it
    // was handed this very node.
    ASSERT_EQ(factoryOwners, std::vector<LazyNodeArmature*>{node});
    EXPECT_TRUE(node->isLoaded());
    EXPECT_FALSE(node->isCaching());
    EXPECT_EQ(node->getLoadedTextureCount(), 2);
    // Each texture arrived with its own sheet's frames, in the decoration's format.
    EXPECT_TRUE(hasFrame("AirBaloon_sky.png"));
    EXPECT_TRUE(hasFrame("AirBaloon_bear.png"));
    EXPECT_EQ(engine::TextureCache::getInstance()->getTextureForKey("AirBaloon1.png")->getPixelFormat(),
              engine::PixelFormat::RGBA4444);
    engine::Armature* armature = node->GetArmature();
    ASSERT_TRUE(armature);
    // The armature hangs from the batch and not from the node itself, so moving or scaling the
    // batch carries it along. The touch test below depends on this.
    EXPECT_EQ(armature->getParent(), node->GetBatch());
    EXPECT_EQ(node->GetBatch()->getParent(), node);
    EXPECT_EQ(armature->getAnimation()->getCurrentMovementID(), "FlyShots");
    // runUntil also returns when its limit of 30 is reached, so the condition is asserted again
    // afterwards. Without a limit, a sequence that never moved on would hang the test.
    runner.runUntil([&] { return armature->getAnimation()->getCurrentMovementID() == "FlyLife"; }, 30.f);
    EXPECT_EQ(armature->getAnimation()->getCurrentMovementID(), "FlyLife");
    runner.runUntil([&] { return armature->getAnimation()->isComplete(); }, 30.f);
    EXPECT_TRUE(armature->getAnimation()->isComplete());  // the pair plays once

    // Loaded: no new requests, no second armature.
    node->asyncLoad();
    // Gives any wrongly repeated request the chance to complete, so that it would show in the
    // counter.
    deliver();
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(node->GetArmature(), armature);
}

TEST_F(LazyNodeArmatureTest, OutOfViewTheArmatureIsOnlyHiddenAndShowingItAgainReplaysTheSequence) {
    LazyNodeArmature* node = make();
    node->releaseViewLoad();  // nothing built: nothing happens
    node->asyncLoad();
    deliver();
    engine::Armature* armature = node->GetArmature();
    ASSERT_TRUE(armature);
    // The sequence is run to its end first, so that an intro seen after the later forceLoad can
    // only come from a restart.
    runner.runUntil([&] { return armature->getAnimation()->isComplete(); }, 30.f);

    node->releaseViewLoad();
    EXPECT_FALSE(armature->isVisible());
    // Still attached and still loaded: leaving the view costs the armature only its visibility,
    // which is why showing it needs no new request.
    EXPECT_EQ(armature->getParent(), node->GetBatch());
    EXPECT_TRUE(node->isLoaded());
    node->releaseLoad();  // kept for the node's life
    EXPECT_EQ(node->GetArmature(), armature);

    node->forceLoad();
    EXPECT_TRUE(armature->isVisible());
    EXPECT_EQ(armature->getAnimation()->getCurrentMovementID(), "FlyShots");
    // Shown already: a second forced load does not restart the sequence.
    runner.runUntil([&] { return armature->getAnimation()->getCurrentMovementID() == "FlyLife"; }, 30.f);
    // The main movement is playing at this point; a restart would put the ID back to "FlyShots".
    node->forceLoad();
    EXPECT_EQ(armature->getAnimation()->getCurrentMovementID(), "FlyLife");
    // One factory call for the whole test shows that hiding and showing reuse the same armature.
    EXPECT_EQ(factoryOwners.size(), 1u);
}

TEST_F(LazyNodeArmatureTest, TexturesInTheCacheAlreadyOrNoneToWaitForShowTheDecorationAtOnce) {
    struct Case {
        const char* name;
        std::vector<std::string> textures;
    };
    // Cached first by a decoration loaded before.
    make()->asyncLoad();
    deliver();
    const Case cases[] = {{"cached textures", {"AirBaloon0.png", "AirBaloon1.png"}}, {"no textures", {}}};
    for (const Case& c : cases) {
        LazyNodeArmature* node = make(c.textures);
        // No deliver() follows, so the checks below pass only if the decoration completes inside
        // this call.
        node->asyncLoad();
        EXPECT_TRUE(node->isLoaded()) << c.name;
        EXPECT_FALSE(node->isCaching()) << c.name;
    }
    // One callback from the decoration that filled the cache and one from each of the two cases: 1
    // + 2 = 3.
    EXPECT_EQ(loaded, 3);
}

TEST_F(LazyNodeArmatureTest, ATouchReplaysTheMainMovementOnlyInsideTheScaledAreaOnceTheAnimationRests) {
    struct Case {
        const char* name;
        engine::Vec2 point;
        bool rest;
        bool plays;
    };
    // The batch at (300, 500) scaled by 2: the 100 x 60 area becomes 200 x 120 around it.
    const Case cases[] = {
        {"inside, at rest", {395, 555}, true, true},
        {"just outside, at rest", {405, 500}, true, false},
        {"inside, still playing", {300, 500}, false, false},
    };
    // Scaled, the area spans x 200 to 400 and y 440 to 560. (395, 555) lies inside it but outside
    // the unscaled 250 to 350 by 470 to 530, so the first case fails if the scale is ignored;
    // (405, 500) is 5 past the right edge. The third point is the centre, where only the running
    // animation can refuse the touch.
    for (const Case& c : cases) {
        LazyNodeArmature* node = make();
        node->GetBatch()->setPosition(engine::Vec2(300, 500));
        node->GetBatch()->setScale(2.f);
        node->asyncLoad();
        deliver();
        engine::ArmatureAnimation* animation = node->GetArmature()->getAnimation();
        if (c.rest) runner.runUntil([&] { return animation->isComplete(); }, 30.f);
        // Taken before the touch, because a restart is recognised as a change from rest to
        // playing. The case still playing can never count as restarted, so there the unchanged
        // movement ID carries the check.
        const bool wasPlaying = animation->isPlaying();
        const std::string before = animation->getCurrentMovementID();
        node->TouchedEvent(c.point);
        const bool restarted = !wasPlaying && animation->isPlaying();
        EXPECT_EQ(restarted, c.plays) << c.name;
        EXPECT_EQ(animation->getCurrentMovementID(), c.plays ? std::string("FlyLife") : before) << c.name;
    }
}

TEST_F(LazyNodeArmatureTest, AFactoryThatMakesNothingIsAskedOnceAndTheNodeStaysEmpty) {
    int asked = 0;
    LazyNodeArmature* node = LazyNodeArmature::create(
        [] {}, {"AirBaloon0.plist"}, {"AirBaloon0.png"}, "FlyLife", "FlyShots", engine::Size(1, 1),
        [&asked](LazyNodeArmature*) -> engine::Armature* {
            ++asked;
            return nullptr;
        },
        engine::PixelFormat::RGBA4444);
    scene->addChild(node);
    node->asyncLoad();
    deliver();
    // Asks once more after the failed build, with the texture already read. The calls that follow
    // then run on a node without an armature and must leave it empty.
    node->asyncLoad();
    deliver();
    node->forceLoad();
    node->TouchedEvent(engine::Vec2(0, 0));
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(node->isLoaded());
    EXPECT_FALSE(node->isCaching());
}

}  // namespace
