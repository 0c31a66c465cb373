/*
 * Checks the easing curves as plain functions and again as actions that move a node. Both tests
 * read one table, so a curve and the action wrapped around it are held to the same numbers. The
 * remaining tests cover what happens outside the 0 to 1 range, where back curves go past their
 * ends, and what the create calls do with bad arguments.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ActionFixture.h"
#include "engine/EaseBackIn.h"
#include "engine/EaseBackInOut.h"
#include "engine/EaseBackOut.h"
#include "engine/EaseBounceIn.h"
#include "engine/EaseIn.h"
#include "engine/EaseOut.h"
#include "engine/EaseSineIn.h"
#include "engine/EaseSineOut.h"
#include "engine/Easing.h"
#include "engine/FadeTo.h"
#include "engine/MoveBy.h"
#include "engine/MoveTo.h"

using namespace engine;

namespace {

// Pairs a curve with the action meant to follow it. The at fields are the expected values at a
// quarter, at half and at both ends of the time.
struct Curve {
    std::string name;
    std::function<float(float)> function;
    std::function<ActionInterval*(ActionInterval*)> wrap;
    float at0, at25, at50, at100;
};

// Expected values worked out in double precision from the curves' definitions.
const std::vector<Curve>& curves() {
    // Built on the first call and kept, so the reference handed out stays valid for both tests.
    static const std::vector<Curve> table = {
        {"backIn", easing::backIn, [](ActionInterval* a) { return EaseBackIn::create(a); },
         0.f, -0.0641366f, -0.0876975f, 1.f},
        {"backOut", easing::backOut, [](ActionInterval* a) { return EaseBackOut::create(a); },
         0.f, 0.8174097f, 1.0876975f, 1.f},
        {"backInOut", easing::backInOut, [](ActionInterval* a) { return EaseBackInOut::create(a); },
         0.f, -0.0996818f, 0.5f, 1.f},
        {"powerIn 3", [](float t) { return easing::powerIn(t, 3.f); },
         [](ActionInterval* a) { return EaseIn::create(a, 3.f); }, 0.f, 0.015625f, 0.125f, 1.f},
        {"powerOut 3", [](float t) { return easing::powerOut(t, 3.f); },
         [](ActionInterval* a) { return EaseOut::create(a, 3.f); }, 0.f, 0.6299605f, 0.7937005f, 1.f},
        {"sineIn", easing::sineIn, [](ActionInterval* a) { return EaseSineIn::create(a); },
         0.f, 0.0761205f, 0.2928932f, 1.f},
        {"sineOut", easing::sineOut, [](ActionInterval* a) { return EaseSineOut::create(a); },
         0.f, 0.3826834f, 0.7071068f, 1.f},
        {"bounceIn", easing::bounceIn, [](ActionInterval* a) { return EaseBounceIn::create(a); },
         0.f, 0.0273438f, 0.234375f, 1.f},
    };
    return table;
}

TEST(Easing, CurvesByTable) {
    for (const Curve& c : curves()) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(c.function(0.f), c.at0, 1e-6);
        EXPECT_NEAR(c.function(0.25f), c.at25, 1e-6);
        EXPECT_NEAR(c.function(0.5f), c.at50, 1e-6);
        EXPECT_NEAR(c.function(1.f), c.at100, 1e-6);
    }
}

TEST(Easing, BounceOutByTable) {
    // The bounce is made of four arcs, and the samples 0.25, 0.5, 0.8 and 0.95 fall one in each.
    // The table's bounceIn is the mirror image: at 0.5 it gives 1 - 0.765625 = 0.234375.
    const float cases[][2] = {{0.f, 0.f}, {0.25f, 0.4726562f}, {0.5f, 0.765625f}, {0.8f, 0.94f},
                              {0.95f, 0.9845313f}, {1.f, 1.f}};
    for (const auto& c : cases) EXPECT_NEAR(easing::bounceOut(c[0]), c[1], 1e-6) << "t = " << c[0];
}

using EasedActions = engine::testing::ActionFixture;

TEST_F(EasedActions, AnEasedMoveFollowsItsCurveAndEndsExactly) {
    for (const Curve& c : curves()) {
        SCOPED_TRACE(c.name);
        // The node is shared by the whole loop, so it goes back to the start for each curve.
        // Neither 0.3 nor 100.3 is exact in binary, so an end reached by adding up steps could
        // miss the exact comparison below.
        node->setPosition(Vec2(0.3f, 0.f));
        run(c.wrap(MoveTo::create(2.f, Vec2(100.3f, 0.f))));
        // A quarter of the two seconds. For backIn the node should stand at 0.3 - 6.41, about
        // -6.11.
        tick(0.5f);
        EXPECT_NEAR(node->getPositionX(), 0.3f + 100.f * c.at25, 1e-4);
        tick(0.5f);
        EXPECT_NEAR(node->getPositionX(), 0.3f + 100.f * c.at50, 1e-4);
        tick(1.f);
        EXPECT_EQ(node->getPositionX(), 100.3f);
        // A finished move must be gone before the next curve starts, or two actions would set the
        // same position.
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    }
}

TEST_F(EasedActions, BackEasesOvershootTheirEnds) {
    RefPtr<Node> other = Node::create();
    run(EaseBackOut::create(MoveBy::create(1.f, Vec2(100.f, 0.f))));
    run(EaseBackIn::create(MoveBy::create(1.f, Vec2(100.f, 0.f))), other.get());
    tick(0.5f);
    // At half time the moves stand near 108.8 and -8.8, outside the 0 to 100 they travel between.
    EXPECT_GT(node->getPositionX(), 100.f);
    EXPECT_LT(other->getPositionX(), 0.f);
    tick(0.5f);
    EXPECT_EQ(node->getPositionX(), 100.f);
    EXPECT_EQ(other->getPositionX(), 100.f);
}

TEST_F(EasedActions, AnOvershootingFadeStaysWithinTheOpacityRange) {
    RefPtr<Node> other = Node::create();
    node->setOpacity(0);
    other->setOpacity(255);
    run(EaseBackOut::create(FadeTo::create(1.f, 250)));
    run(EaseBackIn::create(FadeTo::create(1.f, 5)), other.get());
    tick(0.5f);  // the curves stand at 1.088 and -0.088 here
    // Unlimited, the first fade would reach 250 * 1.088, about 272, and the second 255 + 250 *
    // 0.088, about 277. Both are held at 255.
    EXPECT_EQ(node->getOpacity(), 255);
    EXPECT_EQ(other->getOpacity(), 255);
}

TEST_F(EasedActions, BadArgumentsGiveNull) {
    EXPECT_EQ(EaseBackIn::create(nullptr), nullptr);
    EXPECT_EQ(EaseBounceIn::create(nullptr), nullptr);
    // The exponent has to be above zero: 0 and -2 are both refused.
    EXPECT_EQ(EaseIn::create(MoveBy::create(1.f, Vec2()), 0.f), nullptr);
    EXPECT_EQ(EaseOut::create(MoveBy::create(1.f, Vec2()), -2.f), nullptr);
    EXPECT_EQ(EaseOut::create(nullptr, 2.f), nullptr);
    // One log entry for each of the five refused calls.
    EXPECT_EQ(logged.size(), 5u);
}

}  // namespace
