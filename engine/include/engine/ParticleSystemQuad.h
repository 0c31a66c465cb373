#pragma once
// The particle system that draws each particle as a textured square: after every frame it has
// one quad per live particle, as the renderer would upload it (corners in the system's space,
// colour, texture coordinates).
#include <string>
#include <vector>

#include "engine/Color.h"
#include "engine/Geometry.h"
#include "engine/ParticleSystem.h"

namespace engine {

class ParticleSystemQuad : public ParticleSystem {
public:
    struct Quad {
        Vec2 bottomLeft, bottomRight, topLeft, topRight;
        // Premultiplied by alpha when opacity modifies the colour.
        Color4B color;
        // Texture coordinates in 0..1; top and bottom swap when the y coordinate is flipped.
        float left = 0.f, right = 1.f, top = 0.f, bottom = 1.f;
    };

    // Null (logged) when the count is below 1.
    static ParticleSystemQuad* createWithTotalParticles(int totalParticles);
    // Null (logged) when the description cannot be read.
    static ParticleSystemQuad* create(const std::string& plistFile);

    // One per live particle, in the order of getParticles().
    const std::vector<Quad>& getQuads() const {
        if (_quadsStale) buildQuads();
        return _quads;
    }

protected:
    void particlesChanged() override;

private:
    // The emitter's space and looks as they stood when the particles last changed: the quads are
    // built from them only when someone reads them, as a frame that is not drawn never does.
    struct Frame {
        Vec2 origin;
        Vec2 toNodeX{1.f, 0.f};
        Vec2 toNodeY{0.f, 1.f};
        bool free = false;
        bool grouped = false;
        bool premultiply = false;
        bool flipped = false;
    };
    void buildQuads() const;

    Frame _frame;
    mutable std::vector<Quad> _quads;
    mutable bool _quadsStale = false;
};

}  // namespace engine
