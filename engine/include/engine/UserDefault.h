#pragma once
// The engine's persistent key/value store: typed values in "<writable path>/UserDefault.sqlite".
// Writes are visible to reads at once; flush() commits every change since the last flush in one
// transaction, so a crash keeps the last flushed state whole. Closing (resetInstance, process exit)
// flushes too. A value read under another type than it was stored with reads as the default.
// Each clean flush also leaves a checked copy of the store beside it ("UserDefault.sqlite.backup"),
// its last good generation, and each row carries a checksum. A damaged file, or one older than
// its copy, is restored at open from the copy, with every newer value still readable from it; the
// damaged file is kept beside it; a missing or empty file takes the copy's values. A file that
// cannot be written is left untouched and its values serve the run from memory, and each flush
// tries it again. One instance at a time uses a folder's store: a second one reads it and keeps
// its changes in memory.
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <variant>
#include <vector>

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
        size_t restoredValues = 0;  // values taken from the last good generation
        // The last good generation was used: progress may have gone back to the last flush before the damage.
        bool restoredFromBackup = false;
        std::string why;  // what was wrong with the file
        // Nothing came back, from the file or its copy: the player starts again.
        bool everythingLost() const { return salvagedValues == 0 && restoredValues == 0; }
    };

    // Flushes begun inside a frame (the Director's main loop holds one) leave their file work to
    // the store's writer thread and return at once, so no frame waits for the disk.
    class FrameScope {
    public:
        FrameScope();
        ~FrameScope();
        FrameScope(const FrameScope&) = delete;
        FrameScope& operator=(const FrameScope&) = delete;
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
    // Outside a frame the commit is durable once it returns; when it deletes a value, the value's
    // bytes are then gone from the files on disk (the backup included). Inside a frame the commit
    // is queued in order and lands shortly after; a crash before it keeps the previous commit whole.
    void flush();
    // Commits like flush and returns once the commit is durable, inside a frame too: for the save
    // points a crash must keep (a level's result, coins bought or found).
    void flushAndWait();
    // Returns once every flush so far is committed and the checked copy beside the store holds it.
    void settle();

    // False while the store lives in memory only: what is written is lost at exit.
    bool isPersistent() const;
    // Set when the file was found damaged at this open.
    const std::optional<Salvage>& getSalvage() const { return _salvage; }
    // The salvage of this open the first time it is asked for, nothing after: to tell the player once.
    std::optional<Salvage> takeSalvageNotice();
    // False while what is played cannot be saved: the store lives in memory, or its last flush failed.
    bool canSave() const;
    // True the first time it is asked while the store cannot save, then not again until a flush has
    // succeeded and a later one failed: to tell the player once.
    bool takeUnsavedNotice();

private:
    using Value = std::variant<bool, int, float, double, std::string>;
    using Changes = std::vector<std::pair<std::string, std::optional<Value>>>;  // in key order; nullopt deletes
    struct Entry {
        std::optional<Value> value;  // nullopt: deleted, until a flush takes the deletion
        bool dirty = false;          // changed since the last flush
    };
    using Values = std::map<std::string, Entry, std::less<>>;
    struct DatabaseCloser {
        void operator()(sqlite3* db) const;
    };
    using Database = std::unique_ptr<sqlite3, DatabaseCloser>;

    explicit UserDefault(const std::string& path);
    template <typename T>
    T get(const char* key, T defaultValue) const;
    void set(const char* key, Value value);
    // The entry of a key, made (as a deletion) when there is none.
    Values::iterator entryFor(std::string_view key);
    void markDirty(Values::iterator entry);
    // The changes since the last flush, in key order; the entries are clean after.
    Changes takeChanges();
    // Writes the changes in one transaction with the next generation number; false leaves the file as it was.
    bool commit(const Changes& changes);
    // Refreshes the checked copy from the committed file; logs a failure, which keeps the previous copy.
    void keepBackup();
    // Hands changes to the writer thread; returns its ticket.
    unsigned long long enqueue(Changes changes);
    void writerLoop();
    void startWriter();
    void stopWriter();

    void open(const std::string& path);
    bool openFresh(const std::string& path);
    // Rebuilds the values, into a fresh store, from what the damaged (or stale) file still holds and
    // from the last good generation of `lineage` (0: of any), the newer of the two first; the file is
    // kept aside. A null file: there is none, the copy alone gives the values.
    void restore(Database damaged, const std::string& path, long long lineage, const std::string& why);
    // Writes the values into a fresh store; the copy beside it is refreshed only once that commit is in.
    void commitRestored(const std::string& path, long long copyGeneration);
    // Every value into the store just opened; when the commit fails they all wait for the next flush.
    bool commitEverything();
    // The store's file gone from its place while the game runs (the data folder deleted or emptied):
    // commits would go on into a file no later start can find. Writes every value into a fresh store
    // at its place, the folder made again; false when it cannot be (another instance took the folder,
    // or it cannot be made). Run by the writer.
    bool storeGone() const;
    bool putBack();
    // For a file that cannot be written: its values serve the run from memory, or else the copy's,
    // and each flush tries the file again.
    void serveReadOnly(sqlite3* db, const std::string& path, const std::string& why);
    // Opens the file again for a store that lives in memory because it could not be written; once
    // it can, the store persists from then on. Called by flush, before the writer runs.
    void retryOpen();
    // Reads the damaged file's readable rows into the values; returns how many.
    size_t salvageRows(Database damaged, const std::string& path);
    // Adds the values of the last good generation that the values lack, when the copy is of
    // `lineage` (0: of any); returns how many, and the copy's generation in `generation`.
    size_t readBackup(const std::string& path, long long lineage, long long* generation);
    // For a store that lives in memory: the last good generation serves the run when the file gave nothing.
    void serveFromBackup(const std::string& path, long long lineage, const std::string& why);
    // Puts each row read into the values; `unknown` counts rows of no known type, `failed` rows
    // whose checksum is wrong or missing (in a table that keeps them: `checked`). `fillOnly` keeps
    // the values already there.
    std::function<void(sqlite3_stmt*, bool newer)> rowKeeper(bool checked, bool fillOnly, int* unknown, int* failed);

    mutable std::mutex _mutex;  // the values and the pending changes
    Values _values;
    std::vector<Values::iterator> _dirty;  // the entries changed since the last flush
    std::optional<Salvage> _salvage;
    bool _salvageTold = false;
    bool _persistent = false;  // under _mutex
    bool _saveFailing = false;  // under _mutex: in memory only, or the last commit failed
    bool _unsavedTold = false;  // under _mutex
    int _lockFd = -1;           // held while this instance uses the folder's store
    bool _retryOpen = false;    // under _mutex: in memory for want of writing, changes kept for a retry

    // The file side, used by one thread at a time: the opening one, then the writer.
    Database _db;  // null while the store lives in memory only
    std::string _path;
    long long _generation = 0;  // of the last commit; the copy beside the store names its own
    long long _lineage = 0;     // names the file and its copies; 0 until the first commit stamps it

    std::mutex _queueMutex;
    std::condition_variable _wake;  // to the writer
    std::condition_variable _done;  // to those waiting on it
    std::deque<std::pair<unsigned long long, Changes>> _queue;
    unsigned long long _queued = 0;     // last ticket handed out
    unsigned long long _finished = 0;   // last ticket written (or failed)
    bool _backupDue = false;
    bool _writing = false;
    bool _stopping = false;
    std::thread _writer;
};

}  // namespace engine
