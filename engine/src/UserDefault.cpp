#include "engine/UserDefault.h"

#include <sqlite3.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <system_error>

#include "SqliteStatements.h"
#include "StoreSalvage.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace engine {
namespace {

using sqlite::execute;
using sqlite::prepare;
using sqlite::queryText;
using sqlite::Statement;

constexpr const char* kTag = "UserDefault";

// Type codes are on disk: never renumber. Code = variant index + 1.
enum TypeCode : int { kBool = 1, kInteger = 2, kFloat = 3, kDouble = 4, kString = 5 };

std::unique_ptr<UserDefault>& instanceSlot() {
    static std::unique_ptr<UserDefault> slot;
    return slot;
}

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

template <typename Value>  // UserDefault::Value, which is private
bool bindValue(sqlite3_stmt* statement, int column, const Value& value) {
    return std::visit(
        [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::string>) {
                return sqlite3_bind_text64(statement, column, v.data(), v.size(), SQLITE_STATIC, SQLITE_UTF8);
            } else if constexpr (std::is_floating_point_v<T>) {
                return sqlite3_bind_double(statement, column, v);
            } else {
                return sqlite3_bind_int(statement, column, v);
            }
        },
        value) == SQLITE_OK;
}

bool bindKey(sqlite3_stmt* statement, const std::string& key) { return sqlite::bindText(statement, 1, key); }

// Runs a bound statement once and readies it for the next row.
bool stepOnce(sqlite3_stmt* statement) {
    const bool done = sqlite3_step(statement) == SQLITE_DONE;
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return done;
}

constexpr const char* kCreateEntries =
    "CREATE TABLE IF NOT EXISTS entries(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID";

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

// Our table: exactly key (the primary key), type and value, no triggers, every key stored as text.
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
                     "(lower(name) = 'key' AND pk = 1) OR (lower(name) IN ('type', 'value') AND pk = 0)");
    const std::optional<long long> triggers = queryInteger(
        db, "SELECT count(*) FROM sqlite_master WHERE type = 'trigger' AND tbl_name = 'entries' COLLATE NOCASE");
    if (!columns || !fitting || !triggers) return failure(db, "its table cannot be read");
    if (*columns != 3 || *fitting != 3 || *triggers != 0) return {Verdict::Reshape, "its table has another shape"};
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
// text, with its newest value (the last row written where rows have an order).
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
                "CREATE TABLE entries_rebuilt(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) "
                "WITHOUT ROWID") &&
        execute(db, copy.c_str()) && execute(db, *kind == "view" ? "DROP VIEW entries" : "DROP TABLE entries") &&
        execute(db, "ALTER TABLE entries_rebuilt RENAME TO entries") && execute(db, "COMMIT");
    if (!done) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return done;
}

