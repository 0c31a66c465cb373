#pragma once
// The animations of the boosts that this game's level scene never starts: the dragon that brings
// the fireball, the sniper that brings its soap, and the super aim's dots. They play on the
// armatures and nodes they are given; without them the waiter still gets its call at once.
#include <functional>
#include <vector>

#include "engine/Armature.h"
#include "engine/Geometry.h"
#include "engine/Sprite.h"

class BoostAnimations {
public:
    static constexpr int kSuperAimTag = 901;
    static constexpr int kSuperSwapTag = 902;
    // Times of the dragon's rise (three moves) and fall; of the sniper's rise, shrink and fall.
    static constexpr float kDragonRise[3] = {0.5f, 1.2f, 0.2f};
    static constexpr float kDragonFall = 0.7f;
    static constexpr float kSniperRise = 0.5f;
    static constexpr float kSniperShrink = 0.3f;
    static constexpr float kSniperFall = 0.5f;

    // Showing: the dragon plays "dragonFlying" and rises from below the screen to `cannon`, then
    // `done`. Hiding: it sinks below the screen, stops, `done` runs and it is hidden.
    static void Dragon(engine::Armature* dragon, bool showing, const engine::Vec2& cannon, const std::function<void()>& done);
    // Showing: the sniper plays "Animation2" and its node rises to `cannon`, then `done`. Hiding: a
    // playing sniper shrinks away and is hidden, its node sinks below the screen, `done` runs and
    // the node leaves the tree.
    static void Sniper(engine::Armature* sniper, engine::Node* sniperNode, bool showing, const engine::Vec2& cannon,
                       const std::function<void()>& done);
    // Every aim dot takes the super aim's picture and a glow at its centre.
    static void SuperAim(const std::vector<engine::Sprite*>& dots);
};
