#pragma once
// Draws the board's bubbles in five sprite batches: underlay (candy, black hole), bodies, snow,
// aura and hints, in that order, so that underlays lie below the bubbles and snow above them.
#include "engine/Node.h"
#include "engine/SpriteBatchNode.h"

class Ball;

class BubblesNode : public engine::Node {
public:
    static BubblesNode* create();
    bool init() override;

    // Body into the bubbles batch, underlay, snow and aura into theirs.
    void addBubble(Ball* ball);

    engine::SpriteBatchNode* GetBubblesBatch() const { return m_bubblesBatch; }
    engine::SpriteBatchNode* GetAuraBatch() const { return m_auraBatch; }
    engine::SpriteBatchNode* GetUnderlayBatch() const { return m_underlayBatch; }
    engine::SpriteBatchNode* GetSnowBatch() const { return m_snowBatch; }
    engine::SpriteBatchNode* GetHintBatch() const { return m_hintBatch; }

private:
    // Children of this node, which owns them.
    engine::SpriteBatchNode* m_bubblesBatch = nullptr;
    engine::SpriteBatchNode* m_auraBatch = nullptr;
    engine::SpriteBatchNode* m_underlayBatch = nullptr;
    engine::SpriteBatchNode* m_snowBatch = nullptr;
    engine::SpriteBatchNode* m_hintBatch = nullptr;
};
