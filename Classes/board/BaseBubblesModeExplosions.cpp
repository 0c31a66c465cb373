// What a removal shows: the bursts, flames, splashes and shattered layers, and the recoil of the
// neighbours. The rules of a removal are in BaseBubblesModeRemoval.cpp.
#include "board/BaseBubblesMode.h"

#include <box2d/box2d.h>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <set>

#include "app/SharedFiles.h"
#include "board/Ball.h"
#include "board/BaseBubblesModeProtocol.h"
#include "board/ShatteredSprite.h"
#include "engine/Animate.h"
#include "engine/CallFunc.h"
#include "engine/DelayTime.h"
#include "engine/EaseSineIn.h"
#include "engine/FadeOut.h"
#include "engine/RemoveSelf.h"
#include "engine/RotateBy.h"
#include "engine/Sequence.h"
#include "engine/Spawn.h"
#include "engine/SpriteFrameCache.h"

// --- what a removal shows ----------------------------------------------------------------------

void BaseBubblesMode::RecoilNeighbours(int row, int col, const engine::Vec2& from, bool skipRemoved) {
    // The point `from` goes unchanged to each neighbour that recoils. With skipRemoved set,
    // bubbles listed in m_toRemove stay still, so that list has to be filled before this call.
    for (Ball* near : Neighbours(row, col)) {
        if (near->GetColor() == ColorEmpty) continue;
        if (skipRemoved && std::find(m_toRemove.begin(), m_toRemove.end(), near) != m_toRemove.end()) continue;
        near->runRecoilAnimation(from);
    }
}

// The stars and the flames start together, because a CallFunc step takes no time. The whole then
// lasts kRemovalDelay, which is the pause at the end of the burning animation.
engine::FiniteTimeAction* BaseBubblesMode::BombBurstAnimation(Ball* ball, const engine::Vec2& at) {
    engine::FiniteTimeAction* spark = engine::CallFunc::create([this, at] {
        m_protocol->RunParticles(SharedFiles::getInstance()->GetStarsMagicParticle(), at, true, 0);
    });
    return engine::Sequence::create({spark, GetBurningExplodeAnimation(ball)});
}

// The caller has to run the returned action, but the codes differ in when their effect starts.
// Water and outer ice wait until the action runs, while the last ice and the snow shatter during
// this very call, so the action should not be built earlier than the effect is to be seen.
engine::FiniteTimeAction* BaseBubblesMode::LayerLostAnimation(Ball* ball, int code, const engine::Vec2& at) {
    switch (code) {
        case RemoveWaterWashed:
            return engine::Sequence::create({engine::CallFunc::create([this, at] {
                                                 m_protocol->RunParticles(SharedFiles::getInstance()->GetWaterSplashParticle(), at,
                                                                          true, 0);
                                             }),
                                             engine::DelayTime::create(kRemovalDelay)});
        case RemoveOuterIceBroken: {
            TrackableSprite* sprite = ball->GetSprite();
            return engine::Sequence::create({engine::CallFunc::create([sprite] {
                                                 engine::Sprite* ribbon = engine::Sprite::createWithSpriteFrameName("ribbon.png");
                                                 if (!ribbon) return;
                                                 // A child is placed in the sprite's own coordinates,
                                                 // so half the content size is the centre whatever
                                                 // the sprite's scale.
                                                 const engine::Size size = sprite->getContentSize();
                                                 ribbon->setPosition(engine::Vec2(size.width / 2, size.height / 2));
                                                 sprite->addChild(ribbon);
                                                 // 1800 degrees are five turns within one second,
                                                 // slow at first, while the ribbon fades. The
                                                 // sequence runs on the ribbon itself, so the
                                                 // returned action ends after kRemovalDelay without
                                                 // waiting for it.
                                                 ribbon->runAction(engine::Sequence::create(
                                                     {engine::Spawn::create({engine::EaseSineIn::create(engine::RotateBy::create(1.f, 1800.f)),
                                                                             engine::FadeOut::create(1.f)}),
                                                      engine::RemoveSelf::create()}));
                                             }),
                                             engine::DelayTime::create(kRemovalDelay)});
        }
        case RemoveLastIceBroken:
            Shatter(ball, ball->GetIceSprite(), 2, 2, static_cast<float>(ball->GetSprite()->getScale() * 1.3));
            return engine::DelayTime::create(kRemovalDelay);
        case RemoveSnowKnocked: {
            // The snow picture is scaled to the bubble's width on the board: a bubble 40 wide and
            // a picture 80 wide give 0.5. The lower limit of 1 keeps a picture without width from
            // causing a division by zero.
            const float snowWidth = std::max(1.f, ball->GetSnowSprite()->getContentSize().width);
            Shatter(ball, ball->GetSnowSprite(), 5, 4, ball->GetSprite()->getBoundingBox().size.width / snowWidth);
            return engine::DelayTime::create(kRemovalDelay);
        }
        case RemoveDoubleShieldHit:
        case RemoveShieldHit:
            // A shield hit shows nothing from here, so the next step of the removal follows almost
            // at once.
            return engine::DelayTime::create(0.01f);
        default:
            return engine::DelayTime::create(kRemovalDelay);
    }
}

