#pragma once
// What a widget or sprite shows, read back from the sprite that draws it: its texture and, for a
// sheet's frame, the place of the frame in it. Tests and the gallery compare looks this way rather
// than through the state that was meant to choose them.
#include <string>

namespace engine {
class Node;
}

namespace engine::testing {

// The sprite that draws `node`: a widget's picture renderer, a sprite itself; null for other nodes
// or a picture hidden by an empty name.
const Node* drawingSprite(const Node* node);

// Whether `node` is drawn with `picture`: an image file (by its name, with or without folders), or a
// frame of the sprite-frame cache (its texture and rectangle).
bool drawsPicture(const Node* node, const std::string& picture);

// The drawn picture's file name and, for a part of the file, its place: "x.png" or
// "sheet.png [10,20 40x40]"; "" when nothing is drawn. For messages.
std::string drawnPictureName(const Node* node);

}  // namespace engine::testing
