// Cost of converting one wide server reply: an object of 80,000 members (about 850 KiB) turned into
// an engine dictionary by the services' JSON converter, as the HTTP layer does on the main thread.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/AutoreleasePool.h"
#include "engine/Dictionary.h"
#include "services/JsonConverter.h"

namespace {

std::string wideReply(int members) {
    std::string text = "{";
    for (int i = 0; i < members; ++i) {
        if (i > 0) text += ',';
        text += "\"m" + std::to_string(i) + "\":" + std::to_string(i % 1000);
    }
    return text + "}";
}

void ConvertWideReply(benchmark::State& state) {
    const std::string reply = wideReply(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        engine::Dictionary* dictionary = JsonConverter::sharedConverter()->dictionaryFrom(reply.c_str());
        if (!dictionary || dictionary->count() != static_cast<size_t>(state.range(0))) {
            state.SkipWithError("the reply did not convert");
            break;
        }
        state.PauseTiming();
        engine::AutoreleasePool::getInstance().drain();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(reply.size()));
}
BENCHMARK(ConvertWideReply)->Arg(80000)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
