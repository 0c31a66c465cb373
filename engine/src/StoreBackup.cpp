/*
 * Makes, checks and opens a second copy of an SQLite store, and reads the numbers that tell one
 * store file from another. A copy is built under a temporary name beside the store, checked
 * through the connection that wrote it, closed, synced and only then renamed over the previous
 * one, so a failure at any step before the rename leaves the previous copy as it was. Reading goes
 * through immutable connections. No state is held between calls: everything is derived from the
 * store's path and the connection passed in.
 */
#include "StoreBackup.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <random>
#include <system_error>

#include "SqliteStatements.h"
#include "StoreChecksum.h"
#include "engine/Log.h"

namespace engine::backup {
namespace {

using sqlite::execute;
using sqlite::prepare;
using sqlite::queryText;
using sqlite::Statement;

// Takes the first column of the first row. A failed prepare and an empty result both give nullopt,
// while an SQL NULL reads as 0.
std::optional<long long> queryInteger(sqlite3* db, const char* sql) {
    Statement statement = prepare(db, sql);
    if (!statement || sqlite3_step(statement.get()) != SQLITE_ROW) return std::nullopt;
    return sqlite3_column_int64(statement.get(), 0);
}

// In the store's own folder, since a rename replaces a file in one step only within one
// filesystem.
std::string newCopyPath(const std::string& storePath) { return pathFor(storePath) + "-new"; }

bool syncPath(const std::string& path, int flags) {
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
    if (fd < 0) return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

// Quick check, each row's checksum, the generation.
bool check(sqlite3* db, long long generation, std::string* why) {
    // A sound database answers with the single row "ok"; a query that gives no text compares
    // unequal too, so it counts as a failure.
    const std::optional<std::string> quick = queryText(db, "PRAGMA quick_check");
    if (quick != "ok") {
        *why = "the copy fails its check (" + quick.value_or(sqlite3_errmsg(db)) + ")";
        return false;
    }
    // The column order matters: checksum::matches reads key, type, value and crc by position.
    Statement rows = prepare(db, "SELECT key, type, value, crc FROM entries");
    if (!rows) {
        *why = std::string("the copy's rows cannot be read (") + sqlite3_errmsg(db) + ")";
        return false;
    }
    long long failed = 0;
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(rows.get())) == SQLITE_ROW) failed += !checksum::matches(rows.get());
    if (step != SQLITE_DONE || failed > 0) {
        *why = "the copy has " + std::to_string(failed) + " values failing their checksums";
        return false;
    }
    // An unreadable generation is nullopt, which differs from every number and so fails here as
    // well.
    if (generationOf(db) != generation) {
        *why = "the copy names another generation";
        return false;
    }
    return true;
}

// A folder where the copy belongs would refuse every copy: an empty one is removed, another moved
// aside whole (nothing of it is lost). False when it stays.
bool clearPlace(const std::string& copy, std::string* why) {
    std::error_code error;
    // symlink_status does not follow links, so a link to a folder is not taken for one; the later
    // rename replaces the link itself.
    if (!std::filesystem::is_directory(std::filesystem::symlink_status(copy, error))) return true;
    // remove deletes a folder only when it is empty, so one with content falls through to the
    // move.
    if (std::filesystem::remove(copy, error)) return true;
    std::string aside = copy + ".moved";
    // Looks for a free name: with ".moved" and ".moved-2" taken, the folder becomes ".moved-3".
    for (int n = 2; std::filesystem::exists(std::filesystem::symlink_status(aside, error)); ++n) {
        aside = copy + ".moved-" + std::to_string(n);
    }
    std::filesystem::rename(copy, aside, error);
    if (error) {
        *why = "a folder is in the copy's place and cannot be moved (" + error.message() + ")";
        return false;
    }
    log(LogLevel::Warning, "UserDefault", "a folder was in the place of %s; it is kept as %s", copy.c_str(),
        aside.c_str());
    return true;
}

}  // namespace

std::string pathFor(const std::string& storePath) { return storePath + ".backup"; }

void removeLeftovers(const std::string& storePath) {
    std::error_code error;
    // The empty suffix is the copy itself, the others SQLite's side files. A missing file is no
    // error.
    for (const char* suffix : {"", "-journal", "-wal", "-shm"}) std::filesystem::remove(newCopyPath(storePath) + suffix, error);
}

