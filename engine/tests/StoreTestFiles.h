#pragma once
// The store's files as a test handles them: read whole, spoiled, written by SQLite itself.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "engine/Log.h"

namespace engine::testing {

inline std::vector<engine::LogLine> captureLogs(const std::function<void()>& action) {
    std::vector<engine::LogLine> lines;
    auto previous = engine::setLogSink([&](const engine::LogLine& l) { lines.push_back(l); });
    action();
    engine::setLogSink(previous);
    return lines;
}

// A level's result as the store tests write it: a key and a text long enough that a few hundred
// of them span many pages of the file.
inline std::string scoreKey(int i) { return "level_" + std::to_string(i) + "_score"; }
inline std::string scoreText(int i) { return std::to_string(i * 7919) + std::string(40, '*'); }

inline std::string fileBytes(const std::string& path) {
    if (std::filesystem::is_directory(path)) return "(a folder)";
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Runs SQL on a store file with SQLite itself, as another program (or an older version) would.
inline void runSql(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "") << sql;
    sqlite3_free(error);
    sqlite3_close(db);
}

inline void removeStoreFiles(const std::string& path) {
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) std::filesystem::remove_all(path + suffix);
}

// Pages of random bytes at these fractions of the file, deterministically.
inline void damagePages(const std::string& path, std::initializer_list<double> where) {
    std::string bytes = fileBytes(path);
    const size_t page = 4096;
    ASSERT_GT(bytes.size() / page, 8u);
    std::mt19937 random(12);
    for (double fraction : where) {
        const size_t chosen = static_cast<size_t>(static_cast<double>(bytes.size() / page) * fraction);
        for (size_t i = chosen * page; i < (chosen + 1) * page; ++i) bytes[i] = static_cast<char>(random());
    }
    writeBytes(path, bytes);
}

}  // namespace engine::testing
