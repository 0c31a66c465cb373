// The level map's decorations: the aura on the next level, the hat, the stars progress, the coins on the
// map and the animated decorations that load with their bands.
#include "scenes/frontend/LevelsMapLayer.h"

#include <algorithm>

#include "app/FBUserDefault.h"
#include "app/SharedFiles.h"
#include "app/SharedMembers.h"
#include "effects/cannon_blow.h"
#include "engine/CallFunc.h"
#include "engine/DelayTime.h"
#include "engine/FadeTo.h"
#include "engine/Log.h"
#include "engine/MoveBy.h"
#include "engine/RepeatForever.h"
#include "engine/ScaleTo.h"
#include "engine/Sequence.h"
#include "engine/Spawn.h"
#include "levels/LevelsFactory.h"
#include "scenes/frontend/LazyNodeArmature.h"
#include "scenes/frontend/MapScreen.h"
#include "services/Achievements.h"
#include "ui/ZerarozIvivirOdevIvod.h"

using engine::Size;
using engine::Vec2;
using map_screen::kLogTag;
using map_screen::visibleSize;
using map_screen::setFormat;

// Asks the factory for the level; ReloadMap calls the other overload with m_builtGreatest instead,
// so that aura and buttons rest on the same reading. The other pairs of overloads here follow the
// same pattern.
void LevelsMapLayer::setLevelAura() { setLevelAura(LevelsFactory::getInstance()->GetGreatestLevel()); }

// Moves the one aura sprite to the button at index g and starts its endless swell and fade. The
// sprite is made on the first call and reused later.
void LevelsMapLayer::setLevelAura(int g) {
    if (m_aura) {
        // The old loop would otherwise go on changing scale and opacity alongside the new one,
        // still following the previous button.
        m_aura->stopAllActions();
    } else {
        setFormat(engine::PixelFormat::RGBA8888);
        m_aura = engine::Sprite::create("level_burron_aura.png");
        setFormat(engine::PixelFormat::RGBA4444);
        if (!m_aura) return;
        m_mapContainer->addChild(m_aura.get(), 0);
    }
    // g is the index of the next level to play. Once every level is finished it equals the size of
    // the list, and there is no button to mark.
    if (g >= static_cast<int>(m_levelButtons.size()) || !m_levelButtons[g]) return;
    auto* button = static_cast<ZerarozIvivirOdevIvod*>(m_levelButtons[g]);
    m_aura->setPosition(button->getPosition());
    m_aura->setOpacity(255);
    m_aura->setScaleX(button->getScaleX());
    m_aura->setScaleY(button->getScaleY());
    const double sx = button->getScaleX();
    const double bx = button->getBaseScaleX();
    // The two times are reciprocals, tied to the button's current scale against its base scale. At
    // equal scales the aura grows for 0.8 seconds and rests for 1.25; at 1.25 times the base both
    // last one second.
    const float grow = static_cast<float>(sx / (1.25 * bx));
    const float rest = static_cast<float>(1.25 * bx / sx);
    const float target = 1.8f * button->getScaleX();
    engine::Sprite* aura = m_aura.get();
    // The counted reference keeps the button alive while the loop uses it, even if a reload takes
    // it off the map. The aura is captured as a plain pointer because it owns this action, and a
    // counted one would form a cycle.
    engine::RefPtr<ZerarozIvivirOdevIvod> held(button);
    aura->runAction(engine::RepeatForever::create(engine::Sequence::create({
        engine::Spawn::create({engine::ScaleTo::create(grow, target), engine::FadeTo::create(grow, 0)}),
        engine::DelayTime::create(rest),
        engine::CallFunc::create([aura, held] {
            // Each round starts from the button's scale at that moment, while the target and the
            // times stay as worked out when the loop began.
            aura->setScaleX(held->getScaleX());
            aura->setScaleY(held->getScaleY());
            aura->setOpacity(255);
        }),
    })));
}

void LevelsMapLayer::setUpHatWithBear(float scale) {
    setUpHatWithBear(scale, LevelsFactory::getInstance()->GetGreatestLevel());
}

