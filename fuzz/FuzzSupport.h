#pragma once
// What every fuzz target shares: a quiet engine with its own writable and asset folders, made once
// per process, and the end of one input (autoreleased objects freed, so leaks show per input).
#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

// Idempotent. Log lines are dropped (set FUZZ_LOG=1 to see them); FileUtils searches only the
// asset folder; the store lives in the writable folder.
void setUp();

std::string text(const uint8_t* data, size_t size);

// The folder FileUtils searches, and the writable path.
const std::string& assetFolder();
const std::string& writableFolder();

// Writes `bytes` under `name` in the asset folder, replacing what was there.
void writeAsset(const std::string& name, const std::string& bytes);

// Frees what the input made: the director, its caches and the autorelease pool are reset.
void endInput();

// Reads one byte of the input as a choice among `count` and advances past it; 0 when empty.
size_t choose(const uint8_t*& data, size_t& size, size_t count);

}  // namespace fuzz
