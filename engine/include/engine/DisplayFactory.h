#pragma once
// Makes the node that shows one display of a bone. A sprite display shows its sprite frame, its
// anchor at the pivot of the image's texture record; a particle display is made by the armature
// data manager's particle display factory. A display that cannot be made (no such frame, no
// factory, a name that is not well-formed UTF-8, a texture record of size 0 x 0 for the pivot) is
// treated as missing: an empty node stands in, and the bone works on.
#include <string>

#include "engine/DisplayData.h"
#include "engine/Node.h"

namespace engine {

class DisplayFactory {
public:
    // Autoreleased; never null.
    static Node* createDisplay(const DisplayData& data);
    // Well-formed UTF-8 without NUL bytes.
    static bool isText(const std::string& bytes);
    // The name of the texture record of an image: the file name without its extension.
    static std::string textureName(const std::string& displayName);

private:
    static Node* createSprite(const std::string& frameName);
    static Node* createParticle(const std::string& particleFile);
};

}  // namespace engine
