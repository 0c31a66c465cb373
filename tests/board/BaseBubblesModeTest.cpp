/*
 * Tests the rules of the bubble board by building a small board, driving the mode under test and
 * reading back what it told the scene. A test fills cells with put(), then either aims and
 * releases through the finger calls or calls a rule such as RemoveCalc, RemoveBall or
 * RemoveAdditional directly. The touch point and the landing cell pass through the SharedMembers
 * singleton, while scores, combos, ended turns and game ends collect in lists on the scene.
 * Effects that take time show once the runner is advanced, so several checks come in pairs just
 * before and just after a known delay. Cells are written (row, column), row 0 being the ceiling.
 */
#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "LogCapture.h"
#include "RulesTest.h"
#include "app/SharedMembers.h"
#include "board/Ball.h"
#include "board/BallRope.h"
#include "board/BallRopeManager.h"
#include "board/BoardGeometry.h"
#include "board/BubbleWorld.h"
#include "board/BubblesAlgorithm.h"
#include "board/BubblesNode.h"
#include "codes/GridMeasures.h"
#include "engine/AudioEngine.h"
#include "engine/DelayTime.h"
#include "engine/ParticleSystem.h"
#include "engine/SpriteFrame.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"

namespace {

using Cell = std::pair<int, int>;

// The base removes one bubble per call; its hook after each removal goes on with the next.
class ChainedMode : public BaseBubblesMode {
public:
    using BaseBubblesMode::BaseBubblesMode;
    // The index moves on before RemoveBalls is called, so that the call takes the next entry of
    // the list; in the other order the same entry would be handled again and the chain would not
    // advance.
    void OnExplode1BallRemoved() override {
        ++m_removeIndex;
        RemoveBalls();
    }
};

class BaseBubblesModeTest : public RulesTest {
protected:
    // Replaces the mode under test, so it belongs at the start of a test: what was set on the
    // previous mode object is not in the new one. The RefPtr takes over the reference that new
    // returns and drops it at the end of the statement.
    void chain() {
        setMode(engine::RefPtr<BaseBubblesMode>::adopt(new ChainedMode(&scene(), &level)).get());
    }

