/*
 * Checks the pictures that go with a boost shot: the flash and glow of arming, the glow in flight,
 * the soap bubble's particles and the bomb's sparks. The first fixture builds a bare node tree
 * from small generated images and emitter files and calls BoostShotPictures directly, so the
 * place, scale and lifetime of an effect can be read off its node. The second plays shots in the
 * real level scene, where the same effects come out of arming, aiming and releasing. Showing()
 * counts the effects still in the tree and has to return to 0 once a shot is over, cleared or
 * restarted.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "LevelSceneTest.h"
#include "TestImages.h"
#include "app/SharedMembers.h"
#include "board/ArcadeBubblesMode.h"
#include "board/Ball.h"
#include "board/BubbleFrames.h"
#include "board/Boost.h"
#include "effects/EffectsTest.h"
#include "effects/galaxy.h"
#include "engine/Director.h"
#include "engine/Follow.h"
#include "engine/ParticleSystemQuad.h"
#include "engine/RefPtr.h"
#include "engine/Scene.h"
#include "engine/SpriteBatchNode.h"
#include "engine/SpriteFrameCache.h"
#include "scenes/level/BoostShotPictures.h"
#include "board/TrackableSprite.h"

namespace {

using engine::RefPtr;
using engine::testing::TestImages;

// An emitter description that plays for `duration` seconds.
void writeParticleFile(const std::string& path, float duration) {
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // on disk before anything loads it. It names spark.png as its texture, which SetUp writes
    // beside it.
    std::ofstream(path) << "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>"
                           "<key>maxParticles</key><real>50</real><key>particleLifespan</key><real>0.2</real>"
                           "<key>duration</key><real>"
                        << duration
                        << "</real><key>speed</key><real>40</real><key>startParticleSize</key><real>8</real>"
                           "<key>emitterType</key><real>0</real><key>textureFileName</key><string>spark.png</string>"
                           "</dict></plist>";
}

// The cannon's nodes as the level scene holds them: layer > holder > parent > boost bubble, with
// the bubble sheet's frames.
class BoostShotPicturesTest : public EffectsTest {
protected:
    // The order matters: the base SetUp comes first because assets and runner are used below, and
    // the bubble frames are installed before a sprite is made from one of them by name.
    void SetUp() override {
        EffectsTest::SetUp();
        BubbleFrames::install();
        TestImages::write(assets.file("spark.png"), TestImages::png(8, 8));
        TestImages::write(assets.file("bubbleSoap.png"), TestImages::png(40, 40));
        writeParticleFile(assets.file("bubbleSoap.plist"), 0.3f);
        // Both descriptions allow 50 particles and last 0.3 s or 5 s. The tests read back other
        // numbers (20 and 11 particles, 0.8 s), which therefore cannot come from these files.
        writeParticleFile(assets.file("CottonCannon_particle_spark.plist"), 5.f);
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene.get());
        runner.step();
        holder = engine::Node::create();
        parent = engine::Node::create();
        scene->addChild(holder.get());
        // The 4 is a starting value that arming has to change: the first test reads 1 afterwards.
        // Holder and parent both stay at the origin and unscaled, so a position inside parent can
        // be compared directly with one inside holder.
        holder->addChild(parent.get(), 4);
        boost = engine::Sprite::createWithSpriteFrameName("multicolor.png");
        boost->setScale(0.5f);
        boost->setPosition(engine::Vec2(100.f, 120.f));
        parent->addChild(boost.get());
    }
    // The children of `node` that are particle systems with `tag`.
    static int tagged(engine::Node* node, int tag) {
        // Looks at direct children and compares the tag alone, so a node deeper in the tree is not
        // counted.
        int n = 0;
        for (engine::Node* child : node->getChildren()) n += child->getTag() == tag ? 1 : 0;
        return n;
    }

    RefPtr<engine::Scene> scene;
    RefPtr<engine::Node> holder;
    RefPtr<engine::Node> parent;
    RefPtr<engine::Sprite> boost;
    // Declared last, so it is destroyed first, while the pointers above still hold the nodes it
    // worked on.
    BoostShotPictures pictures;
};

TEST_F(BoostShotPicturesTest, TheArmingFlashShrinksOntoTheBoostBubbleAndOnlyTheFireballKeepsAGlow) {
    const double d = SharedMembers::getInstance()->m_ballDiameter;
    // One BoostShotPictures serves both passes. The bomb goes first, so the count of 0 glows after
    // it is not disturbed by the fireball's glow, which stays on.
    for (BoostTypes type : {BoostBomb, BoostFireball}) {
        SCOPED_TRACE(type);
        // The counted pointer keeps the flash alive after it leaves the tree, so its parent can
        // still be asked for below.
        RefPtr<engine::Sprite> flash = pictures.Armed(type, boost.get());
        ASSERT_TRUE(flash);
        EXPECT_EQ(flash->getParent(), parent.get());
        EXPECT_EQ(flash->getLocalZOrder(), BoostShotPictures::kFlashZ);
        EXPECT_EQ(flash->getOpacity(), 180);
        EXPECT_FLOAT_EQ(flash->getScale(), 4.f);
        EXPECT_EQ(flash->getSpriteFrame(), boost->getSpriteFrame());
        EXPECT_EQ(flash->getPosition(), boost->getPosition());
        // 0.25 s at a 24-point bubble, faster for a larger one; then it is gone.
        runner.advance(static_cast<float>(0.25 / (d / 24)) - 0.05f);
        // With a diameter of 48 the flash lasts 0.25 / 2 = 0.125 s, so it is looked at after 0.075
        // s, still there, and after 0.175 s, gone. The first wait stays above zero for diameters
        // under 120.
        EXPECT_TRUE(flash->getParent());
        // The flash starts at 4 and has not yet come down to the bubble's own scale of 0.5.
        EXPECT_GT(flash->getScale(), 0.5f);
        runner.advance(0.1f);
        EXPECT_FALSE(flash->getParent());
        EXPECT_EQ(tagged(holder.get(), BoostShotPictures::kArmedGlowTag), type == BoostFireball ? 1 : 0);
    }
    engine::ParticleSystem* glow = pictures.GetArmedGlow();
    ASSERT_TRUE(glow);
    EXPECT_NE(dynamic_cast<galaxy*>(glow), nullptr);
    EXPECT_EQ(glow->getLocalZOrder(), 0);
    EXPECT_EQ(parent->getLocalZOrder(), 1);  // the cannon's bubbles above the glow
    EXPECT_EQ(glow->getPosition(), boost->getPosition() - engine::Vec2(0.f, static_cast<float>(d / 2)));
    // With -1 the emitter has no end of its own, so the glow outlasts the 5 s below and goes
    // through FireballReleased.
    EXPECT_FLOAT_EQ(glow->getDuration(), -1.f);
    EXPECT_FLOAT_EQ(glow->getLife(), 0.7f);
    EXPECT_FLOAT_EQ(glow->getScale(), static_cast<float>(d / 40));
    // It lasts until the fireball's finger comes up.
    runner.advance(5.f);
    EXPECT_EQ(tagged(holder.get(), BoostShotPictures::kArmedGlowTag), 1);
    pictures.FireballReleased();
    EXPECT_EQ(tagged(holder.get(), BoostShotPictures::kArmedGlowTag), 0);
    EXPECT_EQ(pictures.Showing(), 0u);
}

TEST_F(BoostShotPicturesTest, NothingIsShownForABoostBubbleOutsideTheTree) {
    // This sprite was never added to a node, so there is nothing to hang an effect on. The calls
    // must return null and leave the count at 0.
    RefPtr<engine::Sprite> loose = engine::Sprite::createWithSpriteFrameName("none.png");
    EXPECT_FALSE(pictures.Armed(BoostFireball, loose.get()));
    EXPECT_FALSE(pictures.FireballFlies(loose.get()));
    EXPECT_FALSE(pictures.SoapStarts(loose.get()));
    EXPECT_FALSE(pictures.BombLanded(loose.get()));
    EXPECT_EQ(pictures.Showing(), 0u);
}

TEST_F(BoostShotPicturesTest, TheFlyingGlowFollowsTheFireballUntilItLands) {
    engine::ParticleSystem* glow = pictures.FireballFlies(boost.get());
    ASSERT_TRUE(glow);
    EXPECT_EQ(glow->getParent(), holder.get());
    EXPECT_EQ(glow->getTag(), BoostShotPictures::kFlyingGlowTag);
    EXPECT_FLOAT_EQ(glow->getLife(), 0.3f);
    EXPECT_FLOAT_EQ(glow->getScale(), static_cast<float>(SharedMembers::getInstance()->m_ballDiameter / 30));
    boost->setPosition(engine::Vec2(300.f, 400.f));
    // The glow catches up during a frame, so one has to pass between moving the bubble and
    // comparing positions.
    runner.step();
    EXPECT_EQ(glow->getPosition(), boost->getPosition());
    pictures.FireballLanded();
    EXPECT_EQ(tagged(holder.get(), BoostShotPictures::kFlyingGlowTag), 0);
    EXPECT_EQ(pictures.Showing(), 0u);
}

TEST_F(BoostShotPicturesTest, TheSoapBubblesAndItsBurstPlayOutAndGo) {
    RefPtr<engine::Sprite> soap = engine::Sprite::create("bubbleSoap.png");
    soap->setPosition(engine::Vec2(80.f, 90.f));
    holder->addChild(soap.get());
    // A 38-point bubble gives scale 1, a 19-point one 0.5.
    const float scale = static_cast<float>(SharedMembers::getInstance()->m_ballDiameter / 38);

    RefPtr<engine::ParticleSystem> start = pictures.SoapStarts(soap.get());
    ASSERT_TRUE(start);
    EXPECT_EQ(start->getParent(), holder.get());
    EXPECT_EQ(start->getTotalParticles(), 20u);
    EXPECT_FLOAT_EQ(start->getScale(), scale);
    EXPECT_EQ(start->getPosition(), soap->getPosition());

    // The bubble moves before it arrives, so the burst's position shows that it is taken at
    // arrival and not at the start.
    soap->setPosition(engine::Vec2(200.f, 500.f));
    RefPtr<engine::ParticleSystem> burst = pictures.SoapArrives(soap.get());
    ASSERT_TRUE(burst);
    EXPECT_EQ(burst->getTotalParticles(), 11u);
    EXPECT_EQ(burst->getTexture(), soap->getTexture());
    EXPECT_EQ(burst->getPosition(), soap->getPosition());
    EXPECT_FLOAT_EQ(burst->getLife(), 1.f);
    runner.advance(0.2f);
    EXPECT_GT(burst->getParticleCount(), 0u);
    // Both remove themselves once played out; the soap bubble is the rules engine's to remove.
    EXPECT_TRUE(runner.runUntil([&] { return !start->getParent() && !burst->getParent(); }, 3.f));
    // Showing() counts the soap bubble too, so it reaches 0 after this removal, although pictures
    // is not told of it.
    soap->removeFromParent();
    EXPECT_EQ(pictures.Showing(), 0u);
}

TEST_F(BoostShotPicturesTest, TheBombsSparksTakeThePlaceOfItsTrail) {
    RefPtr<engine::Node> trail = engine::Node::create();
    // BombLanded is not handed the trail; it has to find it in holder by this tag.
    holder->addChild(trail.get(), 0, BoostShotPictures::kBombStreakTag);
    RefPtr<engine::ParticleSystem> sparks = pictures.BombLanded(boost.get());
    ASSERT_TRUE(sparks);
    EXPECT_FALSE(trail->getParent());
    EXPECT_EQ(sparks->getParent(), holder.get());
    EXPECT_EQ(sparks->getPosition(), boost->getPosition());
    EXPECT_FLOAT_EQ(sparks->getScale(), 1.f);  // twice the bubble's scale
    EXPECT_FLOAT_EQ(sparks->getDuration(), 0.8f);
    EXPECT_TRUE(runner.runUntil([&] { return !sparks->getParent(); }, 2.f));
}

TEST_F(BoostShotPicturesTest, ClearTakesAwayWhatARestartCaughtHalfWay) {
    RefPtr<engine::Sprite> soap = engine::Sprite::create("bubbleSoap.png");
    holder->addChild(soap.get());
    pictures.Armed(BoostFireball, boost.get());
    pictures.FireballFlies(boost.get());
    pictures.SoapStarts(soap.get());
    pictures.SoapArrives(soap.get());
    // No trail hangs in holder here, and the sparks are made all the same.
    pictures.BombLanded(boost.get());
    runner.step();
    // The flash, two glows, the soap bubble, its particles and burst, the sparks.
    EXPECT_EQ(pictures.Showing(), 7u);
    // A restart stops every action and timer first: nothing would ever remove them.
    std::function<void(engine::Node*)> stop = [&stop](engine::Node* node) {
        node->stopAllActions();
        node->unscheduleAllSelectors();
        // The lambda reaches itself through the captured std::function, which must outlive the
        // call.
        for (engine::Node* child : node->getChildren()) stop(child);
    };
    stop(scene.get());
    pictures.Clear();
    EXPECT_EQ(pictures.Showing(), 0u);
    EXPECT_FALSE(soap->getParent());
    // The getters must turn null as well, or a caller could go on using a glow that has left the
    // tree.
    EXPECT_FALSE(pictures.GetArmedGlow());
    EXPECT_FALSE(pictures.GetFlyingGlow());
    EXPECT_EQ(parent->getChildrenCount(), 1u);  // the boost bubble alone
    EXPECT_EQ(holder->getChildrenCount(), 1u);  // the cannon's bubbles alone
}

// The real scene: a fireball armed, fired and restarted in mid-flight.
class BoostShotPicturesSceneTest : public LevelSceneTest {};

TEST_F(BoostShotPicturesSceneTest, AFireballShowsItsFlashAndGlowsAndARestartInFlightLeavesNothing) {
    open(1);
    ASSERT_TRUE(waitForInput());
    Boost* fireballs = scene->GetBoostCounter(BoostFireball);
    ASSERT_TRUE(fireballs);
    BoostShotPictures& pictures = scene->GetBoostPictures();
    // Two levels up from the boost bubble's sprite is the node that plays holder's part in the
    // first fixture.
    engine::Node* cannonBalls = scene->GetBoostBall()->GetSprite()->getParent()->getParent();
    // Both rounds use one scene, so the second also shows that a shot played to its end leaves the
    // next one a correct start.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // Arming takes one from the stock, 1 to 0, so each round fills it again.
        fireballs->SetCount(1);
        ASSERT_TRUE(mode().setFireBall(false));
        EXPECT_EQ(fireballs->GetCount(), 0);
        EXPECT_EQ(pictures.Showing(), 2u);  // the flash and the armed glow
        ASSERT_TRUE(pictures.GetArmedGlow());
        EXPECT_EQ(pictures.GetArmedGlow()->getParent(), cannonBalls);
        // Waits until touches are accepted and the flash has gone, which brings the count from 2
        // to 1, the armed glow.
        ASSERT_TRUE(runner.runUntil([&] { return !mode().GetIfTouched() && pictures.Showing() == 1u; }, 3.f));
        // OnFingerDown takes no position, so the touch point has to be set before it.
        SharedMembers::getInstance()->m_touchPoint = aimPoint(0.f);
        mode().OnFingerDown();
        mode().OnFingerUp(scene->GetMyBall());
        ASSERT_TRUE(mode().GetIfTouched());
        EXPECT_FALSE(pictures.GetArmedGlow());
        ASSERT_TRUE(pictures.GetFlyingGlow());
        EXPECT_EQ(pictures.GetFlyingGlow()->getTag(), BoostShotPictures::kFlyingGlowTag);
        runner.advance(0.1f);
        if (round == 0) {
            // Played out: the glow goes with the flight, and the turn ends.
            ASSERT_TRUE(runner.runUntil([&] { return mode().GetCurrentBoost() == BoostNone && !mode().GetIfTouched(); }, 10.f));
            EXPECT_EQ(pictures.Showing(), 0u);
        } else {
            // Restarted in mid-flight: nothing of the shot stays, and the new play starts clean.
            ASSERT_TRUE(pictures.GetFlyingGlow()->getParent());
            scene->newGameButtonClicked(nullptr);
            // Read with no frame in between: the restart itself has to clear the pictures.
            EXPECT_EQ(pictures.Showing(), 0u);
            // Gives a leftover action or timer of the dropped shot 2 s to act before the boost is
            // checked.
            runner.advance(2.f);
            EXPECT_EQ(mode().GetCurrentBoost(), BoostNone);
        }
    }
}

TEST_F(BoostShotPicturesSceneTest, TheSceneMayGoWhileAFireballFliesWithItsGlow) {
    open(1);
    ASSERT_TRUE(waitForInput());
    scene->GetBoostCounter(BoostFireball)->SetCount(1);
    ASSERT_TRUE(mode().setFireBall(false));
    ASSERT_TRUE(runner.runUntil([&] { return !mode().GetIfTouched(); }, 3.f));
    SharedMembers::getInstance()->m_touchPoint = aimPoint(10.f);
    mode().OnFingerDown();
    mode().OnFingerUp(scene->GetMyBall());
    runner.advance(0.1f);
    // Makes sure the glow really is in flight; without it the teardown that follows would prove
    // nothing.
    ASSERT_TRUE(scene->GetBoostPictures().GetFlyingGlow());
    // TearDown takes the scene away in mid-flight.
}

}  // namespace
