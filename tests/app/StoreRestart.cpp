#include "app/StoreRestart.h"

#include <filesystem>

#include "engine/FileUtils.h"
#include "engine/UserDefault.h"

void restartStoreFromDisk(const std::string& writablePath, const engine::testing::TempDir& into) {
    namespace fs = std::filesystem;
    // The database and its write-ahead log; the shared-memory index is rebuilt on open.
    for (const char* suffix : {"", "-wal", "-journal"}) {
        const fs::path file = fs::path(writablePath) / (std::string("UserDefault.sqlite") + suffix);
        if (fs::exists(file)) fs::copy_file(file, fs::path(into.path()) / file.filename());
    }
    engine::FileUtils::getInstance()->setWritablePath(into.path());
    engine::UserDefault::resetInstance();
}
