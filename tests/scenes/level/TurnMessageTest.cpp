/*
 * Checks the end-of-turn message for the two-colours bonus: its layout, the flight of its hearts
 * to the hint pictures, and its removal. The fixture writes small pictures of known size, so
 * scales and gaps can be worked out by hand, and puts a shifted layer in a running scene. The
 * tests build a message, add its node to that layer, then move time on through the runner and
 * compare places and widths on the screen. Time matters here: the node must be in the scene before
 * the runner advances.
 */
#include <gtest/gtest.h>

#include "TestImages.h"
#include "app/SharedMembers.h"
#include "effects/EffectsTest.h"
#include "engine/Director.h"
#include "engine/RefPtr.h"
#include "engine/Scene.h"
#include "scenes/level/TurnMessage.h"

namespace {

using engine::RefPtr;
using engine::testing::TestImages;

class TurnMessageTest : public EffectsTest {
protected:
    void SetUp() override {
        EffectsTest::SetUp();
        // The sizes written here return in the expectations: the text picture is 100 wide, a heart
        // 20 and a hint 40.
        TestImages::write(assets.file("poptext_2colors.png"), TestImages::png(100, 25));
        TestImages::write(assets.file("diamond_heart.png"), TestImages::png(20, 20));
        TestImages::write(assets.file("hint.png"), TestImages::png(40, 40));
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene.get());
        runner.step();
        layer = engine::Node::create();
        layer->setPosition(engine::Vec2(10.f, 20.f));  // the targets are in the layer's space
        scene->addChild(layer.get());
    }
    // The width of `node` on the screen.
    static float shownWidth(engine::Node* node) {
        const engine::Vec2 a = node->convertToWorldSpace(engine::Vec2(0.f, 0.f));
        const engine::Vec2 b = node->convertToWorldSpace(engine::Vec2(node->getContentSize().width, 0.f));
        return b.x - a.x;
    }

    RefPtr<engine::Scene> scene;
    RefPtr<engine::Node> layer;
};

TEST_F(TurnMessageTest, TheTwoColoursHeartsFlyToTheHintsAndTheMessageGoes) {
    std::vector<engine::Node*> hints;
    const std::vector<engine::Vec2> targets = {{100.f, 900.f}, {300.f, 950.f}, {500.f, 900.f}};
    for (int i = 0; i < 3; ++i) {
        engine::Sprite* hint = engine::Sprite::create("hint.png");
        // The three hints get scales 0.5, 0.75 and 1, so they show 20, 30 and 40 wide, and a heart
        // that ignored its own hint's scale would be caught.
        hint->setScale(0.5f + 0.25f * static_cast<float>(i));
        hint->setPosition(targets[static_cast<size_t>(i)]);
        layer->addChild(hint);
        hints.push_back(hint);
    }
    int arrived = 0;
    TurnMessage message = TurnMessage::MakeTwoColors(hints, targets, [&] { ++arrived; });
    layer->addChild(message.node);
    // The counted reference keeps the node alive after it leaves the layer, so its parent can
    // still be read at the end.
    RefPtr<engine::Node> node = message.node;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    EXPECT_EQ(message.node->getPosition(), engine::Vec2(win.width / 2, win.height / 2));
    const float D = static_cast<float>(SharedMembers::getInstance()->m_ballDiameter);
    // The scale makes the 100-wide text span 11 ball diameters, reduced to 80 percent.
    EXPECT_FLOAT_EQ(message.text->getScale(), 11.f * D / 100.f * 0.8f);
    ASSERT_EQ(message.hearts.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(message.hearts[i]->getScale(), message.text->getScale());
        EXPECT_LT(message.hearts[i]->getPosition().y, message.text->getPosition().y);  // under the text
    }
    // Neighbouring hearts stand one and a half heart widths apart, centre to centre, measured at
    // the shared scale.
    EXPECT_FLOAT_EQ(message.hearts[1]->getPosition().x - message.hearts[0]->getPosition().x,
                    1.5f * 20.f * message.text->getScale());
    // The hearts wait for the growth (1 s), then fly for 0.3 s.
    runner.advance(1.1f);
    // At 1.1 s the hearts are under way but not there; at 1.35 s the flight, due to end at 1.3 s,
    // is over. The callback counts once for the whole group, not once per heart.
    EXPECT_EQ(arrived, 0);
    runner.advance(0.25f);
    EXPECT_EQ(arrived, 1);
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // Hearts and targets have different parents, so both are taken to world space before they
        // are compared.
        const engine::Vec2 at = message.hearts[i]->getParent()->convertToWorldSpace(message.hearts[i]->getPosition());
        const engine::Vec2 want = layer->convertToWorldSpace(targets[i]);
        EXPECT_NEAR(at.x, want.x, 0.5f);
        EXPECT_NEAR(at.y, want.y, 0.5f);
        EXPECT_NEAR(shownWidth(message.hearts[i]), shownWidth(hints[i]), 0.5f);
    }
    // Gone six seconds after it came; the hints are the scene's to hide.
    EXPECT_TRUE(runner.runUntil([&] { return !node->getParent(); }, 5.f));
    EXPECT_EQ(arrived, 1);
}

TEST_F(TurnMessageTest, HeartsWithoutAHintStayUnderTheText) {
    TurnMessage message = TurnMessage::MakeTwoColors({}, {}, nullptr);
    layer->addChild(message.node);
    const engine::Vec2 before = message.hearts[2]->getPosition();
    // Two seconds go beyond the 1.3 s at which a flight would have ended, so an unchanged position
    // means that no flight took place.
    runner.advance(2.f);
    EXPECT_EQ(message.hearts[2]->getPosition(), before);
}

}  // namespace
