#include "effects/reg_cannon.h"

#include "effects/GeneratedEffect.h"

namespace {
// BEGIN GENERATED TEXTURE (tools/embed_particle_textures.py)
// 944 characters: Base64 of a gzip-compressed PNG.
constexpr const char kTextureImageData[] =
    "H4sIAAAAAAACAwGrAlT9iVBORw0KGgoAAAANSUhEUgAAACAAAAAgCAYAAABzenr0AAACcklEQVR42s2XsWoiURSGMzqrJCuj"
    "RBLJElAiTlJElphqQGEQJE0IwcJKgghpwlZB2MpuwG6LFGm2sLfxCVKmzQPkIfIK5h/47jK4cbNmWWaKrzme8//nnnvnOrOx"
    "WCw2PoC1grW11jVNC1tkRHaJDL+l12nmb5JSCIcmmyInHJEXBcgTy5GTpSb1Lw2YFYdinzHYFjuiJPbEF9gjtkOOQ032vYn8"
    "ydxmNaFYEYN9URFVURMu1IhVyClR46Bhr2pilfknscV4dxE9EIfiWHwVDXEKDWLH5BxQs4vGFprWew2YlRvzcCVlVlnHzBMt"
    "4Ys2+MQ8curUlNEwTfw2ieUG0ozMmIcjPRIniIdGZ+JcXIouXBI7I8ej5ggN08QmHm82kOLQOIyujEA43qboiAvRE30xEEMY"
    "EOuR06GmgUYZTQeP1FsN2JzcIvvnsoomK+tici2+iVsxglti1+R0qWmi4aJZxMNebsCKrL7EIaozyg6CV+IGw7EIxAQCYiNy"
    "rqjpoFFHsxSZghVtwOz9Np0ecph8RtpH+DtmP8S9+An3xAJybqi5QOMUzX08fp2F6PhzXCQVHiePMfYY7QiDOzEVMzGHGbE7"
    "ckbU9NDw0KzgkTPbYMafiYy/yjPd4mT32d8xq5xi+iAe4YHYlJwxNX00WmhWI9sQelrR/c9zpdY4vT6P14BDFjDqGYZP4hme"
    "iM3ICagZoOGjWcMjb85BtIEC97rLnrU5SENGOmG/56w6NH6BZ2JzcibUDNFoo+niUUhkA7FuQayHMPbHMBEXUexXcex/Ron4"
    "O479hSQRr2Sxv5Qm4rU8ER8mifg0S8zH6X/9PH8FqAGr9bS4is4AAAAASUVORK5CYIKZxGGnqwIAAA==";
// END GENERATED TEXTURE

// Class, particles, texture file, embedded image, sizes; then the emitter values in the order they are set.
constexpr GeneratedEffect::Recipe kRecipe = {
    "reg_cannon", 13, "particles_reg_cannon.png", kTextureImageData,
    GeneratedEffect::Sizes::ScaledToBall,
    0.1f,  // duration
    {90.f, 39.53222f},  // angle
    {{0.7414181f, 0.7530884f, 0.7467924f, 1.f}, {0.f, 0.f, 0.f, 0.f}},  // start colour
    {{0.4669525f, 0.4506417f, 0.4786682f, 1.f}, {0.f, 0.f, 0.f, 0.f}},  // end colour
    {20.f, 5.37f}, {3.f, 5.f},  // start, end size
    {0.f, 0.f}, {0.390487f, 0.f}, {0.f, 0.f},  // position, life, position variance
    GeneratedEffect::GravityMotion{{0.f, -100.f}, {95.8369f, 0.f},
                                   {0.f, 0.f}, {109.4819f, 0.f}},
    {0.f, 0.f}, {0.f, 0.f},  // start, end spin
};
}  // namespace

reg_cannon* reg_cannon::createGenerated() { return GeneratedEffect::create<reg_cannon>(); }

reg_cannon::~reg_cannon() = default;

bool reg_cannon::initGenerated() { return GeneratedEffect::initialise(this, kRecipe); }
