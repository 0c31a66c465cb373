// Particle files, with their embedded textures (Base64 of a gzip or zlib compressed image): any
// file gives a system or null, and a system runs.
#include "FuzzSupport.h"
#include "engine/ParticleSystemQuad.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::setUp();
    fuzz::writeAsset("fuzz.plist", fuzz::text(data, size));
    if (engine::ParticleSystemQuad* system = engine::ParticleSystemQuad::create("fuzz.plist")) {
        system->update(0.1f);
    }
    fuzz::endInput();
    return 0;
}