// WAL with full syncs: a commit is durable once flush returns, and a crash mid-commit leaves the
// previous commit intact. Where WAL is unavailable SQLite keeps its rollback journal, equally safe.
// Secure delete overwrites what is deleted, so an erased secret leaves no trace in the pages.
bool configure(sqlite3* db) {
    return queryText(db, "PRAGMA journal_mode=WAL") && execute(db, "PRAGMA synchronous=FULL") &&
           execute(db, "PRAGMA secure_delete=ON") && execute(db, kCreateEntries);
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

void UserDefault::DatabaseCloser::operator()(sqlite3* db) const { sqlite3_close_v2(db); }

UserDefault* UserDefault::getInstance() {
    auto& slot = instanceSlot();
    if (!slot) {
        slot.reset(new UserDefault(FileUtils::getInstance()->getWritablePath() + "/UserDefault.sqlite"));
    }
    return slot.get();
}

void UserDefault::resetInstance() { instanceSlot().reset(); }

UserDefault::UserDefault(const std::string& path) { open(path); }

salvage::RowSink UserDefault::rowKeeper(int* unknown) {
    return [this, unknown](sqlite3_stmt* row, bool newer) {
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
        std::optional<Value> value = valueFromRow<Value>(row);
        if (!key || !value) {
            ++*unknown;
            return;
        }
        std::string name(key, static_cast<size_t>(sqlite3_column_bytes(row, 0)));
        if (newer) {
            _values.insert_or_assign(std::move(name), std::move(*value));
        } else {
            _values.emplace(std::move(name), std::move(*value));
        }
    };
}

bool UserDefault::openFresh(const std::string& path) {
    sqlite3* raw = nullptr;
    const int opened =
        sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    std::unique_ptr<sqlite3, DatabaseCloser> db(raw);  // a failed open still needs closing
    if (opened != SQLITE_OK || (sqlite3_busy_timeout(db.get(), 2000), !configure(db.get()))) {
        log(LogLevel::Error, kTag, "cannot create %s (%s); keeping values in memory only", path.c_str(),
            raw ? sqlite3_errmsg(raw) : sqlite3_errstr(opened));
        return false;
    }
    _db = std::move(db);
    return true;
}

void UserDefault::open(const std::string& path) {
    std::error_code error;
    if (!std::filesystem::exists(std::filesystem::symlink_status(path, error))) {
        openFresh(path);
        return;
    }
    sqlite3* raw = nullptr;
    const int opened = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    std::unique_ptr<sqlite3, DatabaseCloser> db(raw);
    if (opened != SQLITE_OK) {
        log(LogLevel::Error, kTag, "cannot open %s (%s); keeping values in memory only", path.c_str(),
            raw ? sqlite3_errmsg(raw) : sqlite3_errstr(opened));
        return;
    }
    sqlite3_busy_timeout(db.get(), 2000);

    // Nothing is changed before the file is judged: the switch to WAL rewrites its header.
    Judgement judgement = judge(db.get());
    if (judgement.verdict == Verdict::Reshape) {
        log(LogLevel::Warning, kTag, "%s: %s; rebuilding it", path.c_str(), judgement.why.c_str());
        judgement =
            rebuild(db.get()) ? Judgement{Verdict::Sound, ""} : failure(db.get(), "its table cannot be rebuilt");
    }
    int unknown = 0;
    const salvage::RowSink keep = rowKeeper(&unknown);
    if (judgement.verdict == Verdict::Refused) {
        // What can be read still serves this run.
        salvage::readAll(db.get(), keep);
        log(LogLevel::Error, kTag, "%s is refused: %s; keeping values in memory only, changes are lost at exit",
            path.c_str(), judgement.why.c_str());
        return;
    }
    if (judgement.verdict == Verdict::Sound) {
        if (!configure(db.get())) {
            judgement = failure(db.get(), "it cannot be set up");
        } else if (!salvage::readAll(db.get(), keep)) {
            judgement = failure(db.get(), "its values cannot be read");
        }
    }
    if (judgement.verdict == Verdict::Sound) {
        if (unknown > 0) log(LogLevel::Warning, kTag, "skipped %d entries of unknown type", unknown);
        _db = std::move(db);
        return;
    }
    if (judgement.verdict == Verdict::Refused) {
        log(LogLevel::Error, kTag, "%s: %s; keeping values in memory only, changes are lost at exit", path.c_str(),
            judgement.why.c_str());
        return;
    }
    log(LogLevel::Error, kTag, "%s is damaged: %s; salvaging what can be read", path.c_str(), judgement.why.c_str());
    salvage(db.release(), path);
}

void UserDefault::salvage(sqlite3* damagedRaw, const std::string& path) {
    std::unique_ptr<sqlite3, DatabaseCloser> damaged(damagedRaw);
    _values.clear();
    int unknown = 0;
    const salvage::RowSink keep = rowKeeper(&unknown);
    // A damaged header or schema page hides everything else: nothing checks what SQLite reads.
    execute(damaged.get(), "PRAGMA writable_schema=ON");
    if (prepare(damaged.get(), "SELECT key, type, value FROM entries")) {
        salvage::readRows(damaged.get(), keep);
        damaged.reset();
    } else {
        damaged.reset();
        // An unreadable header: read a copy with a sound one.
        const std::string copy = path + ".salvaging";
        if (salvage::copyWithSoundHeader(path, copy)) {
            sqlite3* raw = nullptr;
            if (sqlite3_open_v2(copy.c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) == SQLITE_OK) {
                execute(raw, "PRAGMA writable_schema=ON");
                salvage::readRows(raw, keep);
            }
            sqlite3_close_v2(raw);
            std::error_code error;
            std::filesystem::remove(copy, error);
        }
    }
    if (unknown > 0) log(LogLevel::Warning, kTag, "skipped %d damaged or unknown entries", unknown);

    _salvage = Salvage{damagedName(path), _values.size()};
    std::string why;
    if (!moveAside(path, _salvage->damagedCopy, &why)) {
        log(LogLevel::Error, kTag,
            "cannot move the damaged %s aside (%s); keeping the %zu values read from it in memory only", path.c_str(),
            why.c_str(), _values.size());
        _salvage->damagedCopy.clear();
        return;
    }
    if (!openFresh(path)) return;
    for (const auto& [key, value] : _values) _pending.emplace(key, value);
    flushLocked();
    log(LogLevel::Error, kTag,
        "%zu values salvaged from the damaged store into a fresh one; the damaged file is kept as %s", _values.size(),
        _salvage->damagedCopy.c_str());
}

UserDefault::~UserDefault() {
    std::lock_guard<std::mutex> lock(_mutex);
    flushLocked();
}

template <typename T>
T UserDefault::get(const char* key, T defaultValue) const {
    ENGINE_CHECK(key != nullptr, "UserDefault read with a null key");
    if (!key) return defaultValue;
    std::lock_guard<std::mutex> lock(_mutex);
    const auto found = _values.find(key);
    if (found == _values.end()) return defaultValue;
    const T* value = std::get_if<T>(&found->second);
    return value ? *value : defaultValue;
}

void UserDefault::set(const char* key, Value value) {
    ENGINE_CHECK(key != nullptr, "UserDefault write with a null key");
    if (!key) return;
    std::lock_guard<std::mutex> lock(_mutex);
    if (_db) _pending[key] = value;
    _values[key] = std::move(value);
}

bool UserDefault::getBoolForKey(const char* key, bool defaultValue) const { return get(key, defaultValue); }
int UserDefault::getIntegerForKey(const char* key, int defaultValue) const { return get(key, defaultValue); }
float UserDefault::getFloatForKey(const char* key, float defaultValue) const { return get(key, defaultValue); }
double UserDefault::getDoubleForKey(const char* key, double defaultValue) const { return get(key, defaultValue); }
std::string UserDefault::getStringForKey(const char* key, const std::string& defaultValue) const {
    return get(key, defaultValue);
}

void UserDefault::setBoolForKey(const char* key, bool value) { set(key, Value(std::in_place_type<bool>, value)); }
void UserDefault::setIntegerForKey(const char* key, int value) { set(key, Value(std::in_place_type<int>, value)); }
void UserDefault::setFloatForKey(const char* key, float value) { set(key, Value(std::in_place_type<float>, value)); }
void UserDefault::setDoubleForKey(const char* key, double value) {
    set(key, Value(std::in_place_type<double>, value));
}
void UserDefault::setStringForKey(const char* key, const std::string& value) {
    set(key, Value(std::in_place_type<std::string>, value));
}

bool UserDefault::hasKey(const char* key) const {
    if (!key) return false;
    std::lock_guard<std::mutex> lock(_mutex);
    return _values.count(key) > 0;
}

void UserDefault::deleteValueForKey(const char* key) {
    if (!key) return;
    std::lock_guard<std::mutex> lock(_mutex);
    if (_values.erase(key) > 0 && _db) _pending[key] = std::nullopt;
}

bool UserDefault::isPersistent() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _db != nullptr;
}

