#pragma once

namespace engine {

class Ref;

// A node that shows one frame of a frame animation at a time; Animate drives it.
class FrameDisplay {
public:
    virtual ~FrameDisplay() = default;
    virtual void setDisplayFrame(Ref* frame) = 0;
    virtual Ref* getDisplayFrame() const = 0;
};

}  // namespace engine
