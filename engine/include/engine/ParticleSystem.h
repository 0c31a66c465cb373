#pragma once
// A particle emitter with a fixed capacity. Particles are born at the emission rate while the
// system is active, live for their life, and move in one of two modes: gravity (a direction and
// speed, pulled by gravity and by radial and tangential accelerations) or radius (circling the
// emitter while the radius changes). Every parameter has a variance v: each particle draws the
// parameter plus v times a number in [-1, 1) from the game's 48-bit generator (drand48), so a set
// seed gives the same run. Negative variances are allowed; drawn colours are clamped to [0, 1] and
// drawn sizes and lives to at least 0. Particles advance in the node's per-frame update, so they
// move only while the system is in a running scene.
#include <string>
#include <vector>

#include "engine/BlendFunc.h"
#include "engine/Color.h"
#include "engine/Geometry.h"
#include "engine/Node.h"
#include "engine/Particle.h"
#include "engine/PlistValue.h"
#include "engine/RefPtr.h"
#include "engine/Texture2D.h"

namespace engine {

class ParticleBatchNode;

class ParticleSystem : public Node {
public:
    enum class Mode { Gravity = 0, Radius = 1 };
    // Free: born particles stay where they were born in the world; Relative: they stay put relative
    // to the emitter's parent; Grouped: they move with the emitter.
    enum class PositionType { Free = 0, Relative = 1, Grouped = 2 };

    static constexpr float kDurationInfinity = -1.f;
    // As end size: each particle keeps its start size.
    static constexpr float kStartSizeEqualToEndSize = -1.f;
    // As end radius: each particle keeps its start radius.
    static constexpr float kStartRadiusEqualToEndRadius = -1.f;

    // Room for `totalParticles` (at least 1, else false and logged); every parameter at its default
    // (see the engine README). The system starts active.
    virtual bool initWithTotalParticles(int totalParticles);
    // A particle description file (XML property list) found through FileUtils; false (logged) when it
    // is missing, malformed or holds a corrupt embedded texture.
    virtual bool initWithFile(const std::string& plistFile);
    // The keys of a particle description; `directory` is put in front of its texture file name.
    virtual bool initWithDictionary(const PlistValue& dictionary, const std::string& directory);

    // --- life cycle ---
    // Stops emitting; live particles run out their lives.
    void stopSystem();
    // Active again from the start of the duration, with no live particles.
    void resetSystem();
    bool isActive() const { return _active; }
    bool isFull() const { return _particles.size() >= _totalParticles; }
    size_t getParticleCount() const { return _particles.size(); }
    const std::vector<Particle>& getParticles() const { return _particles; }
    float getElapsed() const { return _elapsed; }
    // When set, the system removes itself from its parent once it has stopped and its last
    // particle is gone.
    void setAutoRemoveOnFinish(bool remove) { _autoRemoveOnFinish = remove; }
    bool isAutoRemoveOnFinish() const { return _autoRemoveOnFinish; }

    // --- capacity and emission ---
    size_t getTotalParticles() const { return _totalParticles; }
    // At least 1; live particles beyond a smaller capacity are dropped.
    virtual void setTotalParticles(size_t totalParticles);
    // Particles per second; 0 or less emits nothing.
    void setEmissionRate(float rate) { _emissionRate = rate; }
    float getEmissionRate() const { return _emissionRate; }
    // Seconds of emission; kDurationInfinity for endless.
    void setDuration(float duration) { _duration = duration; }
    float getDuration() const { return _duration; }

