// The store's open: judging an existing file, rebuilding another shape, and restoring a damaged
// or stale file from its last good generation and what it still holds.
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <system_error>

#include "SqliteStatements.h"
#include "StoreBackup.h"
#include "StoreChecksum.h"
#include "StoreSalvage.h"
#include "engine/Log.h"
#include "engine/UserDefault.h"

namespace engine {
namespace {

using sqlite::execute;
using sqlite::prepare;
using sqlite::queryText;
using sqlite::Statement;

constexpr const char* kTag = "UserDefault";

// Type codes are on disk: never renumber. Code = variant index + 1.
enum TypeCode : int { kBool = 1, kInteger = 2, kFloat = 3, kDouble = 4, kString = 5 };

double realColumn(sqlite3_stmt* statement, int column) {
    // SQLite keeps NaN as NULL.
    if (sqlite3_column_type(statement, column) == SQLITE_NULL) return std::numeric_limits<double>::quiet_NaN();
    return sqlite3_column_double(statement, column);
}

template <typename Value>  // UserDefault::Value, which is private
std::optional<Value> valueFromRow(sqlite3_stmt* statement) {
    switch (sqlite3_column_int(statement, 1)) {
        case kBool: return Value(std::in_place_type<bool>, sqlite3_column_int(statement, 2) != 0);
        case kInteger: return Value(std::in_place_type<int>, sqlite3_column_int(statement, 2));
        case kFloat: return Value(std::in_place_type<float>, static_cast<float>(realColumn(statement, 2)));
        case kDouble: return Value(std::in_place_type<double>, realColumn(statement, 2));
        case kString: {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 2));
            const int size = sqlite3_column_bytes(statement, 2);
            return Value(std::in_place_type<std::string>, text ? std::string(text, static_cast<size_t>(size)) : "");
        }
        default: return std::nullopt;
    }
}

constexpr const char* kCreateEntries =
    "CREATE TABLE IF NOT EXISTS entries(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value, crc INTEGER) "
    "WITHOUT ROWID";

// What the open makes of an existing file.
enum class Verdict {
    Sound,    // usable as it is
    Reshape,  // writable, but its table must be rebuilt first
    Damaged,  // salvage what can be read, keep the file aside
    Refused,  // cannot be written: leave it untouched
};
struct Judgement {
    Verdict verdict;
    std::string why;
};

bool isDamage(int code) {
    code &= 0xff;
    return code == SQLITE_CORRUPT || code == SQLITE_NOTADB;
}

Judgement failure(sqlite3* db, const char* what) {
    return {isDamage(sqlite3_extended_errcode(db)) ? Verdict::Damaged : Verdict::Refused,
            std::string(what) + " (" + sqlite3_errmsg(db) + ")"};
}

std::optional<long long> queryInteger(sqlite3* db, const char* sql) {
    Statement statement = prepare(db, sql);
    if (!statement || sqlite3_step(statement.get()) != SQLITE_ROW) return std::nullopt;
    return sqlite3_column_int64(statement.get(), 0);
}