bool keep(sqlite3* db, const std::string& storePath, long long generation, std::string* why) {
    removeLeftovers(storePath);
    const std::string copyPath = newCopyPath(storePath);
    sqlite3* raw = nullptr;
    bool done =
        sqlite3_open_v2(copyPath.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) == SQLITE_OK;
    std::unique_ptr<sqlite3, int (*)(sqlite3*)> copy(raw, sqlite3_close_v2);
    // The copy is synced once whole, before it takes the place of the old one: no journal needed.
    done = done && execute(copy.get(), "PRAGMA journal_mode=OFF") && execute(copy.get(), "PRAGMA synchronous=OFF");
    if (done) {
        sqlite3_backup* backup = sqlite3_backup_init(copy.get(), "main", db, "main");
        // -1 copies all pages in a single step.
        done = backup && sqlite3_backup_step(backup, -1) == SQLITE_DONE;
        // The finish stands before && so that it runs even after a failed step, releasing the
        // backup; on null it does nothing.
        done = sqlite3_backup_finish(backup) == SQLITE_OK && done;
    }
    if (!done) {
        *why = std::string("the copy cannot be written (") + (raw ? sqlite3_errmsg(raw) : "no connection") + ")";
    } else {
        done = check(copy.get(), generation, why);
    }
    // Closed before the sync and the rename, and after the error text above was read from it.
    copy.reset();
    std::error_code error;
    // Synced before the rename, or a power loss could leave the final name on content that never
    // reached the disk.
    if (done && !syncPath(copyPath, O_RDONLY)) {
        *why = "the copy cannot be synced";
        done = false;
    }
    if (done) done = clearPlace(pathFor(storePath), why);
    if (done) {
        std::filesystem::rename(copyPath, pathFor(storePath), error);
        if (error) *why = "the copy cannot take the old one's place (" + error.message() + ")";
        done = !error;
    }
    if (!done) {
        removeLeftovers(storePath);
        return false;
    }
    const std::filesystem::path folder = std::filesystem::path(storePath).parent_path();
    // Syncing the folder makes the rename itself durable. A bare file name has no parent path,
    // hence ".". The result is not used, as the new copy is already in place.
    syncPath(folder.empty() ? "." : folder.string(), O_RDONLY | O_DIRECTORY);
    return true;
}

sqlite3* openCopy(const std::string& storePath) {
    const std::string path = pathFor(storePath);
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return nullptr;
    return openImmutable(path);
}

sqlite3* openImmutable(const std::string& path) {
    // Immutable: read without a shared-memory index or a lock, and never write a byte of it.
    std::string uri = "file:";
    for (const char c : path) {
        static const char hex[] = "0123456789ABCDEF";
        // These characters have a meaning in a URI, so they go in as hex: '#' is 0x23 and becomes
        // "%23".
        if (c == '%' || c == '?' || c == '#') {
            uri += '%';
            uri += hex[static_cast<unsigned char>(c) >> 4];
            uri += hex[static_cast<unsigned char>(c) & 15];
        } else {
            uri += c;
        }
    }
    uri += "?immutable=1";
    sqlite3* db = nullptr;
    const int opened =
        sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
    if (opened != SQLITE_OK) {
        // SQLite can hand back a connection even when opening fails, and it must still be closed.
        sqlite3_close_v2(db);
        return nullptr;
    }
    return db;
}

std::optional<long long> generationOf(sqlite3* db) { return queryInteger(db, "PRAGMA user_version"); }

// SQLite gives 0 for a file where it was never set, which UserDefault::commit takes as having no
// lineage yet.
std::optional<long long> lineageOf(sqlite3* db) { return queryInteger(db, "PRAGMA application_id"); }

std::string recordLineage(long long lineage) {
    // The fixed id makes each write replace the same row.
    return "INSERT OR REPLACE INTO store_lineage(id, lineage) VALUES(1, " + std::to_string(lineage) + ")";
}

std::optional<long long> recordedLineage(sqlite3* db) {
    return queryInteger(db, "SELECT lineage FROM store_lineage WHERE id = 1");
}

long long newLineage() {
    std::random_device device;
    // The header field is a signed 32-bit number, which sets the upper bound; starting at 1 keeps
    // 0 for "not set".
    return std::uniform_int_distribution<long long>(1, INT32_MAX)(device);
}

std::optional<long long> rowCount(sqlite3* db) { return queryInteger(db, "SELECT count(*) FROM entries"); }

}  // namespace engine::backup