    // --- shared parameters ---
    void setEmitterMode(Mode mode) { _mode = mode; }
    Mode getEmitterMode() const { return _mode; }
    void setPositionType(PositionType type) { _positionType = type; }
    PositionType getPositionType() const { return _positionType; }
    // Where particles are born, relative to the node's origin.
    void setSourcePosition(const Vec2& position) { _sourcePosition = position; }
    const Vec2& getSourcePosition() const { return _sourcePosition; }
    void setPosVar(const Vec2& variance) { _posVar = variance; }
    const Vec2& getPosVar() const { return _posVar; }
    void setLife(float seconds) { _life = seconds; }
    float getLife() const { return _life; }
    void setLifeVar(float seconds) { _lifeVar = seconds; }
    float getLifeVar() const { return _lifeVar; }
    // Degrees, counter-clockwise from +x.
    void setAngle(float degrees) { _angle = degrees; }
    float getAngle() const { return _angle; }
    void setAngleVar(float degrees) { _angleVar = degrees; }
    float getAngleVar() const { return _angleVar; }
    void setStartSize(float size) { _startSize = size; }
    float getStartSize() const { return _startSize; }
    void setStartSizeVar(float size) { _startSizeVar = size; }
    float getStartSizeVar() const { return _startSizeVar; }
    void setEndSize(float size) { _endSize = size; }
    float getEndSize() const { return _endSize; }
    void setEndSizeVar(float size) { _endSizeVar = size; }
    float getEndSizeVar() const { return _endSizeVar; }
    void setStartColor(const Color4F& color) { _startColor = color; }
    const Color4F& getStartColor() const { return _startColor; }
    void setStartColorVar(const Color4F& color) { _startColorVar = color; }
    const Color4F& getStartColorVar() const { return _startColorVar; }
    void setEndColor(const Color4F& color) { _endColor = color; }
    const Color4F& getEndColor() const { return _endColor; }
    void setEndColorVar(const Color4F& color) { _endColorVar = color; }
    const Color4F& getEndColorVar() const { return _endColorVar; }
    // Degrees, clockwise.
    void setStartSpin(float degrees) { _startSpin = degrees; }
    float getStartSpin() const { return _startSpin; }
    void setStartSpinVar(float degrees) { _startSpinVar = degrees; }
    float getStartSpinVar() const { return _startSpinVar; }
    void setEndSpin(float degrees) { _endSpin = degrees; }
    float getEndSpin() const { return _endSpin; }
    void setEndSpinVar(float degrees) { _endSpinVar = degrees; }
    float getEndSpinVar() const { return _endSpinVar; }

    // --- gravity mode (kept, but unused, in radius mode) ---
    void setGravity(const Vec2& gravity) { _gravity.gravity = gravity; }
    const Vec2& getGravity() const { return _gravity.gravity; }
    void setSpeed(float speed) { _gravity.speed = speed; }
    float getSpeed() const { return _gravity.speed; }
    void setSpeedVar(float speed) { _gravity.speedVar = speed; }
    float getSpeedVar() const { return _gravity.speedVar; }
    void setTangentialAccel(float accel) { _gravity.tangentialAccel = accel; }
    float getTangentialAccel() const { return _gravity.tangentialAccel; }
    void setTangentialAccelVar(float accel) { _gravity.tangentialAccelVar = accel; }
    float getTangentialAccelVar() const { return _gravity.tangentialAccelVar; }
    void setRadialAccel(float accel) { _gravity.radialAccel = accel; }
    float getRadialAccel() const { return _gravity.radialAccel; }
    void setRadialAccelVar(float accel) { _gravity.radialAccelVar = accel; }
    float getRadialAccelVar() const { return _gravity.radialAccelVar; }
    // Each particle's spin follows its direction of motion.
    void setRotationIsDir(bool follows) { _gravity.rotationIsDir = follows; }
    bool getRotationIsDir() const { return _gravity.rotationIsDir; }

    // --- radius mode (kept, but unused, in gravity mode) ---
    void setStartRadius(float radius) { _radius.startRadius = radius; }
    float getStartRadius() const { return _radius.startRadius; }
    void setStartRadiusVar(float radius) { _radius.startRadiusVar = radius; }
    float getStartRadiusVar() const { return _radius.startRadiusVar; }
    void setEndRadius(float radius) { _radius.endRadius = radius; }
    float getEndRadius() const { return _radius.endRadius; }
    void setEndRadiusVar(float radius) { _radius.endRadiusVar = radius; }
    float getEndRadiusVar() const { return _radius.endRadiusVar; }
    void setRotatePerSecond(float degrees) { _radius.rotatePerSecond = degrees; }
    float getRotatePerSecond() const { return _radius.rotatePerSecond; }
    void setRotatePerSecondVar(float degrees) { _radius.rotatePerSecondVar = degrees; }
    float getRotatePerSecondVar() const { return _radius.rotatePerSecondVar; }