// Our table: exactly key (the primary key), type, value and crc, no triggers, every key stored as text.
Judgement judgeShape(sqlite3* db) {
    const std::optional<std::string> kind =
        queryText(db,
                  "SELECT coalesce((SELECT type FROM sqlite_master WHERE type IN ('table', 'view') AND "
                  "name = 'entries' COLLATE NOCASE), 'none')");
    if (!kind) return failure(db, "its schema cannot be read");
    if (*kind == "none") return {Verdict::Sound, ""};
    if (*kind == "view") return {Verdict::Reshape, "\"entries\" is a view"};
    const std::optional<long long> columns = queryInteger(db, "SELECT count(*) FROM pragma_table_info('entries')");
    const std::optional<long long> fitting =
        queryInteger(db,
                     "SELECT count(*) FROM pragma_table_info('entries') WHERE "
                     "(lower(name) = 'key' AND pk = 1) OR (lower(name) IN ('type', 'value', 'crc') AND pk = 0)");
    const std::optional<long long> triggers = queryInteger(
        db, "SELECT count(*) FROM sqlite_master WHERE type = 'trigger' AND tbl_name = 'entries' COLLATE NOCASE");
    if (!columns || !fitting || !triggers) return failure(db, "its table cannot be read");
    if (*columns == 3 && *fitting == 3 && !salvage::hasChecksums(db)) {
        return {Verdict::Reshape, "its values carry no checksums yet"};
    }
    if (*columns != 4 || *fitting != 4 || *triggers != 0) return {Verdict::Reshape, "its table has another shape"};
    const std::optional<long long> otherKeys =
        queryInteger(db, "SELECT count(*) FROM (SELECT 1 FROM entries WHERE typeof(key) != 'text' LIMIT 1)");
    if (!otherKeys) return failure(db, "its table cannot be read");
    if (*otherKeys != 0) return {Verdict::Reshape, "some keys are not stored as text"};
    return {Verdict::Sound, ""};
}

// Judges a file without changing it: readable, writable (a write that is rolled back), our shape.
Judgement judge(sqlite3* db) {
    const std::optional<std::string> check = queryText(db, "PRAGMA quick_check");
    if (!check) return failure(db, "it cannot be read");
    if (*check != "ok") return {Verdict::Damaged, "integrity check failed"};
    if (sqlite3_db_readonly(db, "main") == 1) return {Verdict::Refused, "it opens read-only"};
    if (!execute(db, "BEGIN IMMEDIATE")) return failure(db, "it cannot be written");
    const bool wrote = execute(db, "CREATE TABLE main.write_probe(x)");
    const Judgement probe = wrote ? Judgement{Verdict::Sound, ""} : failure(db, "it cannot be written");
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return wrote ? judgeShape(db) : probe;
}

// One table of our shape in place of whatever "entries" was, in one transaction: each key once, as
// text, with its newest value (the last row written where rows have an order), and its checksum
// taken of what the new table holds.
bool rebuild(sqlite3* db) {
    const std::optional<std::string> kind =
        queryText(db, "SELECT type FROM sqlite_master WHERE name = 'entries' COLLATE NOCASE");
    if (!kind) return false;
    const std::string copy =
        std::string(
            "INSERT OR REPLACE INTO entries_rebuilt(key, type, value) SELECT CAST(key AS TEXT), type, value "
            "FROM entries WHERE key IS NOT NULL AND type IS NOT NULL") +
        (salvage::hasRowid(db) ? " ORDER BY rowid" : "");
    const bool done =
        execute(db, "BEGIN IMMEDIATE") && execute(db, "DROP TABLE IF EXISTS entries_rebuilt") &&
        execute(db,
                "CREATE TABLE entries_rebuilt(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value, crc "
                "INTEGER) WITHOUT ROWID") &&
        execute(db, copy.c_str()) && execute(db, "UPDATE entries_rebuilt SET crc = entry_crc(key, type, value)") &&
        execute(db, *kind == "view" ? "DROP VIEW entries" : "DROP TABLE entries") &&
        execute(db, "ALTER TABLE entries_rebuilt RENAME TO entries") && execute(db, "COMMIT");
    if (!done) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return done;
}

// WAL with full syncs: a commit is durable once flush returns, and a crash mid-commit leaves the
// previous commit intact. Where WAL is unavailable SQLite keeps its rollback journal, equally safe.
// Secure delete overwrites what is deleted, so an erased secret leaves no trace in the pages.
bool configure(sqlite3* db) {
    return queryText(db, "PRAGMA journal_mode=WAL") && execute(db, "PRAGMA synchronous=FULL") &&
           execute(db, "PRAGMA secure_delete=ON") && execute(db, kCreateEntries) &&
           execute(db, backup::kCreateLineage);
}

// Whether this process may write the file (its owner's write bit too, which root would pass over).
bool mayWrite(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && (status.st_mode & S_IWUSR) != 0 && ::access(path.c_str(), W_OK) == 0;
}

