#include "engine/UserDefault.h"

#include <sqlite3.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <type_traits>

#include "SqliteStatements.h"
#include "StoreBackup.h"
#include "StoreChecksum.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Singleton.h"

namespace engine {
namespace {

using sqlite::execute;
using sqlite::prepare;
using sqlite::Statement;

constexpr const char* kTag = "UserDefault";

thread_local int frameDepth = 0;

// Binds the value as SQLite keeps it and adds the same to its checksum: text, a double or an integer.
template <typename Value>  // UserDefault::Value, which is private
bool bindValue(sqlite3_stmt* statement, int column, const Value& value, checksum::RowChecksum* crc) {
    return std::visit(
        [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::string>) {
                crc->text(v);
                return sqlite3_bind_text64(statement, column, v.data(), v.size(), SQLITE_STATIC, SQLITE_UTF8);
            } else if constexpr (std::is_floating_point_v<T>) {
                crc->real(v);
                return sqlite3_bind_double(statement, column, v);
            } else {
                crc->integer(v);
                return sqlite3_bind_int(statement, column, v);
            }
        },
        value) == SQLITE_OK;
}

constexpr int kRowsPerUpsert = 64;

std::string upsertSql(int rows) {
    std::string sql = "INSERT OR REPLACE INTO entries(key, type, value, crc) VALUES(?, ?, ?, ?)";
    for (int row = 1; row < rows; ++row) sql += ", (?, ?, ?, ?)";
    return sql;
}

bool bindKey(sqlite3_stmt* statement, const std::string& key) { return sqlite::bindText(statement, 1, key); }

// Runs a bound statement once and readies it for the next row.
bool stepOnce(sqlite3_stmt* statement) {
    const bool done = sqlite3_step(statement) == SQLITE_DONE;
    sqlite3_reset(statement);
    return done;
}

}  // namespace

UserDefault::FrameScope::FrameScope() { ++frameDepth; }
UserDefault::FrameScope::~FrameScope() { --frameDepth; }

void UserDefault::DatabaseCloser::operator()(sqlite3* db) const { sqlite3_close_v2(db); }

UserDefault* UserDefault::getInstance() {
    return Singleton<UserDefault>::get([] {
        Singleton<UserDefault>::resetAtExit(&UserDefault::resetInstance);  // a clean exit flushes, joins the writer
        return new UserDefault(FileUtils::getInstance()->getWritablePath() + "/UserDefault.sqlite");
    });
}

void UserDefault::resetInstance() { Singleton<UserDefault>::reset(); }

UserDefault::UserDefault(const std::string& path) : _path(path) {
    open(path);
    _persistent = _db != nullptr;
    _saveFailing = _saveFailing || !_persistent;
    if (_persistent) startWriter();
}

UserDefault::~UserDefault() {
    flush();
    stopWriter();
    _db.reset();  // before the folder is let go
    if (_lockFd >= 0) ::close(_lockFd);
}

template <typename T>
T UserDefault::get(const char* key, T defaultValue) const {
    ENGINE_CHECK(key != nullptr, "UserDefault read with a null key");
    if (!key) return defaultValue;
    std::lock_guard<std::mutex> lock(_mutex);
    const auto found = _values.find(key);
    if (found == _values.end() || !found->second.value) return defaultValue;
    const T* value = std::get_if<T>(&*found->second.value);
    return value ? *value : defaultValue;
}

UserDefault::Values::iterator UserDefault::entryFor(std::string_view key) {
    const auto slot = _values.lower_bound(key);
    if (slot != _values.end() && slot->first == key) return slot;
    return _values.emplace_hint(slot, std::string(key), Entry{});
}

void UserDefault::markDirty(Values::iterator entry) {
    if (entry->second.dirty) return;
    entry->second.dirty = true;
    _dirty.push_back(entry);
}

void UserDefault::set(const char* key, Value value) {
    ENGINE_CHECK(key != nullptr, "UserDefault write with a null key");
    if (!key) return;
    std::lock_guard<std::mutex> lock(_mutex);
    const auto entry = entryFor(key);
    entry->second.value = std::move(value);
    if (_persistent || _retryOpen) markDirty(entry);
}

