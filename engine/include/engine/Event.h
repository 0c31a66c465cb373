#pragma once

namespace engine {

// Passed to handlers while an event is delivered; a handler may stop it from going further.
class Event {
public:
    void stopPropagation() { _stopped = true; }
    bool isStopped() const { return _stopped; }

private:
    bool _stopped = false;
};

enum class KeyCode : int {
    None = 0,
    Back = 8,
    Menu = 4199,
};

}  // namespace engine