// The steps run strictly in turn on the bubble's sprite: first, middle, second, end. Both
// callbacks are called without a test, so neither may be empty.
void BaseBubblesMode::PlayRemoval(Ball* ball, engine::FiniteTimeAction* first, engine::FiniteTimeAction* second,
                                  const std::function<void()>& middle, const std::function<void()>& end) {
    // The callbacks run after this function has returned, when the caller's objects may be gone,
    // so the lambdas own copies.
    std::function<void()> mid = middle;
    std::function<void()> fin = end;
    ball->GetSprite()->runAction(engine::Sequence::create(
        {first, engine::CallFunc::create([mid] { mid(); }), second, engine::CallFunc::create([fin] { fin(); })}));
}

void BaseBubblesMode::Shatter(Ball* ball, engine::Sprite* layer, int across, int down, float scale) {
    TrackableSprite* sprite = ball->GetSprite();
    engine::Node* parent = sprite->getParent();
    // Without a layer or a parent node no pieces appear. LayerLostAnimation returns its delay all
    // the same, so the removal keeps its timing.
    if (!layer || !parent) return;
    ShatteredSprite* pieces = ShatteredSprite::shatterWithSprite(layer, across, down, 2.f, 0.05f, false);
    if (!pieces) return;
    pieces->setScale(scale);
    // The pieces fly over the board, in the node that holds the bubbles' node.
    engine::Node* holder = parent->getParent() ? parent->getParent() : parent;
    // The sprite's position counts in its parent's coordinates, so for any other holder it goes
    // through world space. Without this the pieces would be displaced whenever the bubbles' node
    // is moved or scaled.
    pieces->setPosition(holder == parent ? sprite->getPosition()
                                         : holder->convertToNodeSpace(parent->convertToWorldSpace(sprite->getPosition())));
    holder->addChild(pieces);
    // The pieces are gone after 0.3 + 0.1 = 0.4 s, and RemoveSelf takes their node out of the
    // holder.
    pieces->runAction(engine::Sequence::create(
        {engine::DelayTime::create(0.3f), engine::FadeOut::create(0.1f), engine::RemoveSelf::create()}));
}

// The explosions node is fetched while the action is built, but the bubble's position and scale
// are read when it runs. The ball must therefore still exist at that moment.
engine::FiniteTimeAction* BaseBubblesMode::GetFirstExplodeAnim(Ball* ball, const engine::Color3B& color) {
    engine::Node* explosions = m_protocol->GetExplosionsNode();
    return engine::Sequence::create({engine::CallFunc::create([ball, color, explosions] {
                                         if (!explosions) return;
                                         // "pt1.png" ... "pt8.png" at 0.03 s a frame, tinted with the colour.
                                         engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
                                         std::vector<engine::Ref*> frames;
                                         for (int i = 1; i <= 8; ++i) {
                                             const std::string name = "pt" + std::to_string(i) + ".png";
                                             if (engine::SpriteFrame* frame = cache->getSpriteFrameByName(name)) frames.push_back(frame);
                                         }
                                         // The burst is shown with all eight frames or not at all.
                                         // The test also guarantees that front() below has an
                                         // element.
                                         if (frames.size() != 8) return;
                                         engine::Sprite* burst =
                                             engine::Sprite::createWithSpriteFrame(static_cast<engine::SpriteFrame*>(frames.front()));
                                         // The position is taken over without conversion, so it
                                         // fits as long as the explosions node and the bubble's
                                         // parent share the same coordinates.
                                         burst->setPosition(ball->GetSprite()->getPosition());
                                         burst->setScale(ball->GetSprite()->getScale());
                                         burst->setColor(color);
                                         explosions->addChild(burst);
                                         // Eight frames of 0.03 s make 0.24 s. The burst plays on
                                         // its own sprite, independent of what happens to the
                                         // bubble's.
                                         burst->runAction(engine::Sequence::create(
                                             {engine::Animate::create(engine::Animation::create(frames, 0.03f)),
                                              engine::RemoveSelf::create()}));
                                     }),
                                     engine::DelayTime::create(kRemovalDelay)});
}

// This half draws nothing and just holds the sequence for another kRemovalDelay.
engine::FiniteTimeAction* BaseBubblesMode::GetSecondExplodeAnim() { return engine::DelayTime::create(kRemovalDelay); }

engine::FiniteTimeAction* BaseBubblesMode::GetBurningExplodeAnimation(Ball* ball) {
    // Read while the action is built and kept by value, so the flames appear here even if the
    // sprite has moved by the time the action runs.
    const engine::Vec2 at = ball->GetSprite()->getPosition();
    return engine::Sequence::create({engine::CallFunc::create([this, at] {
                                         m_protocol->RunParticles(SharedFiles::getInstance()->GetBurningParticle(), at, true, 0);
                                     }),
                                     engine::DelayTime::create(kRemovalDelay)});
}

