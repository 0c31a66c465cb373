/*
 * Checks what the map draws over its bands: the aura at the next level's button, the floating
 * coins, and armature decorations that load when their bands come into view. Progress is written
 * first, then the levels factory is reset and the map built, since each map takes its decorations
 * from the progress stored at that time. The decoration tests queue their own animations between
 * creating the scene and building it, then scroll and wait for the background reads. Placement
 * tests compare positions given in picture pixels from the top with node positions measured from
 * the bottom.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "scenes/frontend/LevelsMapLayerProbe.h"
#include "FrontendTest.h"
#include "MapStoreTest.h"
#include "app/FBUserDefault.h"
#include "effects/FlyingTV_ExportJson.h"
#include "effects/cannon_blow.h"
#include "engine/ArmatureDataManager.h"
#include "engine/Director.h"
#include "engine/TextureCache.h"
#include "engine/Touch.h"
#include "levels/LevelsFactory.h"
#include "scenes/frontend/LazyNodeArmature.h"
#include "scenes/frontend/LevelsMapLayer.h"
#include "ui/ZerarozIvivirOdevIvod.h"

using engine::Vec2;

namespace {

class MapDecorationsTest : public FrontendTest {
protected:
    // Coin sprites in the map's container, by the level index they float over.
    static std::vector<int> coinIndices(const LevelsMapLayer* map) {
        // Sprites held outside the container are left out. Callers take front() and back() as the
        // lowest and highest index, which relies on the map's coin container iterating in
        // ascending order.
        std::vector<int> indices;
        for (const auto& [index, sprite] : map->getCoinSprites()) {
            if (sprite->getParent() == map->getMapContainer()) indices.push_back(index);
        }
        return indices;
    }
};

TEST_F(MapDecorationsTest, TheAuraGrowsAndFadesFromTheNextLevelsButtonThenRestsAndStartsAgain) {
    struct Case {
        const char* name;
        int finished;
    };
    // Level 93 opens the second world: its button is locked, and the aura still goes around it.
    const Case cases[] = {{"a new player", 0}, {"five levels finished", 5}, {"at the second world's gate", 92}};
    // The rows rise in finished levels, so stars left by an earlier row lie within the range the
    // next one stores.
    for (const Case& c : cases) {
        finishLevels(c.finished);
        // Dropped after the stars are stored and before the map is built, so that the factory the
        // map uses is created with the new progress.
        LevelsFactory::resetInstance();
        LevelsMapLayer* map = buildMap();
        // Buttons are indexed from 0, so the count of finished levels is also the index of the
        // next one: 92 finished gives level 93.
        auto* button = static_cast<ZerarozIvivirOdevIvod*>(map->getLevelButtons()[c.finished]);
        engine::Sprite* aura = LevelsMapLayerProbe(*map).getAura();
        ASSERT_TRUE(aura) << c.name;
        EXPECT_EQ(aura->getPosition(), button->getPosition()) << c.name;
        // The aura's sizes are checked as multiples of the button's base scale, since buttons need
        // not have a scale of 1.
        const float rest = button->getBaseScaleX();
        // Behind the bands and their buttons.
        EXPECT_EQ(aura->getParent(), map->getMapContainer()) << c.name;
        EXPECT_LT(aura->getLocalZOrder(), LevelsMapLayerProbe(*map).getBands()[0]->getLocalZOrder()) << c.name;

        // From a button at rest: 0.8 s to grow to 1.8 times and fade out, then 1.25 s of rest.
        runner.advance(0.4f);
        EXPECT_GT(aura->getScaleX(), rest) << c.name;
        EXPECT_GT(aura->getOpacity(), 0) << c.name;
        // Now 0.82 s in, just past the 0.8 s of growth, so the final size and zero opacity hold.
        runner.advance(0.42f);
        EXPECT_NEAR(aura->getScaleX(), 1.8f * rest, 1e-3f) << c.name;
        EXPECT_EQ(aura->getOpacity(), 0) << c.name;
        // At 2.02 s the rest is almost over: a full cycle takes 0.8 + 1.25 = 2.05 s.
        runner.advance(1.2f);
        EXPECT_EQ(aura->getOpacity(), 0) << c.name;
        // At 2.12 s the second cycle is 0.07 s old. A linear fade would still leave an opacity of
        // about 232, and a linear growth would be at about 1.07 times the base.
        runner.advance(0.1f);
        EXPECT_GT(aura->getOpacity(), 200) << c.name;
        // The limit is about 1.18 times the base, well under the 1.8 the aura had during its rest,
        // so the size must have been set back.
        EXPECT_LT(aura->getScaleX(), 1.1f * rest * 1.07f) << c.name;
    }
}

TEST_F(MapDecorationsTest, WithEveryLevelFinishedTheAuraStaysStill) {
    // 1,450 is the whole set of levels, so there is no next button for the aura to mark and no
    // coin left to win.
    finishLevels(1450);
    LevelsMapLayer* map = buildMap();
    ASSERT_TRUE(LevelsMapLayerProbe(*map).getAura());
    EXPECT_EQ(LevelsMapLayerProbe(*map).getAura()->getNumberOfRunningActions(), 0u);
    EXPECT_TRUE(coinIndices(map).empty());
}

TEST_F(MapDecorationsTest, ACoinWhoseLevelIsWonOrWhoseCoinsWereCollectedIsNotShownAgain) {
    struct Case {
        const char* name;
        int finished;
        int collected;  // "last_level_found_coins"
        int firstCoin;
    };
    // Coins float at indices 2, 7, 12 and so on. One is shown if its index is neither below the
    // finished count nor up to the collected index: with 4 finished and 12 collected the first is
    // 17, and with 20 finished and none collected it is 22.
    const Case cases[] = {
        {"a new player", 0, 0, 2},
        {"the coins of level 3 collected", 3, 2, 7},
        {"a coin collected ahead of the progress", 4, 12, 17},
        {"levels 1 to 20 finished, no coin collected", 20, 0, 22},
    };
    for (const Case& c : cases) {
        finishLevels(c.finished);
        FBUserDefault::getInstance()->setIntegerForKey("last_level_found_coins", c.collected);
        LevelsFactory::resetInstance();
        LevelsMapLayer* map = buildMap();
        const std::vector<int> coins = coinIndices(map);
        ASSERT_FALSE(coins.empty()) << c.name;
        EXPECT_EQ(coins.front(), c.firstCoin) << c.name;
        // The far end of the map is untouched by these rows, so progress removes coins from the
        // front only.
        EXPECT_EQ(coins.back(), 1447) << c.name;
    }
}

TEST_F(MapDecorationsTest, ACoinShownStaysUntilTheMapEndsAndTheNextMapLeavesItOut) {
    LevelsMapLayer* map = buildMap();
    ASSERT_EQ(coinIndices(map).front(), 2);
    // Kept to prove that the same sprite stays, not a new one made at the same index.
    engine::Sprite* coin = map->getCoinSprites().at(2);
    // Level 3 won and its coins collected while this map lives.
    FBUserDefault::getInstance()->setIntegerForKey("last_level_found_coins", 2);
    // The update must not take away a coin already on the map, even though its index now counts as
    // collected.
    map->updateCoinsOnMap();
    EXPECT_EQ(map->getCoinSprites().at(2), coin);
    EXPECT_EQ(coin->getParent(), map->getMapContainer());

    // The fixture holds one map scene at a time, so neither the first map nor its coin is used
    // from here on.
    LevelsMapLayer* next = buildMap();
    // No stars were stored in this test, so the collected index alone leaves this coin out.
    EXPECT_EQ(next->getCoinSprites().count(2), 0u);
    EXPECT_EQ(coinIndices(next).front(), 7);
}

TEST_F(MapDecorationsTest, AReversedHeightIsMeasuredFromTheOtherEndOfTheMap) {
    // Built but not shown: the calls below need no running scene.
    LevelsMapLayer* map = buildMap(false);
    struct Case {
        int y;
        int reversed;
    };
    // 104 pieces of 1,600 units.
    const Case cases[] = {{0, 166400}, {1600, 164800}, {166400, 0}};
    // The total is 104 x 1,600 = 166,400 units, and 1,600 from one end is 164,800 from the other.
    for (const Case& c : cases) EXPECT_EQ(map->GetReversedY(c.y), c.reversed) << c.y;
    map->DoCoinAnimation(true, 3, 1.f, 2.f);
    // The animation call neither adds nor removes a coin. Indices 2 to 1447 in steps of five make
    // (1447 - 2) / 5 + 1 = 290.
    EXPECT_EQ(map->getCoinSprites().size(), 290u);
}

TEST_F(MapDecorationsTest, TheMapsPreloadRegistersTheFlyingTelevision) {
    // The manager is shared by the whole process, so data registered by an earlier test could
    // otherwise satisfy the checks.
    engine::ArmatureDataManager::resetInstance();
    LevelsMapLayer::PreloadCache();
    EXPECT_TRUE(engine::ArmatureDataManager::getInstance()->getArmatureData("FlyingTV"));
    EXPECT_TRUE(engine::ArmatureDataManager::getInstance()->getAnimationData("FlyingTV"));
}

// A map with animated decorations queued before its build: the game queues none.
class DecoratedMapTest : public FrontendTest {
protected:
    // Both bands are inclusive; equal numbers mean a decoration within a single band.
    struct Decoration {
        int id;
        int firstBand;
        int lastBand;
        bool onTop;
    };
    // Does the fixture's buildMap work by hand, because the queue has to be filled after the scene
    // is created and before setScene builds the map.
    LevelsMapLayer* build(const std::vector<Decoration>& decorations) {
        // Registers the armature data first, so that the factory below can find "FlyingTV" by
        // name.
        Append_FlyingTV_ExportJson();
        mapScene = LevelsMapLayer::createScene({});
        auto* map = static_cast<LevelsMapLayer*>(mapScene->getChildren().front());
        for (const Decoration& d : decorations) {
            LevelsMapLayer::SLazyLoadAnimation animation;
            // Runs when the node loads, which can be after a later scroll, when the caller's list
            // is gone. The decoration is therefore captured by copy; the map pointer has to stay
            // valid until then.
            animation.armatureFactory = [map, d](LazyNodeArmature* node) {
                // In the middle of the first band of the decoration, measured on the map's own picture.
                const float k = map->getMapContainer()->getContentSize().width / kPieceWidth;
                const float top = map->getMapContainer()->getBoundingBox().size.height;
                const float y = (d.firstBand + 0.5f) * LevelsMapLayerProbe(*map).getPieceHeight();
                // The item is placed in picture pixels from the top, while y is in points from the
                // bottom. The difference is divided by k, so 960 points become 1,024 pixels; 384
                // is half the picture's width.
                return map->addAnimatedItemToMap(node->GetBatch(), engine::Size(kPieceWidth, kPieceHeight),
                                                 "FlyingTV", 1.0, 0, 384, static_cast<int>((top - y) / k), 0.f,
                                                 false);
            };
            animation.mainMovement = "FlyLife";
            animation.introMovement = "FlyShots";
            animation.plistFiles = {"AirBaloon0.plist"};
            animation.textureFiles = {"AirBaloon0.png"};
            animation.firstBand = d.firstBand;
            animation.lastBand = d.lastBand;
            animation.animationId = d.id;
            animation.touchSize = engine::Size(200, 200);
            animation.onTopLayer = d.onTop;
            animation.onLoaded = [this, d] { loadedIds.push_back(d.id); };
            map->AddLazyAnimation(animation);
        }
        mapScene->setScene();
        engine::Director::getInstance()->runWithScene(mapScene.get());
        deliver();
        return map;
    }
    // The reads finish on other threads, but their results are taken up in a frame, so waiting
    // comes first and stepping second.
    void deliver() {
        engine::TextureCache::getInstance()->waitForAsyncReads();
        runner.step(2);
    }
    // An unknown id throws from at(). The cast holds because this fixture queues nothing but
    // armature nodes.
    static LazyNodeArmature* node(LevelsMapLayer* map, int id) {
        return static_cast<LazyNodeArmature*>(map->getLazyNodesById().at(id));
    }
    // The loaded check must stay first, as it guards the use of the armature.
    static bool shown(LevelsMapLayer* map, int id) {
        LazyNodeArmature* n = node(map, id);
        return n->isLoaded() && n->GetArmature()->isVisible();
    }
    void scrollToBand(LevelsMapLayer* map, int band) {
        // A negative offset moves the content down, which puts the lower edge of the given band at
        // the bottom of the view.
        map->getScrollView()->setContentOffset(Vec2(0, -band * LevelsMapLayerProbe(*map).getPieceHeight()));
        deliver();
    }
    // Filled in the order the loads complete, one entry per onLoaded call.
    std::vector<int> loadedIds;
};

TEST_F(DecoratedMapTest, EachDecorationIsListedUnderItsBandsAndOneBandPastThemOnItsLayer) {
    LevelsMapLayer* map = build({{7, 0, 0, false}, {8, 3, 5, true}});
    ASSERT_EQ(map->getLazyNodesById().size(), 2u);
    ILazyNode* low = map->getLazyNodesById().at(7);
    ILazyNode* high = map->getLazyNodesById().at(8);
    // A decoration on bands 3 to 5 is also listed under 6, and one on band 0 alone also under 1.
    std::map<int, std::vector<ILazyNode*>> expected{{0, {low}}, {1, {low}}, {3, {high}}, {4, {high}},
                                                    {5, {high}}, {6, {high}}};
    EXPECT_EQ(map->getLazyNodesByBand(), expected);
    EXPECT_EQ(low->getParent(), LevelsMapLayerProbe(*map).getLowerAnimLayer());
    EXPECT_EQ(high->getParent(), LevelsMapLayerProbe(*map).getUpperAnimLayer());
    EXPECT_EQ(LevelsMapLayerProbe(*map).getLowerAnimLayer()->getLocalZOrder(), LevelsMapLayerProbe(*map).getBandCount() + 1);
    // The upper layer has a fixed order, while the lower one follows the number of bands.
    EXPECT_EQ(LevelsMapLayerProbe(*map).getUpperAnimLayer()->getLocalZOrder(), 1001);
}

TEST_F(DecoratedMapTest, DecorationsOfBandsInViewLoadOnlyInTheOpenedWorldsAndHideWhenAllTheirBandsLeave) {
    // A new player: bands 0 and 1 in view, band 10 the last of the opened worlds.
    LevelsMapLayer* map = build({{1, 0, 0, false}, {2, 3, 3, false}, {3, 20, 20, true}, {4, 10, 10, false}});
    EXPECT_EQ(loadedIds, std::vector<int>{1});
    EXPECT_TRUE(shown(map, 1));
    EXPECT_EQ(node(map, 1)->GetArmature()->getAnimation()->getCurrentMovementID(), "FlyShots");
    // Band 3's piece came in the background already; its decoration still loads when it is seen.
    ASSERT_TRUE(LevelsMapLayerProbe(*map).getMapPieces()[3]->isLoaded());
    scrollToBand(map, 3);
    EXPECT_TRUE(shown(map, 2));
    // Two bands are in view at once, so scrolling to band 9 also brings in band 10, the last of
    // the opened worlds.
    scrollToBand(map, 9);
    EXPECT_TRUE(shown(map, 4));
    // Past the opened worlds nothing is requested.
    scrollToBand(map, 20);
    EXPECT_FALSE(node(map, 3)->isCaching());
    EXPECT_FALSE(node(map, 3)->isLoaded());

    // Out of view for a second pass: hidden, not dropped; back in view: shown and played again.
    runner.advance(1.1f);
    EXPECT_FALSE(shown(map, 1));
    EXPECT_TRUE(node(map, 1)->isLoaded());
    scrollToBand(map, 0);
    EXPECT_TRUE(shown(map, 1));
    EXPECT_EQ(node(map, 1)->GetArmature()->getAnimation()->getCurrentMovementID(), "FlyShots");
    // Decoration 1 was shown twice but loaded once, and decoration 3 was never loaded.
    EXPECT_EQ(loadedIds, (std::vector<int>{1, 2, 4}));
}

TEST_F(DecoratedMapTest, ATouchOnARestingDecorationInViewReplaysItsMainMovement) {
    LevelsMapLayer* map = build({{1, 0, 0, false}, {2, 8, 8, false}});
    // The scroll view takes the drags: the layer's own handler gets the touches it lets through.
    auto touch = [map](const Vec2& at) {
        engine::RefPtr<engine::Touch> t(engine::Touch::create(0, at));
        engine::Event event;
        map->onTouchesBegan({t.get()}, &event);
    };
    // The decoration on band 0 is loaded as soon as the map is built, so its armature can be read
    // here.
    engine::ArmatureAnimation* animation = node(map, 1)->GetArmature()->getAnimation();
    const Vec2 at = node(map, 1)->GetBatch()->getPosition();
    // While it plays, a touch changes nothing.
    touch(at);
    EXPECT_EQ(animation->getCurrentMovementID(), "FlyShots");
    // The limit of 30 s keeps a movement that never ends from hanging the test; the assertion
    // after it tells the two cases apart.
    runner.runUntil([&] { return animation->isComplete(); }, 30.f);
    ASSERT_TRUE(animation->isComplete());
    struct Case {
        const char* name;
        Vec2 point;
        bool plays;
    };
    // The touch area, 200 x 200 before the map's scale of 720 / 768, around the decoration.
    const Case cases[] = {{"beside it", at + Vec2(150, 0), false}, {"on it", at + Vec2(90, -90), true}};
    // Half the area is 100 x 0.9375 = 93.75 points, so 150 misses and 90 hits. The hit is near a
    // corner, about 127 points from the centre, which a circular area would miss. The miss goes
    // first because a hit starts the animation.
    for (const Case& c : cases) {
        touch(c.point);
        EXPECT_EQ(animation->isPlaying(), c.plays) << c.name;
    }
    // A touch replays the main movement, not the intro that ran on loading.
    EXPECT_EQ(animation->getCurrentMovementID(), "FlyLife");

    // Scrolled up by eight bands, a point of the screen lies eight bands higher on the map.
    scrollToBand(map, 8);
    // Read only after the scroll, since this armature does not exist until its band has been in
    // view.
    engine::ArmatureAnimation* higher = node(map, 2)->GetArmature()->getAnimation();
    runner.runUntil([&] { return higher->isComplete(); }, 30.f);
    ASSERT_TRUE(higher->isComplete());
    // Turns the node's place on the map into a screen point by taking off the eight bands scrolled
    // past.
    touch(node(map, 2)->GetBatch()->getPosition() - Vec2(0, 8 * LevelsMapLayerProbe(*map).getPieceHeight()));
    EXPECT_TRUE(higher->isPlaying());
}

TEST_F(DecoratedMapTest, AnAnimatedItemIsScaledToTheMapTurnedAndMirroredAndPlacedFromTheTop) {
    LevelsMapLayer* map = build({});
    const float top = map->getMapContainer()->getBoundingBox().size.height;
    // A map picture twice the screen's width: half a point a pixel.
    const engine::Size picture(1440, 3000);
    engine::RefPtr<engine::Node> plain(engine::Node::create());
    engine::RefPtr<engine::Armature> armature(
        map->addAnimatedItemToMap(plain.get(), picture, "FlyingTV", 3.0, 99, 400, 1000, 30.f, false));
    ASSERT_TRUE(armature);
    // The armature is returned without a parent; adding it to the node is left to the caller.
    EXPECT_EQ(armature->getParent(), nullptr);
    EXPECT_EQ(armature->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(plain->getAnchorPoint(), Vec2(0.5f, 0.5f));
    // At half a point a pixel, 400 becomes 200 across and 1,000 becomes 500 down from the top.
    EXPECT_EQ(plain->getPosition(), Vec2(200, top - 500));
    // The requested scale of 3 is multiplied by the picture's 0.5.
    EXPECT_FLOAT_EQ(plain->getScaleY(), 1.5f);

    engine::RefPtr<engine::Node> mirrored(engine::Node::create());
    map->addAnimatedItemToMap(mirrored.get(), picture, "FlyingTV", 3.0, 0, 400, 1000, 30.f, true);
    // The fifth argument differs between the two calls, 99 and 0, and has no effect on the
    // position.
    EXPECT_EQ(mirrored->getPosition(), plain->getPosition());
    // Every point lands where the plain one's lands, mirrored about the vertical line through the item.
    for (const Vec2& p : {Vec2(10, 0), Vec2(0, 10), Vec2(-7, 4)}) {
        // Whole transforms are compared because flipping the X scale alone would mirror the item
        // about its own axis, tilted by 30 degrees; the turn has to be mirrored as well.
        const Vec2 a = plain->getNodeToParentTransform().apply(p);
        const Vec2 b = mirrored->getNodeToParentTransform().apply(p);
        EXPECT_NEAR(b.x - 200, -(a.x - 200), 1e-3f);
        EXPECT_NEAR(b.y, a.y, 1e-3f);
    }
    engine::RefPtr<engine::Node> none(engine::Node::create());
    // A name with no registered armature gives null instead of an empty item.
    EXPECT_EQ(map->addAnimatedItemToMap(none.get(), picture, "NoSuchArmature", 1.0, 0, 0, 0, 0.f, false), nullptr);
}

TEST_F(DecoratedMapTest, FireworksAreAnEndlessCannonBlastPlacedFromTheTopOfTheMap) {
    LevelsMapLayer* map = build({});
    const float top = map->getMapContainer()->getBoundingBox().size.height;
    // The numbers are nearly all different, so two arguments passed on in the wrong order would
    // show up below.
    engine::RefPtr<engine::ParticleSystem> fireworks(map->createFireworksNode(
        engine::Size(1440, 3000), 0.5f, engine::ParticleSystem::Mode::Gravity, Vec2(0, -40), 120.f, 90.f, 20.f, 30.f,
        12, 6, 18.f, 99, 400, 1000));
    ASSERT_TRUE(dynamic_cast<cannon_blow*>(fireworks.get()));
    EXPECT_EQ(fireworks->getParent(), nullptr);
    // The same conversion as for animated items: half a point a pixel, measured down from the top.
    EXPECT_EQ(fireworks->getPosition(), Vec2(200, top - 500));
    EXPECT_EQ(fireworks->getPosVar(), Vec2(12, 6));
    EXPECT_EQ(fireworks->getEmitterMode(), engine::ParticleSystem::Mode::Gravity);
    EXPECT_EQ(fireworks->getGravity(), Vec2(0, -40));
    EXPECT_FLOAT_EQ(fireworks->getSpeed(), 120.f);
    // The scale is used as given. Multiplied by the picture's 0.5, as an animated item's is, it
    // would be 0.25.
    EXPECT_FLOAT_EQ(fireworks->getScale(), 0.5f);
    EXPECT_FLOAT_EQ(fireworks->getAngle(), 90.f);
    EXPECT_FLOAT_EQ(fireworks->getAngleVar(), 20.f);
    EXPECT_FLOAT_EQ(fireworks->getEmissionRate(), 30.f);
    EXPECT_FLOAT_EQ(fireworks->getStartSize(), 18.f);
    EXPECT_EQ(fireworks->getDuration(), engine::ParticleSystem::kDurationInfinity);
}

TEST_F(DecoratedMapTest, TheGamesMapQueuesNoDecoration) {
    LevelsMapLayer* map = build({});
    EXPECT_TRUE(map->getLazyNodesById().empty());
    EXPECT_TRUE(map->getLazyNodesByBand().empty());
    // With nothing to queue, the number passed in comes back unchanged, negative ones included,
    // and a null first argument is accepted.
    EXPECT_EQ(map->addAnimationsToLazyLoadQueue(nullptr, 5), 5);
    EXPECT_EQ(map->addLanternsToLazyLoadQueue(nullptr, -2), -2);
    EXPECT_TRUE(map->getLazyNodesById().empty());
}

// Uses the store fixture for its record of the Java calls made to the store.
class MapRestoreTest : public MapStoreTest {};

TEST_F(MapRestoreTest, EveryMapBuildAsksTheStoreToRestoreEarlierPurchases) {
    // One request is already recorded when the test body starts, so the build below must bring the
    // count to two.
    EXPECT_EQ(java->callsOf(kStore, "RestorePurchases").size(), 1u);
    buildMap(false);
    EXPECT_EQ(java->callsOf(kStore, "RestorePurchases").size(), 2u);
}

}  // namespace
