/*
 * Runs a scene change as a chain of timed steps: onEnter places the pictures above the screen and
 * drops them, loaded builds the incoming scene behind them, finished lifts them and finish ends
 * the base transition and runs the callback. Each step starts the next, by a timer, a callback or
 * a delayed action, so the order must hold. The picture pointers may be null when an image is
 * missing, and every step tests them before use; the dark layer has no such test.
 */
#include "scenes/frontend/LoadingTransition.h"

#include <algorithm>

#include "engine/DelayTime.h"
#include "engine/Director.h"
#include "engine/EaseIn.h"
#include "engine/EaseOut.h"
#include "engine/FadeTo.h"
#include "engine/MoveTo.h"
#include "engine/Sequence.h"
#include "engine/Texture2D.h"
#include "services/AdmobHelper.h"

using engine::Vec2;

namespace {
constexpr float kRate = 0.3f;

engine::FiniteTimeAction* easeIn(float seconds, const Vec2& to) {
    return engine::EaseIn::create(engine::MoveTo::create(seconds, to), kRate);
}

engine::FiniteTimeAction* easeOut(float seconds, const Vec2& to) {
    return engine::EaseOut::create(engine::MoveTo::create(seconds, to), kRate);
}

// A picture scaled by `scale` of its size, or null when the image is missing.
engine::Sprite* piece(const char* image, engine::Node* parent, int z, const Vec2& anchor, const Vec2& at,
                      float (*scaleFor)(const engine::Size& picture)) {
    engine::Sprite* sprite = engine::Sprite::create(image);
    if (!sprite) return nullptr;
    const engine::Size size = sprite->getContentSize();
    // The scale functions divide by the picture's width or height, so an empty picture keeps its
    // own scale.
    if (size.width > 0.f && size.height > 0.f) sprite->setScale(scaleFor(size));
    sprite->setAnchorPoint(anchor);
    sprite->setPosition(at);
    parent->addChild(sprite, z);
    return sprite;
}

engine::Size visible() { return engine::Director::getInstance()->getVisibleSize(); }
}  // namespace

LoadingTransition* LoadingTransition::create(float duration, engine::Scene* incoming, bool showAd, int level) {
    auto* transition = new LoadingTransition();
    transition->m_showAd = showAd;
    transition->m_level = level;
    // A failed init deletes the object here, before autorelease, so the caller gets null and has
    // nothing to release.
    if (!transition->init(duration, incoming)) {
        delete transition;
        return nullptr;
    }
    transition->autorelease();
    return transition;
}

void LoadingTransition::SetCallback(engine::CallFunc* callback) {
    // A null argument is ignored: it does not clear a callback set earlier.
    if (callback) m_finishCallback = callback;
}

