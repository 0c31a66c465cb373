#pragma once
// A few drifting hearts; carries its texture in code.
// Its emitter values are written here rather than read from a particle file.
#include "engine/ParticleSystemQuad.h"

class hearts_change_needfix : public engine::ParticleSystemQuad {
public:
    // Null when the effect cannot be made.
    static hearts_change_needfix* createGenerated();

    bool initGenerated();

    ~hearts_change_needfix() override;
};