void UserDefault::flush() {
    std::lock_guard<std::mutex> lock(_mutex);
    flushLocked();
}

void UserDefault::flushLocked() {
    if (!_db || _pending.empty()) return;
    sqlite3* db = _db.get();
    if (!execute(db, "BEGIN IMMEDIATE")) return;
    Statement upsert = prepare(db, "INSERT OR REPLACE INTO entries(key, type, value) VALUES(?1, ?2, ?3)");
    Statement remove = prepare(db, "DELETE FROM entries WHERE key = ?1");
    bool written = upsert && remove;
    bool deletes = false;
    for (auto change = _pending.begin(); written && change != _pending.end(); ++change) {
        const std::string& key = change->first;
        const std::optional<Value>& value = change->second;
        if (value) {
            written = bindKey(upsert.get(), key) &&
                      sqlite3_bind_int(upsert.get(), 2, static_cast<int>(value->index()) + 1) == SQLITE_OK &&
                      bindValue(upsert.get(), 3, *value) && stepOnce(upsert.get());
        } else {
            deletes = true;
            written = bindKey(remove.get(), key) && stepOnce(remove.get());
        }
    }
    upsert.reset();
    remove.reset();
    if (written && execute(db, "COMMIT")) {
        _pending.clear();
        // Secure delete zeroed the deleted bytes in the new pages; copying them over the old ones and
        // emptying the log leaves no older copy on disk, even when the process is killed next.
        if (deletes &&
            sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr) != SQLITE_OK) {
            log(LogLevel::Warning, kTag, "checkpoint after a deletion failed (%s)", sqlite3_errmsg(db));
        }
        return;
    }
    log(LogLevel::Error, kTag, "flush failed (%s); changes kept for the next flush", sqlite3_errmsg(db));
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
}

}  // namespace engine
