#pragma once
// A game without a screen for programs that play levels outside the test fixtures (benchmarks and
// tools): a fresh store, the log silenced, the bubble frames registered, a running scene and the
// virtual clock that drives it. The log is heard again when it goes.
#include "FreshStore.h"
#include "engine/HeadlessRunner.h"

class HeadlessGame {
public:
    HeadlessGame();
    ~HeadlessGame();
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    engine::HeadlessRunner& runner() { return m_runner; }

private:
    engine::testing::FreshStore m_store;
    engine::HeadlessRunner m_runner;
};