// Creates the hat once; later calls only move it and scroll the map to it. If the image can't be
// loaded, the scroll position is left alone too.
void LevelsMapLayer::setUpHatWithBear(float scale, int greatest) {
    if (!m_hat) {
        m_hat = engine::Sprite::create(SharedFiles::getInstance()->GetBearInHatImage());
        if (!m_hat) return;
        m_hat->setScale(scale);
        m_mapContainer->addChild(m_hat, 1001);
        // The four moves add up to zero, so the hat bobs 3 units down and up around its place
        // every 1.6 seconds without drifting.
        m_hat->runAction(engine::RepeatForever::create(engine::Sequence::create({
            engine::MoveBy::create(0.4f, Vec2(0, -3)),
            engine::MoveBy::create(0.4f, Vec2(0, 3)),
            engine::MoveBy::create(0.4f, Vec2(0, 3)),
            engine::MoveBy::create(0.4f, Vec2(0, -3)),
        })));
    }
    // Must come before the offset is worked out, which reads the hat's new height.
    SetHatPos(greatest);
    const float vh = visibleSize().height;
    const float top = m_mapContainer->getBoundingBox().size.height;
    // Centres the hat in the view without scrolling past the map's ends. With a view of 1000 and a
    // map of 5000, a hat at 300 gives 0, one at 2500 gives -2000, and one at 4800 would give -4300
    // but is held at -4000.
    const float offset = std::max(std::min(vh / 2.f - m_hat->getPositionY(), 0.f), vh - top);
    m_scrollView->setContentOffset(Vec2(0, offset));
    restClearOfTopBar();
}

// Follows the button layout but ends above the button: for a button 100 by 100 the result is 100
// higher than its centre. It needs m_buttonWidth, so the buttons must be built first. The coins
// use this position too.
Vec2 LevelsMapLayer::GetHatPos(int index) const {
    const int p = index / kLevelsPerPiece;
    const Vec2& place = m_levelPlaces[index % kLevelsPerPiece];
    const float top = m_mapContainer->getBoundingBox().size.height;
    return Vec2(place.x + m_buttonWidth / 2.f,
                top - (m_bandCount - p - 1) * m_pieceHeight - place.y + m_buttonWidth / 2.f);
}

void LevelsMapLayer::SetHatPos(int index) {
    if (m_hat) m_hat->setPosition(GetHatPos(index));
}

void LevelsMapLayer::updateStarsProgress(int stars) {
    updateStarsProgress(stars, LevelsFactory::getInstance()->GetLastOpenedWorld());
}

void LevelsMapLayer::updateStarsProgress(int stars, int world) {
    const int last = SharedMembers::getInstance()->m_lastStarsCount;
    // A last count of -1 means there is nothing to compare with, so nothing is published; a count
    // of 0 still is.
    if (last != -1) Achievements::getInstance()->publishToltalStars(last, stars, world);
    engine::log(engine::LogLevel::Info, kLogTag, "last stars count %d", last);
}

void LevelsMapLayer::updateCoinsOnMap() { updateCoinsOnMap(LevelsFactory::getInstance()->GetGreatestLevel()); }

// Adds the coins that are still ahead of the player. It can be called repeatedly, as levels that
// already have a sprite in m_coinSprites are passed over.
void LevelsMapLayer::updateCoinsOnMap(int greatest) {
    setFormat(engine::PixelFormat::RGBA8888);
    int last = FBUserDefault::getInstance()->getIntegerForKey("last_level_found_coins", 0);
    // Takes the further of the stored index and the last finished level. With 12 stored and
    // greatest 30, last is 29: a coin at index 29 is skipped, one at 30 is shown.
    last = std::max(last, greatest - 1);
    const float width = visibleSize().width;
    for (const auto& [index, count] : m_coinsOnMap) {
        (void)count;
        if (index <= last || m_coinSprites.count(index)) continue;
        engine::Sprite* coin = engine::Sprite::create("coin-particle.png");
        if (!coin) continue;
        // Makes the coin a fifteenth of the view's width, whatever the picture's size: 100 in a
        // view 1500 wide.
        coin->setScale(width / (15.f * coin->getContentSize().width));
        coin->setPosition(GetHatPos(index));
        coin->setBlendFunc(engine::BlendFunc::alphaNonPremultiplied());
        m_coinSprites[index] = coin;
        // Measured after scaling, so that the bob below is half the coin's height as seen on the
        // map. Its two moves cancel out over a round of 1.1 seconds.
        const float h = coin->getBoundingBox().size.height;
        coin->runAction(engine::RepeatForever::create(engine::Sequence::create({
            engine::MoveBy::create(0.5f, Vec2(0, -h / 2.f)),
            engine::DelayTime::create(0.1f),
            engine::MoveBy::create(0.4f, Vec2(0, h / 2.f)),
            engine::DelayTime::create(0.1f),
        })));
        // Stays below the hat, which has z-order 1001.
        m_mapContainer->addChild(coin, 999);
    }
    setFormat(engine::PixelFormat::RGBA4444);
}

