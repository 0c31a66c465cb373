#pragma once
// The engine's persistent key/value store: typed values in "<writable path>/UserDefault.sqlite".
// Writes are visible to reads at once; flush() commits every change since the last flush in one
// transaction, so a crash keeps the last flushed state whole. Closing (resetInstance, process exit)
// flushes too. A value read under another type than it was stored with reads as the default.
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <variant>

struct sqlite3;

namespace engine {

class UserDefault {
public:
    // Opens the store in FileUtils' writable path on first use; an unusable file is logged and the
    // store then lives in memory only.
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
    void flush();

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

    mutable std::mutex _mutex;
    std::unique_ptr<sqlite3, DatabaseCloser> _db;  // null while the store lives in memory only
    std::map<std::string, Value, std::less<>> _values;
    std::map<std::string, std::optional<Value>> _pending;  // unflushed changes; nullopt deletes
};

}  // namespace engine
