#pragma once
// Magic stars circling a moving point; endless.
// Its emitter values are written here rather than read from a particle file; its sizes follow the board's ball size.
#include "engine/ParticleSystemQuad.h"

class moving_magic : public engine::ParticleSystemQuad {
public:
    // Null when the effect cannot be made.
    static moving_magic* createGenerated();

    bool initGenerated();

    ~moving_magic() override;
};
