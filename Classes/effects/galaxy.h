#pragma once
// A swirl of light that turns about its centre while it spreads: the burst of a popped bomb. Its
// caller colours it and sets its length and scale.
// Its emitter values are written here rather than read from a particle file.
#include "engine/ParticleSystemQuad.h"

class galaxy : public engine::ParticleSystemQuad {
public:
    // Null when the effect cannot be made.
    static galaxy* createGenerated();

    bool initGenerated();

    ~galaxy() override;
};
