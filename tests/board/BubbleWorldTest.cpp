#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "ArcadeTest.h"
#include "board/Ball.h"
#include "board/BallRope.h"
#include "board/BallRopeManager.h"
#include "board/BubbleWorld.h"

namespace {

class BubbleWorldTest : public ArcadeTest {
protected:
    BubbleWorld& world() { return *scene().GetWorld(); }
    std::vector<Ball*> spares(int count) {
        std::vector<Ball*> out;
        scene().AllocBallsToFall(count, out);
        return out;
    }
    // Every body of the world that is not static, found the long way.
    std::set<const b2Body*> unfixedByWalk() {
        std::set<const b2Body*> found;
        for (const b2Body* body = world().GetBodyList(); body; body = body->GetNext()) {
            if (body->GetType() != b2_staticBody) found.insert(body);
        }
        return found;
    }
};

// Each way the game makes a body move, stops it or destroys it keeps the world's list exact: a body
// left off would never be stepped, and one destroyed but listed would be read after it is gone.
TEST_F(BubbleWorldTest, EveryWayABodyStartsOrStopsMovingKeepsTheListExact) {
    struct Case {
        std::string name;
        std::function<void()> play;
        size_t unfixed;  // bodies left not static (the cannon's three and the board's start static)
    };
    const std::vector<Case> cases{
        {"a falling bubble's copy is pushed",
         [this] {
             Ball* ball = put(3, 3, 1);
             arcade().AnimateFallingBall(ball, spares(1).front(), [] {});
             runner.advance(0.1f);
         },
         1},
        {"the copy is parked when its fall is over",
         [this] {
             Ball* ball = put(3, 3, 1);
             Ball* spare = spares(1).front();
             arcade().AnimateFallingBall(ball, spare, [this, spare] { scene().ReleaseBallToFall(spare); });
             runner.advance(11.f);
         },
         0},
        {"the board falls when the game is over",
         [this] {
             put(0, 0, 1);
             put(0, 1, 2);
             arcade().GameIsOver();
             runner.advance(1.f);
         },
         2},
        {"a rope hangs by its links",
         [this] { scene().GetRopeManager()->addRope(put(1, 1, 1), put(1, 3, 2)); },
         4},
        {"a removed bubble lets go of its end of the rope",
         [this] {
             Ball* a = put(1, 1, 1);
             BallRopeManager* ropes = scene().GetRopeManager();
             ropes->addRope(a, put(1, 3, 2));
             ropes->BallRemoved(a);
         },
         6},
        {"a freed rope goes with every body it made",
         [this] {
             Ball* a = put(1, 1, 1);
             BallRopeManager* ropes = scene().GetRopeManager();
             ropes->addRope(a, put(1, 3, 2));
             ropes->BallRemoved(a);
             runner.advance(31.f);
         },
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        c.play();
        const std::vector<b2Body*>& listed = world().UnfixedBodies();
        const std::set<const b2Body*> unique(listed.begin(), listed.end());
        EXPECT_EQ(unique.size(), listed.size());
        EXPECT_EQ(unique, unfixedByWalk());
        EXPECT_EQ(listed.size(), c.unfixed);
        // Nothing sleeps here, so a listed body is a moving one.
        EXPECT_EQ(world().AnyBodyMoves(), c.unfixed > 0);
    }
}

}  // namespace
