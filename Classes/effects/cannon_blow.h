#pragma once
// A blast of fiery smoke from the cannon, emitted in one burst.
// Its emitter values are written here rather than read from a particle file; its sizes follow the board's ball size.
#include "engine/ParticleSystemQuad.h"

class cannon_blow : public engine::ParticleSystemQuad {
public:
    // Null when the effect cannot be made.
    static cannon_blow* createGenerated();

    bool initGenerated();

    ~cannon_blow() override;
};
