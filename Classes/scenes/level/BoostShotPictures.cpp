/*
 * Builds the short-lived pictures around a boost shot from sprites and particle systems, placed
 * next to the sprite the caller passes in. Nearly every maker goes through `keep`, which records a
 * node only once it has a parent, so adding to the tree must come first. The two endless glows
 * also have a slot of their own, because an event has to end them; the other effects remove
 * themselves. `Clear` detaches whatever is still recorded.
 */
#include "scenes/level/BoostShotPictures.h"

#include <algorithm>

#include "app/SharedMembers.h"
#include "codes/BoostTable.h"
#include "effects/galaxy.h"
#include "engine/Follow.h"
#include "engine/ParticleSystemQuad.h"
#include "engine/RemoveSelf.h"
#include "engine/ScaleTo.h"
#include "engine/Sequence.h"
#include "engine/SpriteFrameCache.h"

namespace {
constexpr engine::Color4F kOrange(1.f, 0.5f, 0.f, 1.f);
constexpr engine::Color4F kBlack(0.f, 0.f, 0.f, 1.f);
constexpr engine::Color4F kWhite(1.f, 1.f, 1.f, 1.f);

double diameter() { return SharedMembers::getInstance()->m_ballDiameter; }

// An endless orange swirl fading to black, the look of the fireball's heat.
engine::ParticleSystem* fireGlow(int tag, float life, float lifeVar, double scaleDivisor) {
    // The duration of -1 means the glow never finishes, so it stays until `drop` or `Clear`
    // detaches it. The scale follows the bubble size: a diameter of 80 with a divisor of 40 gives
    // 2.
    galaxy* glow = galaxy::createGenerated();
    if (!glow) return nullptr;
    glow->setTag(tag);
    glow->setStartColor(kOrange);
    glow->setEndColor(kBlack);
    glow->setDuration(-1.f);
    glow->setLife(life);
    glow->setLifeVar(lifeVar);
    glow->setScale(static_cast<float>(diameter() / scaleDivisor));
    return glow;
}
}  // namespace

// Takes the member by reference so that the slot is emptied too. An empty slot, or a glow that has
// already left its parent, is fine.
void BoostShotPictures::drop(engine::RefPtr<engine::ParticleSystem>& glow) {
    if (glow && glow->getParent()) glow->removeFromParentAndCleanup(true);
    glow = nullptr;
}

void BoostShotPictures::keep(engine::Node* node) {
    // Forgetting happens here and not when a node leaves, so between calls the list may hold nodes
    // that are already detached. A null `node` just prunes.
    m_made.erase(std::remove_if(m_made.begin(), m_made.end(), [](const engine::RefPtr<engine::Node>& n) { return !n->getParent(); }),
                 m_made.end());
    if (node && node->getParent()) m_made.emplace_back(node);
}

// Tests the parent of each entry, since the list may still hold nodes that have gone since the
// last `keep`.
size_t BoostShotPictures::Showing() const {
    return static_cast<size_t>(
        std::count_if(m_made.begin(), m_made.end(), [](const engine::RefPtr<engine::Node>& n) { return n->getParent() != nullptr; }));
}

engine::Sprite* BoostShotPictures::Armed(BoostTypes type, engine::Sprite* boostSprite) {
    engine::Node* parent = boostSprite ? boostSprite->getParent() : nullptr;
    if (!parent) return nullptr;
    const double d = diameter();
    engine::Sprite* flash = engine::Sprite::createWithSpriteFrameName("none.png");
    if (!flash) return nullptr;
    // The flash takes the bubble's current frame, so it looks like the bubble it closes on; the
    // first picture stays only when there is no frame.
    if (engine::SpriteFrame* frame = boostSprite->getSpriteFrame()) flash->setSpriteFrame(frame);
    const float scale = boostSprite->getScale();
    flash->setScale(8.f * scale);
    flash->setOpacity(180);
    flash->setPosition(boostSprite->getPosition());
    parent->addChild(flash, kFlashZ);
    // Added to a batch of another picture the flash is refused: then there is nothing to run.
    if (flash->getParent() != parent) return nullptr;
    // Larger bubbles flash faster: a diameter of 24 gives 0.25 s and one of 48 gives 0.125 s. The
    // lower bound keeps a zero diameter from dividing by zero.
    flash->runAction(engine::Sequence::create(
        {engine::ScaleTo::create(static_cast<float>(0.25 / std::max(d / 24, 1e-6)), scale), engine::RemoveSelf::create()}));
    keep(flash);

    engine::Node* holder = parent->getParent();
    // A shot that burns through bubbles glows while it waits.
    const BoostRow* row = FindBoostRow(type);
    if (!row || row->shot != BoostShot::PassThrough || !holder) return flash;
    drop(m_armedGlow);
    if (engine::ParticleSystem* glow = fireGlow(kArmedGlowTag, 0.7f, 0.35f, 40)) {
        // The flash only shrinks in place, so the glow stays where it starts, half a bubble below.
        glow->setPosition(flash->getPosition() - engine::Vec2(0.f, static_cast<float>(d / 2)));
        holder->addChild(glow, 0);
        // The glow is at 0 in the same holder, so raising the bubbles' node to 1 draws them over
        // it.
        parent->setLocalZOrder(1);
        m_armedGlow = glow;
        keep(glow);
    }
    return flash;
}

