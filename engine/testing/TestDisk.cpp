#include "TestDisk.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <string>

namespace engine::testing {
namespace {

// The disk in use and the VFS it wraps; one instance at a time.
TestDisk* current = nullptr;
sqlite3_vfs* real = nullptr;
sqlite3_vfs shim;

struct File {
    sqlite3_file base;
    std::string* path;  // of the file, for the index's permission
    bool madeIndex;     // this connection made the index: its maker may write it whatever its mode
    sqlite3_file* inner() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};
File* asFile(sqlite3_file* file) { return reinterpret_cast<File*>(file); }
sqlite3_file* inner(sqlite3_file* file) { return asFile(file)->inner(); }

// Whether the path exists and its owner may write it; `exists` tells the first.
bool writable(const std::string& path, bool* exists) {
    struct stat status {};
    *exists = ::stat(path.c_str(), &status) == 0;
    return *exists && (status.st_mode & S_IWUSR) != 0;
}
std::string folderOf(const char* path) {
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    return folder.empty() ? "." : folder.string();
}

int close(sqlite3_file* file) {
    const int closed = inner(file)->pMethods ? inner(file)->pMethods->xClose(inner(file)) : SQLITE_OK;
    delete asFile(file)->path;
    return closed;
}
int read(sqlite3_file* file, void* data, int amount, sqlite3_int64 offset) {
    return inner(file)->pMethods->xRead(inner(file), data, amount, offset);
}
int write(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset) {
    if (current && current->isFull()) return SQLITE_FULL;
    return inner(file)->pMethods->xWrite(inner(file), data, amount, offset);
}
int truncate(sqlite3_file* file, sqlite3_int64 size) { return inner(file)->pMethods->xTruncate(inner(file), size); }
int sync(sqlite3_file* file, int flags) { return inner(file)->pMethods->xSync(inner(file), flags); }
int fileSize(sqlite3_file* file, sqlite3_int64* size) { return inner(file)->pMethods->xFileSize(inner(file), size); }
int lock(sqlite3_file* file, int level) { return inner(file)->pMethods->xLock(inner(file), level); }
int unlock(sqlite3_file* file, int level) { return inner(file)->pMethods->xUnlock(inner(file), level); }
int checkReservedLock(sqlite3_file* file, int* out) {
    return inner(file)->pMethods->xCheckReservedLock(inner(file), out);
}
int fileControl(sqlite3_file* file, int op, void* arg) {
    return inner(file)->pMethods->xFileControl(inner(file), op, arg);
}
int sectorSize(sqlite3_file* file) { return inner(file)->pMethods->xSectorSize(inner(file)); }
int deviceCharacteristics(sqlite3_file* file) { return inner(file)->pMethods->xDeviceCharacteristics(inner(file)); }
// The index file is made on the first map: in a folder that cannot be written there is none, and
// one that cannot be written maps read only, as SQLite's own file access reports it to a plain user.
int shmMap(sqlite3_file* file, int region, int size, int extend, void volatile** out) {
    const std::string index = *asFile(file)->path + "-shm";
    bool exists = false;
    const bool indexWritable = writable(index, &exists);
    bool folderExists = false;
    if (!exists && !writable(folderOf(index.c_str()), &folderExists)) return SQLITE_CANTOPEN;
    // Making the index writes to it: a full disk refuses.
    if (!exists && current && current->isFull()) return SQLITE_IOERR_SHMSIZE;
    if (!exists) asFile(file)->madeIndex = true;
    const int mapped = inner(file)->pMethods->xShmMap(inner(file), region, size, extend, out);
    return mapped == SQLITE_OK && exists && !indexWritable && !asFile(file)->madeIndex ? SQLITE_READONLY : mapped;
}
int shmLock(sqlite3_file* file, int offset, int n, int flags) {
    return inner(file)->pMethods->xShmLock(inner(file), offset, n, flags);
}
void shmBarrier(sqlite3_file* file) { inner(file)->pMethods->xShmBarrier(inner(file)); }
int shmUnmap(sqlite3_file* file, int deleteFlag) { return inner(file)->pMethods->xShmUnmap(inner(file), deleteFlag); }
int fetch(sqlite3_file* file, sqlite3_int64 offset, int amount, void** out) {
    return inner(file)->pMethods->xFetch(inner(file), offset, amount, out);
}
int unfetch(sqlite3_file* file, sqlite3_int64 offset, void* page) {
    return inner(file)->pMethods->xUnfetch(inner(file), offset, page);
}

const sqlite3_io_methods methods = {
    3,         close,  read,       write,      truncate, sync,    fileSize, lock,    unlock,
    checkReservedLock, fileControl, sectorSize, deviceCharacteristics, shmMap, shmLock, shmBarrier, shmUnmap,
    fetch,     unfetch,
};

int open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    File* ours = asFile(file);
    ours->base.pMethods = nullptr;
    ours->path = nullptr;
    ours->madeIndex = false;
    if (name && (flags & SQLITE_OPEN_READWRITE)) {
        bool exists = false;
        const bool fileWritable = writable(name, &exists);
        bool folderExists = false;
        if (!exists && !writable(folderOf(name), &folderExists)) return SQLITE_CANTOPEN;
        if (exists && !fileWritable) {
            // SQLite itself opens a database that cannot be written read only; its logs not at all.
            if (!(flags & SQLITE_OPEN_MAIN_DB)) return SQLITE_CANTOPEN;
            flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
        }
    }
    const int opened = real->xOpen(real, name, ours->inner(), flags, outFlags);
    if (opened != SQLITE_OK) return opened;
    ours->path = new std::string(name ? name : "");
    ours->base.pMethods = &methods;
    return SQLITE_OK;
}

int remove(sqlite3_vfs*, const char* name, int syncDir) {
    bool exists = false;
    if (!writable(folderOf(name), &exists)) return SQLITE_IOERR_DELETE;
    return real->xDelete(real, name, syncDir);
}

}  // namespace

TestDisk::TestDisk() {
    real = sqlite3_vfs_find(nullptr);
    _previous = real;
    shim = *real;
    shim.zName = "test-disk";
    shim.szOsFile = static_cast<int>(sizeof(File)) + real->szOsFile;
    shim.pNext = nullptr;
    shim.xOpen = open;
    shim.xDelete = remove;
    current = this;
    sqlite3_vfs_register(&shim, 1);
}

TestDisk::~TestDisk() {
    sqlite3_vfs_unregister(&shim);
    sqlite3_vfs_register(_previous, 1);
    current = nullptr;
}

}  // namespace engine::testing
