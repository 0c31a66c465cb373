#pragma once
// The engine's persistent key/value store: typed values in "<writable path>/UserDefault.sqlite".
// Writes are visible to reads at once; flush() commits every change since the last flush in one
// transaction, so a crash keeps the last flushed state whole. Closing (resetInstance, process exit)
// flushes too. A value read under another type than it was stored with reads as the default.
// A damaged file is salvaged at open into a fresh store and kept beside it; a file that cannot be
// written is left untouched and the store lives in memory for the run.
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class UserDefault {
public:
    // What the open did with a damaged file: the values it could still read went into a fresh store
    // at the usual place, and the damaged file was kept under another name.
    struct Salvage {
        std::string damagedCopy;    // where the damaged file now lies; empty when it could not be moved
        size_t salvagedValues = 0;  // values read back from it
    };

    // Opens the store in FileUtils' writable path on first use; a file that cannot be opened or
    // written is logged and the store then lives in memory only.
    static UserDefault* getInstance();
    // Flushes and closes; the next getInstance() opens the store in the then-current writable path.
    static void resetInstance();

    ~UserDefault();
    UserDefault(const UserDefault&) = delete;
    UserDefault& operator=(const UserDefault&) = delete;

    bool getBoolForKey(const char* key, bool defaultValue = false) const;
    int getIntegerForKey(const char* key, int defaultValue = 0) const;
    float getFloatForKey(const char* key, float defaultValue = 0.f) const;
    double getDoubleForKey(const char* key, double defaultValue = 0.0) const;
    std::string getStringForKey(const char* key, const std::string& defaultValue = "") const;

    void setBoolForKey(const char* key, bool value);
    void setIntegerForKey(const char* key, int value);
    void setFloatForKey(const char* key, float value);
    void setDoubleForKey(const char* key, double value);
    void setStringForKey(const char* key, const std::string& value);

    bool hasKey(const char* key) const;
    void deleteValueForKey(const char* key);

    // Commits all changes since the last flush atomically. On failure they stay pending for the next flush.
    // When the flush deletes a value, its bytes are gone from the files on disk once it returns.
    void flush();

    // False while the store lives in memory only: what is written is lost at exit.
    bool isPersistent() const;
    // Set when the file was found damaged at this open.
    const std::optional<Salvage>& getSalvage() const { return _salvage; }

private:
    using Value = std::variant<bool, int, float, double, std::string>;
    struct DatabaseCloser {
        void operator()(sqlite3* db) const;
    };

    explicit UserDefault(const std::string& path);
    template <typename T>
    T get(const char* key, T defaultValue) const;
    void set(const char* key, Value value);
    void flushLocked();
    void open(const std::string& path);
    bool openFresh(const std::string& path);
    void salvage(sqlite3* damaged, const std::string& path);
    // Puts each row read into the values; `unknown` counts rows of no known type.
    std::function<void(sqlite3_stmt*, bool newer)> rowKeeper(int* unknown);

    mutable std::mutex _mutex;
    std::unique_ptr<sqlite3, DatabaseCloser> _db;  // null while the store lives in memory only
    std::map<std::string, Value, std::less<>> _values;
    std::map<std::string, std::optional<Value>> _pending;  // unflushed changes; nullopt deletes
    std::optional<Salvage> _salvage;
};

}  // namespace engine
