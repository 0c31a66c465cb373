// Cost of the key/value store: a burst of 10,000 writes committed by one flush, beside the same rows
// written by SQLite alone with the store's durability, and a single read.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <optional>
#include <string>
#include <vector>

#include "FreshStore.h"
#include "TempDir.h"
#include "engine/UserDefault.h"

namespace {

constexpr int kWrites = 10000;

std::vector<std::string> benchKeys() {
    std::vector<std::string> keys;
    for (int i = 0; i < kWrites; ++i) keys.push_back("score_level_" + std::to_string(i));
    return keys;
}

// `settle`: the timing also waits for the checked copy of the new generation beside the store.
void setsThenFlush(benchmark::State& state, bool settle) {
    const std::vector<std::string> keys = benchKeys();
    for (auto _ : state) {
        state.PauseTiming();
        std::optional<engine::testing::FreshStore> fresh;
        fresh.emplace();
        engine::UserDefault* store = engine::UserDefault::getInstance();
        state.ResumeTiming();

        for (int i = 0; i < kWrites; ++i) store->setIntegerForKey(keys[static_cast<size_t>(i)].c_str(), i);
        store->flush();
        if (settle) store->settle();

        state.PauseTiming();
        fresh.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kWrites);
}

void BM_TenThousandSetsThenFlush(benchmark::State& state) { setsThenFlush(state, false); }
BENCHMARK(BM_TenThousandSetsThenFlush)->Unit(benchmark::kMillisecond);

void BM_TenThousandSetsThenFlushAndBackup(benchmark::State& state) { setsThenFlush(state, true); }
BENCHMARK(BM_TenThousandSetsThenFlushAndBackup)->Unit(benchmark::kMillisecond);

// The anchor: the same rows through SQLite's C interface alone, in a fresh file with the store's
// pragmas (WAL, full syncs, secure delete) and table (a checksum beside each value), one transaction
// and one prepared statement. It binds a number as the checksum without summing the row: that work
// stays the store's alone.
void BM_TenThousandRowsRawSqlite(benchmark::State& state) {
    const std::vector<std::string> keys = benchKeys();
    for (auto _ : state) {
        state.PauseTiming();
        std::optional<engine::testing::TempDir> dir;
        dir.emplace();
        sqlite3* db = nullptr;
        sqlite3_open_v2(dir->file("raw.sqlite").c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        sqlite3_exec(db,
                     "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; PRAGMA secure_delete=ON;"
                     "CREATE TABLE entries(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value, crc INTEGER) "
                     "WITHOUT ROWID",
                     nullptr, nullptr, nullptr);
        state.ResumeTiming();

        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO entries(key, type, value, crc) VALUES(?1, 2, ?2, ?3)", -1,
                           &insert, nullptr);
        for (int i = 0; i < kWrites; ++i) {
            const std::string& key = keys[static_cast<size_t>(i)];
            sqlite3_bind_text(insert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            sqlite3_bind_int(insert, 2, i);
            sqlite3_bind_int64(insert, 3, 3000000000LL + i * 7919LL);  // as wide as a CRC32
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) state.SkipWithError("commit failed");

        state.PauseTiming();
        sqlite3_close(db);
        dir.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kWrites);
}
BENCHMARK(BM_TenThousandRowsRawSqlite)->Unit(benchmark::kMillisecond);

void BM_ReadKey(benchmark::State& state) {
    engine::testing::FreshStore fresh;
    engine::UserDefault* store = engine::UserDefault::getInstance();
    for (int i = 0; i < kWrites; ++i) store->setIntegerForKey(("score_level_" + std::to_string(i)).c_str(), i);
    store->flush();
    for (auto _ : state) benchmark::DoNotOptimize(store->getIntegerForKey("score_level_4711", -1));
}
BENCHMARK(BM_ReadKey);

}  // namespace

BENCHMARK_MAIN();
