#pragma once
#include "engine/Action.h"
#include "engine/Node.h"
#include "engine/RefPtr.h"

namespace engine {

// Never ends: every tick it puts the target at the followed node's position. The followed node is
// retained for the life of the action.
class Follow : public Action {
public:
    // Null without a node to follow.
    static Follow* create(Node* followed);

    Node* getFollowedNode() const { return _followed.get(); }

    void step(float dt) override;

private:
    explicit Follow(Node* followed);

    RefPtr<Node> _followed;
};

}  // namespace engine
