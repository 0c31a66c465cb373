#include "effects/hearts_change_needfix.h"

#include "effects/GeneratedEffect.h"

namespace {
// BEGIN GENERATED TEXTURE (tools/embed_particle_textures.py)
// 788 characters: Base64 of a gzip-compressed PNG.
constexpr const char kTextureImageData[] =
    "H4sIAAAAAAACAwE3Asj9iVBORw0KGgoAAAANSUhEUgAAAEAAAABACAYAAACqaXHeAAAB/klEQVR42u2bDc2DMBCGJ6ESJgEJ"
    "lTAJk4AEHCChEpBQCUhAAhLebUm/ZFn2Qa8c/bndJU0WwqD30Jaj994FwOWX20UBKAAFoAAOtNuzDc82PZt/ay4ctwydtOFa"
    "7uMeUzh+yw2gC52JtTWcb4lOu/DfWHOhb6cBMETHv5nfAWHDOUfMhb6yAuiIT2PPxo9OmnCMy9bY0VDC+T+bg+Mm/Oa2KAil"
    "nH+fEv7E6+9C2JvzC9q3ZWtN2AIwQo6NVABXyLMrBcAoEMBIAbAKBLDGArCQazYGwCAYwBADwAsG4GMALIIBLDEApJsCUAAK"
    "QAHoa3ALwCQYwKSRoH4LxH0N/sQCuAVg+oX5vwXgLhDAnQLACARgQNwUdYKcd0jYFe4EAeiQmBiREBV6HMgMSYgJLA7mBp3E"
    "uU8B8EootLhNvuKfZAgS0uN9gwB6MAskvJSFLxVAK1MhaugjUSN0awAASTSVIpKqeb9gQCaZXI2vRofMOsG5IudnFBBKmkog"
    "zCDI4sCsFC0N4ZDzYNIKm0I7SNNR58Eslna1L3jIoBbPETL3qFwub0+KGFfwqM+z1AtcmRfHmRLeoqKCCY6ocUDjFSOvYbsk"
    "OL6cMeRRqGSGKocfOV5xNQGIHQ1ZnnpJAFuVJy7XUy8N4Fv67V6qH6XL1nruwKY1AFo4qQAUQNn2ALRtdX0lNkWqAAAAAElF"
    "TkSuQmCC4E1KCDcCAAA=";
// END GENERATED TEXTURE

// Class, particles, texture file, embedded image, sizes; then the emitter values in the order they are set.
constexpr GeneratedEffect::Recipe kRecipe = {
    "hearts_change_needfix", 4, "hearts_change_needfix.png", kTextureImageData,
    GeneratedEffect::Sizes::AsDesigned,
    0.4f,  // duration
    {113.9159f, 175.6175f},  // angle
    {{0.4017226f, 0.8057718f, 0.2193477f, 0.5f}, {0.f, 0.f, 0.f, 0.06857342f}},  // start colour
    {{0.4014461f, 0.7619299f, 0.3203508f, 1.f}, {0.04607235f, 0.06723566f, 0.05953018f, 0.09053938f}},  // end colour
    {10.f, 5.f}, {5.f, 20.f},  // start, end size
    {160.f, 240.f}, {0.720858f, 0.3847389f}, {0.f, 0.f},  // position, life, position variance
    GeneratedEffect::GravityMotion{{0.f, 0.f}, {94.71319f, 43.07577f},
                                   {144.3708f, -187.6069f}, {-57.04187f, 17.55139f}},
    {0.f, 0.f}, {10.f, 10.f},  // start, end spin
};
}  // namespace

hearts_change_needfix* hearts_change_needfix::createGenerated() {
    return GeneratedEffect::create<hearts_change_needfix>();
}

hearts_change_needfix::~hearts_change_needfix() = default;

bool hearts_change_needfix::initGenerated() { return GeneratedEffect::initialise(this, kRecipe); }
