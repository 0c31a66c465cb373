#pragma once

namespace engine {

class PercentageNode {
public:
    virtual ~PercentageNode() = default;
    virtual void setPercentage(float) = 0;
    virtual float getPercentage() const = 0;
};

}  // namespace engine
