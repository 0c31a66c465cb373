#pragma once
// How a node's colour is combined with what lies below it, as the source and destination factors
// the renderer would use (the OpenGL enumerants). Headless: stored only.

namespace engine {

struct BlendFunc {
    static constexpr int kZero = 0;
    static constexpr int kOne = 1;
    static constexpr int kSrcAlpha = 0x0302;
    static constexpr int kOneMinusSrcAlpha = 0x0303;

    int src = kOne;
    int dst = kOneMinusSrcAlpha;

    constexpr bool operator==(const BlendFunc& o) const { return src == o.src && dst == o.dst; }
    constexpr bool operator!=(const BlendFunc& o) const { return !(*this == o); }

    // The default: textures carry premultiplied alpha.
    static constexpr BlendFunc alphaPremultiplied() { return {kOne, kOneMinusSrcAlpha}; }
    static constexpr BlendFunc alphaNonPremultiplied() { return {kSrcAlpha, kOneMinusSrcAlpha}; }
    static constexpr BlendFunc additive() { return {kSrcAlpha, kOne}; }
    static constexpr BlendFunc disable() { return {kOne, kZero}; }
};

}  // namespace engine
