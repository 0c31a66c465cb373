// The base level scene's cannon: its angle, the switch between the regular cannon and a boost's,
// and the boosts' animations and second cannon around it.
#include "scenes/level/LevelLayer.h"

#include "app/ABTests.h"
#include "app/SharedFiles.h"
#include "app/SharedMembers.h"
#include "board/Ball.h"
#include "board/BubblesNode.h"
#include "engine/CallFunc.h"
#include "engine/DelayTime.h"
#include "engine/Hide.h"
#include "engine/MoveTo.h"
#include "engine/ScaleTo.h"
#include "engine/Sequence.h"
#include "engine/Show.h"
#include "engine/ui/Widget.h"
#include "scenes/level/BoostAnimations.h"

void LevelLayer::SetBoostArmatures(engine::Armature* dragon, engine::Armature* sniper, engine::Node* sniperNode) {
    m_dragonArmature = dragon;
    m_sniperArmature = sniper;
    m_sniperNode = sniperNode;
}

// The animation gets the cannon's position as it is at the call, or the origin when there is no
// cannon; `done` is handed on to BoostAnimations.
void LevelLayer::DragonFireballAnimation(bool showing, const std::function<void()>& done) {
    BoostAnimations::Dragon(m_dragonArmature.get(), showing, m_cannon ? m_cannon->getPosition() : engine::Vec2(), done);
}

void LevelLayer::SniperAnimation(bool showing, const std::function<void()>& done) {
    BoostAnimations::Sniper(m_sniperArmature.get(), m_sniperNode.get(), showing,
                            m_cannon ? m_cannon->getPosition() : engine::Vec2(), done);
}

// Only a release on a node counts. The super aim's once-only check is made here, while the super
// swap's sits in superSwapActive, which can also be called directly.
void LevelLayer::preBoostClicked(engine::Ref* sender, int touchEvent) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (!node || touchEvent != static_cast<int>(engine::ui::TouchEventType::Ended)) return;
    if (node->getTag() == BoostAnimations::kSuperAimTag && !m_superAimOn) {
        m_superAimOn = true;
        BoostAnimations::SuperAim(m_aimDots);
    } else if (node->getTag() == BoostAnimations::kSuperSwapTag) {
        superSwapActive();
    }
}

void LevelLayer::superSwapActive() {
    if (m_superSwapOn || !m_nextBall || !m_cannonBallsNode) return;
    m_superSwapOn = true;
    const double D = SharedMembers::getInstance()->m_ballDiameter;
    // The next bubble's present place becomes the middle of the new layout. With a ball diameter
    // of 40 the offset is 18, so the two bubbles end up at x - 18 and x + 18, 36 apart, with the
    // second cannon at x.
    const engine::Vec2 home = m_nextBall->GetSprite()->getPosition();
    engine::Sprite* second = engine::Sprite::create("super_swap_cannon.png");
    second->setScale(scaleToHeight(second, 1.5 * D));
    second->setPosition(home);
    addChild(second, 3);
    const engine::Vec2 aside(static_cast<float>(0.45 * D), 0.f);
    // The stored home moves with the sprite, because ResetCannonBalls puts the next bubble back
    // there.
    m_nextBallHome = home - aside;
    m_nextBall->GetSprite()->setPosition(m_nextBallHome);
    // Colour 0 only gets the bubble made; the drawn colour replaces it below, and updateSprite
    // must follow for the picture to match.
    m_afterNextBall = makeBall(home.x + aside.x, home.y, static_cast<float>(0.7 * D), 0);
    BoardProtocol* board = this;
    m_afterNextBall->SetColor(board->GetNewColor());
    m_afterNextBall->updateSprite();
    m_cannonBallsNode->addBubble(m_afterNextBall);
    m_afterNextBallHome = m_afterNextBall->GetSprite()->getPosition();
}

// A non-zero aiming method keeps its angle in m_aimRotation, apart from the sprite's own rotation.
float LevelLayer::GetCannonRotation() const {
    if (ABTests::getInstance()->AimingMethod() != 0) return m_aimRotation;
    return m_cannon ? m_cannon->getRotation() : 0.f;
}

void LevelLayer::SetCannonRotation(const float& degrees) {
    if (m_cannon) m_cannon->setRotation(degrees);
}

