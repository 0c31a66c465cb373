/*
 * Holds the shared game state and ties its sound and music switches to the saved settings. The
 * constructor loads both switches, which are on when nothing is saved; the setters then update
 * field and store together, so the getters need not read the store.
 */
#include "app/SharedMembers.h"

#include "app/Singleton.h"
#include "engine/UserDefault.h"

namespace {
// These keys name saved values: after a rename, existing players would fall back to the defaults.
constexpr const char* kSoundKey = "isSound";
constexpr const char* kMusicKey = "isMusic";
constexpr const char* kWatchedComicsKey = "watched_comics";

}  // namespace

SharedMembers* SharedMembers::getInstance() {
    return Singleton<SharedMembers>::get([] { return new SharedMembers(); });
}

void SharedMembers::resetInstance() { Singleton<SharedMembers>::reset(); }

SharedMembers::SharedMembers() {
    auto* store = engine::UserDefault::getInstance();
    m_isSound = store->getBoolForKey(kSoundKey, true);
    m_isMusic = store->getBoolForKey(kMusicKey, true);
}

void SharedMembers::SetIfSound(const bool& on) {
    m_isSound = on;
    auto* store = engine::UserDefault::getInstance();
    store->setBoolForKey(kSoundKey, on);
    store->flush();
}

bool SharedMembers::GetIfSound() const { return m_isSound; }

void SharedMembers::SetIfMusic(const bool& on) {
    m_isMusic = on;
    auto* store = engine::UserDefault::getInstance();
    store->setBoolForKey(kMusicKey, on);
    store->flush();
}

bool SharedMembers::GetIfMusic() const { return m_isMusic; }

void SharedMembers::SetIfWatchedComics(const bool& watched) {
    auto* store = engine::UserDefault::getInstance();
    store->setBoolForKey(kWatchedComicsKey, watched);
    store->flush();
}

bool SharedMembers::GetIfWatchedComics() const {
    // Read from the store on each call, with no field to keep in step.
    return engine::UserDefault::getInstance()->getBoolForKey(kWatchedComicsKey, false);
}
