/*
 * Simulates a particle effect on the CPU and leaves its drawing data to the particlesChanged()
 * hook. Settings come from a property list: initWithFile() parses it, initWithDictionary() copies
 * it into the fields, and loadTexture() finds the image on disk or embedded in the list. After
 * that, update() drives everything: it emits new particles, advances or drops the existing ones,
 * then calls particlesChanged(). Live particles sit packed at the front of _particles, so their
 * order changes as others die, and _totalParticles is the cap that emission respects. Random
 * variation comes from the process-wide drand48() sequence.
 */
#include "engine/ParticleSystem.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "engine/Base64.h"
#include "engine/FileUtils.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/PropertyList.h"
#include "engine/TextureCache.h"
#include "engine/ZipUtils.h"

namespace engine {
namespace {

constexpr const char* kTag = "ParticleSystem";
// Descriptions give angles in degrees, while std::cos and std::sin take radians. Dividing by this
// constant converts back.
constexpr float kRadiansPerDegree = 3.14159265358979323846f / 180.f;

// A number in [-1, 1) from the game's generator.
float randomMinus1To1() { return static_cast<float>(drand48() * 2.0 - 1.0); }

// The order of the arguments matters for NaN: std::max(0.f, NaN) returns its first argument, so
// NaN becomes 0 instead of spreading into a colour.
float clamp01(float value) { return std::min(1.f, std::max(0.f, value)); }

// Each channel takes its own random draw, so the hue varies and not just the brightness. A base of
// 0.9 with a variance of 0.3 gives 0.6 up to nearly 1.2, and what exceeds 1 is cut to 1.
Color4F drawColor(const Color4F& base, const Color4F& variance) {
    return {clamp01(base.r + variance.r * randomMinus1To1()), clamp01(base.g + variance.g * randomMinus1To1()),
            clamp01(base.b + variance.b * randomMinus1To1()), clamp01(base.a + variance.a * randomMinus1To1())};
}

// More than this in a description is a damaged file, not an effect.
constexpr int kMaxDescribedParticles = 1000000;

// A missing key is no error here: operator[] then hands back a shared empty value, which is
// converted like any other.
float real(const PlistValue& dictionary, const char* key) { return static_cast<float>(dictionary[key].asReal()); }

// An integer key of a description: `fallback` when absent; a value that is no integer within
// [min, max] is logged, naming the file and the key, and refuses the description.
std::optional<int> integerKey(const PlistValue& d, const char* key, int min, int max, int fallback,
                              const std::string& file) {
    const PlistValue* value = d.find(key);
    // The fallback is returned without a range check, so a caller may pass one outside [min, max]
    // to mark an absent key.
    if (!value) return fallback;
    const std::optional<long long> number = value->asIntegerIn(min, max);
    if (!number) {
        log(LogLevel::Error, kTag, "particle description '%s': \"%s\" is '%s', not an integer in %d..%d", file.c_str(),
            key, value->asString().c_str(), min, max);
        return std::nullopt;
    }
    // The cast cannot lose digits, because asIntegerIn() has already held the number between two
    // ints.
    return static_cast<int>(*number);
}

}  // namespace

bool ParticleSystem::initWithTotalParticles(int totalParticles) {
    // This also catches a description without "maxParticles", for which integerKey() returns its
    // fallback of 0.
    if (totalParticles < 1) {
        log(LogLevel::Error, kTag, "a particle system needs room for at least one particle (got %d)", totalParticles);
        return false;
    }
    if (!Node::init()) return false;
    // The capacity is set before updates are scheduled, so the first update() finds the room it
    // needs.
    setTotalParticles(static_cast<size_t>(totalParticles));
    _active = true;
    scheduleUpdate();
    return true;
}

bool ParticleSystem::initWithFile(const std::string& plistFile) {
    std::optional<PlistValue> root = PropertyList::parseFile(plistFile);
    if (!root || root->getType() != PlistValue::Type::Dictionary) {
        log(LogLevel::Error, kTag, "cannot read the particle description '%s'", plistFile.c_str());
        return false;
    }
    // The directory keeps its trailing slash so that a file name can be appended directly:
    // "effects/fire.plist" gives "effects/", and a name without a slash gives an empty directory.
    const size_t slash = plistFile.rfind('/');
    const std::string directory = slash == std::string::npos ? "" : plistFile.substr(0, slash + 1);
    // Stored before initWithDictionary() runs, because that method names the file in its error
    // messages.
    _descriptionFile = plistFile;
    return initWithDictionary(*root, directory);
}

bool ParticleSystem::initWithDictionary(const PlistValue& d, const std::string& directory) {
    const std::string& file = _descriptionFile.empty() ? std::string("(in memory)") : _descriptionFile;
    // The four checked keys are read together before the first return, so one run logs every bad
    // one, and nothing in the system has changed yet if the description is refused.
    const std::optional<int> maxParticles = integerKey(d, "maxParticles", 1, kMaxDescribedParticles, 0, file);
    const std::optional<int> blendSource = integerKey(d, "blendFuncSource", 0, INT_MAX, 0, file);
    const std::optional<int> blendDestination = integerKey(d, "blendFuncDestination", 0, INT_MAX, 0, file);
    // The current _yCoordFlipped is the fallback, so a description without this key leaves the
    // setting as it was.
    const std::optional<int> flipped = integerKey(d, "yCoordFlipped", INT_MIN, INT_MAX, _yCoordFlipped, file);
    if (!maxParticles || !blendSource || !blendDestination || !flipped) return false;
    // This must precede the emission rate below, which divides the _totalParticles set here.
    if (!initWithTotalParticles(*maxParticles)) return false;

    _angle = real(d, "angle");
    _angleVar = real(d, "angleVariance");
    _duration = real(d, "duration");
    _blendFunc = {*blendSource, *blendDestination};
    _startColor = {real(d, "startColorRed"), real(d, "startColorGreen"), real(d, "startColorBlue"),
                   real(d, "startColorAlpha")};
    _startColorVar = {real(d, "startColorVarianceRed"), real(d, "startColorVarianceGreen"),
                      real(d, "startColorVarianceBlue"), real(d, "startColorVarianceAlpha")};
    _endColor = {real(d, "finishColorRed"), real(d, "finishColorGreen"), real(d, "finishColorBlue"),
                 real(d, "finishColorAlpha")};
    _endColorVar = {real(d, "finishColorVarianceRed"), real(d, "finishColorVarianceGreen"),
                    real(d, "finishColorVarianceBlue"), real(d, "finishColorVarianceAlpha")};
    _startSize = real(d, "startParticleSize");
    _startSizeVar = real(d, "startParticleSizeVariance");
    _endSize = real(d, "finishParticleSize");
    _endSizeVar = real(d, "finishParticleSizeVariance");
    setPosition(Vec2(real(d, "sourcePositionx"), real(d, "sourcePositiony")));
    _posVar = {real(d, "sourcePositionVariancex"), real(d, "sourcePositionVariancey")};
    _startSpin = real(d, "rotationStart");
    _startSpinVar = real(d, "rotationStartVariance");
    _endSpin = real(d, "rotationEnd");
    _endSpinVar = real(d, "rotationEndVariance");
    // Clamping before the cast keeps the enum within its three values: 7 becomes 2 and -1 becomes
    // 0.
    _positionType = static_cast<PositionType>(std::clamp<long long>(d["positionType"].asInteger(), 0, 2));
    // Any emitter type other than 1 means gravity mode. Both parameter sets are filled in whatever
    // the mode, and initParticle() and advance() pick the one that applies.
    _mode = d["emitterType"].asInteger() == 1 ? Mode::Radius : Mode::Gravity;

    _gravity.gravity = {real(d, "gravityx"), real(d, "gravityy")};
    _gravity.speed = real(d, "speed");
    _gravity.speedVar = real(d, "speedVariance");
    _gravity.radialAccel = real(d, "radialAcceleration");
    _gravity.radialAccelVar = real(d, "radialAccelVariance");
    _gravity.tangentialAccel = real(d, "tangentialAcceleration");
    _gravity.tangentialAccelVar = real(d, "tangentialAccelVariance");
    _gravity.rotationIsDir = d["rotationIsDir"].asBool();

    // The description's maximum radius is where a particle starts and its minimum is where it
    // ends, so by default particles spiral inwards.
    _radius.startRadius = real(d, "maxRadius");
    _radius.startRadiusVar = real(d, "maxRadiusVariance");
    _radius.endRadius = real(d, "minRadius");
    _radius.endRadiusVar = real(d, "minRadiusVariance");
    _radius.rotatePerSecond = real(d, "rotatePerSecond");
    _radius.rotatePerSecondVar = real(d, "rotatePerSecondVariance");

    _life = real(d, "particleLifespan");
    _lifeVar = real(d, "particleLifespanVariance");
    // Emitting the full capacity once per mean lifetime keeps the system about full: 100 particles
    // living 2 seconds give 50 per second. A lifespan of zero or less gives a rate of 0, and
    // emit() then creates nothing.
    _emissionRate = _life > 0.f ? static_cast<float>(_totalParticles) / _life : 0.f;
    setYCoordFlipped(*flipped);

    return loadTexture(d, directory);
}

// Tries the named file first and the embedded image second. Returns false only when embedded data
// is present but cannot be turned into an image; a description that names no texture succeeds
// without one.
bool ParticleSystem::loadTexture(const PlistValue& d, const std::string& directory) {
    const std::string name = d["textureFileName"].asString();
    if (name.empty()) return true;
    // A bare name is looked for beside the description, while a name that contains a slash is used
    // unchanged.
    const std::string path = name.find('/') == std::string::npos ? directory + name : name;
    TextureCache* cache = TextureCache::getInstance();
    FileUtils* files = FileUtils::getInstance();
    const bool notice = files->isMissingFileNoticeEnabled();
    // A missing file is normal when the image is embedded, so the notice is silenced for this one
    // lookup. The earlier setting is put back straight afterwards, since FileUtils is shared.
    files->setMissingFileNoticeEnabled(false);
    Texture2D* texture = cache->addImageIfAvailable(path);
    files->setMissingFileNoticeEnabled(notice);
    if (texture) {
        setTexture(texture);
        return true;
    }

    const std::string embedded = d["textureImageData"].asString();
    if (embedded.empty()) {
        setTexture(cache->addImage(path));  // the cache's stand-in, logged
        return true;
    }
    std::optional<std::vector<unsigned char>> packed = Base64::decode(embedded);
    if (!packed) {
        log(LogLevel::Error, kTag, "the embedded texture of '%s' is not valid Base64", name.c_str());
        return false;
    }
    std::vector<unsigned char> bytes = std::move(*packed);
    // Compression is optional and recognised from the leading bytes. Data that is neither gzip nor
    // zlib goes to the image decoder as it stands.
    if (ZipUtils::isGzip(bytes.data(), bytes.size()) || ZipUtils::isZlib(bytes.data(), bytes.size())) {
        std::optional<std::vector<unsigned char>> inflated = ZipUtils::inflate(bytes.data(), bytes.size());
        if (!inflated) {
            log(LogLevel::Error, kTag, "the embedded texture of '%s' does not inflate", name.c_str());
            return false;
        }
        bytes = std::move(*inflated);
    }
    // adopt() takes over the reference that new created, so the image is released on the failing
    // return as well as on the successful one.
    RefPtr<Image> image = RefPtr<Image>::adopt(new Image());
    if (!image->initWithImageData(bytes.data(), bytes.size())) {
        log(LogLevel::Error, kTag, "the embedded texture of '%s' is no image", name.c_str());
        return false;
    }
    setTexture(cache->addImage(image.get(), name));
    return true;
}

void ParticleSystem::setTotalParticles(size_t totalParticles) {
    // At least one slot is kept, even for a request of 0. Shrinking discards the particles at the
    // tail, which are not necessarily the oldest, and reserving up front avoids reallocation while
    // emitting.
    _totalParticles = std::max<size_t>(1, totalParticles);
    if (_particles.size() > _totalParticles) _particles.resize(_totalParticles);
    _particles.reserve(_totalParticles);
}

// Ends emission only. Particles already alive go on through update() until their time runs out.
void ParticleSystem::stopSystem() {
    _active = false;
    _elapsed = _duration;
    _emitCounter = 0.f;
}

void ParticleSystem::resetSystem() {
    _active = true;
    _elapsed = 0.f;
    _emitCounter = 0.f;
    _particles.clear();
    // Derived drawing data must be emptied too, or the cleared particles would stay visible until
    // the next update().
    particlesChanged();
}

// The emitter's place in the space where particles are to stay: world space for Free, the parent's
// space for Relative, and zero for Grouped, whose particles travel with the node. It is recorded
// at birth and compared with the current place when quads are built.
Vec2 ParticleSystem::emitterOrigin() const {
    switch (_positionType) {
        case PositionType::Free:
            return convertToWorldSpace(Vec2::zero());
        case PositionType::Relative:
            return getPosition();
        case PositionType::Grouped:
            break;
    }
    return Vec2::zero();
}

// Draws one particle's starting values and turns each end value into a rate per second, so
// advance() needs only additions. With a start size of 10, an end size of 30 and 2 seconds to
// live, the size grows by 10 per second. The number of random draws depends on the mode and on the
// special end values, so changing their order or count alters the sequence that drand48() gives to
// later callers.
void ParticleSystem::initParticle(Particle& p) const {
    p.timeToLive = std::max(0.f, _life + _lifeVar * randomMinus1To1());
    p.position = {_sourcePosition.x + _posVar.x * randomMinus1To1(), _sourcePosition.y + _posVar.y * randomMinus1To1()};

    const Color4F start = drawColor(_startColor, _startColorVar);
    const Color4F end = drawColor(_endColor, _endColorVar);
    p.color = start;
    // A particle born dead changes nothing.
    const float perSecond = p.timeToLive > 0.f ? 1.f / p.timeToLive : 0.f;
    p.deltaColor = {(end.r - start.r) * perSecond, (end.g - start.g) * perSecond, (end.b - start.b) * perSecond,
                    (end.a - start.a) * perSecond};

    const float startSize = std::max(0.f, _startSize + _startSizeVar * randomMinus1To1());
    p.size = startSize;
    // The special value is compared before any variance is added, and it means that the size stays
    // as it started.
    if (_endSize == kStartSizeEqualToEndSize) {
        p.deltaSize = 0.f;
    } else {
        const float endSize = std::max(0.f, _endSize + _endSizeVar * randomMinus1To1());
        p.deltaSize = (endSize - startSize) * perSecond;
    }

    const float startSpin = _startSpin + _startSpinVar * randomMinus1To1();
    const float endSpin = _endSpin + _endSpinVar * randomMinus1To1();
    p.rotation = startSpin;
    p.deltaRotation = (endSpin - startSpin) * perSecond;

    p.startPosition = emitterOrigin();
    const float angle = (_angle + _angleVar * randomMinus1To1()) * kRadiansPerDegree;
    if (_mode == Mode::Gravity) {
        const float speed = _gravity.speed + _gravity.speedVar * randomMinus1To1();
        p.direction = Vec2(std::cos(angle), std::sin(angle)) * speed;
        p.radialAccel = _gravity.radialAccel + _gravity.radialAccelVar * randomMinus1To1();
        p.tangentialAccel = _gravity.tangentialAccel + _gravity.tangentialAccelVar * randomMinus1To1();
        // Replaces the start spin with the direction of flight. The sign is turned because sprites
        // rotate clockwise while atan2 counts anticlockwise: a particle flying straight up gets
        // -90 degrees.
        if (_gravity.rotationIsDir) p.rotation = -std::atan2(p.direction.y, p.direction.x) / kRadiansPerDegree;
    } else {
        const float startRadius = _radius.startRadius + _radius.startRadiusVar * randomMinus1To1();
        p.radius = startRadius;
        if (_radius.endRadius == kStartRadiusEqualToEndRadius) {
            p.deltaRadius = 0.f;
        } else {
            const float endRadius = _radius.endRadius + _radius.endRadiusVar * randomMinus1To1();
            p.deltaRadius = (endRadius - startRadius) * perSecond;
        }
        p.angle = angle;
        p.radiansPerSecond =
            (_radius.rotatePerSecond + _radius.rotatePerSecondVar * randomMinus1To1()) * kRadiansPerDegree;
    }
}

// Does not check the capacity itself; emit() tests isFull() before each call.
void ParticleSystem::addParticle() {
    _particles.emplace_back();
    initParticle(_particles.back());
}

// Turns elapsed time into whole particles and carries the remainder over. At 10 per second the
// interval is 0.1, so a dt of 0.25 adds two particles and leaves about 0.05 for the next frame.
void ParticleSystem::emit(float dt) {
    if (!_active) return;
    if (_emissionRate > 0.f) {
        const float interval = 1.f / _emissionRate;
        // Time spent full is not saved up, otherwise a burst would follow as soon as particles
        // died.
        if (!isFull()) _emitCounter += dt;
        while (!isFull() && _emitCounter > interval) {
            addParticle();
            _emitCounter -= interval;
        }
    }
    _elapsed += dt;
    if (_duration != kDurationInfinity && _duration < _elapsed) stopSystem();
}

// Moves one particle by dt and returns false once its time is used up, in which case the caller
// must drop it; its other fields are then left untouched.
bool ParticleSystem::advance(Particle& p, float dt) const {
    p.timeToLive -= dt;
    if (p.timeToLive <= 0.f) return false;
    if (_mode == Mode::Gravity) {
        Vec2 radial;
        // At the exact centre there is no outward direction, so radial stays zero and the division
        // by a zero length is avoided.
        if (p.position.x != 0.f || p.position.y != 0.f) radial = p.position / p.position.length();
        // A quarter turn anticlockwise from the radial direction: position (3, 4) has radial (0.6,
        // 0.8) and tangential (-0.8, 0.6).
        const Vec2 tangential = Vec2(-radial.y, radial.x) * p.tangentialAccel;
        const Vec2 acceleration = radial * p.radialAccel + tangential + _gravity.gravity;
        // Velocity changes before position, so this frame's acceleration already affects this
        // frame's movement.
        p.direction += acceleration * dt;
        p.position += p.direction * dt;
    } else {
        p.angle += p.radiansPerSecond * dt;
        p.radius += p.deltaRadius * dt;
        // The position is computed afresh from angle and radius, which replaces the one drawn at
        // birth: a radius of 100 at 90 degrees gives about (0, 100).
        p.position = {std::cos(p.angle) * p.radius, std::sin(p.angle) * p.radius};
    }
    p.color.r += p.deltaColor.r * dt;
    p.color.g += p.deltaColor.g * dt;
    p.color.b += p.deltaColor.b * dt;
    p.color.a += p.deltaColor.a * dt;
    // A shrinking particle stops at zero, since a negative size would turn its quad inside out.
    p.size = std::max(0.f, p.size + p.deltaSize * dt);
    p.rotation += p.deltaRotation * dt;
    return true;
}

void ParticleSystem::update(float dt) {
    // Emission comes first, so new particles are also advanced by this dt, and one born with no
    // time to live is removed before it is ever shown.
    emit(dt);
    // Dead particles are replaced by the last live one, so the live ones stay packed.
    for (size_t i = 0; i < _particles.size();) {
        // The index moves on only for a survivor. If A dies in [A, B, C], the list becomes [C, B],
        // and C in slot 0 still has to be advanced in this pass.
        if (advance(_particles[i], dt)) {
            ++i;
        } else {
            _particles[i] = _particles.back();
            _particles.pop_back();
        }
    }
    particlesChanged();
    if (!_active && _particles.empty() && _autoRemoveOnFinish && getParent()) {
        unscheduleUpdate();
        // Removal can release the last reference to this system, so it comes at the very end and
        // no member is used after it.
        getParent()->removeChild(this, true);
    }
}

}  // namespace engine
