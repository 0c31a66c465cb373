/*
 * Puts a countdown number and an overlay on a bubble and changes the bubble to the diamond colour
 * when the count runs out. Both nodes follow the ball through the board, while a record under the
 * ball's UID keeps the count. Each nextTurn call takes one turn from every record, and BallRemoved
 * drops a record so that its count stops.
 */
#include "board/TurnBubbleManager.h"

#include <string>
#include <vector>

#include "app/SharedFiles.h"
#include "board/Ball.h"
#include "board/BoardProtocol.h"
#include "engine/RemoveSelf.h"
#include "engine/ScaleTo.h"
#include "engine/Sequence.h"
#include "engine/SpriteFrameCache.h"

namespace {

engine::Sprite* overlaySprite() {
    auto* cache = engine::SpriteFrameCache::getInstance();
    if (cache->hasSpriteFrame("snow_overlay.png")) return engine::Sprite::createWithSpriteFrameName("snow_overlay.png");
    return engine::Sprite::create();
}

// Keeps the scale divisions finite when a node has no size, as an empty fallback sprite may.
float positive(float v) { return v > 0.f ? v : 1.f; }

}  // namespace

TurnBubbleManager::TurnBubbleManager(engine::Node* parent, BoardProtocol* board) : m_parentNode(parent), m_board(board) {}

void TurnBubbleManager::addTurnBubble(Ball* ball, int turns) {
    if (!m_container) {
        m_container = engine::Node::create();
        m_batch = engine::SpriteBatchNode::create(SharedFiles::getInstance()->GetSnowBubblesImage(), 29);
        if (m_parentNode) {
            m_parentNode->addChild(m_container.get());
            m_parentNode->addChild(m_batch.get());
        }
    }
    const std::string text = std::to_string(turns);
    engine::LabelAtlas* label = engine::LabelAtlas::create(text, "level_font_0.png", 70, 111, '0');
    engine::LabelAtlas* inner = engine::LabelAtlas::create(text, "level_font_3.png", 70, 111, '0');
    engine::Sprite* overlay = overlaySprite();
    const engine::Rect body = ball->GetSprite()->getBoundingBox();
    overlay->setScale(body.size.width / positive(overlay->getContentSize().width));
    label->setTag(ball->GetUID());
    // The inner label is a child of the outer one, so it moves, shrinks and leaves with it, and
    // only the outer one needs to be a follower.
    label->addChild(inner);
    // The number ends up 1 / 1.6 of the bubble's height: a bubble 64 high and digits 80 high give
    // 64 / 80 / 1.6 = 0.5, so 40.
    label->setScale((body.size.height / positive(inner->getContentSize().height)) / 1.6f);
    label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    inner->setColor(Ball::GetColor(ball));
    m_container->addChild(label);
    m_batch->addChild(overlay);
    m_board->addFollower(ball, label, true, false);
    m_board->addFollower(ball, overlay, true, false);
    m_turnBubbles[ball->GetUID()] = STurnBubbleData{label, inner, overlay, turns};
}

void TurnBubbleManager::nextTurn() {
    std::vector<int> finished;
    for (auto& [uid, data] : m_turnBubbles) {
        // A bubble added with 1 turn reaches 0 and finishes on the first call.
        --data.turns;
        const std::string text = std::to_string(data.turns);
        data.label->setString(text);
        data.innerLabel->setString(text);
        if (data.turns > 0) continue;
        // When the board no longer knows the UID, there is nothing to change, but the record is
        // still retired below.
        if (Ball* ball = m_board->getBallFromUID(uid)) {
            ball->setNone(false, false);
            ball->SetColor(ColorDiamond);
            ball->updateSprite();
            data.label->runAction(engine::Sequence::create({engine::ScaleTo::create(0.2f, 0.f), engine::RemoveSelf::create()}));
            m_board->stopFollower(uid, data.label.get());
        }
        finished.push_back(uid);
    }
    // Erasing inside the loop above would invalidate the iterator it stands on, so finished
    // records are collected first.
    for (int uid : finished) m_turnBubbles.erase(uid);
}

void TurnBubbleManager::BallRemoved(Ball* ball) { m_turnBubbles.erase(ball->GetUID()); }
