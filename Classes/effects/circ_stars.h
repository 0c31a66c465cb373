#pragma once
// Stars that keep circling a point, for a revealed gift; endless.
// Its emitter values are written here rather than read from a particle file.
#include "engine/ParticleSystemQuad.h"

class circ_stars : public engine::ParticleSystemQuad {
public:
    // Null when the effect cannot be made.
    static circ_stars* createGenerated();

    bool initGenerated();

    ~circ_stars() override;
};