// Needs the cannon and all three cannon bubbles to exist. One bubble leaves downwards while the
// other comes up, both on the same timetable: 0.2 s down, 0.1 s wait, 0.2 s up.
void LevelLayer::SwitchCannon(const std::string& image, const std::function<void()>& then) {
    // The drop is the cannon's height above the origin plus its own height: at y 100 and 60 tall,
    // a bubble sinks 160 below its home.
    const engine::Vec2 offset(0.f, -(m_cannonPosition.y + m_cannon->getBoundingBox().size.height));
    RunParticles(SharedFiles::getInstance()->GetCannonChangeParticle(), m_cannon->getPosition(), false, 0);
    RunParticles(SharedFiles::getInstance()->GetStarsMagicParticle(), m_cannon->getPosition(), false, 0);
    const engine::Vec2 h = m_myBallHome;
    // The leaving bubble is hidden at the bottom and returns to its home unseen, so it is already
    // in place for the next switch.
    auto out = [h, offset] {
        return engine::Sequence::create({engine::MoveTo::create(0.2f, h + offset), engine::DelayTime::create(0.1f),
                                         engine::Hide::create(), engine::MoveTo::create(0.2f, h)});
    };
    // `then` rides on the "in" sequence: a switch that takes over stops it, and only the last switch answers.
    const std::function<void()> done = then;
    auto in = [h, offset, done] {
        return engine::Sequence::create({engine::MoveTo::create(0.2f, h + offset), engine::DelayTime::create(0.1f),
                                         engine::Show::create(), engine::MoveTo::create(0.2f, h),
                                         engine::CallFunc::create([done] {
                                             if (done) done();
                                         })});
    };
    // An interrupted switch may leave a bubble halfway. The moves aim at absolute points, so the
    // new sequences still end at the home position.
    for (Ball* ball : {m_nextBall, m_myBall, m_boostBall}) ball->GetSprite()->stopAllActions();
    if (image == kRegularCannonImage) {
        for (Ball* ball : {m_myBall, m_nextBall}) {
            // Bubbles may have been cleared while a boost was loaded. A colour with none left on
            // the board is drawn again, so that the player does not get a shot that matches
            // nothing.
            if (GetTotalBubbles(ball->GetColor()) == 0) {
                BoardProtocol* board = this;
                ball->SetColor(board->GetNewColor());
                ball->updateSprite();
            }
        }
        // The pointer is copied so that the delayed call stays with this bubble even if m_nextBall
        // changes within the 0.4 s.
        Ball* next = m_nextBall;
        m_nextBall->GetSprite()->runAction(engine::Sequence::create(
            {engine::DelayTime::create(0.4f), engine::CallFunc::create([next] { next->runScaleAnimation(0.f, 0.1f); })}));
        m_myBall->GetSprite()->runAction(in());
        m_boostBall->GetSprite()->runAction(out());
    } else {
        // The next bubble is shrunk almost to nothing, not hidden; the switch back or
        // ResetCannonBalls has to restore its scale.
        m_nextBall->GetSprite()->runAction(engine::ScaleTo::create(0.15f, 0.01f));
        m_myBall->GetSprite()->runAction(out());
        m_boostBall->GetSprite()->runAction(in());
        // Hidden for the way down; the Show step in its sequence reveals it at the bottom, 0.3 s
        // in.
        m_boostBall->GetSprite()->setVisible(false);
    }
    // Recorded at once, so GetCannonImage names the new cannon while the bubbles are still moving.
    m_cannonImage = image;
}

// Takes effect at once, without animation. Actions stop first, or a running switch would move the
// bubbles again; a `then` still waiting in one is dropped with it.
void LevelLayer::ResetCannonBalls() {
    for (Ball* ball : {m_nextBall, m_myBall, m_boostBall}) ball->GetSprite()->stopAllActions();
    m_myBall->GetSprite()->setPosition(m_myBallHome);
    m_myBall->GetSprite()->setVisible(true);
    m_boostBall->GetSprite()->setPosition(m_myBallHome);
    m_boostBall->GetSprite()->setVisible(false);
    m_nextBall->GetSprite()->setPosition(m_nextBallHome);
    m_nextBall->GetSprite()->setScale(static_cast<float>(m_nextBall->GetBaseScale()));
    m_cannonImage = kRegularCannonImage;
}
