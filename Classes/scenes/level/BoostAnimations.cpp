/*
 * Moves a boost's armature up from under the screen to the cannon and down again with chained
 * actions, and dresses the super aim's dots. Dragon and Sniper keep no state of their own: they
 * first stop what the moving node is running, so a hide cuts a rise short and the callback of the
 * cut chain is not run. The waiter's callback is a step of the chain itself, which places it after
 * the moves.
 */
#include "scenes/level/BoostAnimations.h"

#include "app/SharedMembers.h"
#include "engine/ArmatureAnimation.h"
#include "engine/CallFunc.h"
#include "engine/EaseSineIn.h"
#include "engine/EaseSineOut.h"
#include "engine/Hide.h"
#include "engine/MoveTo.h"
#include "engine/RemoveSelf.h"
#include "engine/ScaleTo.h"
#include "engine/Sequence.h"

namespace {
// Below the bottom edge of the screen, for a node of that height (and a bubble more, for a node
// whose pictures have no size yet).
engine::Vec2 below(const engine::Vec2& cannon, engine::Node* node) {
    // The box counts the node's scale. A node 200 high with a bubble of 40 goes to y = -240, which
    // keeps its top at -40 even when it is anchored at its bottom edge.
    const float d = static_cast<float>(SharedMembers::getInstance()->m_ballDiameter);
    return engine::Vec2(cannon.x, -node->getBoundingBox().size.height - d);
}

// The action holds its own copy of the callback, because the chain runs after the caller's
// reference may have gone. An empty callback becomes a step that does nothing.
engine::CallFunc* call(const std::function<void()>& done) {
    return engine::CallFunc::create([done] {
        if (done) done();
    });
}
}  // namespace

void BoostAnimations::Dragon(engine::Armature* dragon, bool showing, const engine::Vec2& cannon,
                             const std::function<void()>& done) {
    if (!dragon) {
        if (done) done();
        return;
    }
    dragon->stopAllActions();
    if (showing) {
        const float d = static_cast<float>(SharedMembers::getInstance()->m_ballDiameter);
        dragon->setPosition(below(cannon, dragon));
        dragon->setVisible(true);
        dragon->getAnimation()->play("dragonFlying");
        // With the cannon at y = 100 and a bubble of 40 the moves end at y = 50, 120 and 100: the
        // dragon overshoots by half a bubble and settles back.
        dragon->runAction(engine::Sequence::create(
            {engine::EaseSineOut::create(engine::MoveTo::create(kDragonRise[0], engine::Vec2(cannon.x, cannon.y * 0.5f))),
             engine::EaseSineOut::create(engine::MoveTo::create(kDragonRise[1], cannon + engine::Vec2(0.f, d / 2))),
             engine::MoveTo::create(kDragonRise[2], cannon), call(done)}));
        return;
    }
    dragon->runAction(engine::Sequence::create(
        {engine::EaseSineIn::create(engine::MoveTo::create(kDragonFall, below(cannon, dragon))),
         engine::CallFunc::create([dragon] { dragon->getAnimation()->stop(); }), call(done), engine::Hide::create()}));
}

void BoostAnimations::Sniper(engine::Armature* sniper, engine::Node* sniperNode, bool showing, const engine::Vec2& cannon,
                             const std::function<void()>& done) {
    if (!sniperNode) {
        if (done) done();
        return;
    }
    sniperNode->stopAllActions();
    if (showing) {
        // The armature is optional; without it the node still rises and reports.
        if (sniper) {
            sniper->setVisible(true);
            sniper->getAnimation()->play("Animation2");
        }
        sniperNode->setPosition(below(cannon, sniperNode));
        sniperNode->runAction(engine::Sequence::create({engine::MoveTo::create(kSniperRise, cannon), call(done)}));
        return;
    }
    if (sniper && sniper->getAnimation()->isPlaying()) {
        sniper->runAction(engine::Sequence::create({engine::ScaleTo::create(kSniperShrink, 0.f), engine::Hide::create()}));
    }
    // RemoveSelf has to come last, since it takes the node out of the tree and ends its actions.
    // The armature's shrink of 0.3 s fits inside this fall of 0.5 s.
    sniperNode->runAction(engine::Sequence::create(
        {engine::MoveTo::create(kSniperFall, below(cannon, sniperNode)), call(done), engine::RemoveSelf::create()}));
}

void BoostAnimations::SuperAim(const std::vector<engine::Sprite*>& dots) {
    for (engine::Sprite* sprite : dots) {
        sprite->setTexture("super_aim_dot.png");
        engine::Sprite* glow = engine::Sprite::create("super_aim_dot_glow.png");
        const engine::Size size = sprite->getContentSize();
        // A child is placed in its parent's unscaled space, so half the content size is the centre
        // at every scale of the dot.
        glow->setPosition(engine::Vec2(size.width / 2, size.height / 2));
        sprite->addChild(glow);
    }
}
