#pragma once

namespace engine {

// A node that shows a percentage (a progress bar, a radial timer); the progress actions drive it.
class PercentageNode {
public:
    virtual ~PercentageNode() = default;
    virtual void setPercentage(float) = 0;
    virtual float getPercentage() const = 0;
};

}  // namespace engine