enum class Lock { Held, Busy, Unavailable };

// Held on "<store>.lock" for the instance's life: a second instance on the same folder would
// write from its own stale values over the first one's. Unavailable where the folder cannot be
// written, and then no instance writes the store anyway.
Lock lockStore(const std::string& path, int* fd) {
    const std::string lockPath = path + ".lock";
    *fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    // One made read only along with the store's files locks as well.
    if (*fd < 0) *fd = ::open(lockPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (*fd < 0) return Lock::Unavailable;
    if (::flock(*fd, LOCK_EX | LOCK_NB) == 0) return Lock::Held;
    const bool busy = errno == EWOULDBLOCK;
    ::close(*fd);
    *fd = -1;
    return busy ? Lock::Busy : Lock::Unavailable;
}

// A run that could not write the store leaves its log and index with the store's mode then (read
// only), and SQLite refuses every write to a store that can be written again while they stay so.
// With the lock held no one else has them open: their owner's write bit is put back, and an index
// that stays read only (it holds nothing the log does not) is removed, to be rebuilt at the open.
void mendReadOnlyLogs(const std::string& path) {
    if (!mayWrite(path)) return;
    std::error_code error;
    for (const char* suffix : {"-wal", "-shm"}) {
        const std::string file = path + suffix;
        if (!std::filesystem::is_regular_file(file, error) || mayWrite(file)) continue;
        std::filesystem::permissions(file, std::filesystem::perms::owner_write, std::filesystem::perm_options::add,
                                     error);
        if (!error && mayWrite(file)) {
            log(LogLevel::Warning, kTag, "%s was left read only by an earlier run; it is writable again", file.c_str());
        } else if (std::string(suffix) == "-shm" && std::filesystem::remove(file, error)) {
            log(LogLevel::Warning, kTag, "removed the read-only index %s left by an earlier run", file.c_str());
        }
    }
}

uint32_t bigEndian(const unsigned char* bytes) {
    return static_cast<uint32_t>(bytes[0]) << 24 | static_cast<uint32_t>(bytes[1]) << 16 |
           static_cast<uint32_t>(bytes[2]) << 8 | bytes[3];
}

// SQLite's running checksum of a log: pairs of 32-bit words, in the word order the magic names.
void logChecksum(const unsigned char* bytes, size_t size, bool bigEndianWords, uint32_t* s0, uint32_t* s1) {
    for (size_t i = 0; i + 8 <= size; i += 8) {
        uint32_t x0 = bigEndian(bytes + i);
        uint32_t x1 = bigEndian(bytes + i + 4);
        if (!bigEndianWords) {
            x0 = __builtin_bswap32(x0);
            x1 = __builtin_bswap32(x1);
        }
        *s0 += x0 + *s1;
        *s1 += x1 + *s0;
    }
}

// A log that is there and not empty, but that SQLite cannot read as it was written: a header that
// is not one SQLite wrote (its magic number, version and checksum), or a frame that fails its
// checksum with sound frames of the same log after it, up to a commit: SQLite stops at the first
// bad frame, and the commits after it would be lost unnoticed. (A crash tears only the last frames.)
bool logIsUnreadable(const std::string& logPath) {
    std::error_code error;
    const auto size = std::filesystem::file_size(logPath, error);
    if (error || size == 0) return false;
    std::string bytes(static_cast<size_t>(size), '\0');
    std::ifstream(logPath, std::ios::binary).read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    constexpr size_t kHeader = 32;
    constexpr size_t kFrameHeader = 24;
    if (size < kHeader) return true;
    const uint32_t magic = bigEndian(data);
    if ((magic & ~1u) != 0x377f0682u || bigEndian(data + 4) != 3007000u) return true;
    const bool bigEndianWords = (magic & 1u) != 0;
    uint32_t s0 = 0;
    uint32_t s1 = 0;
    logChecksum(data, 24, bigEndianWords, &s0, &s1);
    if (s0 != bigEndian(data + 24) || s1 != bigEndian(data + 28)) return true;
    const uint32_t pageSize = bigEndian(data + 8);
    if (pageSize < 512 || pageSize > 65536 || (pageSize & (pageSize - 1)) != 0) return true;
    const size_t frameSize = kFrameHeader + pageSize;
    // Whether the frame at `at` is of this log and sums right from the running checksum given.
    const auto sound = [&](size_t at, uint32_t a, uint32_t b) {
        const unsigned char* frame = data + at;
        if (std::memcmp(frame + 8, data + 16, 8) != 0) return false;
        logChecksum(frame, 8, bigEndianWords, &a, &b);
        logChecksum(frame + kFrameHeader, pageSize, bigEndianWords, &a, &b);
        return a == bigEndian(frame + 16) && b == bigEndian(frame + 20);
    };
    size_t at = kHeader;
    while (at + frameSize <= size && sound(at, s0, s1)) {
        s0 = bigEndian(data + at + 16);
        s1 = bigEndian(data + at + 20);
        at += frameSize;
    }
    // Past the first bad frame: a frame that sums right from the checksum its predecessor keeps
    // goes on the same log, and one that ends a commit means commits after the damage.
    bool onTheLog = false;
    for (size_t next = at + frameSize; next + frameSize <= size; next += frameSize) {
        const unsigned char* before = data + next - frameSize;
        if (!sound(next, bigEndian(before + 16), bigEndian(before + 20))) {
            if (onTheLog) return false;
            continue;
        }
        onTheLog = true;
        if (bigEndian(data + next + 4) != 0) return true;
    }
    return false;
}

// The first of "<path>.damaged", "<path>.damaged-2", ... that is free.
std::string damagedName(const std::string& path) {
    std::error_code error;
    std::string name = path + ".damaged";
    for (int n = 2; std::filesystem::exists(std::filesystem::symlink_status(name, error)); ++n) {
        name = path + ".damaged-" + std::to_string(n);
    }
    return name;
}

// Moves the file and its logs aside; the shared-memory index is rebuilt by whoever opens the copy.
bool moveAside(const std::string& path, const std::string& copy, std::string* why) {
    std::error_code error;
    std::filesystem::rename(path, copy, error);
    if (error) {
        *why = error.message();
        return false;
    }
    // A log left at the old name would be replayed into the fresh store: moved, or else removed.
    for (const char* log : {"-wal", "-journal"}) {
        if (!std::filesystem::exists(path + log, error)) continue;
        std::filesystem::rename(path + log, copy + log, error);
        if (error) std::filesystem::remove(path + log, error);
    }
    std::filesystem::remove(path + "-shm", error);
    return true;
}

}  // namespace

