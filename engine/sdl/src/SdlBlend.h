#pragma once
// What the renderer's source files share: how an engine blend maps onto SDL's and how clip
// rectangles compare.
#include <SDL.h>

#include "engine/BlendFunc.h"

namespace engine {
namespace sdl {

// The engine keeps OpenGL blend factors; SDL's renderers know a few fixed modes. Textures are
// loaded with straight alpha, so both alpha forms map onto SDL's blend; a destination factor of
// one adds.
inline SDL_BlendMode blendMode(const BlendFunc& blend) {
    if (blend.dst == BlendFunc::kOne) return SDL_BLENDMODE_ADD;
    if (blend.dst == BlendFunc::kZero && blend.src == BlendFunc::kOne) return SDL_BLENDMODE_NONE;
    return SDL_BLENDMODE_BLEND;
}

inline bool sameRect(const SDL_Rect& a, const SDL_Rect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }

}  // namespace sdl
}  // namespace engine
