#include "FreshStore.h"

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

FreshStore::~FreshStore() { resetSingletons(); }

}  // namespace engine::testing