salvage::RowSink UserDefault::rowKeeper(bool checked, bool fillOnly, int* unknown, int* failed) {
    return [this, checked, fillOnly, unknown, failed](sqlite3_stmt* row, bool newer) {
        if (checked && !checksum::matches(row)) {
            ++*failed;
            return;
        }
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
        std::optional<Value> value = valueFromRow<Value>(row);
        if (!key || !value) {
            ++*unknown;
            return;
        }
        std::string name(key, static_cast<size_t>(sqlite3_column_bytes(row, 0)));
        if (newer && !fillOnly) {
            _values.insert_or_assign(std::move(name), Entry{std::move(*value), false});
        } else {
            _values.emplace(std::move(name), Entry{std::move(*value), false});
        }
    };
}

bool UserDefault::openFresh(const std::string& path) {
    sqlite3* raw = nullptr;
    const int opened =
        sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    Database db(raw);  // a failed open still needs closing
    if (opened != SQLITE_OK || (sqlite3_busy_timeout(db.get(), 2000), !checksum::registerFunction(db.get())) ||
        !configure(db.get())) {
        log(LogLevel::Error, kTag, "cannot create %s (%s); keeping values in memory only", path.c_str(),
            raw ? sqlite3_errmsg(raw) : sqlite3_errstr(opened));
        return false;
    }
    // Named and checkpointed at once, so that the file itself (not only its log) tells its copies apart.
    const long long lineage = backup::newLineage();
    const std::string stamp =
        "PRAGMA application_id = " + std::to_string(lineage) + "; " + backup::recordLineage(lineage);
    if (execute(db.get(), stamp.c_str()) &&
        sqlite3_wal_checkpoint_v2(db.get(), nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr) == SQLITE_OK) {
        _lineage = lineage;
    }
    _db = std::move(db);
    return true;
}

