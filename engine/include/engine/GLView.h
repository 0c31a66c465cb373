#pragma once
#include <string>

#include "engine/Geometry.h"
#include "engine/Ref.h"

namespace engine {

// The display surface. Headless: it only carries the frame size that the director reports.
class GLView : public Ref {
public:
    static GLView* create(const std::string& name, const Size& frameSize);
    const std::string& getName() const { return _name; }
    const Size& getFrameSize() const { return _frameSize; }
    void setFrameSize(const Size& size) { _frameSize = size; }

private:
    GLView() = default;
    std::string _name;
    Size _frameSize;
};

}  // namespace engine
