#include "engine/UserDefault.h"

#include <sqlite3.h>

#include <cmath>
#include <limits>

#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace engine {
namespace {

constexpr const char* kTag = "UserDefault";

// Type codes are on disk: never renumber. Code = variant index + 1.
enum TypeCode : int { kBool = 1, kInteger = 2, kFloat = 3, kDouble = 4, kString = 5 };

std::unique_ptr<UserDefault>& instanceSlot() {
    static std::unique_ptr<UserDefault> slot;
    return slot;
}

struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// These helpers leave reporting to the caller, which logs once with sqlite3_errmsg.
Statement prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) return nullptr;
    return Statement(statement);
}

bool execute(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

// The first column of the first row of a query such as a pragma.
std::optional<std::string> queryText(sqlite3* db, const char* sql) {
    Statement statement = prepare(db, sql);
    if (!statement || sqlite3_step(statement.get()) != SQLITE_ROW) return std::nullopt;
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement.get(), 0));
    return std::string(text ? text : "");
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

bool bindKey(sqlite3_stmt* statement, const std::string& key) {
    return sqlite3_bind_text64(statement, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8) == SQLITE_OK;
}

// Runs a bound statement once and readies it for the next row.
bool stepOnce(sqlite3_stmt* statement) {
    const bool done = sqlite3_step(statement) == SQLITE_DONE;
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return done;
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

UserDefault::UserDefault(const std::string& path) {
    sqlite3* raw = nullptr;
    const int opened =
        sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    std::unique_ptr<sqlite3, DatabaseCloser> db(raw);  // a failed open still needs closing
    if (opened != SQLITE_OK) {
        log(LogLevel::Error, kTag, "cannot open %s (%s); keeping values in memory only", path.c_str(),
            raw ? sqlite3_errmsg(raw) : sqlite3_errstr(opened));
        return;
    }
    sqlite3_busy_timeout(db.get(), 2000);

    // WAL with full syncs: a commit is durable once flush returns, and a crash mid-commit leaves the
    // previous commit intact. Where WAL is unavailable SQLite keeps its rollback journal, equally safe.
    const std::optional<std::string> check = queryText(db.get(), "PRAGMA quick_check");
    const bool usable = check && *check == "ok" && queryText(db.get(), "PRAGMA journal_mode=WAL") &&
                        execute(db.get(), "PRAGMA synchronous=FULL") &&
                        execute(db.get(),
                                "CREATE TABLE IF NOT EXISTS entries("
                                "key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID");
    Statement select = usable ? prepare(db.get(), "SELECT key, type, value FROM entries") : nullptr;
    if (!select) {
        log(LogLevel::Error, kTag, "%s is damaged or unreadable (%s); keeping values in memory only", path.c_str(),
            check && *check != "ok" ? "integrity check failed" : sqlite3_errmsg(db.get()));
        return;
    }
    int step = SQLITE_ROW;
    int unknown = 0;
    while ((step = sqlite3_step(select.get())) == SQLITE_ROW) {
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(select.get(), 0));
        const int keySize = sqlite3_column_bytes(select.get(), 0);
        std::optional<Value> value = valueFromRow<Value>(select.get());
        if (!value) {
            ++unknown;
            continue;
        }
        _values.emplace(std::string(key ? key : "", static_cast<size_t>(keySize)), std::move(*value));
    }
    if (step != SQLITE_DONE) {
        log(LogLevel::Error, kTag, "%s is damaged (%s); keeping values in memory only", path.c_str(),
            sqlite3_errmsg(db.get()));
        _values.clear();
        return;
    }
    if (unknown > 0) log(LogLevel::Warning, kTag, "skipped %d entries of unknown type", unknown);
    _db = std::move(db);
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
    for (auto change = _pending.begin(); written && change != _pending.end(); ++change) {
        const std::string& key = change->first;
        const std::optional<Value>& value = change->second;
        if (value) {
            written = bindKey(upsert.get(), key) &&
                      sqlite3_bind_int(upsert.get(), 2, static_cast<int>(value->index()) + 1) == SQLITE_OK &&
                      bindValue(upsert.get(), 3, *value) && stepOnce(upsert.get());
        } else {
            written = bindKey(remove.get(), key) && stepOnce(remove.get());
        }
    }
    upsert.reset();
    remove.reset();
    if (written && execute(db, "COMMIT")) {
        _pending.clear();
        return;
    }
    log(LogLevel::Error, kTag, "flush failed (%s); changes kept for the next flush", sqlite3_errmsg(db));
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
}

}  // namespace engine