void UserDefault::open(const std::string& path) {
    const Lock lock = lockStore(path, &_lockFd);
    if (lock == Lock::Busy) {
        // Read as the other instance last committed; nothing of this one's reaches the file.
        sqlite3* raw = nullptr;
        if (sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) == SQLITE_OK) {
            sqlite3_busy_timeout(raw, 2000);
            int unknown = 0;
            int failed = 0;
            salvage::readAll(raw, rowKeeper(salvage::hasChecksums(raw), false, &unknown, &failed));
        }
        sqlite3_close_v2(raw);
        log(LogLevel::Error, kTag,
            "%s is in use by another instance of the game; this one keeps its changes in memory only", path.c_str());
        return;
    }
    backup::removeLeftovers(path);
    if (lock == Lock::Held) mendReadOnlyLogs(path);
    std::error_code error;
    if (!std::filesystem::exists(std::filesystem::symlink_status(path, error))) {
        // A store deleted beside its copy: the copy's values, not a fresh start.
        long long copyGeneration = 0;
        const size_t restored = readBackup(path, 0, &copyGeneration);
        if (restored == 0) {
            openFresh(path);
            return;
        }
        _salvage = Salvage{"", 0, restored, true, "it is missing"};
        log(LogLevel::Error, kTag, "%s is missing; %zu values restored from its last good copy", path.c_str(),
            restored);
        commitRestored(path, copyGeneration);
        return;
    }
    // SQLite passes over a log it cannot read as if it were empty: the commits in it would go unnoticed.
    const bool unreadableLog = logIsUnreadable(path + "-wal");
    sqlite3* raw = nullptr;
    const int opened = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    Database db(raw);
    if (opened != SQLITE_OK) {
        log(LogLevel::Error, kTag, "cannot open %s (%s); keeping values in memory only", path.c_str(),
            raw ? sqlite3_errmsg(raw) : sqlite3_errstr(opened));
        serveFromBackup(path, 0, "it cannot be opened");
        return;
    }
    sqlite3_busy_timeout(db.get(), 2000);
    checksum::registerFunction(db.get());

    // Nothing is changed before the file is judged: the switch to WAL rewrites its header.
    Judgement judgement = judge(db.get());
    if (judgement.verdict == Verdict::Reshape) {
        log(LogLevel::Warning, kTag, "%s: %s; rebuilding it", path.c_str(), judgement.why.c_str());
        judgement =
            rebuild(db.get()) ? Judgement{Verdict::Sound, ""} : failure(db.get(), "its table cannot be rebuilt");
    }
    int unknown = 0;
    int failed = 0;
    const salvage::RowSink keep = rowKeeper(salvage::hasChecksums(db.get()), false, &unknown, &failed);
    if (judgement.verdict == Verdict::Refused) {
        serveReadOnly(db.get(), path, judgement.why);
        return;
    }
    if (judgement.verdict == Verdict::Sound) {
        if (!configure(db.get())) {
            judgement = failure(db.get(), "it cannot be set up");
        } else if (!salvage::readAll(db.get(), keep)) {
            judgement = failure(db.get(), "its values cannot be read");
        } else if (failed > 0) {
            judgement = {Verdict::Damaged, std::to_string(failed) + " values fail their checksums"};
        } else if (unreadableLog) {
            judgement = {Verdict::Damaged, "its log is unreadable"};
        }
    }
    if (judgement.verdict == Verdict::Sound) {
        if (unknown > 0) log(LogLevel::Warning, kTag, "skipped %d entries of unknown type", unknown);
        const long long generation = backup::generationOf(db.get()).value_or(0);
        const long long lineage = backup::lineageOf(db.get()).value_or(0);
        Database copy(backup::openCopy(path));
        const long long copyGeneration = copy ? backup::generationOf(copy.get()).value_or(-1) : -1;
        const long long copyLineage = copy ? backup::lineageOf(copy.get()).value_or(0) : 0;
        const bool ownCopy = lineage != 0 && copyLineage == lineage;
        const long long copyRows = copy ? backup::rowCount(copy.get()).value_or(-1) : -1;
        copy.reset();
        const long long rows = backup::rowCount(db.get()).value_or(-1);
        // A file that never took a commit (emptied, or made afresh by a run that could not write)
        // holds nothing of its own: the copy beside it is the player's progress, whoever made it.
        if (generation == 0 && rows == 0 && copyGeneration > 0 && copyRows != 0) {
            restore(std::move(db), path, 0, "it holds no values, its copy is at generation " +
                                                std::to_string(copyGeneration));
            return;
        }
        // A file behind its own copy lost commits (a log gone or replaced): the copy is newer.
        if (ownCopy && copyGeneration > generation) {
            restore(std::move(db), path, lineage,
                    "it is at generation " + std::to_string(generation) + ", behind its copy at " +
                        std::to_string(copyGeneration));
            return;
        }
        // Rows gone from a page that still passes the check: its copy of the same commit has more.
        if (ownCopy && copyGeneration == generation && copyRows >= 0 && rows != copyRows) {
            const std::string why = "it holds " + std::to_string(rows) + " values, its copy of the same generation " +
                                    std::to_string(copyRows);
            log(LogLevel::Error, kTag, "%s is damaged: %s; salvaging what can be read", path.c_str(), why.c_str());
            restore(std::move(db), path, lineage, why);
            return;
        }
        // Also where a damaged header cannot take it along.
        if (lineage != 0 && backup::recordedLineage(db.get()) != lineage) {
            execute(db.get(), backup::recordLineage(lineage).c_str());
        }
        _db = std::move(db);
        _generation = generation;
        _lineage = lineage;
        _backupDue = copyGeneration != generation || copyLineage != lineage;
        return;
    }
    if (judgement.verdict == Verdict::Refused) {
        _values.clear();
        serveReadOnly(db.get(), path, judgement.why);
        return;
    }
    log(LogLevel::Error, kTag, "%s is damaged: %s; salvaging what can be read", path.c_str(), judgement.why.c_str());
    const long long lineage = backup::lineageOf(db.get()).value_or(0);
    restore(std::move(db), path, lineage, judgement.why);
}

