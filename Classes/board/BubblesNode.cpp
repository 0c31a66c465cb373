/*
 * Sizes one batch per layer from the board's dimensions in SharedMembers, which must be set before
 * creation, then spreads each ball's sprites over those layers.
 */
#include "board/BubblesNode.h"

#include "app/SharedFiles.h"
#include "app/SharedMembers.h"
#include "board/Ball.h"

BubblesNode* BubblesNode::create() { return engine::createObject<BubblesNode>(); }

bool BubblesNode::init() {
    if (!Node::init()) return false;
    const SharedMembers* shared = SharedMembers::getInstance();
    const size_t cells = static_cast<size_t>(shared->m_columns) * static_cast<size_t>(shared->m_screenRows);
    const SharedFiles* files = SharedFiles::getInstance();
    // Room for seven sprites per cell plus three cells' worth more: 10 columns by 12 rows give 7 *
    // 123 = 861.
    m_bubblesBatch = engine::SpriteBatchNode::create(files->GetBubblesImage(), 7 * (cells + 3));
    m_auraBatch = engine::SpriteBatchNode::create(files->GetBubbleAuraImage(), cells);
    // Underlay and snow share one image but need separate batches, as the bodies are drawn between
    // them.
    m_underlayBatch = engine::SpriteBatchNode::create(files->GetSnowBubblesImage(), cells);
    m_snowBatch = engine::SpriteBatchNode::create(files->GetSnowBubblesImage(), cells);
    m_hintBatch = engine::SpriteBatchNode::create(files->GetBubblesHintImage(), cells);
    // This order, not that of creation, sets the layering.
    for (engine::Node* batch : {static_cast<engine::Node*>(m_underlayBatch), static_cast<engine::Node*>(m_bubblesBatch),
                                static_cast<engine::Node*>(m_snowBatch), static_cast<engine::Node*>(m_auraBatch),
                                static_cast<engine::Node*>(m_hintBatch)}) {
        addChild(batch);
    }
    return true;
}

// Needs a completed init, as the batches are null until then; the hint batch gets nothing here.
void BubblesNode::addBubble(Ball* ball) {
    m_bubblesBatch->addChild(ball->GetSprite());
    m_underlayBatch->addChild(ball->GetUnderlaySprite());
    m_snowBatch->addChild(ball->GetSnowSprite());
    m_auraBatch->addChild(ball->GetAuraSprite());
}
