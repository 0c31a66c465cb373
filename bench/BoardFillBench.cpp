// Cost of filling a board from the largest level record: 30 rows, every cell given, with
// second colours, ice, slime, snow and candy, the bubbles and their bodies made by the fill.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

#include "FreshStore.h"
#include "app/IPositioner.h"
#include "app/SharedFiles.h"
#include "app/SharedMembers.h"
#include "board/Ball.h"
#include "board/BoardProtocol.h"
#include "board/RandomLevelInitializer.h"
#include "board/BubblesNode.h"
#include "engine/AutoreleasePool.h"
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

// 30 rows, every cell listed, all six colours.
class LargestLevel : public RandomLevelInitializer {
public:
    LargestLevel() {
        m_rows = kRows;
        m_twoColorPercent = 20;
        m_slimePercent = 10;
        m_snowPercent = 10;
        m_candyPercent = 10;
        for (int i = 0; i < 6; ++i) addColor(i);
        for (int row = 0; row < kRows; ++row) {
            for (int col = 0; col < 11; ++col) {
                setColorAt(1 + (row * 11 + col) % 6, col, row);
                if ((row + col) % 7 == 0) setIceLevelAt(1 + (row + col) % 2, col, row);
            }
        }
    }
};

void BM_FillLargestRecord(benchmark::State& state) {
    engine::testing::FreshStore fresh;
    engine::setLogSink([](const engine::LogLine&) {});
    const SharedFiles* files = SharedFiles::getInstance();
    addFrames(files->GetBubblesImage(),
              {"none.png", "darkblue.png", "pink.png", "lightblue.png", "yellow.png", "green.png", "red.png",
               "darkblue_half.png", "pink_half.png", "lightblue_half.png", "yellow_half.png", "green_half.png",
               "red_half.png", "slime.png", "ribbon.png", "warp.png"});
    addFrames(files->GetSnowBubblesImage(),
              {"none2.png", "ice_spread.png", "darkblue_candy.png", "pink_candy.png", "lightblue_candy.png",
               "yellow_candy.png", "green_candy.png", "red_candy.png"});
    addFrames(files->GetBubbleAuraImage(), {"aura.png"});
    srand48(1);
    LargestLevel level;
    size_t bubbles = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::optional<Board> board;
        board.emplace();
        state.ResumeTiming();

        level.SetLevel(&*board);

        state.PauseTiming();
        bubbles = board->world.GetBodyCount();
        board.reset();
        engine::AutoreleasePool::getInstance().drain();
        state.ResumeTiming();
    }
    state.counters["bubbles"] = static_cast<double>(bubbles);
    engine::setLogSink({});
}
BENCHMARK(BM_FillLargestRecord)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