void UserDefault::serveReadOnly(sqlite3* db, const std::string& path, const std::string& why) {
    int unknown = 0;
    int failed = 0;
    std::optional<long long> lineage = backup::lineageOf(db);
    // What can be read still serves this run; where SQLite cannot read it as usual (no index can be
    // made beside it: a read-only folder, a full disk), read as it stands.
    bool read = salvage::readAll(db, rowKeeper(salvage::hasChecksums(db), false, &unknown, &failed));
    if (!read) {
        _values.clear();
        Database plain(backup::openImmutable(path));
        if (plain) {
            read = salvage::readAll(plain.get(),
                                    rowKeeper(salvage::hasChecksums(plain.get()), false, &unknown, &failed));
            if (!lineage) lineage = backup::lineageOf(plain.get());
        }
    }
    log(LogLevel::Error, kTag,
        "%s is refused: %s; keeping values in memory (lost at exit unless it can be written by then), each flush "
        "tries it again",
        path.c_str(), why.c_str());
    if (_values.empty()) serveFromBackup(path, lineage.value_or(0), why);
    _retryOpen = true;
}

void UserDefault::retryOpen() {
    // Another instance may have taken the folder meanwhile: its values are newer than these.
    if (_lockFd < 0 && lockStore(_path, &_lockFd) == Lock::Busy) {
        std::lock_guard<std::mutex> lock(_mutex);
        _retryOpen = false;
        return;
    }
    if (_lockFd >= 0) mendReadOnlyLogs(_path);
    sqlite3* raw = nullptr;
    const int opened = sqlite3_open_v2(_path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    Database db(raw);
    if (opened != SQLITE_OK) return;
    sqlite3_busy_timeout(db.get(), 2000);
    checksum::registerFunction(db.get());
    if (judge(db.get()).verdict != Verdict::Sound || !configure(db.get())) return;
    // The file holds what it held at the start; only what changed since goes in, by the flush.
    _generation = backup::generationOf(db.get()).value_or(0);
    _lineage = backup::lineageOf(db.get()).value_or(0);
    _db = std::move(db);
    _backupDue = true;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _persistent = true;
        _retryOpen = false;
        _saveFailing = false;  // what waits goes in with the flush that called; told again only after it
    }
    log(LogLevel::Warning, kTag, "%s can be written again; changes are saved from now on", _path.c_str());
    startWriter();
}

