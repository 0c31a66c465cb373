/*
 * Plays an armature's movements, one at a time or as a list, by writing tween values to its bones.
 * start() selects a movement and may blend into it from the current pose; update() then converts
 * seconds to frames, finishes the blend, advances _frame and poses the bones. When a movement of a
 * list completes, the next one starts. Events are queued along the way and handed to the callback
 * once the state is consistent.
 */
#include "engine/ArmatureAnimation.h"

#include <cmath>

#include "engine/Armature.h"
#include "engine/Log.h"

namespace engine {
namespace {
// Float frame times add up to a hair below a whole frame count; this much counts as reached.
constexpr double kFrameEpsilon = 1e-3;
}  // namespace

// Null data is replaced by an empty set, so lookups find nothing and no null checks are needed
// later.
ArmatureAnimation::ArmatureAnimation(Armature& armature, AnimationData* data)
    : _armature(armature), _data(data ? data : AnimationData::create()) {}

// A negative loop takes the movement's own setting, 0 plays once and a positive value repeats. An
// unknown name leaves the current movement and list as they are.
void ArmatureAnimation::play(const std::string& name, int durationTo, int loop) {
    MovementData* movement = _data->getMovement(name);
    if (!movement) {
        log(LogLevel::Warning, "armature", "armature '%s' has no movement '%s'", _armature.getName().c_str(),
            name.c_str());
        return;
    }
    _list.clear();
    start(movement, durationTo, loop < 0 ? movement->loop : loop > 0);
}

void ArmatureAnimation::playWithNames(const std::vector<std::string>& names, int durationTo, bool loop) {
    _list = names;
    _listNext = 0;
    _listDurationTo = durationTo;
    _listLoop = loop;
    if (!startNextInList()) _list.clear();
}

bool ArmatureAnimation::startNextInList() {
    // Two passes at most: the rest of the list, then (looping) the list from its start.
    for (size_t tried = 0; tried < 2 * _list.size(); ++tried) {
        if (_listNext >= _list.size()) {
            if (!_listLoop) return false;
            _listNext = 0;
        }
        const std::string& name = _list[_listNext++];
        if (MovementData* movement = _data->getMovement(name)) {
            // Started without looping, because a looping movement would not complete and the list
            // would not move on.
            start(movement, _listDurationTo, false);
            return true;
        }
        log(LogLevel::Warning, "armature", "armature '%s' has no movement '%s'", _armature.getName().c_str(),
            name.c_str());
    }
    return false;
}

void ArmatureAnimation::start(MovementData* movement, int durationTo, bool loop) {
    // There is nothing to blend from before the first movement. A negative durationTo means the
    // movement's own value.
    const bool blend = _movement && (durationTo < 0 ? movement->durationTo : durationTo) > 0;
    _blendFrames = blend ? (durationTo < 0 ? movement->durationTo : durationTo) : 0;
    _blendElapsed = 0;
    _blendFrom.clear();
    if (blend) {
        // The pose is saved before the new movement writes to the bones.
        for (Bone* bone : _armature.getBones()) _blendFrom[bone->getName()] = bone->getTweenValues();
    }
    _movement = movement;
    _frame = 0;
    _loop = loop;
    _state = State::Playing;
    // Bones that the movement has no data for are hidden.
    for (Bone* bone : _armature.getBones()) bone->setVisible(movement->getMovementBoneData(bone->getName()));
    if (blend) {
        applyBlend(0.f);
    } else {
        applyFrame(0);
    }
    // Queued, not called, since update() may still be working when a list moves on.
    _events.push_back({MovementEventType::Start, movement->name});
}

void ArmatureAnimation::pause() {
    if (_state == State::Playing) _state = State::Paused;
}

void ArmatureAnimation::resume() {
    if (_state == State::Paused) _state = State::Playing;
}

void ArmatureAnimation::stop() {
    _list.clear();
    // The pose and _movement stay, so the next movement can still blend from here.
    if (_movement) _state = State::Idle;
}

void ArmatureAnimation::setSpeedScale(float scale) {
    // NaN would pass the negative test below and then spoil _frame for good.
    if (std::isnan(scale)) {
        log(LogLevel::Warning, "armature", "speed scale that is not a number ignored");
        return;
    }
    _speedScale = scale < 0.f ? 0.f : scale;
}

const std::string& ArmatureAnimation::getCurrentMovementID() const {
    static const std::string kNone;
    return _movement ? _movement->name : kNone;
}

void ArmatureAnimation::update(float dt) {
    if (_state != State::Playing) {
        // Events queued before a pause or stop still have to go out.
        deliverEvents();
        return;
    }
    // _movement is set whenever the state is Playing, because start() sets both.
    double frames = static_cast<double>(dt) * kFramesPerSecond * _speedScale * _movement->scale;
    if (_blendFrames > 0) {
        _blendElapsed += frames;
        if (_blendElapsed + kFrameEpsilon < _blendFrames) {
            applyBlend(static_cast<float>(_blendElapsed / _blendFrames));
            deliverEvents();
            return;
        }
        // Time beyond the blend goes to the movement: 6.5 frames into a blend of 5 leaves 1.5.
        frames = std::max(0.0, _blendElapsed - _blendFrames);
        _blendFrames = 0;
        _blendFrom.clear();
    }
    _frame += frames;
    const double duration = _movement->duration;
    if (_frame + kFrameEpsilon >= duration) {
        if (_loop && duration > 0) {
            // The epsilon is added for the wrap and taken off again so it does not pile up over
            // loops. With duration 10, frame 9.9995 wraps to 0.0005 and is clamped to 0, while
            // 12.3 becomes 2.3.
            _frame = std::fmod(_frame + kFrameEpsilon, duration);
            _frame = std::max(0.0, _frame - kFrameEpsilon);
            _events.push_back({MovementEventType::LoopComplete, _movement->name});
        } else {
            _frame = std::max(0.0, duration);
            applyFrame(_frame);
            _state = State::Complete;
            _events.push_back({MovementEventType::Complete, _movement->name});
            // Runs after Complete is queued, so the handler sees Complete before the next Start.
            if (!_list.empty() && !startNextInList()) _list.clear();
            deliverEvents();
            return;
        }
    }
    applyFrame(_frame);
    deliverEvents();
}

void ArmatureAnimation::applyFrame(double frame) {
    const double duration = _movement->duration;
    for (const auto& boneData : _movement->getMovementBones()) {
        Bone* bone = _armature.getBone(boneData->name);
        if (!bone) continue;
        // delay is a share of the duration. With duration 20, delay 0.25, scale 1 and frame 2 this
        // gives -3: a loop wraps it to 17, a single run holds it at 0.
        double boneFrame = (frame - boneData->delay * duration) * boneData->scale;
        if (_loop && duration > 0) {
            boneFrame = std::fmod(boneFrame, duration);
            if (boneFrame < 0) boneFrame += duration;
        } else if (boneFrame < 0) {
            boneFrame = 0;
        }
        bone->setTweenValues(boneData->valuesAt(boneFrame, _movement->tweenEasing));
    }
}

void ArmatureAnimation::applyBlend(float progress) {
    for (const auto& boneData : _movement->getMovementBones()) {
        Bone* bone = _armature.getBone(boneData->name);
        if (!bone) continue;
        const TweenValues target = boneData->valuesAt(0, _movement->tweenEasing);
        const TweenValues& from = _blendFrom[boneData->name];
        // Copied from the target so that values other than transform and color switch at once
        // instead of being blended.
        TweenValues values = target;
        values.transform = BoneTransform::lerp(from.transform, target.transform, progress);
        values.color = BoneColor::lerp(from.color, target.color, progress);
        bone->setTweenValues(values);
    }
}

// The last call on each path through update(): keepAlive may hold the final reference, so this
// object can be gone on return.
void ArmatureAnimation::deliverEvents() {
    if (_events.empty()) return;
    std::vector<Event> events;
    // Emptied before the calls, so events queued by a handler wait for the next delivery and do
    // not disturb this loop. Without a callback the events are dropped.
    events.swap(_events);
    if (!_callback) return;
    // A handler may play, stop or remove the armature; neither it nor this object may go away
    // while the events are handed out. Only locals are used after the first call.
    MovementEventCallback callback = _callback;
    RefPtr<Armature> keepAlive(&_armature);
    for (const Event& event : events) callback(keepAlive.get(), event.type, event.movementID);
}

}  // namespace engine
