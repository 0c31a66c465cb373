#pragma once
// The few screen queries and settings that every section of the level map's sources uses: the
// window's sizes, the default texture format the build switches between, and the map's log tag.
// For the map's own sources; nothing outside the map includes it.
#include <string>

#include "engine/Geometry.h"
#include "engine/Texture2D.h"

namespace map_screen {

inline constexpr const char* kLogTag = "map";
// The digits of the level buttons and the coin count.
inline constexpr const char* kDigits = "moves_fontt.png";

engine::Size visibleSize();
engine::Size winSize();
// The pixel format of the textures made from now on.
void setFormat(engine::PixelFormat format);
// The original width of a sprite frame of the frame cache; 0 when there is no such frame.
float frameWidth(const char* frame);
// `format` with one integer, as printf writes it.
std::string formatted(const char* format, int value);

}  // namespace map_screen
