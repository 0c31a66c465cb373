#pragma once
// Plays an armature's movements on the virtual clock, at kFramesPerSecond frames of data per
// second times the speed scale and the movement's own scale. A movement of duration D frames runs
// from frame 0 to frame D; a looping one then starts again at 0. Starting a movement hides the
// bones it does not animate and shows the others; with blend-in frames (after another movement)
// the bones first move from where they are to the movement's first frame. Movement events are
// delivered at the end of the armature's update in which they happen: the start of a movement
// at the first update after it was started.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/AnimationData.h"
#include "engine/RefPtr.h"
#include "engine/TweenValues.h"

namespace engine {

class Armature;

enum class MovementEventType { Start = 0, Complete = 1, LoopComplete = 2 };

class ArmatureAnimation {
public:
    static constexpr float kFramesPerSecond = 60.f;
    using MovementEventCallback =
        std::function<void(Armature* armature, MovementEventType type, const std::string& movementID)>;

    // The armature owns its animation.
    ArmatureAnimation(Armature& armature, AnimationData* data);
    ArmatureAnimation(const ArmatureAnimation&) = delete;
    ArmatureAnimation& operator=(const ArmatureAnimation&) = delete;

    // durationTo: blend-in frames, -1 for the movement's own. loop: -1 the movement's own, 0 off,
    // else on. An unknown name is logged and changes nothing. Ends any list being played.
    void play(const std::string& name, int durationTo = -1, int loop = -1);
    // Each movement once, one after another; the list starts again when `loop` is set. Unknown
    // names are logged and skipped.
    void playWithNames(const std::vector<std::string>& names, int durationTo = -1, bool loop = true);
    void pause();
    void resume();
    // Stops where it is, without an event.
    void stop();

    bool isPlaying() const { return _state == State::Playing; }
    bool isPaused() const { return _state == State::Paused; }
    // The last movement played ran to its end (and no list goes on).
    bool isComplete() const { return _state == State::Complete; }

    // Not below 0; a value that is not a number is ignored (logged).
    void setSpeedScale(float scale);
    float getSpeedScale() const { return _speedScale; }

    // Empty before the first play.
    const std::string& getCurrentMovementID() const;
    MovementData* getCurrentMovement() const { return _movement.get(); }
    // The playhead of the current movement, in frames.
    double getCurrentFrame() const { return _frame; }
    size_t getMovementCount() const { return _data->getMovementCount(); }
    AnimationData* getAnimationData() const { return _data.get(); }

    void setMovementEventCallFunc(MovementEventCallback callback) { _callback = std::move(callback); }

    // Advances by `dt` seconds; the armature calls it every frame.
    void update(float dt);

private:
    enum class State { Idle, Playing, Paused, Complete };
    struct Event {
        MovementEventType type;
        std::string movementID;
    };

    void start(MovementData* movement, int durationTo, bool loop);
    // Starts the next playable movement of the list; false when the list has ended.
    bool startNextInList();
    void applyFrame(double frame);
    void applyBlend(float progress);
    void deliverEvents();

    Armature& _armature;
    RefPtr<AnimationData> _data;
    RefPtr<MovementData> _movement;
    State _state = State::Idle;
    float _speedScale = 1.f;
    double _frame = 0.0;
    bool _loop = false;

    double _blendFrames = 0.0;
    double _blendElapsed = 0.0;
    std::map<std::string, TweenValues> _blendFrom;

    std::vector<std::string> _list;
    size_t _listNext = 0;
    int _listDurationTo = -1;
    bool _listLoop = false;

    std::vector<Event> _events;
    MovementEventCallback _callback;
};

}  // namespace engine
