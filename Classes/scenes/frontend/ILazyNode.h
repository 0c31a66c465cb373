#pragma once
// A node of the map whose content is made only when its band comes near the view: at once
// (forced) or in the background, and taken out of view again without being dropped.
#include "engine/Geometry.h"
#include "engine/Node.h"

class ILazyNode : public engine::Node {
public:
    ~ILazyNode() override = default;
    virtual void asyncLoad() = 0;
    virtual void forceLoad() = 0;
    virtual void releaseLoad() = 0;
    // A touch at a point in map coordinates.
    virtual void TouchedEvent(const engine::Vec2& point) = 0;
    virtual void releaseViewLoad() = 0;
    virtual bool isCaching() const = 0;
    virtual bool isLoaded() const = 0;
};
