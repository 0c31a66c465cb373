#pragma once
// The puff of an ordinary shot from the cannon; carries its texture in code.
// Its emitter values are written here rather than read from a particle file; its sizes follow the board's ball size.
#include "engine/ParticleSystemQuad.h"

class reg_cannon : public engine::ParticleSystemQuad {
public:
    // Null when the effect cannot be made.
    static reg_cannon* createGenerated();

    bool initGenerated();

    ~reg_cannon() override;
};
