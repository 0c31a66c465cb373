#pragma once
// The disk as a plain user on a phone meets it, for the store's tests: SQLite's file access, while
// an instance lives, honours the files' and folders' write permissions even for root (a file
// without a write bit opens read only, nothing is made in a folder without one, an index file
// without one maps read only), and the disk can be made full. Files the store handles itself
// (renames, removals) are not affected. Close every connection before the instance goes.
#include <atomic>

struct sqlite3_vfs;

namespace engine::testing {

class TestDisk {
public:
    TestDisk();
    ~TestDisk();
    TestDisk(const TestDisk&) = delete;
    TestDisk& operator=(const TestDisk&) = delete;

    // Every write through SQLite fails as on a full disk while set.
    void setFull(bool full) { _full = full; }
    bool isFull() const { return _full; }

private:
    std::atomic<bool> _full{false};
    sqlite3_vfs* _previous = nullptr;
};

}  // namespace engine::testing
