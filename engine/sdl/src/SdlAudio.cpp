/*
 * Plays the engine's audio events through SDL_mixer, with one music track at a time and effects on
 * up to 16 mixer channels. The play method takes each event: effects come from a cache of decoded
 * chunks filled on first use, while music is opened afresh for each start. Both look their file up
 * through the same search, so a missing sound is logged once and then stays silent. Creation opens
 * the device and the destructor closes it, after everything loaded has been freed.
 */
#include "engine/sdl/SdlAudio.h"

#include <algorithm>

#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace engine {
namespace sdl {
namespace {

constexpr const char* kTag = "SdlAudio";

}  // namespace

// Null when there is no audio; each failure undoes the steps that had succeeded before it.
std::unique_ptr<SdlAudio> SdlAudio::create() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log(LogLevel::Warning, kTag, "no audio: %s", SDL_GetError());
        return nullptr;
    }
    Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        log(LogLevel::Warning, kTag, "no audio device: %s", Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(16);
    return std::unique_ptr<SdlAudio>(new SdlAudio());
}

// Playback stops before its data is freed, and chunks and music are freed while the mixer is still
// open.
SdlAudio::~SdlAudio() {
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    if (_music) Mix_FreeMusic(_music);
    for (auto& entry : _chunks) {
        if (entry.second) Mix_FreeChunk(entry.second);
    }
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::string SdlAudio::find(const std::string& file) {
    if (file.empty()) return {};
    FileUtils* files = FileUtils::getInstance();
    // The lookup's own notice is muted, because a missing sound is reported below, once per name.
    files->setMissingFileNoticeEnabled(false);
    std::string path = files->fullPathForFilename(file);
    files->setMissingFileNoticeEnabled(true);
    if (path.empty() && _reported.insert(file).second) {
        log(LogLevel::Info, kTag, "no sound file '%s': silent", file.c_str());
    }
    return path;
}

Mix_Chunk* SdlAudio::chunk(const std::string& file) {
    auto found = _chunks.find(file);
    if (found != _chunks.end()) return found->second;
    Mix_Chunk* loaded = nullptr;
    const std::string path = find(file);
    if (!path.empty()) {
        loaded = Mix_LoadWAV(path.c_str());
        if (!loaded) log(LogLevel::Warning, kTag, "cannot play '%s': %s", file.c_str(), Mix_GetError());
    }
    // A failed load is cached as null too, so the file is neither searched for nor decoded again.
    _chunks[file] = loaded;
    return loaded;
}

void SdlAudio::play(const AudioEvent& event) {
    using Kind = AudioEvent::Kind;
    switch (event.kind) {
        case Kind::PreloadMusic:
            find(event.file);
            break;
        case Kind::PlayMusic: {
            Mix_HaltMusic();
            if (_music) Mix_FreeMusic(_music);
            _music = nullptr;
            const std::string path = find(event.file);
            if (!path.empty()) _music = Mix_LoadMUS(path.c_str());
            // Music counts plays, so 1 is once; Mix_PlayChannel below counts repeats, so there 0
            // is once. In both, -1 loops without end.
            if (_music) Mix_PlayMusic(_music, event.loop ? -1 : 1);
            break;
        }
        case Kind::PauseMusic:
            Mix_PauseMusic();
            break;
        case Kind::ResumeMusic:
            Mix_ResumeMusic();
            break;
        case Kind::StopMusic:
            Mix_HaltMusic();
            break;
        case Kind::PreloadEffect:
            chunk(event.file);
            break;
        case Kind::PlayEffect:
            if (Mix_Chunk* sound = chunk(event.file)) {
                // Gain is clamped to 0..1 before scaling: 0.5 gives 64 of MIX_MAX_VOLUME's 128.
                Mix_VolumeChunk(sound, static_cast<int>(MIX_MAX_VOLUME * std::min(1.f, std::max(0.f, event.gain))));
                const int channel = Mix_PlayChannel(-1, sound, event.loop ? -1 : 0);
                // Remembered by event id so that a later StopEffect can find the channel.
                if (channel >= 0) _channels[event.id] = channel;
            }
            break;
        case Kind::StopEffect: {
            auto found = _channels.find(event.id);
            if (found != _channels.end()) {
                Mix_HaltChannel(found->second);
                _channels.erase(found);
            }
            break;
        }
        case Kind::PauseAllEffects:
            Mix_Pause(-1);
            break;
        case Kind::ResumeAllEffects:
            Mix_Resume(-1);
            break;
        case Kind::StopAllEffects:
            Mix_HaltChannel(-1);
            _channels.clear();
            break;
    }
}

}  // namespace sdl
}  // namespace engine
