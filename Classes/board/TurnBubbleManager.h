#pragma once
// Countdown bubbles: a number on the bubble counts down by one each time a new bubble is loaded
// into the cannon, and at 0 the bubble becomes a diamond. The pictures follow their bubble as
// board followers.
#include <map>

#include "engine/LabelAtlas.h"
#include "engine/Node.h"
#include "engine/RefPtr.h"
#include "engine/Sprite.h"
#include "engine/SpriteBatchNode.h"

class Ball;
class BoardProtocol;

class TurnBubbleManager {
public:
    struct STurnBubbleData {
        engine::RefPtr<engine::LabelAtlas> label;
        engine::RefPtr<engine::LabelAtlas> innerLabel;
        engine::RefPtr<engine::Sprite> overlay;
        int turns = 0;
    };

    TurnBubbleManager(engine::Node* parent, BoardProtocol* board);

    // A second countdown on the same bubble replaces the entry; the first one's pictures stay.
    void addTurnBubble(Ball* ball, int turns);
    void nextTurn();
    void BallRemoved(Ball* ball);

    const std::map<int, STurnBubbleData>& GetTurnBubbles() const { return m_turnBubbles; }

private:
    engine::RefPtr<engine::Node> m_container;
    engine::Node* m_parentNode;
    engine::RefPtr<engine::SpriteBatchNode> m_batch;
    BoardProtocol* m_board;
    std::map<int, STurnBubbleData> m_turnBubbles;
};
