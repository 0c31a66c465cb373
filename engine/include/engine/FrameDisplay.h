#pragma once
#include "engine/Ref.h"

namespace engine {

class FrameDisplay {
public:
    virtual ~FrameDisplay() = default;
    virtual void setDisplayFrame(Ref* frame) = 0;
    virtual Ref* getDisplayFrame() const = 0;
};

}  // namespace engine