void BoostShotPictures::FireballReleased() { drop(m_armedGlow); }

engine::ParticleSystem* BoostShotPictures::FireballFlies(engine::Sprite* fireball) {
    engine::Node* holder = fireball && fireball->getParent() ? fireball->getParent()->getParent() : nullptr;
    if (!holder) return nullptr;
    // The old glow goes before a new one is made, so at most one flies, and the slot is empty if
    // making the new one fails.
    drop(m_flyingGlow);
    engine::ParticleSystem* glow = fireGlow(kFlyingGlowTag, 0.3f, 0.05f, 30);
    if (!glow) return nullptr;
    glow->setPosition(fireball->getPosition());
    holder->addChild(glow);
    // The glow is a sibling of the fireball's parent, not a child of the fireball, so it needs
    // this action to move along.
    glow->runAction(engine::Follow::create(fireball));
    m_flyingGlow = glow;
    keep(glow);
    return glow;
}

void BoostShotPictures::FireballLanded() { drop(m_flyingGlow); }

// `effect` and `parent` must not be null; the callers test both first.
engine::ParticleSystem* BoostShotPictures::playOnce(engine::ParticleSystem* effect, engine::Node* parent,
                                                   const engine::Vec2& at, float scale) {
    effect->setPosition(at);
    effect->setScale(scale);
    effect->setAutoRemoveOnFinish(true);
    parent->addChild(effect);
    keep(effect);
    return effect;
}

engine::ParticleSystem* BoostShotPictures::SoapStarts(engine::Sprite* soap) {
    engine::Node* parent = soap ? soap->getParent() : nullptr;
    if (!parent) return nullptr;
    // Comes before the particles are loaded, so `Clear` can take the soap away even when they fail
    // to load.
    keep(soap);
    engine::ParticleSystemQuad* bubbles = engine::ParticleSystemQuad::create("bubbleSoap.plist");
    if (!bubbles) return nullptr;
    bubbles->setTotalParticles(20);
    return playOnce(bubbles, parent, soap->getPosition(), static_cast<float>(diameter() / 38));
}

engine::ParticleSystem* BoostShotPictures::SoapArrives(engine::Sprite* soap) {
    engine::Node* parent = soap ? soap->getParent() : nullptr;
    if (!parent) return nullptr;
    // A short white burst of the soap's own picture, thrown every way.
    constexpr int kParticles = 11;
    engine::ParticleSystemQuad* burst = engine::ParticleSystemQuad::createWithTotalParticles(kParticles);
    if (!burst) return nullptr;
    burst->setDuration(0.1f);
    // 11 particles over 0.1 s make 110 a second, so the whole burst leaves within its duration.
    burst->setEmissionRate(kParticles / 0.1f);
    burst->setEmitterMode(engine::ParticleSystem::Mode::Gravity);
    burst->setSpeed(70.f);
    burst->setSpeedVar(40.f);
    burst->setAngle(90.f);
    burst->setAngleVar(360.f);
    burst->setLife(1.f);
    burst->setLifeVar(0.f);
    burst->setStartSize(15.f);
    // Sizes start between 5 and 25 and all end at 15.
    burst->setStartSizeVar(10.f);
    burst->setEndSize(15.f);
    burst->setStartColor(kWhite);
    burst->setEndColor(kWhite);
    burst->setTexture(soap->getTexture());
    return playOnce(burst, parent, soap->getPosition(), static_cast<float>(diameter() / 38));
}

engine::ParticleSystem* BoostShotPictures::BombLanded(engine::Sprite* landed) {
    engine::Node* holder = landed && landed->getParent() ? landed->getParent()->getParent() : nullptr;
    if (!holder) return nullptr;
    // The trail goes before the sparks are made, so it disappears even if they cannot be loaded.
    if (engine::Node* trail = holder->getChildByTag(kBombStreakTag)) trail->removeFromParentAndCleanup(true);
    engine::ParticleSystemQuad* sparks = engine::ParticleSystemQuad::create("CottonCannon_particle_spark.plist");
    if (!sparks) return nullptr;
    sparks->setDuration(0.8f);
    return playOnce(sparks, holder, landed->getPosition(), 2.f * landed->getScale());
}

void BoostShotPictures::Clear() {
    // Emptying the slots detaches nothing; the glows were recorded by `keep` as well and go in the
    // loop below.
    m_armedGlow = nullptr;
    m_flyingGlow = nullptr;
    std::vector<engine::RefPtr<engine::Node>> made;
    // The list is emptied before any node is detached, so a change to it during the removal cannot
    // upset the loop, and the local references keep the nodes alive meanwhile.
    made.swap(m_made);
    for (const engine::RefPtr<engine::Node>& node : made) {
        if (node->getParent()) node->removeFromParentAndCleanup(true);
    }
}
