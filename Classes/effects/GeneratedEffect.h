#pragma once
// What every generated particle effect does to become itself: its emitter values come from one
// recipe, written in the effect's own source, that `initialise` sets in one order; then the size
// factor of the board's ball, the texture (from its file, else from an image carried in code) and
// the checks that report a missing texture.
#include <string_view>
#include <variant>

#include "engine/Color.h"
#include "engine/Geometry.h"
#include "engine/ParticleSystem.h"
#include "engine/Ref.h"

class GeneratedEffect {
public:
    GeneratedEffect() = delete;

    struct Varied {
        float value;
        float variance;
    };
    struct VariedColor {
        engine::Color4F value;
        engine::Color4F variance;
    };
    // Emitter mode gravity; particles never turn to their direction of motion.
    struct GravityMotion {
        engine::Vec2 gravity;
        Varied speed;
        Varied tangentialAcceleration;
        Varied radialAcceleration;
    };
    // Emitter mode radius.
    struct RadiusMotion {
        Varied startRadius;
        Varied endRadius;
        Varied rotationPerSecond;  // degrees
    };
    enum class Sizes { AsDesigned, ScaledToBall };

    // One effect's emitter values as designed (sizes at a 38-point ball), in the order they are set.
    struct Recipe {
        const char* className;  // names the effect in failure reports
        int totalParticles;
        const char* textureFile;
        // Base64 text of a gzip-compressed image, used when the texture file gives none; empty: none.
        std::string_view embeddedTexture;
        Sizes sizes;           // whether the start and end size follow the ball (their variances never do)
        float duration;        // seconds, -1 endless
        Varied angle;          // degrees
        VariedColor startColor;
        VariedColor endColor;
        Varied startSize;
        Varied endSize;
        engine::Vec2 position;
        Varied life;           // seconds
        engine::Vec2 positionVariance;
        std::variant<GravityMotion, RadiusMotion> motion;
        Varied startSpin;      // degrees
        Varied endSpin;
    };

    // Initialises `effect` with the recipe's particle count and sets every value of the recipe, the
    // emission rate (particles over life) and the texture. False when the particle system cannot be
    // initialised or the embedded image cannot be read; a missing texture is only reported.
    static bool initialise(engine::ParticleSystem* effect, const Recipe& recipe);

    // A new autoreleased effect of class `Effect` made by its initGenerated, or null when that fails.
    template <typename Effect>
    static Effect* create() {
        return engine::createObjectWith<Effect>([](Effect* effect) { return effect->initGenerated(); });
    }

    // The ball diameter over the 38 points the effects were designed at, rounded to a float.
    static float sizeFactor();
    // Opacity stops modifying the colour, and the texture file is loaded through the texture cache
    // without the missing-file notice. A missing or unreadable file leaves the effect without texture.
    static void loadTexture(engine::ParticleSystem* effect, const char* textureFile);
    // Decodes the Base64 text of a gzip-compressed image, adds the image to the texture cache under
    // `textureFile` and makes it the effect's texture. False, with "<className>: error ..." logged
    // as a failed check, when the text does not decode, inflate or hold an image.
    static bool loadEmbeddedTexture(engine::ParticleSystem* effect, const char* className, const char* textureFile,
                                    std::string_view textureImageData);
    // Sets the y-coordinate flip to 1 and reports "<className>: error loading the texture" when the
    // effect still has no texture.
    static void finish(engine::ParticleSystem* effect, const char* className);
};
