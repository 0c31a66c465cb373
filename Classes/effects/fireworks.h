#pragma once
// Falling fireworks sparks; endless.
// Its emitter values are written here rather than read from a particle file.
#include "engine/ParticleSystemQuad.h"

class fireworks : public engine::ParticleSystemQuad {
public:
    // Null when the effect cannot be made.
    static fireworks* createGenerated();

    bool initGenerated();

    ~fireworks() override;
};
