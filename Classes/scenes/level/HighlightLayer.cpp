/*
 * Darkens the window and pulses a spotlight over it, timed wholly by actions on two nodes: the
 * layer runs the delay and the dim's fade, the spot its own fade and the pulse. Show, and Hide on
 * a showing layer, stop the actions of both first, so the latest call wins. The scales worked out
 * in SetSpot are what Show and the pulse start from.
 */
#include "scenes/level/HighlightLayer.h"

#include "engine/CallFunc.h"
#include "engine/DelayTime.h"
#include "engine/Director.h"
#include "engine/FadeTo.h"
#include "engine/Hide.h"
#include "engine/RepeatForever.h"
#include "engine/ScaleTo.h"
#include "engine/Sequence.h"
#include "engine/Show.h"

HighlightLayer* HighlightLayer::create() { return engine::createObject<HighlightLayer>(); }

bool HighlightLayer::init() {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    if (!initWithColor(engine::Color4B(0, 0, 0, 0), win.width, win.height)) return false;
    setVisible(false);
    m_spot = engine::Sprite::create(kSpotImage);
    // Failing here lets the other methods use `m_spot` without a check.
    if (!m_spot) return false;
    m_spot->setBlendFunc(engine::BlendFunc::additive());
    m_spot->setOpacity(0);
    m_spot->setPosition(engine::Vec2(win.width / 2, win.height / 2));
    addChild(m_spot.get(), 1);
    return true;
}

void HighlightLayer::SetSpot(const engine::Vec2& at, const engine::Size& size) {
    const engine::Size picture = m_spot->getContentSize();
    // A size of 300 by 60 on a picture of 200 by 200 gives scales 1.5 and 0.3.
    m_spotScaleX = picture.width > 0.f ? size.width / picture.width : 1.f;
    m_spotScaleY = picture.height > 0.f ? size.height / picture.height : 1.f;
    m_spot->setPosition(at);
    m_spot->setScaleX(m_spotScaleX);
    m_spot->setScaleY(m_spotScaleY);
    // During Show's delay this pulses a spot that is still transparent; the pulse started after
    // the delay replaces it.
    if (m_showing) pulse();
}

void HighlightLayer::Show(float delay, const std::function<void()>& shown) {
    stopAllActions();
    m_spot->stopAllActions();
    m_showing = true;
    setVisible(true);
    setOpacity(0);
    m_spot->setOpacity(0);
    m_spot->setScaleX(m_spotScaleX);
    m_spot->setScaleY(m_spotScaleY);
    // With a delay of 0.5 s `shown` runs after 0.8 s. If Hide comes earlier the chain is stopped
    // and `shown` is not called.
    runAction(engine::Sequence::create({engine::DelayTime::create(delay), engine::CallFunc::create([this] {
                                            m_spot->runAction(engine::FadeTo::create(kFadeSeconds, 255));
                                            pulse();
                                        }),
                                        engine::FadeTo::create(kFadeSeconds, kDimOpacity),
                                        engine::CallFunc::create([shown] {
                                            if (shown) shown();
                                        })}));
}

void HighlightLayer::Hide(bool atOnce) {
    // A second Hide leaves a fade that is under way alone, even with `atOnce`.
    if (!m_showing) return;
    m_showing = false;
    stopAllActions();
    m_spot->stopAllActions();
    if (atOnce) {
        setOpacity(0);
        m_spot->setOpacity(0);
        setVisible(false);
        return;
    }
    m_spot->runAction(engine::FadeTo::create(kFadeSeconds, 0));
    runAction(engine::Sequence::create({engine::FadeTo::create(kFadeSeconds, 0), engine::Hide::create()}));
}

void HighlightLayer::pulse() {
    // Stopping by tag spares the fade that may be running on the same sprite.
    m_spot->stopActionByTag(kPulseTag);
    m_spot->setScaleX(m_spotScaleX);
    m_spot->setScaleY(m_spotScaleY);
    engine::Action* action = engine::RepeatForever::create(engine::Sequence::create(
        {engine::ScaleTo::create(kPulseSeconds, m_spotScaleX * kPulseScale, m_spotScaleY * kPulseScale),
         engine::ScaleTo::create(kPulseSeconds, m_spotScaleX, m_spotScaleY)}));
    action->setTag(kPulseTag);
    m_spot->runAction(action);
}
