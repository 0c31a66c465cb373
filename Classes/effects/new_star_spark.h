#pragma once
// A short burst of sparkles for a newly won star.
// Its emitter values are written here rather than read from a particle file; its sizes follow the board's ball size.
#include "engine/ParticleSystemQuad.h"

class new_star_spark : public engine::ParticleSystemQuad {
public:
    // Null when the effect cannot be made.
    static new_star_spark* createGenerated();

    bool initGenerated();

    ~new_star_spark() override;
};