    // --- look ---
    virtual void setTexture(Texture2D* texture) { _texture = texture; }
    Texture2D* getTexture() const { return _texture.get(); }
    void setBlendFunc(const BlendFunc& blendFunc) { _blendFunc = blendFunc; }
    const BlendFunc& getBlendFunc() const { return _blendFunc; }
    // When set, drawn colours are premultiplied by their alpha.
    void setOpacityModifyRGB(bool modifies) { _opacityModifyRGB = modifies; }
    bool isOpacityModifyRGB() const { return _opacityModifyRGB; }
    // 1 draws the texture upright, -1 upside down; other values are taken by their sign.
    void setYCoordFlipped(int flipped) { _yCoordFlipped = flipped < 0 ? -1 : 1; }
    int getYCoordFlipped() const { return _yCoordFlipped; }

    // The batch that draws this system (set by the batch when the system is added to it).
    ParticleBatchNode* getBatchNode() const { return _batchNode; }
    void setBatchNode(ParticleBatchNode* batchNode) { _batchNode = batchNode; }

    void update(float dt) override;

protected:
    // After the particles have moved in a frame, for kinds that keep drawing data.
    virtual void particlesChanged() {}

private:
    struct GravityMode {
        Vec2 gravity;
        float speed = 0.f;
        float speedVar = 0.f;
        float tangentialAccel = 0.f;
        float tangentialAccelVar = 0.f;
        float radialAccel = 0.f;
        float radialAccelVar = 0.f;
        bool rotationIsDir = false;
    };
    struct RadiusMode {
        float startRadius = 0.f;
        float startRadiusVar = 0.f;
        float endRadius = 0.f;
        float endRadiusVar = 0.f;
        float rotatePerSecond = 0.f;
        float rotatePerSecondVar = 0.f;
    };

    void emit(float dt);
    void addParticle();
    void initParticle(Particle& particle) const;
    // False when the particle's life has run out.
    bool advance(Particle& particle, float dt) const;
    bool loadTexture(const PlistValue& dictionary, const std::string& directory);
    Vec2 emitterOrigin() const;

    std::vector<Particle> _particles;
    size_t _totalParticles = 0;
    bool _active = true;
    bool _autoRemoveOnFinish = false;
    float _elapsed = 0.f;
    float _emitCounter = 0.f;
    float _emissionRate = 0.f;
    float _duration = kDurationInfinity;

    Mode _mode = Mode::Gravity;
    PositionType _positionType = PositionType::Free;
    Vec2 _sourcePosition;
    Vec2 _posVar;
    float _life = 0.f;
    float _lifeVar = 0.f;
    float _angle = 0.f;
    float _angleVar = 0.f;
    float _startSize = 0.f;
    float _startSizeVar = 0.f;
    float _endSize = 0.f;
    float _endSizeVar = 0.f;
    Color4F _startColor;
    Color4F _startColorVar{0.f, 0.f, 0.f, 0.f};
    Color4F _endColor;
    Color4F _endColorVar{0.f, 0.f, 0.f, 0.f};
    float _startSpin = 0.f;
    float _startSpinVar = 0.f;
    float _endSpin = 0.f;
    float _endSpinVar = 0.f;
    GravityMode _gravity;
    RadiusMode _radius;

    RefPtr<Texture2D> _texture;
    BlendFunc _blendFunc;
    bool _opacityModifyRGB = false;
    int _yCoordFlipped = 1;
    std::string _descriptionFile;  // named in log lines about the description
    ParticleBatchNode* _batchNode = nullptr;
};

}  // namespace engine
