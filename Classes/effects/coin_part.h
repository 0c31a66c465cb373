#pragma once
// A short burst of golden sparkles over a coin.
// Its emitter values are written here rather than read from a particle file; its sizes follow the board's ball size.
#include "engine/ParticleSystemQuad.h"

class coin_part : public engine::ParticleSystemQuad {
public:
    // Null when the effect cannot be made.
    static coin_part* createGenerated();

    bool initGenerated();

    ~coin_part() override;
};
