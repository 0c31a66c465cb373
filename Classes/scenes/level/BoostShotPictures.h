#pragma once
// What the boost shots show around the rules: the flash of an armed boost bubble, the glow of an
// armed and of a flying fireball, the soap of the sniper and its burst, and the sparks of a landed
// bomb. The level scene owns one and answers the rules engine's notices through it. Every node
// belongs to the node tree and is also held here until it has gone: a restart stops every action
// and timer of the tree, so a flash, a soap bubble or a burst caught half-way would otherwise stay
// on the screen for good; `Clear` takes them all away.
#include <vector>

#include "codes/BoostTypes.h"
#include "engine/ParticleSystem.h"
#include "engine/RefPtr.h"
#include "engine/Sprite.h"

class BoostShotPictures {
public:
    static constexpr int kArmedGlowTag = 61616162;
    static constexpr int kFlyingGlowTag = 61616161;
    static constexpr int kBombStreakTag = 8756411;
    static constexpr int kFlashZ = 6;

    // The flash shrinks from eight times the boost bubble onto it and goes; an armed fireball also
    // gets its glow below the cannon's bubbles. Null without a boost bubble in the tree.
    engine::Sprite* Armed(BoostTypes type, engine::Sprite* boostSprite);
    // The armed glow goes when the finger that fires the fireball comes up.
    void FireballReleased();
    // A glow follows the fireball's copy through its flight, and goes when the flight has ended.
    engine::ParticleSystem* FireballFlies(engine::Sprite* fireball);
    void FireballLanded();
    // Soap particles where the soap bubble starts, and a white burst of its picture where it arrives.
    engine::ParticleSystem* SoapStarts(engine::Sprite* soap);
    engine::ParticleSystem* SoapArrives(engine::Sprite* soap);
    // Sparks on the landed bomb, in place of its trail.
    engine::ParticleSystem* BombLanded(engine::Sprite* landed);
    // Takes away everything made here that is still in the tree (the level restarts or ends).
    void Clear();
    // The pictures made here that are still in the tree.
    size_t Showing() const;

    engine::ParticleSystem* GetArmedGlow() const { return m_armedGlow.get(); }
    engine::ParticleSystem* GetFlyingGlow() const { return m_flyingGlow.get(); }

private:
    static void drop(engine::RefPtr<engine::ParticleSystem>& glow);
    // Adds an effect that removes itself once played out.
    engine::ParticleSystem* playOnce(engine::ParticleSystem* effect, engine::Node* parent, const engine::Vec2& at,
                                     float scale);
    // Holds `node` until it has left the tree; forgets those that have.
    void keep(engine::Node* node);

    std::vector<engine::RefPtr<engine::Node>> m_made;
    engine::RefPtr<engine::ParticleSystem> m_armedGlow;
    engine::RefPtr<engine::ParticleSystem> m_flyingGlow;
};
