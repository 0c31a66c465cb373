/*
 * Exercises a batch node that draws several particle systems with one texture and keeps quad room
 * for them. The tests build a batch, attach systems made by a shared helper and read back the
 * reserved quads, the capacity and what the systems took over from the batch. Reserved quads
 * follow the attached systems, while capacity only has to be large enough. The last test needs the
 * batch inside the running scene, because its systems finish only as frames pass.
 */
#include <gtest/gtest.h>

#include "EngineTest.h"
#include "LogCapture.h"
#include "engine/Director.h"
#include "engine/ParticleBatchNode.h"
#include "engine/ParticleSystemQuad.h"
#include "engine/RefPtr.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"

using namespace engine;

namespace {

class ParticleBatchNodeTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene.get());
        runner.step();
        texture = Texture2D::create("spark.png", 16, 16);
    }

    // The rate is chosen so that the full total is emitted within the duration: 30 particles over
    // 0.1 s need 300 a second. Life is equally short, so a system is finished about 0.2 s after it
    // starts.
    RefPtr<ParticleSystemQuad> effect(int total) {
        RefPtr<ParticleSystemQuad> system = ParticleSystemQuad::createWithTotalParticles(total);
        system->setLife(0.1f);
        system->setDuration(0.1f);
        system->setEmissionRate(static_cast<float>(total) / 0.1f);
        return system;
    }

    RefPtr<Scene> scene;
    RefPtr<Texture2D> texture;
};

TEST_F(ParticleBatchNodeTest, NeedsATexture) {
    engine::testing::LogCapture log;
    EXPECT_EQ(ParticleBatchNode::createWithTexture(nullptr, 500), nullptr);
    RefPtr<ParticleBatchNode> batch = ParticleBatchNode::createWithTexture(texture.get(), 500);
    ASSERT_TRUE(batch);
    EXPECT_EQ(batch->getTexture(), texture.get());
    EXPECT_EQ(batch->getCapacity(), 500u);
    EXPECT_EQ(batch->getReservedQuads(), 0u);
}

TEST_F(ParticleBatchNodeTest, SystemsTakeTheBatchTextureAndBlending) {
    RefPtr<ParticleBatchNode> batch = ParticleBatchNode::createWithTexture(texture.get(), 100);
    batch->setBlendFunc(BlendFunc::additive());
    RefPtr<ParticleSystemQuad> system = effect(30);
    batch->addChild(system.get(), 2);
    EXPECT_EQ(system->getBatchNode(), batch.get());
    EXPECT_EQ(system->getTexture(), texture.get());
    EXPECT_EQ(system->getBlendFunc(), BlendFunc::additive());
    EXPECT_EQ(batch->getReservedQuads(), 30u);

    RefPtr<Texture2D> other = Texture2D::create("other.png", 8, 8);
    // A texture set later must reach systems that are already attached, not just those added
    // afterwards.
    batch->setTexture(other.get());
    EXPECT_EQ(system->getTexture(), other.get());

    batch->removeChild(system.get());
    EXPECT_EQ(system->getBatchNode(), nullptr);
    EXPECT_EQ(batch->getReservedQuads(), 0u);
}

TEST_F(ParticleBatchNodeTest, RefusesAnythingButParticleSystems) {
    RefPtr<ParticleBatchNode> batch = ParticleBatchNode::createWithTexture(texture.get(), 10);
    engine::testing::LogCapture log;
    batch->addChild(Sprite::createWithTexture(texture.get()));
    batch->addChild(Node::create(), 0, "plain");
    EXPECT_EQ(batch->getChildrenCount(), 0u);
    EXPECT_TRUE(log.contains("takes only particle systems"));

    RefPtr<ParticleBatchNode> second = ParticleBatchNode::createWithTexture(texture.get(), 10);
    RefPtr<ParticleSystemQuad> system = effect(5);
    batch->addChild(system.get());
    // The system still belongs to the first batch, so the second must refuse it and leave the
    // existing link untouched.
    second->addChild(system.get());
    EXPECT_EQ(second->getChildrenCount(), 0u);
    EXPECT_EQ(system->getBatchNode(), batch.get());
}

TEST_F(ParticleBatchNodeTest, CapacityGrowsWhenTheSystemsNeedMore) {
    RefPtr<ParticleBatchNode> batch = ParticleBatchNode::createWithTexture(texture.get(), 50);
    // Reservations go 20, 40, 60, 80, so the third system already exceeds the initial 50. The
    // batch has to keep each system alive itself, since the helper's temporary reference ends with
    // the statement.
    for (int i = 0; i < 4; ++i) batch->addChild(effect(20).get());
    EXPECT_EQ(batch->getReservedQuads(), 80u);
    EXPECT_EQ(batch->getCapacity(), 80u);
    batch->removeAllChildren();
    EXPECT_EQ(batch->getReservedQuads(), 0u);
    EXPECT_EQ(batch->getCapacity(), 80u);  // the room stays
}

TEST_F(ParticleBatchNodeTest, FinishedEffectsLeaveTheBatch) {
    RefPtr<ParticleBatchNode> batch = ParticleBatchNode::createWithTexture(texture.get(), 500);
    scene->addChild(batch.get());
    for (int i = 0; i < 3; ++i) {
        ParticleSystemQuad* system = effect(10).get();
        system->setAutoRemoveOnFinish(true);
        batch->addChild(system);
    }
    // Emission is just ending here and the last particles still have up to 0.1 s to live, so no
    // system may have left yet.
    runner.advance(0.1f);
    EXPECT_EQ(batch->getChildrenCount(), 3u);
    EXPECT_TRUE(runner.runUntil([&] { return batch->getChildrenCount() == 0; }, 1.f));
}

}  // namespace