    // Keeps the order of the input, so comparing two results checks the order in which a flood
    // found its bubbles as well as which ones it found. The pointers must not be null.
    static std::vector<Cell> cellsOf(const std::vector<Ball*>& balls) {
        std::vector<Cell> cells;
        for (Ball* b : balls) cells.emplace_back(b->GetRow(), b->GetColumn());
        return cells;
    }
    // The landing cell is kept in a vector of floats with the row in x and the column in y, not
    // the other way round.
    static Cell landingCell() {
        const SharedMembers* shared = SharedMembers::getInstance();
        return {static_cast<int>(shared->m_landingCell.x), static_cast<int>(shared->m_landingCell.y)};
    }
    // Tells two kinds of nothing apart: 0 is a cell whose bubble is gone but whose Ball object is
    // still there, -1 is a place with no Ball at all.
    int colorAt(int row, int col) {
        Ball* b = scene().GetBubbleAtIndex(row, col, false);
        return b ? b->GetColor() : -1;
    }
    // One entry per score notice, in the order given, so a test can tell 10, 10, 10 from a single
    // 30.
    std::vector<int> points() {
        std::vector<int> out;
        for (const auto& s : scene().m_scores) out.push_back(s.points);
        return out;
    }
    // Matches the whole path of the sound file, so the folder has to be part of the argument.
    bool played(const std::string& file) {
        const auto played = engine::AudioEngine::getInstance()->effectsPlayed();
        return std::find(played.begin(), played.end(), file) != played.end();
    }
};

// Angles count from straight up and grow to the right: a finger 300 right and 300 up gives 45.
// Beyond 65 degrees either way the cannon stops turning, so a finger level with it on the right
// (90 degrees) gives 65, and one slightly below it on the left gives -65.
TEST_F(BaseBubblesModeTest, AimingTurnsTheCannonTowardTheFinger) {
    const engine::Vec2 c = scene().GetCannonPosition();
    struct Case {
        engine::Vec2 touch;
        float rotation;
    } cases[] = {
        {c + engine::Vec2(0.f, 300.f), 0.f},
        {c + engine::Vec2(300.f, 300.f), 45.f},
        {c + engine::Vec2(-300.f, 300.f), -45.f},
        {c + engine::Vec2(300.f, 0.f), 65.f},
        {c + engine::Vec2(-300.f, -5.f), -65.f},
    };
    for (const Case& k : cases) {
        // OnFingerMove takes no argument; it works from the shared touch point, which therefore
        // has to be set first.
        SharedMembers::getInstance()->m_touchPoint = k.touch;
        mode().OnFingerMove();
        EXPECT_NEAR(scene().m_cannonRotation, k.rotation, 1e-3f);
    }
}

// Each row sets up one reason for a release to be refused. A refusal returns 0, leaves the lock as
// it was and keeps the bubble visible; the aiming target is hidden all the same.
TEST_F(BaseBubblesModeTest, ReleasesAreRefusedWithoutChangingAnything) {
    put(0, 5, 3);
    struct Case {
        const char* name;
        std::function<void()> arrange;
    } cases[] = {
        {"locked", [&] { mode().SetIfTouched(true); }},
        {"level lost",
         [&] {
             mode().GameIsOver();
             scene().GetCannon()->stopAllActions();  // its drop's timer: the end alone refuses
         }},
        {"cannon busy", [&] { scene().GetCannon()->runAction(engine::DelayTime::create(1.f)); }},
        {"new bubble still moving", [&] { scene().GetMyBall()->GetSprite()->runAction(engine::DelayTime::create(1.f)); }},
        {"65 degrees",
         [&] {
             // Straight to the right is 90 degrees, which aiming cuts to 65; a release at that
             // limit is refused.
             SharedMembers::getInstance()->m_touchPoint = scene().GetCannonPosition() + engine::Vec2(300.f, 0.f);
             mode().OnFingerDown();
         }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // These four lines undo what the row before left behind: its lock or lost level, running
        // actions and the turned cannon. Without them a later row could be refused for an earlier
        // row's reason.
        mode().ResumePlay();
        scene().GetCannon()->stopAllActions();
        scene().GetMyBall()->GetSprite()->stopAllActions();
        scene().m_cannonRotation = 0.f;
        k.arrange();
        // Read after the arrangement, because a row may set the lock itself. The check is that the
        // release leaves the lock unchanged, not that it is open.
        const bool lockBefore = mode().GetIfTouched();
        // Switched on first, so that finding it off afterwards is the work of the release.
        scene().m_targetVisible = true;
        EXPECT_EQ(mode().OnFingerUpInner(scene().GetMyBall(), -1, -1, {}, {}, true), 0);
        EXPECT_EQ(mode().GetIfTouched(), lockBefore);
        EXPECT_FALSE(scene().m_targetVisible);
        EXPECT_TRUE(scene().GetMyBall()->GetSprite()->isVisible());
    }
}

// Needs the chained mode, since the plain one would remove a single bubble and stop. The shot
// fills the gap at (0, 5) between two bubbles of its colour, which makes a group of three worth 3
// x 10 = 30.
TEST_F(BaseBubblesModeTest, AShotMakingThreePopsThemAndTheTurnComesBack) {
    chain();
    const int color = cannonColor();
    put(0, 4, color);
    put(0, 6, color);
    for (int c = 0; c < kBoardColumns; ++c) {
        // The filler is 2 when the cannon holds 1 and otherwise 1, so it cannot match the shot and
        // widen the group. It also leaves (0, 5) as the one gap in the ceiling row.
        if (c != 4 && c != 5 && c != 6) put(0, c, color == 1 ? 2 : 1);
    }
    ASSERT_EQ(shootAt(cellPoint(0, 5) + engine::Vec2(0.f, 40.f)), 1);
    // The lock is taken by the release itself, before any time has passed.
    EXPECT_TRUE(mode().GetIfTouched());
    EXPECT_TRUE(played("sounds_ogg/Shoot.ogg"));
    ASSERT_TRUE(settle());
    EXPECT_EQ(colorAt(0, 4), 0);
    EXPECT_EQ(colorAt(0, 5), 0);
    EXPECT_EQ(colorAt(0, 6), 0);
    EXPECT_EQ(points(), (std::vector<int>{10, 10, 10}));
    EXPECT_EQ(mode().GetScore(), 30);
    EXPECT_EQ(mode().GetPopTotal(), 3);
    ASSERT_EQ(scene().m_turnsEnded.size(), 1u);
    // After a pop the notice carries the cannon's bubble; a shot that pops nothing sends a null
    // pointer instead.
    EXPECT_EQ(scene().m_turnsEnded[0], scene().GetMyBall());
    // Eight filler bubbles still hang from the ceiling, so the level goes on.
    EXPECT_TRUE(scene().m_gameEnds.empty());
}

// Keeps two angles apart: the one the finger gave to the rules and the one the scene's cannon
// shows. The shot has to follow the first.
TEST_F(BaseBubblesModeTest, TheShotGoesWhereTheRulesAimedWhateverTheCannonShows) {
    const int color = cannonColor();
    for (int c = 0; c < kBoardColumns; ++c) put(0, c, color == 1 ? 2 : 1);
    SharedMembers::getInstance()->m_touchPoint = cellPoint(1, 4);
    mode().OnFingerDown();
    TrackableSprite* sprite = scene().GetMyBall()->GetSprite();
    // Both traces start from the same point, so a difference between their landing cells comes
    // from the angle alone.
    const engine::Vec2 start = BoardGeometry::ShotStart(scene().GetBubblesNode(), sprite, sprite->getPosition());
    const BubblesAlgorithm::Path aimed = BubblesAlgorithm().TraceShot(&scene(), mode().AimRotation(), start);
    const BubblesAlgorithm::Path shown = BubblesAlgorithm().TraceShot(&scene(), -40.f, start);
    // A condition of the test rather than a result: if both angles led to the same cell, the
    // checks at the end would prove nothing.
    ASSERT_NE(Cell(aimed.row, aimed.col), Cell(shown.row, shown.col));
    // The scene redraws its cannon; the rules keep the angle they were given by the finger.
    scene().SetCannonRotation(-40.f);
    ASSERT_EQ(mode().OnFingerUpInner(scene().GetMyBall(), -1, -1, {}, {}, true), 1);
    ASSERT_TRUE(settle());
    EXPECT_EQ(colorAt(aimed.row, aimed.col), color);
    EXPECT_NE(colorAt(shown.row, shown.col), color);
}

// Cell (1, 4) touches (0, 4) and (0, 5), and of these just (0, 4) has the shot's colour. That
// makes a group of two, one short of a pop, so both bubbles stay and nothing is scored.
TEST_F(BaseBubblesModeTest, AShotMakingTwoStaysAndTheTurnEndsWithoutABubble) {
    const int color = cannonColor();
    for (int c = 0; c < kBoardColumns; ++c) put(0, c, c == 4 ? color : (color == 1 ? 2 : 1));
    ASSERT_EQ(shootAt(cellPoint(1, 4)), 1);
    ASSERT_TRUE(settle());
    const Cell landed = landingCell();
    EXPECT_EQ(landed.first, 1);
    EXPECT_EQ(colorAt(landed.first, landed.second), color);
    EXPECT_EQ(colorAt(0, 4), color);
    EXPECT_TRUE(points().empty());
    EXPECT_TRUE(played("sounds_ogg/connect.ogg"));
    ASSERT_EQ(scene().m_turnsEnded.size(), 1u);
    EXPECT_EQ(scene().m_turnsEnded[0], nullptr);
}

TEST_F(BaseBubblesModeTest, APopPlaysItsBurstFramesOnTheExplosionsNode) {
    engine::Texture2D* texture = engine::TextureCache::getInstance()->addImage("pt.png");
    for (int i = 1; i <= 8; ++i) {
        // The frames pt1.png to pt8.png go into the shared cache before the burst is asked for,
        // since the animation is built from cached frames.
        engine::SpriteFrameCache::getInstance()->addSpriteFrame(
            engine::SpriteFrame::createWithTexture(texture, engine::Rect(0.f, 0.f, 8.f, 8.f)), "pt" + std::to_string(i) + ".png");
    }
    Ball* ball = put(2, 3, 4);
    ball->GetSprite()->runAction(mode().GetFirstExplodeAnim(ball, engine::Color3B(10, 20, 30)));
    // The burst node is added by the running action, not by creating it, so one step is needed
    // before the node can be counted.
    runner.step();
    engine::Node* explosions = scene().GetExplosionsNode();
    ASSERT_EQ(explosions->getChildrenCount(), 1u);
    EXPECT_EQ(explosions->getChildren().front()->getColor(), engine::Color3B(10, 20, 30));
    // The node removes itself when its frames have played; one that stayed would pile up on the
    // explosions node with each pop.
    runner.advance(0.3f);
    EXPECT_EQ(explosions->getChildrenCount(), 0u);
}

// The first three bubbles of a group give 10 each, and from the fourth on each gives 10 more than
// the one before. Six bubbles therefore give 10 + 10 + 10 + 20 + 30 + 40 = 120.
TEST_F(BaseBubblesModeTest, PopScoresGrowFromTheFourthBubble) {
    chain();
    for (int c = 0; c < 6; ++c) put(0, c, 2);
    for (int c = 6; c < kBoardColumns; ++c) put(0, c, 1);
    // Fills the removal list from the group around (0, 0); RemoveBalls then works through that
    // list, so the two calls belong in this order.
    mode().RemoveCalc(0, 0, 2, true, false);
    ASSERT_EQ(mode().GetToRemove().size(), 6u);
    mode().RemoveBalls();
    runner.advance(2.f);
    EXPECT_EQ(points(), (std::vector<int>{10, 10, 10, 20, 30, 40}));
}

// The expected lists also fix the order of the flood: the landing cell comes first, then its left
// neighbour, then its right one.
TEST_F(BaseBubblesModeTest, TheFloodFollowsColourSlimeShieldAndSpecialCodes) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
        std::vector<Cell> expected;
    } cases[] = {
        {"secondary colour and multicolour join",
         [&] {
             // The left bubble has colour 1 and joins by its second colour, 2; the right one has
             // code 8, which joins here as multicolour.
             put(0, 4, 1)->SetSecondaryColor(2);
             put(0, 6, 8);
         },
         {{0, 5}, {0, 4}, {0, 6}}},
        {"dark, diamond and black hole never join",
         [&] {
             put(0, 4, 7);
             put(0, 6, 9);
             put(1, 5, 12);
         },
         {{0, 5}}},
        {"a slimed neighbour of the landing cell is not taken",
         [&] { put(0, 4, 2)->SetIsSlime(true); },
         {{0, 5}}},
        {"a slimed bubble joins through another member",
         [&] {
             // (0, 7) does not touch the landing cell but is reached through (0, 6), and then
             // slime does not keep it out. The row above has the slimed bubble right beside the
             // landing cell, where it does.
             put(0, 6, 2);
             put(0, 7, 2)->SetIsSlime(true);
         },
         {{0, 5}, {0, 6}, {0, 7}}},
        {"a shielded bubble never joins",
         [&] { put(0, 4, 2)->SetShield(1); },
         {{0, 5}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        scene().ClearStore();
        k.arrange();
        // The landing bubble is placed after the arrangement, and the flood starts from its cell
        // with colour 2.
        put(0, 5, 2);
        EXPECT_EQ(cellsOf(mode().FindGroup(0, 5, 2)), k.expected);
    }
}

TEST_F(BaseBubblesModeTest, TheGroupAskedBeforeAShotIsTheGroupTheShotTakes) {
    // Random boards with the bubbles the flood treats apart: second colours, multicolour, slime,
    // shields, dark bubbles and black holes (which swallow a shot beside them, so that it takes
    // nothing). Each shot is asked about first, then fired on the same board.
    const double angles[] = {-55, -30, -8, 0, 12, 33, 58};
    // These two counters guard the test itself: were the random boards to yield nothing but lone
    // bubbles, the comparison of sizes would hold without testing much.
    int grouped = 0;
    int swallowed = 0;
    for (int board = 0; board < 12; ++board) {
        for (double angle : angles) {
            SCOPED_TRACE(testing::Message() << "board " << board << ", angle " << angle);
            scene().ClearStore();
            // The shot of the previous round is not played to its end, so the cannon may still be
            // busy and the lock still set. Either would make the next release be refused.
            scene().GetCannon()->stopAllActions();
            mode().ResumePlay();
            // The seed depends on the board number alone, so the seven angles are fired at the
            // same layout and a failing pair can be repeated by itself.
            srand48(kSeed + board);
            const int rows = 3 + board % 5;
            for (int r = 0; r < rows; ++r) {
                for (int c = 0; c < kBoardColumns; ++c) {
                    // The ceiling row is left full; below it about one cell in four has no bubble.
                    if (r > 0 && lrand48() % 4 == 0) continue;
                    const long kind = lrand48() % 16;
                    // Kinds 0, 1 and 5 choose a special code. Kinds 2, 3 and 4 take an ordinary
                    // colour from 1 to 3 here and get their second colour, slime or shield in the
                    // lines below.
                    Ball* b = put(r, c, kind == 0 ? 8 : kind == 1 ? 7 : kind == 5 ? ColorAbsorber : 1 + static_cast<int>(lrand48() % 3));
                    if (kind == 2) b->SetSecondaryColor(1 + static_cast<int>(lrand48() % 3));
                    if (kind == 3) b->SetIsSlime(true);
                    if (kind == 4) b->SetShield(1);
                }
            }
            Ball* mine = scene().GetMyBall();
            mine->SetColor(1 + board % 3);
            const engine::Vec2 c = scene().GetCannonPosition();
            // The angle counts from straight up, so the sine gives the sideways part and the
            // cosine the upward part of the touch point.
            const double a = angle * M_PI / 180;
            SharedMembers::getInstance()->m_touchPoint =
                c + engine::Vec2(static_cast<float>(500 * std::sin(a)), static_cast<float>(500 * std::cos(a)));
            mode().OnFingerDown();
            TrackableSprite* sprite = mine->GetSprite();
            const engine::Vec2 start =
                scene().GetBubblesNode()->convertToNodeSpace(sprite->getParent()->convertToWorldSpace(sprite->getPosition()));
            const BubblesAlgorithm::Path path = BubblesAlgorithm().TraceShot(&scene(), scene().GetCannonRotation(), start);
            if (colorAt(path.row, path.col) > 0) continue;  // withdrawn
            // Asked before the release, since the shot changes the board and the answer would then
            // be about another position.
            const int asked = mode().GroupIfLanded(path.row, path.col, mine->GetColor());
            ASSERT_EQ(mode().OnFingerUpInner(mine, -1, -1, {}, {}, true), 1);
            // The removal list is complete when the release returns, so no time has to pass before
            // it is read.
            EXPECT_EQ(static_cast<int>(mode().GetToRemove().size()), asked);
            grouped += asked >= 3 ? 1 : 0;
            // An answer of 0 means that a black hole took the shot; a bubble that lands without a
            // match still counts itself and gives 1.
            swallowed += asked == 0 ? 1 : 0;
            // The next round starts without waiting for this turn to end, so the bubble is made
            // visible again by hand.
            sprite->setVisible(true);
        }
    }
    EXPECT_GT(grouped, 5);  // the boards are not all lone bubbles
    EXPECT_GT(swallowed, 3);
}

// A layered bubble loses one layer per removal and keeps its colour, and the returned code says
// which kind of layer went. A bubble without layers is the one case that pops, leaving colour 0.
TEST_F(BaseBubblesModeTest, LayersArePeeledInsteadOfPopped) {
    struct Case {
        const char* name;
        std::function<void(Ball*)> arrange;
        int code;
        std::function<void(Ball*)> check;
    } cases[] = {
        {"two layers of ice", [](Ball* b) { b->SetIceLevel(2); }, RemoveOuterIceBroken,
         [](Ball* b) { EXPECT_EQ(b->GetIceLevel(), 1); }},
        {"one layer of ice", [](Ball* b) { b->SetIceLevel(1); }, RemoveLastIceBroken,
         [](Ball* b) { EXPECT_EQ(b->GetIceLevel(), 0); }},
        {"spreading water", [](Ball* b) { b->SetSpreadingType(1); }, RemoveWaterWashed,
         [](Ball* b) { EXPECT_EQ(b->GetSpreadingType(), 0); }},
        {"snow", [](Ball* b) { b->SetIsSnow(true); }, RemoveSnowKnocked, [](Ball* b) { EXPECT_FALSE(b->GetIsSnow()); }},
        {"a shield of two", [](Ball* b) { b->SetShield(2); }, RemoveDoubleShieldHit, [](Ball* b) { EXPECT_EQ(b->GetShield(), 1); }},
        {"a shield of three", [](Ball* b) { b->SetShield(3); }, RemoveShieldHit, [](Ball* b) { EXPECT_EQ(b->GetShield(), 2); }},
        {"nothing", [](Ball*) {}, RemovePopped, [](Ball* b) { EXPECT_EQ(b->GetColor(), 0); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        scene().ClearStore();
        Ball* ball = put(3, 5, 4);
        k.arrange(ball);
        // No time passes between this call and the checks: the layer is gone when the call
        // returns, whatever effects run on afterwards.
        EXPECT_EQ(mode().RemoveBall(ball, engine::DelayTime::create(0.f), engine::DelayTime::create(0.f), [] {}, [] {}, true),
                  k.code);
        if (k.code != RemovePopped) {
            EXPECT_EQ(ball->GetColor(), 4);
        }
        k.check(ball);
    }
}

// The two breaks put their effects on different parents: the ribbon hangs on the bubble's own
// sprite, the shattering piece on the node that holds the bubbles. Each is counted where it
// belongs.
TEST_F(BaseBubblesModeTest, BrokenIceSpinsARibbonAwayOrShattersAndBothGo) {
    engine::SpriteFrameCache::getInstance()->addSpriteFrame(
        engine::SpriteFrame::createWithTexture(engine::TextureCache::getInstance()->addImage("ribbon.png"),
                                               engine::Rect(0.f, 0.f, 8.f, 8.f)),
        "ribbon.png");
    Ball* outer = put(3, 5, 4);
    outer->SetIceLevel(2);
    const size_t before = outer->GetSprite()->getChildrenCount();
    EXPECT_EQ(mode().RemoveBall(outer, nullptr, nullptr, [] {}, [] {}, true), RemoveOuterIceBroken);
    // The ribbon appears with the first step of the clock, while the shattered piece further down
    // is there as soon as its call returns.
    runner.step();
    EXPECT_EQ(outer->GetSprite()->getChildrenCount(), before + 1);
    runner.advance(1.1f);
    EXPECT_EQ(outer->GetSprite()->getChildrenCount(), before);

    Ball* last = put(3, 7, 4);
    last->SetIceLevel(1);
    last->updateSprite();
    engine::Node* holder = scene().GetBubblesNode();
    const size_t holderBefore = holder->getChildrenCount();
    EXPECT_EQ(mode().RemoveBall(last, nullptr, nullptr, [] {}, [] {}, true), RemoveLastIceBroken);
    // The counts are unsigned, so a holder that lost children would give a huge number here and
    // fail the check too.
    const size_t pieces = holder->getChildrenCount() - holderBefore;
    EXPECT_EQ(pieces, 1u);
    runner.advance(0.5f);
    EXPECT_EQ(holder->getChildrenCount(), holderBefore);
}

// The cells in the list are the six neighbours of (3, 5). One is made a diamond, which leaves five
// that could take the snow, and two of them do.
TEST_F(BaseBubblesModeTest, SnowMovesToAtMostTwoEligibleNeighbours) {
    Ball* snowed = put(3, 5, 4);
    snowed->SetIsSnow(true);
    const std::vector<Cell> around = {{3, 4}, {3, 6}, {2, 5}, {2, 6}, {4, 5}, {4, 6}};
    for (const auto& [r, c] : around) put(r, c, 1);
    scene().GetBubbleAtIndex(2, 5, false)->SetColor(9);  // a diamond never takes snow
    mode().RemoveBall(snowed, engine::DelayTime::create(0.f), engine::DelayTime::create(0.f), [] {}, [] {}, true);
    // Just the number is checked, so the test does not depend on which two neighbours are chosen.
    int snowy = 0;
    for (const auto& [r, c] : around) snowy += scene().GetBubbleAtIndex(r, c, false)->GetIsSnow() ? 1 : 0;
    EXPECT_EQ(snowy, 2);
    EXPECT_FALSE(scene().GetBubbleAtIndex(2, 5, false)->GetIsSnow());
    EXPECT_FALSE(snowed->GetIsSnow());
}

TEST_F(BaseBubblesModeTest, ShieldsBesideTheLandingCellLoseALayerWhateverTheirColour) {
    for (int c = 0; c < kBoardColumns; ++c) put(0, c, 5);
    put(1, 4, 6)->SetShield(2);
    // Colour 3 matches neither the ceiling's 5 nor the shielded 6, so the layer can be lost just
    // because the shot landed beside it.
    scene().GetMyBall()->SetColor(3);
    ASSERT_EQ(shootAt(cellPoint(1, 5)), 1);
    // The shield at (1, 4) is touched from this cell; a landing further away would make the checks
    // below meaningless.
    ASSERT_EQ(landingCell(), Cell(1, 5));
    ASSERT_TRUE(settle());
    EXPECT_EQ(scene().GetBubbleAtIndex(1, 4, false)->GetShield(), 1);
    EXPECT_EQ(scene().GetBubbleAtIndex(1, 4, false)->GetColor(), 6);
}

// The first bomb at (1, 5) reaches (1, 4), (0, 5), (0, 6) and (2, 5). The second, at (1, 4), goes
// off in turn and reaches (1, 3), which the first does not touch. (0, 7) borders on neither and
// keeps its colour.
TEST_F(BaseBubblesModeTest, ABombBlastsItsNeighboursAndABombAmongThemBlastsInTurn) {
    for (int c = 0; c < kBoardColumns; ++c) put(0, c, 5);
    Ball* bomb = put(1, 5, 2);
    bomb->SetIsBomb(true);
    put(1, 4, 3)->SetIsBomb(true);
    put(1, 3, 4);
    put(2, 5, 6);
    mode().RemoveCalc(1, 5, 2, true, false);
    // The flood lists the bomb alone, because no neighbour shares its colour. The neighbours go
    // through the blast in RemoveBall, not through this list.
    ASSERT_EQ(mode().GetToRemove(), std::vector<Ball*>{bomb});
    mode().RemoveBall(bomb, engine::DelayTime::create(0.f), engine::DelayTime::create(0.f), [] {}, [] {}, true);
    EXPECT_EQ(colorAt(1, 5), 0);
    EXPECT_EQ(colorAt(1, 4), 0);
    EXPECT_EQ(colorAt(1, 3), 0);  // reached through the second bomb
    EXPECT_EQ(colorAt(2, 5), 0);
    EXPECT_EQ(colorAt(0, 5), 0);
    EXPECT_EQ(colorAt(0, 7), 5);
    EXPECT_TRUE(played("sounds_ogg/Explosion.ogg"));
    // Five victims of the first blast (its own cell first) at 10 each.
    ASSERT_FALSE(points().empty());
    EXPECT_EQ(points()[0], 5 * 10);
    // Each bomb, and only a bomb, leaves a short swirl of its own colour where it was.
    std::vector<engine::ParticleSystem*> swirls;
    const auto& effects = scene().GetExplosionsNode()->getChildren();
    // Effect names and child nodes are paired by position. This holds while each effect is
    // recorded and added in the same order and none has left the node yet, so it has to run before
    // the clock moves.
    for (size_t i = 0; i < scene().m_particles.size(); ++i) {
        if (scene().m_particles[i] == "galaxy") swirls.push_back(dynamic_cast<engine::ParticleSystem*>(effects[i]));
    }
    ASSERT_EQ(swirls.size(), 2u);
    const double D = SharedMembers::getInstance()->m_ballDiameter;
    // The bomb among the victims bursts within the first one's blast, so its swirl comes first.
    const std::pair<int, engine::Vec2> bombs[] = {{3, cellPoint(1, 4)}, {2, cellPoint(1, 5)}};
    for (size_t i = 0; i < 2; ++i) {
        engine::ParticleSystem* swirl = swirls[i];
        ASSERT_NE(swirl, nullptr);
        const engine::Color3B rgb = Ball::GetColor(bombs[i].first);
        // Ball::GetColor gives channels from 0 to 255, while the particle system holds them from 0
        // to 1.
        const engine::Color4F tint(rgb.r / 255.f, rgb.g / 255.f, rgb.b / 255.f, 1.f);
        EXPECT_EQ(swirl->getStartColor(), tint);
        EXPECT_EQ(swirl->getEndColor(), tint);
        EXPECT_FLOAT_EQ(swirl->getDuration(), 0.3f);
        EXPECT_FLOAT_EQ(swirl->getLife(), 0.3f);
        EXPECT_FLOAT_EQ(swirl->getLifeVar(), 0.05f);
        EXPECT_TRUE(swirl->isAutoRemoveOnFinish());
        EXPECT_FLOAT_EQ(swirl->getScale(), static_cast<float>(D / 30));
        EXPECT_LT(swirl->getPosition().distance(bombs[i].second), 1e-3f);
    }
}

// Once (1, 5) is gone, row 3 still ties the lower bubbles together but nothing ties them to the
// ceiling. They fall as one lot and give 100 points each.
TEST_F(BaseBubblesModeTest, BubblesCutLooseFallTopRowFirstWithTheirLabels) {
    for (int c = 0; c < kBoardColumns; ++c) put(0, c, 1);
    put(1, 5, 2);  // the only link
    for (int r = 2; r <= 3; ++r) {
        for (int c = 0; c < kBoardColumns; ++c) {
            if (r == 2 && c > 3) continue;
            put(r, c, 3);
        }
    }
    // 4 + 11 = 15 bubbles hang only by (1, 5); it goes away.
    put(2, 5, 3);
    // Clears the link without going through the removal rules, so it adds no score of its own to
    // the count below.
    scene().GetBubbleAtIndex(1, 5, false)->setNone(true, true);
    const int before = mode().GetScore();
    mode().RemoveAdditional();
    EXPECT_EQ(mode().GetLastFallCount(), 16);
    EXPECT_EQ(mode().GetScore() - before, 16 * 100);
    // Each falling bubble is shown by a spare from a pool, so the board cells can be empty at once
    // while the falls go on. The spares are back after about ten seconds.
    EXPECT_EQ(scene().FallPoolInUse(), 16);
    EXPECT_EQ(scene().m_combos, (std::vector<int>{16}));
    EXPECT_TRUE(played("sounds_ogg/Combo.ogg"));
    for (int c = 0; c < kBoardColumns; ++c) EXPECT_EQ(colorAt(3, c), 0);
    runner.advance(10.5f);
    EXPECT_EQ(scene().FallPoolInUse(), 0);
}

TEST_F(BaseBubblesModeTest, UnderGravityLooseBubblesSlideUpTheirColumnInsteadOfFalling) {
    // Column 5 below a ceiling of colour 1; 'e' an empty cell, '-' no cell, digits colours.
    struct Case {
        const char* name;
        const char* column;     // rows 0, 1, 2, 3 of column 5
        const char* expected;   // the same rows after the falls
        int falls;              // bubbles that fell instead
    };
    const Case cases[] = {
        {"sticks below the ceiling bubble", "1e3-", "13e-", 0},
        {"reaches an empty top cell", "ee3-", "3ee-", 0},
        {"two loose bubbles stack up in turn", "1e34", "134e", 0},
        {"nowhere to stick: falls", "1-3-", "1-e-", 1},
        {"an avatar never slides", "1e:-", "1ee-", 1},
    };
    // At 100 percent a loose bubble looks for a place further up its column before it falls.
    scene().m_gravityPercent = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene().ClearStore();
        // The other columns get a ceiling bubble, so the board is not empty; column 5 is built
        // from the row's pattern below.
        for (int col = 0; col < kBoardColumns; ++col) {
            if (col != 5) put(0, col, 1);
        }
        for (int row = 0; row < 4; ++row) {
            const char code = c.column[row];
            // '-' leaves the place without a Ball, whereas 'e' makes an empty one that a bubble
            // can slide into. The character ':' follows '9', so subtracting '0' gives 10, the code
            // of the avatar.
            if (code != '-') put(row, 5, code == 'e' ? 0 : code - '0');
        }
        const int score = mode().GetScore();
        // Taken before the slide, because afterwards the sprites start away from their own cells.
        std::map<int, engine::Vec2> homes;
        for (int row = 0; row < 4; ++row) {
            if (Ball* b = scene().GetBubbleAtIndex(row, 5, false)) homes[row] = b->GetSprite()->getPosition();
        }
        mode().RemoveAdditional();
        for (int row = 0; row < 4; ++row) {
            const char want = c.expected[row];
            if (want == '-') continue;
            EXPECT_EQ(colorAt(row, 5), want == 'e' ? 0 : want - '0') << "row " << row;
        }
        // A slide gives no points. In "1e34" the 3 moves from row 2 to row 1, the 4 then takes the
        // freed row 2, and the score stays as it was.
        EXPECT_EQ(mode().GetScore() - score, c.falls * 100);
        // Only a fall holds a spare; a slide gives its spare back at once.
        EXPECT_EQ(scene().FallPoolInUse(), c.falls);
        if (c.falls == 0) {
            // The first bubble to take a look starts where the loose one of row 2 was and bounces home.
            int target = 0;
            while (!(c.column[target] == 'e' && c.expected[target] != 'e')) ++target;
            TrackableSprite* sprite = scene().GetBubbleAtIndex(target, 5, false)->GetSprite();
            EXPECT_EQ(sprite->getPosition(), homes[2]);
            runner.advance(0.25f);
            EXPECT_EQ(sprite->getPosition(), homes[target]);
        }
        // Gives a spare that fell time to return to the pool, so that the next row counts from
        // zero.
        runner.advance(10.5f);
    }
}

// The spare goes through three stages here: it hangs from the rope and counts on the board, it
// leaves the count when the rope is freed, and it returns to the pool when the rope is deleted.
TEST_F(BaseBubblesModeTest, ALooseBubbleOnARopeHangsFromItsEndUntilTheRopeGoes) {
    for (int c = 0; c < kBoardColumns; ++c) put(0, c, 1);
    Ball* anchor = put(0, 9, 2);
    Ball* loose = put(2, 4, 3);  // held by nothing but the rope
    BallRopeManager* ropes = scene().GetRopeManager();
    mode();
    ropes->addRope(loose, anchor);
    BallRope* rope = ropes->GetAllRopes().front();
    // The first tie belongs to the first bubble given to addRope, which is the loose one.
    TrackableSprite* end = rope->GetTie1();
    const int score = mode().GetScore();
    mode().RemoveAdditional();
    // Not a fall: nothing scored, the cell is empty under a new id, and a spare of its look hangs
    // from the loose end, counted on the board.
    EXPECT_EQ(mode().GetScore(), score);
    EXPECT_EQ(loose->GetColor(), 0);
    EXPECT_EQ(rope->GetReleased(), 1);
    ASSERT_EQ(scene().FallPoolInUse(), 1);
    // Box2D keeps user data as an integer, so the Ball pointer stored there has to be cast back.
    // Null would mean that nothing hangs from this end.
    auto* spare = reinterpret_cast<Ball*>(end->getB2Body()->GetUserData().pointer);
    ASSERT_NE(spare, nullptr);
    EXPECT_EQ(spare->GetColor(), 3);
    EXPECT_EQ(scene().GetTotalBubbles(3), 1);
    runner.advance(0.5f);
    // The spare is moved along with the rope's end, so the two positions match exactly.
    EXPECT_EQ(spare->GetSprite()->getPosition(), end->getPosition());
    // The anchor goes: the rope is freed, the spare leaves the board, and when the rope is deleted
    // the spare is back in the pool.
    mode().RemoveBall(anchor, engine::DelayTime::create(0.f), engine::DelayTime::create(0.f), [] {}, [] {}, true);
    // The count drops as soon as the rope is freed, but the spare stays in use until the rope is
    // deleted; handing it out earlier would give it to two owners.
    EXPECT_EQ(scene().GetTotalBubbles(3), 0);
    EXPECT_EQ(scene().FallPoolInUse(), 1);
    runner.advance(31.f);
    EXPECT_TRUE(ropes->GetAllRopes().empty());
    EXPECT_EQ(scene().FallPoolInUse(), 0);
}

// Neither bubble touches the ceiling, so a single call releases both ends. With no end left on the
// board the rope is freed at once, where one released end would have kept it hanging.
TEST_F(BaseBubblesModeTest, BothEndsOfARopeFallingTogetherFreeIt) {
    for (int c = 0; c < kBoardColumns; ++c) put(0, c, 1);
    Ball* a = put(2, 1, 3);
    Ball* b = put(3, 8, 4);
    BallRopeManager* ropes = scene().GetRopeManager();
    mode();
    ropes->addRope(a, b);
    BallRope* rope = ropes->GetAllRopes().front();
    mode().RemoveAdditional();
    EXPECT_EQ(rope->GetReleased(), 2);
    EXPECT_TRUE(rope->m_freed);
    EXPECT_EQ(scene().FallPoolInUse(), 2);
    // Freed at once: neither spare stays counted on the board.
    EXPECT_EQ(scene().GetTotalBubbles(3), 0);
    EXPECT_EQ(scene().GetTotalBubbles(4), 0);
    runner.advance(31.f);
    EXPECT_EQ(scene().FallPoolInUse(), 0);
}

TEST_F(BaseBubblesModeTest, AvatarsAndGiftsDropStraightAndStayAMinuteAndAGiftIsFound) {
    struct Case {
        const char* name;
        int color;
        bool straight;  // damped, without a push
        float hold;     // seconds until the spare is back in the pool
        int gifts;
    };
    const Case cases[] = {
        {"plain", 3, false, 10.f, 0},
        {"avatar", ColorAvatar, true, 60.f, 0},
        {"gift", ColorGift, true, 60.f, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene().ClearStore();
        scene().m_giftsFound = 0;
        // Keeps a bubble on the ceiling, so the fall of the other one does not empty the board.
        put(0, 0, 1);
        put(2, 5, c.color);
        std::vector<Ball*> spares;
        // Takes a spare and gives it straight back to learn which one the fall will get. This
        // relies on the pool handing out the same spare again.
        scene().AllocBallsToFall(1, spares);  // the spare the fall will be given
        Ball* spare = spares.front();
        scene().ReleaseBallToFall(spare);
        mode().RemoveAdditional();
        ASSERT_EQ(scene().FallPoolInUse(), 1);
        EXPECT_EQ(scene().m_giftsFound, c.gifts);
        // The physics body is there only a moment after the fall begins, so a short time has to
        // pass before it can be examined.
        runner.advance(0.05f);
        b2Body* body = spare->GetBody();
        ASSERT_NE(body, nullptr);
        EXPECT_EQ(body->GetType(), b2_dynamicBody);
        EXPECT_EQ(body->GetLinearDamping() == 2.f, c.straight);
        scene().GetWorld()->Step(1.f / 60.f, 8, 1);
        // The world is stepped once by hand before this. A straight drop has exactly no sideways
        // speed, while a plain bubble has been pushed to one side.
        EXPECT_EQ(body->GetLinearVelocity().x == 0.f, c.straight);
        // Stops just short of the return and then passes it: for a hold of 10 seconds the two
        // checks come at 9.85 and 10.15. The world step above does not count, since it bypasses
        // the runner.
        runner.advance(c.hold - 0.2f);
        EXPECT_EQ(scene().FallPoolInUse(), 1);
        runner.advance(0.3f);
        EXPECT_EQ(scene().FallPoolInUse(), 0);
    }
}

TEST_F(BaseBubblesModeTest, EveryseventhFallAndTheLastCarryALabelWithItsSparkle) {
    struct Case {
        int falls;
        std::vector<int> labelled;  // 1-based places in the falling order, top row first
    };
    // The last fall gets a label even when it is not a seventh one, and no second label when it
    // is: 15 falls give places 7, 14 and 15, and 21 falls give 7, 14 and 21.
    const Case cases[] = {{1, {1}}, {6, {6}}, {7, {7}}, {8, {7, 8}}, {15, {7, 14, 15}}, {21, {7, 14, 21}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.falls);
        scene().ClearStore();
        scene().m_particles.clear();
        // The list of names and the child nodes are emptied together, because they are matched by
        // position below.
        scene().GetExplosionsNode()->removeAllChildren();
        put(0, 0, 1);
        // Loose bubbles in rows 3 and 4, below an empty row; filled from the lower row up so that
        // the falling order (top row first) is not the order they were made in.
        std::vector<Ball*> loose;
        // Place i goes to row 3 + i / 11 and column i % 11, so with 15 falls the last four are in
        // row 4. The loop runs backwards, and the reversal after it puts the list into falling
        // order.
        for (int i = c.falls - 1; i >= 0; --i) loose.push_back(put(3 + i / kBoardColumns, i % kBoardColumns, 2 + i % 4));
        std::reverse(loose.begin(), loose.end());
        std::vector<engine::Vec2> expected;
        for (int place : c.labelled) {
            const Ball* b = loose[static_cast<size_t>(place - 1)];
            // The position is taken before the falls start, while the sprite is still in its cell,
            // and in world coordinates.
            expected.push_back(scene().GetBubblesNode()->convertToWorldSpace(b->GetSprite()->getPosition()));
        }
        mode().RemoveAdditional();
        ASSERT_EQ(mode().GetLastFallCount(), c.falls);
        std::vector<engine::Vec2> sparkles;
        const auto& names = scene().m_particles;
        const auto& effects = scene().GetExplosionsNode()->getChildren();
        ASSERT_EQ(names.size(), effects.size());
        for (size_t i = 0; i < names.size(); ++i) {
            if (names[i] == "new_star_spark.plist") sparkles.push_back(effects[i]->getPosition());
        }
        EXPECT_EQ(sparkles, expected);
        runner.advance(10.5f);
    }
}

// The bubble at (4, 5) rests on the bottom row with nothing above it. Its hold on the ceiling runs
// down to row 5, along it and up one of the two arms, so a search that went only downwards from
// the ceiling would let it fall.
TEST_F(BaseBubblesModeTest, AUShapedHangStaysAttached) {
    for (int c = 0; c < kBoardColumns; ++c) put(0, c, c == 2 || c == 8 ? 1 : 0);
    // The arms differ in colour from each other and from the bottom row, because being held has
    // nothing to do with matching colours.
    for (int r = 1; r <= 4; ++r) put(r, 2, 7), put(r, 8, 9);
    for (int c = 2; c <= 8; ++c) put(5, c, 4);
    put(4, 5, 4);
    mode().RemoveAdditional();
    EXPECT_EQ(mode().GetLastFallCount(), 0);
    EXPECT_EQ(colorAt(4, 5), 4);
}

TEST_F(BaseBubblesModeTest, TheFallingTestGivesTheSameAnswerForAStoreWithCellsOffTheBoard) {
    for (bool offBoard : {false, true}) {
        SCOPED_TRACE(offBoard);
        scene().ClearStore();
        put(0, 5, 1);
        put(1, 5, 2);
        put(3, 5, 3);
        put(2, 0, 4);
        // An empty cell at column -1 adds nothing that could hold or fall, so the answer has to
        // stay the same.
        if (offBoard) put(5, -1, 0);
        const std::vector<Ball*> falling = mode().FindFalling();
        ASSERT_EQ(falling.size(), 2u);
        // The result is ordered from the top row down, so (2, 0) comes before (3, 5).
        EXPECT_EQ(falling[0], scene().GetBubbleAtIndex(2, 0, false));
        EXPECT_EQ(falling[1], scene().GetBubbleAtIndex(3, 5, false));
        // The mark left by the search is set on bubbles tied to the ceiling and clear on those
        // that would fall.
        EXPECT_TRUE(scene().GetBubbleAtIndex(1, 5, false)->m_reached);
        EXPECT_FALSE(scene().GetBubbleAtIndex(3, 5, false)->m_reached);
    }
}

TEST_F(BaseBubblesModeTest, TheFallingTestAsksWhatARemovalWouldDropInBothStores) {
    // (1, 5) holds (2, 5) and what hangs below it; taken as gone, they would drop, the gone one not
    // among them; nothing on the board changes.
    for (bool offBoard : {false, true}) {
        SCOPED_TRACE(offBoard);
        scene().ClearStore();
        put(0, 5, 1);
        Ball* bridge = put(1, 5, 2);
        put(2, 5, 3);
        put(3, 5, 7);
        put(0, 0, 4);
        if (offBoard) put(5, -1, 0);
        const std::vector<Ball*> falling = mode().FindFalling({bridge});
        ASSERT_EQ(falling.size(), 2u);
        EXPECT_EQ(falling[0], scene().GetBubbleAtIndex(2, 5, false));
        EXPECT_EQ(falling[1], scene().GetBubbleAtIndex(3, 5, false));
        // Asked again without a removal, nothing falls: the bridge was counted as gone for the one
        // question only.
        EXPECT_TRUE(mode().FindFalling().empty());
        EXPECT_EQ(colorAt(1, 5), 2);
    }
}

TEST_F(BaseBubblesModeTest, TheFlatFloodsAgreeWithTheStoreWalkOnRandomBoards) {
    // Random boards with every kind the group flood treats apart and holes that cut bubbles loose.
    // Each board is flooded over its flat cells, then again with one empty cell filed off the
    // board, which sends both floods through the store: groups (in order), what a removal of the
    // group would drop, and what falls must be the same.
    struct Answer {
        std::vector<Cell> group, landed, forced, both, dropped, falling;
        // Compares field by field, so a field added to the struct has to be added here as well or
        // a difference in it goes unseen.
        bool operator==(const Answer& o) const {
            return group == o.group && landed == o.landed && forced == o.forced && both == o.both &&
                   dropped == o.dropped && falling == o.falling;
        }
    };
    int grouped = 0;
    int fell = 0;
    for (int board = 0; board < 40; ++board) {
        Answer answers[2];
        for (bool offBoard : {false, true}) {
            SCOPED_TRACE(testing::Message() << "board " << board << (offBoard ? ", off the board" : ""));
            scene().ClearStore();
            // The same seed is used for both passes, and the extra cell off the board draws no
            // random number, so the two boards and the questions asked about them are identical.
            srand48(kSeed + board);
            const int rows = 4 + board % 13;
            for (int r = 0; r < rows; ++r) {
                for (int c = 0; c < kBoardColumns; ++c) {
                    if (lrand48() % 5 == 0) continue;
                    const long kind = lrand48() % 20;
                    // Kind 6 makes a cell that exists but is empty, unlike the cells skipped
                    // above, which have no Ball.
                    const int color = kind == 0 ? ColorMulti : kind == 1 ? 7 : kind == 5 ? ColorAbsorber
                                    : kind == 6 ? 0 : 1 + static_cast<int>(lrand48() % 3);
                    Ball* b = put(r, c, color);
                    if (kind == 2) b->SetSecondaryColor(1 + static_cast<int>(lrand48() % 3));
                    if (kind == 3) b->SetIsSlime(true);
                    if (kind == 4) b->SetShield(1 + static_cast<int>(lrand48() % 2));
                }
            }
            if (offBoard) put(rows + 3, -2, 0);
            // The row may be one below the last filled one, so floods that start under the board's
            // bubbles are covered too.
            const int row = static_cast<int>(lrand48() % (rows + 1));
            const int col = static_cast<int>(lrand48() % kBoardColumns);
            const int color = 1 + static_cast<int>(lrand48() % 3);
            // A new mode starts with an empty removal list; with the old one the groups of the
            // previous pass would still be in it.
            setMode(engine::RefPtr<BaseBubblesMode>::adopt(new BaseBubblesMode(&scene(), &level)).get());
            Answer& a = answers[offBoard ? 1 : 0];
            const std::vector<Ball*> group = mode().FindGroup(row, col, color);
            a.group = cellsOf(group);
            a.landed = cellsOf(mode().LandedGroup(row, col, color));
            mode().RemoveCalc(row, col, color, false, true);
            a.forced = cellsOf(mode().GetToRemove());
            // A second flood onto the first's list: members already listed are not listed again.
            mode().RemoveCalc(row, col, 1 + color % 3, true, true);
            a.both = cellsOf(mode().GetToRemove());
            a.dropped = cellsOf(mode().FindFalling(group));
            a.falling = cellsOf(mode().FindFalling());
            grouped += a.group.size() >= 3 ? 1 : 0;
            // Counts the passes in which taking the group away would bring down more than what is
            // loose already. Both counters grow in both passes, so one board can add two.
            fell += a.dropped.size() > a.falling.size() ? 1 : 0;
        }
        EXPECT_TRUE(answers[0] == answers[1]) << "board " << board;
    }
    EXPECT_GT(grouped, 8);  // groups worth removing ...
    EXPECT_GT(fell, 4);     // ... that would cut bubbles loose
}

// (0, 6) is snowed and (1, 5) has the dark code 7, so of the neighbours of the first water only
// (0, 4) can take it.
TEST_F(BaseBubblesModeTest, SpreadingWaterGrowsOneBubblePerPatchAndNeverOntoSnowOrSpecials) {
    for (int c = 0; c < kBoardColumns; ++c) put(0, c, 1);
    put(0, 5, 2)->SetSpreadingType(1);
    scene().GetBubbleAtIndex(0, 6, false)->SetIsSnow(true);
    put(1, 5, 7);
    mode().AfterBubblesLoaded();
    mode().SpreadSeeds();
    EXPECT_EQ(scene().GetBubbleAtIndex(0, 4, false)->GetSpreadingType(), 1);  // right is snowed, so left
    EXPECT_EQ(scene().GetBubbleAtIndex(0, 6, false)->GetSpreadingType(), 0);
    EXPECT_EQ(scene().GetBubbleAtIndex(1, 5, false)->GetSpreadingType(), 0);
    // The patch now covers two bubbles and still grows by one, to (0, 3), which makes three in
    // all.
    mode().SpreadSeeds();
    EXPECT_EQ(scene().GetBubbleAtIndex(0, 3, false)->GetSpreadingType(), 1);
    EXPECT_EQ(scene().GetSpreadingBalls().size(), 3u);
}

TEST_F(BaseBubblesModeTest, TheEndIsToldAtOnceWhenPoppedAndOneSecondLaterWhenFallen) {
    put(0, 5, 2);
    mode().RemoveAdditional();
    EXPECT_TRUE(scene().m_gameEnds.empty());
    // Empties the board without a fall, so the end is reported inside the next call.
    scene().GetBubbleAtIndex(0, 5, false)->setNone(true, true);
    EXPECT_TRUE(mode().RemoveAdditional());
    ASSERT_EQ(scene().m_gameEnds.size(), 1u);

    scene().ClearStore();
    scene().m_gameEnds.clear();
    scene().m_combos.clear();
    // The dark bubble stays on the ceiling, and the level still ends when the loose one falls: the
    // board need not be empty for that.
    put(0, 5, 7);
    put(2, 5, 3);
    EXPECT_TRUE(mode().RemoveAdditional());
    EXPECT_TRUE(scene().m_gameEnds.empty());
    EXPECT_TRUE(scene().m_combos.empty());  // no combo notice after the end
    // Just over the one second by which the end is held back while bubbles fall.
    runner.advance(1.05f);
    ASSERT_EQ(scene().m_gameEnds.size(), 1u);
    EXPECT_TRUE(scene().m_gameEnds[0].first);
}

// The board has no bubble at (0, 0), so the closing animation cannot depend on finding one there.
// For these two bubbles it ends between 2.3 and 2.6 seconds after the loss.
TEST_F(BaseBubblesModeTest, ALostLevelReachesItsEndEvenWithoutTheFirstCell) {
    put(0, 3, 2);
    put(1, 3, 4);
    mode().GameIsOver();
    EXPECT_TRUE(mode().IsGameOver());
    EXPECT_TRUE(mode().GetIfTouched());
    runner.advance(2.3f);
    EXPECT_EQ(scene().m_gameOverAnimEnds, 0);
    runner.advance(0.3f);
    EXPECT_EQ(scene().m_gameOverAnimEnds, 1);
}

// The second number counts the rows down to the first gap: rows 0 to 2 give 3, and row 4 is left
// out. The first number stops at the lowest of those rows with an ordinary colour, so it drops
// from 3 to 1 when the bubble in row 2 becomes a diamond and row 1 holds a dark one.
TEST_F(BaseBubblesModeTest, LowRowsCountTheUnbrokenRunFromTheCeiling) {
    EXPECT_EQ(mode().CheckIfLowInitRows(), std::make_pair(0, 0));
    put(0, 0, 1);
    put(1, 0, 7);
    put(2, 0, 3);
    put(4, 0, 3);
    EXPECT_EQ(mode().CheckIfLowInitRows(), std::make_pair(3, 3));
    scene().GetBubbleAtIndex(2, 0, false)->SetColor(9);
    EXPECT_EQ(mode().CheckIfLowInitRows(), std::make_pair(1, 3));
}

// Odd rows sit half a cell to the right. An even row therefore touches columns c - 1 and c above
// and below, an odd row c and c + 1. The order is left, right, the pair above, the pair below.
TEST_F(BaseBubblesModeTest, NeighbourListsByRadius) {
    EXPECT_EQ(BaseBubblesMode::GetCloseBubblesIndices(2, 5, 1),
              (BaseBubblesMode::Cells{{2, 4}, {2, 6}, {1, 4}, {1, 5}, {3, 4}, {3, 5}}));
    EXPECT_EQ(BaseBubblesMode::GetCloseBubblesIndices(1, 5, 1),
              (BaseBubblesMode::Cells{{1, 4}, {1, 6}, {0, 5}, {0, 6}, {2, 5}, {2, 6}}));
    // Two rings around the cell: 6 + 12 = 18. A radius of 3 gives an empty list, as does 0, which
    // also writes to the log.
    EXPECT_EQ(BaseBubblesMode::GetCloseBubblesIndices(1, 5, 2).size(), 18u);
    EXPECT_TRUE(BaseBubblesMode::GetCloseBubblesIndices(1, 5, 3).empty());
    EXPECT_EQ(BaseBubblesMode::GetRowBubblesIndices(4, 1).size(), 11u);
    engine::testing::LogCapture log;
    EXPECT_TRUE(BaseBubblesMode::GetCloseBubblesIndices(1, 5, 0).empty());
    EXPECT_TRUE(log.contains("Not Supported"));
}

TEST_F(BaseBubblesModeTest, AShotBesideABlackHoleIsSwallowed) {
    const int color = cannonColor();
    for (int c = 0; c < kBoardColumns; ++c) put(0, c, c == 5 ? 12 : (color == 1 ? 2 : 1));
    ASSERT_EQ(shootAt(cellPoint(1, 5)), 1);
    // The cell is read back instead of assumed, because (1, 4) and (1, 5) both touch the black
    // hole at (0, 5) and the shot is swallowed in either.
    const int row = static_cast<int>(SharedMembers::getInstance()->m_landingCell.x);
    const int col = static_cast<int>(SharedMembers::getInstance()->m_landingCell.y);
    // The swallowing is settled at the release: the list is empty before any time has passed, so
    // no group is removed when the bubble arrives.
    EXPECT_TRUE(mode().GetToRemove().empty());
    ASSERT_TRUE(settle());
    // Zero, not the shot's colour: the bubble does not stay in the cell it was sent to.
    EXPECT_EQ(colorAt(row, col), 0);
}

}  // namespace
