#pragma once
// Plays what the audio engine records through SDL2_mixer: music and effects whose file is found
// through FileUtils. A missing file stays silent, with one log line per file.
#include <SDL.h>
#include <SDL_mixer.h>

#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/AudioEngine.h"

namespace engine {
namespace sdl {

class SdlAudio : public AudioPlayer {
public:
    // Null (logged) when no audio device can be opened.
    static std::unique_ptr<SdlAudio> create();
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    void play(const AudioEvent& event) override;

private:
    SdlAudio() = default;
    // The full path of a file that exists, else empty (logged the first time).
    std::string find(const std::string& file);
    Mix_Chunk* chunk(const std::string& file);

    Mix_Music* _music = nullptr;
    std::map<std::string, Mix_Chunk*> _chunks;
    std::map<unsigned, int> _channels;  // effect id -> mixer channel
    std::set<std::string> _reported;
};

}  // namespace sdl
}  // namespace engine
