/*
 * Resets the storage, audio and file singletons around a test and points the writable path at a
 * temporary folder. A separate helper searches the store's files for given bytes, to check what
 * reached the disk.
 */
#include "FreshStore.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/AudioEngine.h"
#include "engine/FileUtils.h"
#include "engine/ProtectedStorage.h"
#include "engine/UserDefault.h"

namespace engine::testing {
namespace {

// UserDefault goes first: closing flushes it into the folder it was opened in.
void resetSingletons() {
    UserDefault::resetInstance();
    ProtectedStorage::resetInstance();
    AudioEngine::resetInstance();
    FileUtils::resetInstance();
}

}  // namespace

FreshStore::FreshStore() {
    resetSingletons();
    FileUtils::getInstance()->setWritablePath(_dir.path());
}

// The body runs before _dir is destroyed, so the closing flush still finds its folder.
FreshStore::~FreshStore() { resetSingletons(); }

bool storeFilesContain(const std::string& folder, const std::string& bytes) {
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        // rfind from position 0 is a prefix test, so UserDefault.sqlite-wal matches as well as the
        // database.
        if (!entry.is_regular_file() || entry.path().filename().string().rfind("UserDefault.sqlite", 0) != 0) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (content.find(bytes) != std::string::npos) return true;
    }
    return false;
}

}  // namespace engine::testing
