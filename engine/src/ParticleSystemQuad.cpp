/*
 * Turns the live particles into quads in the emitter's own space, in two stages. particlesChanged
 * records the emitter's state in _frame and marks the quads stale; buildQuads then makes one quad
 * per particle from that record and the current particle list. A move of the emitter between the
 * two calls does not show until particlesChanged runs again.
 */
#include "engine/ParticleSystemQuad.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr float kRadiansPerDegree = 3.14159265358979323846f / 180.f;

// Clamping comes before the cast, so a colour outside 0 to 1 saturates instead of wrapping in the
// byte. A value of 0.5 gives 127.5, which rounds to 128.
uint8_t channel(float value) { return static_cast<uint8_t>(std::lround(std::min(1.f, std::max(0.f, value)) * 255.f)); }

}  // namespace

ParticleSystemQuad* ParticleSystemQuad::createWithTotalParticles(int totalParticles) {
    auto* system = new ParticleSystemQuad();
    if (system->initWithTotalParticles(totalParticles)) {
        system->autorelease();
        return system;
    }
    // autorelease is called only after init succeeds, so a system that failed is not in the pool
    // and is deleted directly.
    delete system;
    return nullptr;
}

ParticleSystemQuad* ParticleSystemQuad::create(const std::string& plistFile) {
    auto* system = new ParticleSystemQuad();
    if (system->initWithFile(plistFile)) {
        system->autorelease();
        return system;
    }
    delete system;
    return nullptr;
}

void ParticleSystemQuad::particlesChanged() {
    // Free and relative particles stay where they were born while the emitter moves on. A free
    // particle's birthplace is a point of the screen: it is brought into the emitter's space through
    // the emitter's whole transform, so that a scaled or turned emitter draws it there too (a world
    // offset taken as it stands would be scaled again on the way out).
    Frame frame;
    frame.free = getPositionType() == PositionType::Free;
    if (frame.free && !getParticles().empty()) {
        const AffineTransform toNode = getWorldToNodeTransform();
        // The images of the zero point and the two unit vectors hold the whole affine map. For an
        // unturned emitter at world x 100 with scale 2, origin.x is -50 and toNodeX.x is 0.5: a
        // birthplace at 120 becomes 10, which the emitter's transform takes back to 120.
        frame.origin = toNode.apply(Vec2::zero());
        frame.toNodeX = toNode.apply(Vec2(1.f, 0.f)) - frame.origin;
        frame.toNodeY = toNode.apply(Vec2(0.f, 1.f)) - frame.origin;
    } else if (getPositionType() == PositionType::Relative) {
        frame.origin = getPosition();
    }
    frame.grouped = getPositionType() == PositionType::Grouped;
    frame.premultiply = isOpacityModifyRGB();
    frame.flipped = getYCoordFlipped() == -1;
    _frame = frame;
    _quadsStale = true;
}

void ParticleSystemQuad::buildQuads() const {
    _quadsStale = false;
    const std::vector<Particle>& particles = getParticles();
    _quads.resize(particles.size());
    const bool free = _frame.free;
    const Vec2 origin = _frame.origin;
    const Vec2 toNodeX = _frame.toNodeX;
    const Vec2 toNodeY = _frame.toNodeY;
    const bool grouped = _frame.grouped;
    const bool premultiply = _frame.premultiply;
    const bool flipped = _frame.flipped;

    for (size_t i = 0; i < particles.size(); ++i) {
        const Particle& p = particles[i];
        Quad& q = _quads[i];
        // Relative particles need only a subtraction: born at x 80 with the emitter now at 100,
        // the offset is -20. Grouped ones ignore this value and follow the emitter.
        const Vec2 born = free ? origin + Vec2(toNodeX.x * p.startPosition.x + toNodeY.x * p.startPosition.y,
                                               toNodeX.y * p.startPosition.x + toNodeY.y * p.startPosition.y)
                               : p.startPosition - origin;
        const Vec2 centre = grouped ? p.position : p.position + born;
        const float half = p.size * 0.5f;
        if (p.rotation == 0.f) {
            q.bottomLeft = {centre.x - half, centre.y - half};
            q.bottomRight = {centre.x + half, centre.y - half};
            q.topLeft = {centre.x - half, centre.y + half};
            q.topRight = {centre.x + half, centre.y + half};
        } else {
            // Clockwise, as node rotations turn.
            const float radians = -p.rotation * kRadiansPerDegree;
            // With y pointing up, a rotation of 90 gives cs 0 and sn -1, so the top right corner
            // (half, half) moves to (half, -half).
            const float cs = std::cos(radians);
            const float sn = std::sin(radians);
            auto corner = [&](float x, float y) {
                return Vec2(centre.x + x * cs - y * sn, centre.y + x * sn + y * cs);
            };
            q.bottomLeft = corner(-half, -half);
            q.bottomRight = corner(half, -half);
            q.topLeft = corner(-half, half);
            q.topRight = corner(half, half);
        }
        const float alpha = std::min(1.f, std::max(0.f, p.color.a));
        // Colour is scaled by the clamped alpha, so an alpha above 1 cannot brighten it.
        const float scale = premultiply ? alpha : 1.f;
        q.color = {channel(p.color.r * scale), channel(p.color.g * scale), channel(p.color.b * scale), channel(alpha)};
        q.left = 0.f;
        q.right = 1.f;
        q.top = flipped ? 1.f : 0.f;
        q.bottom = flipped ? 0.f : 1.f;
    }
}

}  // namespace engine
