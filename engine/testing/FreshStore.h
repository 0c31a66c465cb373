#pragma once
#include <string>

#include "TempDir.h"

namespace engine::testing {

// Gives a test empty engine singletons (UserDefault, ProtectedStorage, FileUtils, AudioEngine) and a
// writable path in a fresh temporary folder. They are reset again, and the folder removed, on destruction.
class FreshStore {
public:
    FreshStore();
    ~FreshStore();
    FreshStore(const FreshStore&) = delete;
    FreshStore& operator=(const FreshStore&) = delete;

    // The writable path.
    const std::string& path() const { return _dir.path(); }

private:
    TempDir _dir;
};

// Whether any of the store's files in `folder` (the database, its write-ahead log and index, copies
// kept beside them) holds these bytes.
bool storeFilesContain(const std::string& folder, const std::string& bytes);

}  // namespace engine::testing
