// Cost of one full shot trace over a board of 30 filled rows, scrolled in as in play, along a path
// with two wall bounces.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "FreshStore.h"
#include "app/IPositioner.h"
#include "app/SharedFiles.h"
#include "app/SharedMembers.h"
#include "board/Ball.h"
#include "board/BoardProtocol.h"
#include "board/BubblesAlgorithm.h"
#include "board/BubblesNode.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/RefPtr.h"
#include "engine/SpriteFrame.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"

namespace {

constexpr int kRows = 30;

void addFrames(const char* texture, std::initializer_list<const char*> names) {
    engine::Texture2D* tex = engine::TextureCache::getInstance()->addImage(texture);
    for (const char* name : names) {
        engine::SpriteFrameCache::getInstance()->addSpriteFrame(
            engine::SpriteFrame::createWithTexture(tex, engine::Rect(0.f, 0.f, 64.f, 64.f)), name);
    }
}

// A board of bubbles with their bodies, laid out as the level scene lays it out.
class Board : public BoardProtocol {
public:
    Board() : world(b2Vec2(0.f, -10.f)) {
        SharedMembers* shared = SharedMembers::getInstance();
        const engine::Size window = engine::Director::getInstance()->getWinSize();
        cannon = engine::Node::create();
        cannon->setPosition(engine::Vec2(window.width / 2.f, window.height * 0.12f));
        shared->m_ballDiameter = IPositioner::getInstance()->GetBallWidth(cannon.get());
        const double d = shared->m_ballDiameter;
        const double m = (window.width - 11.5 * d) / 2;
        shared->m_boardLeftX = static_cast<float>(m + d / 2);
        shared->m_boardRightX = static_cast<float>(window.width - m - d / 2);
        shared->m_boardTopY = window.height - 1.7 * d - d / 30;
        node = BubblesNode::create();
    }
    ~Board() {
        node->cleanup();
        for (auto& [row, columns] : store) {
            for (auto& [col, ball] : columns) ball->release();
        }
    }
    BubblesNode* GetBubblesNode() const override { return node.get(); }
    Ball* createBallAt(int row, int col) override {
        const float d = static_cast<float>(SharedMembers::getInstance()->m_ballDiameter);
        const engine::Vec2 at = GetBallPosAt(row, col);
        auto* ball = new Ball(&world, at.x, at.y, d, d, 0, col, row);
        ball->SetBoard(this);
        node->addBubble(ball);
        store[row][col] = ball;
        return ball;
    }
    const BallStore& GetBubbles() const override { return store; }
    BallRopeManager* GetRopeManager() override { return nullptr; }
    TurnBubbleManager* GetTurnBubbleManager() override { return nullptr; }
    DollsBubbleManager* GetDollsBubbleManager() override { return nullptr; }
    engine::Vec2 GetCannonPosition() const override { return cannon->getPosition(); }

    b2World world;
    engine::RefPtr<engine::Node> cannon;
    engine::RefPtr<BubblesNode> node;
    BallStore store;
};

// The firing step's trace; returns the number of points of the path.
size_t trace(Board& board, const BubblesAlgorithm& algorithm, double rotation) {
    SharedMembers* shared = SharedMembers::getInstance();
    shared->m_hitSideWall = shared->m_hitTop = shared->m_pathBelowCannon = false;
    shared->m_pathRow = shared->m_pathCol = 0;
    const engine::Vec2 start = board.node->convertToNodeSpace(board.GetCannonPosition());
    size_t points = 1;
    algorithm.CreateDeltas(rotation, start);
    do {
        if (shared->m_hitSideWall) {
            shared->m_pathStepX = -shared->m_pathStepX;
            shared->m_hitSideWall = false;
        }
        if (shared->m_hitTop) {
            shared->m_pathStepY = -shared->m_pathStepY;
            shared->m_hitTop = false;
        }
        benchmark::DoNotOptimize(algorithm.CalculateMove(&board));
        ++points;
    } while (shared->m_hitSideWall || shared->m_hitTop);
    return points + 1;
}

void BM_TraceWithTwoWallBounces(benchmark::State& state) {
    engine::testing::FreshStore fresh;
    engine::setLogSink([](const engine::LogLine&) {});
    const SharedFiles* files = SharedFiles::getInstance();
    addFrames(files->GetBubblesImage(), {"none.png", "red.png", "green.png", "slime.png", "ribbon.png"});
    addFrames(files->GetSnowBubblesImage(), {"none2.png"});
    addFrames(files->GetBubbleAuraImage(), {"aura.png"});
    {
        Board board;
        srand48(1);
        for (int row = 0; row < kRows; ++row) {
            for (int col = 0; col < 11; ++col) board.createBallAt(row, col)->SetColor(1 + static_cast<int>(lrand48() % 6));
        }
        const double d = SharedMembers::getInstance()->m_ballDiameter;
        board.node->setPositionY(static_cast<float>((kRows - 8) * 0.85 * d));
        BubblesAlgorithm algorithm;
        double rotation = 0;
        for (double angle = 50; angle < 65; angle += 0.25) {
            if (trace(board, algorithm, angle) == 5) {
                rotation = angle;
                break;
            }
        }
        size_t points = 0;
        for (auto _ : state) points = trace(board, algorithm, rotation);
        state.counters["rotation"] = rotation;
        state.counters["wall_bounces"] = static_cast<double>(points - 3);
        state.counters["landing_row"] = SharedMembers::getInstance()->m_landingCell.x;
    }
    engine::setLogSink({});
}
BENCHMARK(BM_TraceWithTwoWallBounces)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