UserDefault::Changes UserDefault::takeChanges() {
    Changes changes;
    changes.reserve(_dirty.size());
    const auto take = [&](Values::iterator entry) {
        changes.emplace_back(entry->first, entry->second.value);
        entry->second.dirty = false;
        return entry->second.value ? std::next(entry) : _values.erase(entry);
    };
    if (_dirty.size() > _values.size() / 8) {
        // Most of the store changed: its own order is the key order.
        for (auto entry = _values.begin(); entry != _values.end();) {
            entry = entry->second.dirty ? take(entry) : std::next(entry);
        }
    } else {
        std::sort(_dirty.begin(), _dirty.end(), [](const auto& a, const auto& b) { return a->first < b->first; });
        for (const Values::iterator entry : _dirty) take(entry);
    }
    _dirty.clear();
    return changes;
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
    const auto found = _values.find(key);
    return found != _values.end() && found->second.value;
}

void UserDefault::deleteValueForKey(const char* key) {
    if (!key) return;
    std::lock_guard<std::mutex> lock(_mutex);
    const auto found = _values.find(key);
    if (found == _values.end() || !found->second.value) return;
    if (!_persistent && !_retryOpen) {
        _values.erase(found);
        return;
    }
    found->second.value.reset();  // kept until the flush takes the deletion
    markDirty(found);
}

bool UserDefault::isPersistent() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _persistent;
}

bool UserDefault::canSave() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return !_saveFailing;
}

bool UserDefault::takeUnsavedNotice() {
    std::lock_guard<std::mutex> lock(_mutex);
    if (!_saveFailing || _unsavedTold) return false;
    _unsavedTold = true;
    return true;
}

std::optional<UserDefault::Salvage> UserDefault::takeSalvageNotice() {
    std::lock_guard<std::mutex> lock(_mutex);
    if (_salvageTold) return std::nullopt;
    _salvageTold = true;
    return _salvage;
}

void UserDefault::flush() {
    bool retry = false;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        retry = _retryOpen;
    }
    if (retry) retryOpen();
    unsigned long long ticket = 0;
    {
        // Taken and queued under one lock, so that commits land in the order of the changes.
        std::lock_guard<std::mutex> lock(_mutex);
        if (!_persistent) return;
        if (!_dirty.empty()) ticket = enqueue(takeChanges());
    }
    if (frameDepth > 0) return;
    std::unique_lock<std::mutex> lock(_queueMutex);
    if (ticket == 0) ticket = _queued;
    _done.wait(lock, [&] { return _finished >= ticket; });
}

void UserDefault::flushAndWait() {
    flush();
    std::unique_lock<std::mutex> lock(_queueMutex);
    const unsigned long long ticket = _queued;
    _done.wait(lock, [&] { return _finished >= ticket; });
}

void UserDefault::settle() {
    flush();
    std::unique_lock<std::mutex> lock(_queueMutex);
    _done.wait(lock, [&] { return !_writing && !_backupDue && _queue.empty(); });
}

unsigned long long UserDefault::enqueue(Changes changes) {
    std::lock_guard<std::mutex> lock(_queueMutex);
    _queue.emplace_back(++_queued, std::move(changes));
    _wake.notify_one();
    return _queued;
}

void UserDefault::startWriter() { _writer = std::thread([this] { writerLoop(); }); }

void UserDefault::stopWriter() {
    if (!_writer.joinable()) return;
    {
        std::lock_guard<std::mutex> lock(_queueMutex);
        _stopping = true;
        _wake.notify_one();
    }
    _writer.join();
}

// Commits in order; once nothing waits, refreshes the copy beside the store. A commit that deletes
// refreshes it at once, before the flush that asked for it returns, so erased bytes leave both files.
void UserDefault::writerLoop() {
    std::unique_lock<std::mutex> lock(_queueMutex);
    for (;;) {
        _wake.wait(lock, [this] { return _stopping || !_queue.empty() || _backupDue; });
        if (!_queue.empty()) {
            auto [ticket, changes] = std::move(_queue.front());
            _queue.pop_front();
            _writing = true;
            lock.unlock();
            bool written = commit(changes);
            if (written && storeGone()) written = putBack();
            const bool deletes =
                std::any_of(changes.begin(), changes.end(), [](const auto& change) { return !change.second; });
            if (written && deletes) keepBackup();
            {
                std::lock_guard<std::mutex> values(_mutex);
                // Told again only when saving fails anew after it worked.
                if (written) _unsavedTold = false;
                _saveFailing = !written;
                // Its keys wait for the next flush, which writes what they hold then: never older.
                if (!written) {
                    for (const auto& change : changes) markDirty(entryFor(change.first));
                }
            }
            lock.lock();
            _writing = false;
            _finished = ticket;
            if (written) _backupDue = !deletes;
            _done.notify_all();
            // Freed once the flush waiting for it has gone on.
            lock.unlock();
            Changes().swap(changes);
            lock.lock();
            continue;
        }
        if (_backupDue) {
            _backupDue = false;
            _writing = true;
            lock.unlock();
            keepBackup();
            lock.lock();
            _writing = false;
            _done.notify_all();
            continue;
        }
        if (_stopping) return;
    }
}

