#pragma once
// A flash of stars when the bubble in the cannon changes; half a second.
// Its emitter values are written here rather than read from a particle file; its sizes follow the board's ball size.
#include "engine/ParticleSystemQuad.h"

class cannon_change : public engine::ParticleSystemQuad {
public:
    // Null when the effect cannot be made.
    static cannon_change* createGenerated();

    bool initGenerated();

    ~cannon_change() override;
};