void UserDefault::commitRestored(const std::string& path, long long copyGeneration) {
    if (!openFresh(path)) return;
    _generation = std::max(_generation, copyGeneration);
    // Left to the next flush when it fails; the copy, the only place that holds them, stays as it is till then.
    if (!commitEverything()) {
        _saveFailing = true;
        return;
    }
    _backupDue = true;
}

bool UserDefault::commitEverything() {
    Changes all;
    {
        std::lock_guard<std::mutex> values(_mutex);
        for (auto entry = _values.begin(); entry != _values.end(); ++entry) markDirty(entry);
        all = takeChanges();
    }
    if (commit(all)) return true;
    std::lock_guard<std::mutex> values(_mutex);
    for (auto entry = _values.begin(); entry != _values.end(); ++entry) markDirty(entry);
    return false;
}

bool UserDefault::storeGone() const {
    std::error_code error;
    return std::filesystem::symlink_status(_path, error).type() == std::filesystem::file_type::not_found;
}

bool UserDefault::putBack() {
    const std::filesystem::path folder = std::filesystem::path(_path).parent_path();
    std::error_code error;
    if (std::filesystem::create_directories(folder, error)) {
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all, error);
    }
    // The old lock went with the folder: another instance started meanwhile holds the new one.
    if (_lockFd >= 0) ::close(_lockFd);
    _lockFd = -1;
    const Lock lock = lockStore(_path, &_lockFd);
    if (lock != Lock::Held || !openFresh(_path)) {
        log(LogLevel::Error, kTag, "%s was removed while the game ran and cannot be written again (%s)", _path.c_str(),
            lock == Lock::Busy ? "another instance uses the folder" : "the folder cannot be made");
        return false;
    }
    if (!commitEverything()) return false;
    log(LogLevel::Warning, kTag, "%s was removed while the game ran; every value is written into it again",
        _path.c_str());
    return true;
}

size_t UserDefault::salvageRows(Database damaged, const std::string& path) {
    int unknown = 0;
    int failed = 0;
    // A damaged header or schema page hides everything else: nothing checks what SQLite reads.
    execute(damaged.get(), "PRAGMA writable_schema=ON");
    if (prepare(damaged.get(), "SELECT key, type, value FROM entries")) {
        salvage::readRows(damaged.get(), rowKeeper(salvage::hasChecksums(damaged.get()), false, &unknown, &failed));
        damaged.reset();
    } else {
        damaged.reset();
        // An unreadable header: read a copy with a sound one.
        const std::string copy = path + ".salvaging";
        if (salvage::copyWithSoundHeader(path, copy)) {
            sqlite3* raw = nullptr;
            if (sqlite3_open_v2(copy.c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) == SQLITE_OK) {
                execute(raw, "PRAGMA writable_schema=ON");
                salvage::readRows(raw, rowKeeper(salvage::hasChecksums(raw), false, &unknown, &failed));
            }
            sqlite3_close_v2(raw);
            std::error_code error;
            std::filesystem::remove(copy, error);
        }
    }
    if (unknown > 0 || failed > 0) {
        log(LogLevel::Warning, kTag, "skipped %d damaged or unknown entries and %d failing their checksums", unknown,
            failed);
    }
    return _values.size();
}

