#pragma once
// Drops of a splash of spreading water.
// Its emitter values are written here rather than read from a particle file; its sizes follow the board's ball size.
#include "engine/ParticleSystemQuad.h"

class water_splash : public engine::ParticleSystemQuad {
public:
    // Null when the effect cannot be made.
    static water_splash* createGenerated();

    bool initGenerated();

    ~water_splash() override;
};
