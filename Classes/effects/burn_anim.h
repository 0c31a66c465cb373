#pragma once
// Smoke puffs that spiral out where a bubble burns away; half a second.
// Its emitter values are written here rather than read from a particle file; its sizes follow the board's ball size.
#include "engine/ParticleSystemQuad.h"

class burn_anim : public engine::ParticleSystemQuad {
public:
    // Null when the effect cannot be made.
    static burn_anim* createGenerated();

    bool initGenerated();

    ~burn_anim() override;
};