size_t UserDefault::readBackup(const std::string& path, long long lineage, long long* generation) {
    *generation = 0;
    Database copy(backup::openCopy(path));
    if (!copy) return 0;
    // A copy whose header is unreadable is read through a copy with a sound one; its lineage is
    // then the one its table keeps.
    const std::string repaired = backup::pathFor(path) + ".salvaging";
    std::error_code error;
    std::optional<long long> copyLineage = backup::lineageOf(copy.get());
    if (!prepare(copy.get(), "SELECT key, type, value FROM entries")) {
        copy.reset();
        if (salvage::copyWithSoundHeader(backup::pathFor(path), repaired)) copy.reset(backup::openImmutable(repaired));
        if (!copy) {
            std::filesystem::remove(repaired, error);
            return 0;
        }
        copyLineage = backup::recordedLineage(copy.get());
    }
    if (lineage != 0 && copyLineage != lineage) {
        log(LogLevel::Warning, kTag, "the copy beside %s belongs to another store; none of its values is taken",
            path.c_str());
        copy.reset();
        std::filesystem::remove(repaired, error);
        return 0;
    }
    const size_t before = _values.size();
    int unknown = 0;
    int failed = 0;
    if (queryText(copy.get(), "PRAGMA quick_check") == "ok") {
        salvage::readAll(copy.get(), rowKeeper(true, true, &unknown, &failed));
    } else {
        execute(copy.get(), "PRAGMA writable_schema=ON");
        salvage::readRows(copy.get(), rowKeeper(true, true, &unknown, &failed));
    }
    *generation = backup::generationOf(copy.get()).value_or(0);
    copy.reset();
    std::filesystem::remove(repaired, error);
    if (unknown > 0 || failed > 0) {
        log(LogLevel::Warning, kTag, "the last good copy is damaged too: %d entries skipped", unknown + failed);
    }
    return _values.size() - before;
}

void UserDefault::serveFromBackup(const std::string& path, long long lineage, const std::string& why) {
    long long generation = 0;
    const size_t restored = readBackup(path, lineage, &generation);
    if (restored == 0) return;
    _salvage = Salvage{"", 0, restored, true, why};
    log(LogLevel::Error, kTag, "%zu values restored from the last good copy of %s for this run", restored,
        path.c_str());
}

void UserDefault::restore(Database damaged, const std::string& path, long long lineage, const std::string& why) {
    _values.clear();
    // A file behind its own copy holds only older values; otherwise what it still holds is the newer.
    const long long generation = backup::generationOf(damaged.get()).value_or(-1);
    Database copy(backup::openCopy(path));
    const bool copyIsNewer = copy && lineage != 0 && backup::lineageOf(copy.get()) == lineage &&
                             backup::generationOf(copy.get()).value_or(-1) > generation;
    copy.reset();
    const size_t salvaged = copyIsNewer ? 0 : salvageRows(std::move(damaged), path);
    damaged.reset();
    long long copyGeneration = 0;
    const size_t restored = readBackup(path, lineage, &copyGeneration);
    _salvage = Salvage{damagedName(path), salvaged, restored, restored > 0, why};
    std::string whyNot;
    if (!moveAside(path, _salvage->damagedCopy, &whyNot)) {
        log(LogLevel::Error, kTag,
            "cannot move the damaged %s aside (%s); keeping the %zu values read from it in memory only", path.c_str(),
            whyNot.c_str(), _values.size());
        _salvage->damagedCopy.clear();
        return;
    }
    commitRestored(path, copyGeneration);
    log(LogLevel::Error, kTag,
        "%zu values salvaged from the damaged store and %zu restored from its last good copy into a fresh one; the "
        "damaged file is kept as %s",
        salvaged, restored, _salvage->damagedCopy.c_str());
}

}  // namespace engine
