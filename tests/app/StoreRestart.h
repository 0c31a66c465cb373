#pragma once
// Test helper: simulates the process dying without another flush and a new one starting on what
// was on disk at that moment.
#include "TempDir.h"

// Copies the store files of `writablePath` into `into`, then reopens the key/value store there.
// Game singletons are left to the caller to reset.
void restartStoreFromDisk(const std::string& writablePath, const engine::testing::TempDir& into);
