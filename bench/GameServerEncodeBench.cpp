// Cost of encoding one update of 100 level rows for the game server: the JSON text, the zlib
// stream in Base64, and the token sealed with XXTEA.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "services/GameServerCodec.h"
#include "services/RazuzezEvuder.h"
#include "services/ServiceSettings.h"

namespace {

void EncodeUpdateUser(benchmark::State& state) {
    ServiceSettings::setTokenKey("B3nchKey01234567");
    std::vector<buSLevelData> rows;
    for (int level = 0; level < 100; ++level) rows.push_back({level, level % 3 + 1, 1000 + level * 37});
    const std::string token(200, 'T');
    for (auto _ : state) {
        const std::string sealed = RazuzezEvuder::Encrypt(token);
        std::string body = RazuzezEvuder::ZipData(GameServerCodec::updateUserJson(sealed, rows, 1, -14));
        benchmark::DoNotOptimize(body);
    }
}
BENCHMARK(EncodeUpdateUser)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The three steps apart, to show where the time goes.
void EncodeUpdateUserSteps(benchmark::State& state) {
    ServiceSettings::setTokenKey("B3nchKey01234567");
    std::vector<buSLevelData> rows;
    for (int level = 0; level < 100; ++level) rows.push_back({level, level % 3 + 1, 1000 + level * 37});
    const std::string token(200, 'T');
    const std::string sealed = RazuzezEvuder::Encrypt(token);
    const std::string json = GameServerCodec::updateUserJson(sealed, rows, 1, -14);
    for (auto _ : state) {
        switch (state.range(0)) {
            case 0: benchmark::DoNotOptimize(RazuzezEvuder::Encrypt(token)); break;
            case 1: benchmark::DoNotOptimize(GameServerCodec::updateUserJson(sealed, rows, 1, -14)); break;
            default: benchmark::DoNotOptimize(RazuzezEvuder::ZipData(json)); break;
        }
    }
}
BENCHMARK(EncodeUpdateUserSteps)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
