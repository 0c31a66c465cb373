#pragma once
#include "engine/Node.h"

namespace engine {

// The root of a displayed tree. Its content is built by its first child's `setScene`.
class Scene : public Node {
public:
    static Scene* create();
    bool init() override;

    // Forwards to the first child (lowest z, then order of arrival) when it is a layer.
    virtual void setScene();
};

}  // namespace engine
