#pragma once
// Background music and sound effects. Headless: nothing is heard; every call is recorded as an
// AudioEvent, in order, for tests to read.
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct AudioEvent {
    enum class Kind {
        PreloadMusic, PlayMusic, PauseMusic, ResumeMusic, StopMusic,
        PreloadEffect, PlayEffect, StopEffect, PauseAllEffects, ResumeAllEffects, StopAllEffects,
    };
    Kind kind;
    std::string file;  // as passed; empty for calls without a file
    bool loop = false;
    unsigned id = 0;  // the effect id, for PlayEffect and StopEffect
    float pitch = 1.f, pan = 0.f, gain = 1.f;
};

// Makes the recorded calls heard (a desktop back-end); headless runs have none.
class AudioPlayer {
public:
    virtual ~AudioPlayer() = default;
    virtual void play(const AudioEvent& event) = 0;
};

class AudioEngine {
public:
    static AudioEngine* getInstance();
    static void resetInstance();

    void preloadBackgroundMusic(const char* file);
    // Replaces any current music. Music never ends by itself here, looping or not.
    void playBackgroundMusic(const char* file, bool loop = false);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    void stopBackgroundMusic();
    // False while paused or stopped.
    bool isBackgroundMusicPlaying() const;

    void preloadEffect(const char* file);
    // A fresh non-zero id for each call with a file; 0 for a null file.
    unsigned int playEffect(const char* file, bool loop = false, float pitch = 1.f, float pan = 0.f, float gain = 1.f);
    void stopEffect(unsigned int id);
    void pauseAllEffects();
    void resumeAllEffects();
    void stopAllEffects();

    // The recording.
    const std::vector<AudioEvent>& events() const { return _events; }
    void clearEvents() { _events.clear(); }
    // Files of the recorded PlayEffect events, in order.
    std::vector<std::string> effectsPlayed() const;
    // The music that is playing or paused; empty when stopped.
    std::string currentMusic() const { return _music; }

    // The process-wide player every call is handed to after it is recorded (null: none). It
    // outlives resetInstance, which forgets only the recording and the state.
    static void setPlayer(std::unique_ptr<AudioPlayer> player);
    static AudioPlayer* getPlayer();

private:
    AudioEngine() = default;
    static AudioEvent makeEvent(AudioEvent::Kind kind, const char* file = nullptr);
    void record(const AudioEvent& event);
    void record(AudioEvent::Kind kind, const char* file = nullptr);

    std::vector<AudioEvent> _events;
    std::string _music;
    bool _musicPaused = false;
    unsigned int _lastEffectId = 0;
};

}  // namespace engine