void LoadingTransition::onEnter() {
    TransitionScene::onEnter();
    // Set before the pictures below are loaded, since it applies to textures made from now on.
    engine::Texture2D::setDefaultAlphaPixelFormat(engine::PixelFormat::RGBA8888);
    const float w = visible().width;
    const float h = visible().height;
    m_darkLayer = engine::LayerColor::create(engine::Color4B(0, 0, 0, 255), w, h);
    m_darkLayer->setOpacity(0);
    addChild(m_darkLayer, 0);
    // The larger ratio wins, so the curtain covers the screen both ways, with 16 % to spare in
    // height. When the height decides, it is 1.16 h tall, and centred at 1.7 h its lower edge
    // waits at 1.12 h, out of sight.
    m_curtain = piece("curtain.png", this, 10, Vec2(0.5f, 0.5f), Vec2(0.5f * w, 1.7f * h), [](const engine::Size& s) {
        return std::max(visible().width / s.width, 1.16f * visible().height / s.height);
    });
    m_loadingSign = piece("loading.png", this, 13, Vec2(0.5f, 0.5f), Vec2(0.5f * w, 1.5f * h),
                          [](const engine::Size& s) { return 0.5f * visible().width / s.width; });
    m_curtainTop = piece("curtain_top_2.png", this, 12, Vec2(0.5f, 1.f), Vec2(0.5f * w, 2.f * h),
                         [](const engine::Size& s) { return visible().width / s.width; });
    // The smaller ratio wins: a rope is at most an eighth of the width and 0.8 of the height. Hung
    // by its top at 2 h, it ends no lower than 1.2 h, still off the screen.
    auto ropeScale = [](const engine::Size& s) {
        return std::min(0.125f * visible().width / s.width, 0.8f * visible().height / s.height);
    };
    m_ropeLeft = piece("curtain_rope.png", this, 11, Vec2(0.5f, 1.f), Vec2(w / 8.f, 2.f * h), ropeScale);
    m_ropeRight = piece("curtain_rope.png", this, 11, Vec2(0.5f, 1.f), Vec2(7.f * w / 8.f, 2.f * h), ropeScale);

    m_darkLayer->runAction(engine::FadeTo::create(0.7f, 255));
    if (m_loadingSign) m_loadingSign->runAction(easeIn(0.9f, Vec2(0.5f * w, 0.6f * h)));
    if (m_curtain) m_curtain->runAction(easeIn(0.9f, Vec2(0.5f * w, 0.5f * h)));
    if (m_curtainTop) m_curtainTop->runAction(easeIn(0.8f, Vec2(0.5f * w, h)));
    if (m_ropeLeft) m_ropeLeft->runAction(easeIn(0.8f, Vec2(w / 8.f, h)));
    if (m_ropeRight) m_ropeRight->runAction(easeIn(0.8f, Vec2(7.f * w / 8.f, h)));
    // The longest drop takes 0.9 s, so at 1.2 s the curtain has been still for 0.3 s.
    scheduleOnce(&LoadingTransition::loaded, kClosedAt);
}

// The curtain's timeline ends the transition, not the base's duration.
void LoadingTransition::update(float) {}

void LoadingTransition::loaded(float) {
    if (m_loaded) return;
    m_loaded = true;
    // The ad helper may run the callback later; the reference held in it keeps the transition
    // alive until then.
    engine::RefPtr<LoadingTransition> self(this);
    auto build = [self] {
        if (engine::Scene* incoming = self->getInScene()) incoming->setScene();
        self->finished(0.f);
    };
    // Level 2 builds at once even with showAd set; level 3 is the first to go through the ad.
    if (m_showAd && m_level >= kFirstLevelWithAd) {
        AdmobHelper::getInstance()->showFullScreenAdPopup(build);
    } else {
        build();
    }
}

void LoadingTransition::finished(float) {
    const float w = visible().width;
    const float h = visible().height;
    // The dark clears 0.8 s after the start and the slowest picture is up at 0.9 s, both within
    // the 1.2 s before finish.
    m_darkLayer->runAction(engine::Sequence::create({engine::DelayTime::create(0.3f), engine::FadeTo::create(0.5f, 0)}));
    if (m_loadingSign) m_loadingSign->runAction(easeOut(0.9f, Vec2(0.5f * w, 2.f * h)));
    if (m_curtain) m_curtain->runAction(easeOut(0.9f, Vec2(0.5f * w, 2.f * h)));
    if (m_curtainTop) m_curtainTop->runAction(easeOut(0.8f, Vec2(0.5f * w, 2.f * h)));
    if (m_ropeLeft) m_ropeLeft->runAction(easeOut(0.8f, Vec2(w / 8.f, 2.f * h)));
    if (m_ropeRight) m_ropeRight->runAction(easeOut(0.8f, Vec2(7.f * w / 8.f, 2.f * h)));
    // On the incoming scene, which outlives this transition; the action holds the transition.
    engine::RefPtr<LoadingTransition> self(this);
    getInScene()->runAction(engine::Sequence::create(
        {engine::DelayTime::create(kOpenFor), engine::CallFunc::create([self] { self->finish(); })}));
}

void LoadingTransition::finish() {
    TransitionScene::finish();
    // Once: the callback is given back as it runs.
    engine::RefPtr<engine::CallFunc> callback = std::move(m_finishCallback);
    // Emptied before the callback runs, so a nested finish finds nothing to run again and a
    // callback set from inside it is not wiped.
    m_finishCallback = nullptr;
    if (callback) callback->execute();
}
