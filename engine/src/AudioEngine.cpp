/*
 * Turns audio requests into events, which are logged in order and passed to an optional player.
 * Every request goes through record, so the log fills even with no player set. The music state is
 * tracked here from the requests alone, without asking the player, and effect ids are handed out
 * here too.
 */
#include "engine/AudioEngine.h"

#include <memory>

#include "engine/Log.h"
#include "engine/Singleton.h"

namespace engine {

AudioEngine* AudioEngine::getInstance() {
    return Singleton<AudioEngine>::get([] { return new AudioEngine(); });
}

void AudioEngine::resetInstance() { Singleton<AudioEngine>::reset(); }

void AudioEngine::setPlayer(std::unique_ptr<AudioPlayer> player) {
    // The old player goes before the new one is installed, since get builds an instance only when
    // none exists. A null argument thus just removes the player.
    Singleton<AudioPlayer>::reset();
    // release hands ownership to the singleton.
    if (player) Singleton<AudioPlayer>::get([&player] { return player.release(); });
}

AudioPlayer* AudioEngine::getPlayer() { return Singleton<AudioPlayer>::current(); }

AudioEvent AudioEngine::makeEvent(AudioEvent::Kind kind, const char* file) {
    AudioEvent event{};
    event.kind = kind;
    // A null file leaves the event's name empty, and the event is still recorded.
    if (file) event.file = file;
    return event;
}

void AudioEngine::record(const AudioEvent& event) {
    _events.push_back(event);
    if (AudioPlayer* player = getPlayer()) player->play(event);
}

void AudioEngine::record(AudioEvent::Kind kind, const char* file) { record(makeEvent(kind, file)); }

void AudioEngine::preloadBackgroundMusic(const char* file) {
    ENGINE_CHECK(file != nullptr, "music file is null");
    record(AudioEvent::Kind::PreloadMusic, file);
}

void AudioEngine::playBackgroundMusic(const char* file, bool loop) {
    ENGINE_CHECK(file != nullptr, "music file is null");
    AudioEvent event = makeEvent(AudioEvent::Kind::PlayMusic, file);
    event.loop = loop;
    record(event);
    // A null file leaves the current music and its pause state as they were.
    if (!file) return;
    _music = file;
    _musicPaused = false;
}

void AudioEngine::pauseBackgroundMusic() {
    record(AudioEvent::Kind::PauseMusic);
    // Pausing with no music must not leave the flag set.
    if (!_music.empty()) _musicPaused = true;
}

void AudioEngine::resumeBackgroundMusic() {
    record(AudioEvent::Kind::ResumeMusic);
    _musicPaused = false;
}

void AudioEngine::stopBackgroundMusic() {
    record(AudioEvent::Kind::StopMusic);
    _music.clear();
    _musicPaused = false;
}

// Tells what was requested: a track that does not loop still counts as playing after its end,
// until stopBackgroundMusic is called.
bool AudioEngine::isBackgroundMusicPlaying() const { return !_music.empty() && !_musicPaused; }

void AudioEngine::preloadEffect(const char* file) {
    ENGINE_CHECK(file != nullptr, "effect file is null");
    record(AudioEvent::Kind::PreloadEffect, file);
}

unsigned int AudioEngine::playEffect(const char* file, bool loop, float pitch, float pan, float gain) {
    ENGINE_CHECK(file != nullptr, "effect file is null");
    AudioEvent event = makeEvent(AudioEvent::Kind::PlayEffect, file);
    event.loop = loop;
    event.pitch = pitch;
    event.pan = pan;
    event.gain = gain;
    if (file) {
        // Ids start over after the unsigned counter wraps, so one from long ago can come back.
        if (++_lastEffectId == 0) ++_lastEffectId;  // 0 means "no effect"
        event.id = _lastEffectId;
    }
    record(event);
    // A null file returns the id of the empty event, 0.
    return event.id;
}

void AudioEngine::stopEffect(unsigned int id) {
    AudioEvent event = makeEvent(AudioEvent::Kind::StopEffect);
    event.id = id;
    record(event);
}

void AudioEngine::pauseAllEffects() { record(AudioEvent::Kind::PauseAllEffects); }
void AudioEngine::resumeAllEffects() { record(AudioEvent::Kind::ResumeAllEffects); }
void AudioEngine::stopAllEffects() { record(AudioEvent::Kind::StopAllEffects); }

// Repeats are kept in order of request, and a request with a null file shows up as an empty
// string.
std::vector<std::string> AudioEngine::effectsPlayed() const {
    std::vector<std::string> files;
    for (const AudioEvent& event : _events) {
        if (event.kind == AudioEvent::Kind::PlayEffect) files.push_back(event.file);
    }
    return files;
}

}  // namespace engine
