#pragma once
// The steps that every generated particle effect takes after setting its emitter values: the size
// factor of the board's ball, the texture (from its file, else from an image carried in code) and
// the checks that report a missing texture.
#include <string_view>

#include "engine/ParticleSystem.h"

class GeneratedEffect {
public:
    GeneratedEffect() = delete;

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
