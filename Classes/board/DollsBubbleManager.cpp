/*
 * Hangs a randomly chosen teddy sprite on a bubble and keeps its record in a map under the
 * bubble's UID. The sprite is tied in two places: it is a child of a container made for the first
 * doll, and the board moves it as a follower of the ball. Removal goes through dropDoll, which
 * undoes both ties, while its callers erase the map entry. Blinking is separate from the map and
 * runs as an action on whatever sprite it is given.
 */
#include "board/DollsBubbleManager.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "app/SharedMembers.h"
#include "board/Ball.h"
#include "board/BoardProtocol.h"
#include "engine/Animate.h"
#include "engine/Animation.h"
#include "engine/CallFunc.h"
#include "engine/DelayTime.h"
#include "engine/Sequence.h"
#include "engine/SpriteFrameCache.h"

namespace {
// Literals live as long as the program, so records and getTeddyFrameName can hand out the bare
// pointers.
const char* const kDollNames[] = {"teddy", "teddy1", "teddy2"};
}

DollsBubbleManager::DollsBubbleManager(engine::Node* parent, BoardProtocol* board) : m_parentNode(parent), m_board(board) {}

void DollsBubbleManager::addDollbuble(Ball* ball) {
    if (!m_container) {
        m_container = engine::Node::create();
        if (m_parentNode) m_parentNode->addChild(m_container.get());
    }
    const char* name = kDollNames[static_cast<unsigned long>(lrand48()) % 3];
    char frame[32];
    std::snprintf(frame, sizeof frame, "b_%s.png", name);
    auto* cache = engine::SpriteFrameCache::getInstance();
    engine::Sprite* sprite =
        cache->hasSpriteFrame(frame) ? engine::Sprite::createWithSpriteFrameName(frame) : engine::Sprite::create();
    // The empty fallback sprite can have width 0, hence the divisor of 1. With a ball diameter of
    // 60 and a frame 120 wide the scale is 60 / 120 * 1.12 = 0.56, so the doll is 12 percent wider
    // than its bubble.
    const float width = sprite->getContentSize().width;
    sprite->setScale(static_cast<float>(SharedMembers::getInstance()->m_ballDiameter / (width > 0.f ? width : 1.f)) *
                     1.12f);
    m_container->addChild(sprite);
    m_board->addFollower(ball, sprite, true, false);
    m_dolls[ball->GetUID()] = SBallToFont{sprite, name};
}

// Leaves the map entry to the caller, which lets clear() call it while iterating. The record's
// RefPtr keeps the sprite alive after it leaves its parent, so the pointer passed to stopFollower
// is still valid.
void DollsBubbleManager::dropDoll(int uid, const SBallToFont& doll) {
    doll.sprite->stopAllActions();
    doll.sprite->removeFromParentAndCleanup(true);
    m_board->stopFollower(uid, doll.sprite.get());
}

void DollsBubbleManager::clear() {
    for (const auto& [uid, doll] : m_dolls) dropDoll(uid, doll);
    m_dolls.clear();
}

void DollsBubbleManager::BallRemoved(Ball* ball) {
    auto it = m_dolls.find(ball->GetUID());
    if (it == m_dolls.end()) return;
    dropDoll(it->first, it->second);
    m_dolls.erase(it);
}

bool DollsBubbleManager::isDoll(Ball* ball) const { return m_dolls.count(ball->GetUID()) != 0; }

const char* DollsBubbleManager::getTeddyFrameName(Ball* ball) const {
    auto it = m_dolls.find(ball->GetUID());
    return it == m_dolls.end() ? nullptr : it->second.name;
}

int DollsBubbleManager::getAllDolls() const { return static_cast<int>(m_dolls.size()); }

void DollsBubbleManager::runRandomBlink(engine::Sprite* sprite) { blink(sprite); }

void DollsBubbleManager::blink(engine::Sprite* sprite) {
    auto* cache = engine::SpriteFrameCache::getInstance();
    std::vector<engine::Ref*> frames;
    // Frames absent from the cache are skipped; with none found, only the waiting repeats. All
    // five at 0.2 seconds make a blink of one second.
    for (const char* name : {"baby.png", "baby2.png", "baby1.png", "baby2.png", "baby.png"}) {
        if (engine::SpriteFrame* frame = cache->findSpriteFrame(name)) frames.push_back(frame);
    }
    const float delay = 7.f + static_cast<float>(lrand48() % 3);
    std::vector<engine::FiniteTimeAction*> steps{engine::DelayTime::create(delay)};
    // The last step starts blink again, so each round draws a new wait of 7, 8 or 9 seconds.
    if (!frames.empty()) steps.push_back(engine::Animate::create(engine::Animation::create(frames, 0.2f)));
    // The sprite's own action: it may outlive the manager.
    steps.push_back(engine::CallFunc::create([sprite] { blink(sprite); }));
    sprite->runAction(engine::Sequence::create(steps));
}
