// The real game played headless as `bubbles_game --headless --levels 10` plays it: a fresh start on
// a fresh store with the run's seed, the loading scene's Play, the map, each level's button and Go,
// the level scene by the player's touches, the result popup's Next or Replay, and the map again. One
// iteration is one such game from launch to the map after the tenth level; the rate counter gives
// the virtual seconds played per real second. The game's own lines go to /dev/null meanwhile.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "FreshStore.h"
#include "GamePlayer.h"
#include "ScopedEnv.h"
#include "app/FBUserDefault.h"
#include "app/SharedMembers.h"
#include "board/BoardProtocol.h"
#include "engine/Director.h"
#include "engine/HeadlessRunner.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/TextureCache.h"
#include "levels/LevelsFactory.h"
#include "services/Wallet.h"
#include "ui/BasePopUp.h"

namespace {

constexpr int kLevels = 10;
// The headless game's player seed and the seed its check runs with (BUBBLES_RANDOM_SEED=1).
constexpr unsigned kPlayerSeed = 7;
constexpr double kLimit = 60.0 + 240.0 * kLevels;

// Every singleton a launch fills, emptied, so that each game starts as a new process would.
void resetGame() {
    engine::Director::resetInstance();
    LevelsFactory::resetInstance();
    SharedMembers::resetInstance();
    FBUserDefault::resetInstance();
    Wallet::resetInstance();
    engine::TextureCache::resetInstance();
    BasePopUp::SetCoinShopFactory(nullptr);
    BoardProtocol::resetColorMemory();
    // The application seeds the dice once a process, in its constructor: from the run's seed here.
    engine::Random::seed(0);
}

// Sends stdout to /dev/null while it lives.
class QuietStdout {
public:
    QuietStdout() : _saved(dup(STDOUT_FILENO)) {
        std::fflush(stdout);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        close(null);
    }
    ~QuietStdout() {
        std::fflush(stdout);
        dup2(_saved, STDOUT_FILENO);
        close(_saved);
    }
    QuietStdout(const QuietStdout&) = delete;
    QuietStdout& operator=(const QuietStdout&) = delete;

private:
    int _saved;
};

void BM_HeadlessGameTenLevels(benchmark::State& state) {
    engine::setTerminalLog(engine::LogLevel::Error, true);
    engine::testing::ScopedEnv seed("BUBBLES_RANDOM_SEED", "1");
    // Read when the file finder is made, before the launch would name the pack.
    engine::testing::ScopedEnv assets("BUBBLES_ASSETS", BUBBLES_BUILT_ASSETS);
    double virtualSeconds = 0;
    int played = 0;
    int won = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto store = std::make_unique<engine::testing::FreshStore>();
        resetGame();
        auto runner = std::make_unique<engine::HeadlessRunner>();
        state.ResumeTiming();
        {
            QuietStdout quiet;
            if (!GamePlayer::LaunchGame(*runner)) {
                state.SkipWithError("the launch failed");
                break;
            }
            GamePlayer player(kLevels, kPlayerSeed);
            player.run(*runner, kLimit);
            if (!player.finished() || player.stopped()) {
                state.SkipWithError("the game did not play its levels");
                break;
            }
            played += player.played();
            won += player.won();
        }
        virtualSeconds += engine::Director::getInstance()->getTotalTime();
        state.PauseTiming();
        runner.reset();
        resetGame();
        store.reset();
        state.ResumeTiming();
    }
    const double games = static_cast<double>(state.iterations());
    state.counters["virtual_s_per_real_s"] = benchmark::Counter(virtualSeconds, benchmark::Counter::kIsRate);
    state.counters["virtual_s"] = virtualSeconds / games;
    state.counters["played"] = played / games;
    state.counters["won"] = won / games;
}
BENCHMARK(BM_HeadlessGameTenLevels)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->UseRealTime()->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