// Turns a height counted from the top of the map into one counted from the bottom, and back, in
// piece units: 0 becomes the full height of all bands.
int LevelsMapLayer::GetReversedY(int y) const { return m_bandCount * static_cast<int>(kPieceUnits) - y; }

// --- Animated decorations ---

int LevelsMapLayer::addLanternsToLazyLoadQueue(engine::Sprite*, int value) { return value; }

int LevelsMapLayer::addAnimationsToLazyLoadQueue(engine::Sprite*, int value) { return value; }

// Creates one loader node per animation and lists it under each band where it may be needed. The
// node is shared, not copied, so going through several bands meets the same one again.
void LevelsMapLayer::registerLazyAnimations() {
    for (const SLazyLoadAnimation& animation : m_lazyAnimations) {
        LazyNodeArmature* node = LazyNodeArmature::create(
            animation.onLoaded, animation.plistFiles, animation.textureFiles, animation.mainMovement.c_str(),
            animation.introMovement.c_str(), animation.touchSize, animation.armatureFactory,
            engine::PixelFormat::RGBA4444);
        if (!node) continue;
        // One band past the last, so that it loads before its top edge comes into view.
        for (int band = animation.firstBand; band <= animation.lastBand + 1; ++band) {
            // An animation for bands 3 to 5 is listed under 3, 4, 5 and 6.
            m_lazyNodesByBand[band].push_back(node);
        }
        (animation.onTopLayer ? m_upperAnimLayer : m_lowerAnimLayer)->addChild(node);
        // If two animations share an id, the later one replaces the earlier here, though both stay
        // in their bands and layers.
        m_lazyNodesById[animation.animationId] = node;
    }
}

// Places batch on the map and returns a new armature, attaching neither: that is left to the
// caller. A null result can also mean that the armature alone failed, with batch already placed.
engine::Armature* LevelsMapLayer::addAnimatedItemToMap(engine::Node* batch, const Size& mapImageSize,
                                                       const char* armatureName, double scale, int, int x,
                                                       int yFromTop, float angle, bool mirrored) {
    if (!batch || !armatureName || mapImageSize.width <= 0.f) return nullptr;
    // Converts pixels of the map image to view units. With a view of 750 and an image of 1500, k
    // is 0.5, so x 300 becomes 150 and yFromTop 400 lies 200 below the top edge.
    const float k = visibleSize().width / mapImageSize.width;
    engine::Armature* armature = engine::Armature::create(armatureName);
    const float batchScale = static_cast<float>(k * scale);
    if (mirrored) {
        // The same picture seen from behind: mirrored left to right, so it turns the other way.
        batch->setScaleX(-batchScale);
        batch->setScaleY(batchScale);
        batch->setRotation(-angle);
    } else {
        batch->setScale(batchScale);
        batch->setRotation(angle);
    }
    if (armature) armature->setAnchorPoint(Vec2(0.5f, 0.5f));
    batch->setAnchorPoint(Vec2(0.5f, 0.5f));
    const float top = m_mapContainer->getBoundingBox().size.height;
    batch->setPosition(Vec2(x * k, top - yFromTop * k));
    return armature;
}

// Sets up a particle effect and returns it unattached, or null if the image has no width or the
// effect can't be made. Only the position is converted from image pixels; variance, speed and
// sizes are used as given.
engine::ParticleSystem* LevelsMapLayer::createFireworksNode(const Size& mapImageSize, float scale,
                                                            engine::ParticleSystem::Mode mode, const Vec2& gravity,
                                                            float speed, float angle, float angleVariance,
                                                            float emissionRate, int positionVarianceX,
                                                            int positionVarianceY, float startSize, int, int x,
                                                            int yFromTop) {
    if (mapImageSize.width <= 0.f) return nullptr;
    cannon_blow* effect = cannon_blow::createGenerated();
    if (!effect) return nullptr;
    const float k = visibleSize().width / mapImageSize.width;
    const float top = m_mapContainer->getBoundingBox().size.height;
    effect->setPosition(Vec2(x * k, top - yFromTop * k));
    effect->setPosVar(Vec2(static_cast<float>(positionVarianceX), static_cast<float>(positionVarianceY)));
    effect->setEmitterMode(mode);
    effect->setGravity(gravity);
    effect->setSpeed(speed);
    effect->setScale(scale);
    effect->setAngle(angle);
    effect->setAngleVar(angleVariance);
    effect->setEmissionRate(emissionRate);
    effect->setStartSize(startSize);
    // The effect never ends by itself and emits until it is stopped or removed.
    effect->setDuration(engine::ParticleSystem::kDurationInfinity);
    return effect;
}