void UserDefault::keepBackup() {
    if (!_db) return;
    std::string why;
    if (!backup::keep(_db.get(), _path, _generation, &why)) {
        std::error_code error;
        const bool previous = std::filesystem::is_regular_file(backup::pathFor(_path), error);
        log(LogLevel::Warning, kTag, "the copy of generation %lld was not kept: %s; %s", _generation, why.c_str(),
            previous ? "the previous one stays" : "there is no earlier copy");
    }
}

bool UserDefault::commit(const Changes& changes) {
    if (!_db || changes.empty()) return true;
    sqlite3* db = _db.get();
    if (!execute(db, "BEGIN IMMEDIATE")) {
        log(LogLevel::Error, kTag, "flush failed (%s); changes kept for the next flush", sqlite3_errmsg(db));
        return false;
    }
    // Rows go in many to a statement, which saves most of a statement's own cost per row.
    Statement upsertMany = prepare(db, upsertSql(kRowsPerUpsert).c_str());
    Statement upsert = prepare(db, upsertSql(1).c_str());
    Statement remove = prepare(db, "DELETE FROM entries WHERE key = ?1");
    const long long generation = _generation + 1;
    // The generation tells an older file from its newer copy at the next open.
    std::string stamp = "PRAGMA user_version = " + std::to_string(generation);
    // The lineage tells a file's own copy from one another file left; any number but 0 will do.
    const long long lineage = _lineage != 0 ? _lineage : backup::newLineage();
    if (lineage != _lineage) {
        stamp += "; PRAGMA application_id = " + std::to_string(lineage) + "; " + backup::recordLineage(lineage);
    }
    bool written = upsertMany && upsert && remove && execute(db, stamp.c_str());
    // A row's parameters from `first`: key, type, value, checksum.
    const auto bindRow = [](sqlite3_stmt* statement, int first, const std::string& key, const Value& value) {
        const int type = static_cast<int>(value.index()) + 1;
        checksum::RowChecksum crc;
        crc.text(key).integer(type);
        return sqlite::bindText(statement, first, key) && sqlite3_bind_int(statement, first + 1, type) == SQLITE_OK &&
               bindValue(statement, first + 2, value, &crc) &&
               sqlite3_bind_int64(statement, first + 3, crc.value()) == SQLITE_OK;
    };
    // Each key is in the changes once, so their order does not matter: deletions first, then the
    // rows in full statements, and the few left over one by one.
    bool deletes = false;
    size_t upserts = 0;
    for (auto change = changes.begin(); written && change != changes.end(); ++change) {
        if (change->second) {
            ++upserts;
            continue;
        }
        deletes = true;
        written = bindKey(remove.get(), change->first) && stepOnce(remove.get());
    }
    const size_t inFullStatements = upserts - upserts % kRowsPerUpsert;
    size_t row = 0;
    for (auto change = changes.begin(); written && change != changes.end(); ++change) {
        if (!change->second) continue;
        if (row < inFullStatements) {
            const int slot = static_cast<int>(row % kRowsPerUpsert);
            written = bindRow(upsertMany.get(), 4 * slot + 1, change->first, *change->second) &&
                      (slot + 1 < kRowsPerUpsert || stepOnce(upsertMany.get()));
        } else {
            written = bindRow(upsert.get(), 1, change->first, *change->second) && stepOnce(upsert.get());
        }
        ++row;
    }
    upsertMany.reset();
    upsert.reset();
    remove.reset();
    if (written && execute(db, "COMMIT")) {
        _generation = generation;
        _lineage = lineage;
        // Secure delete zeroed the deleted bytes in the new pages; copying them over the old ones and
        // emptying the log leaves no older copy on disk, even when the process is killed next.
        if (deletes &&
            sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr) != SQLITE_OK) {
            log(LogLevel::Warning, kTag, "checkpoint after a deletion failed (%s)", sqlite3_errmsg(db));
        }
        return true;
    }
    log(LogLevel::Error, kTag, "flush failed (%s); changes kept for the next flush", sqlite3_errmsg(db));
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
}

}  // namespace engine
