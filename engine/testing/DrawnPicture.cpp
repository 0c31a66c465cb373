/*
 * Finds the sprite that draws a node and identifies its picture by texture and rectangle. The
 * public functions all go through spriteOf(), so they agree on what counts as drawn.
 */
#include "DrawnPicture.h"

#include <cmath>
#include <cstdio>

#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Texture2D.h"
#include "engine/ui/Widget.h"

namespace engine::testing {
namespace {

// A widget is replaced by its renderer first; the cast then gives null for a null node or one that
// is not a sprite. Only the sprite's own visible flag is checked, not its parents'.
const Sprite* spriteOf(const Node* node) {
    if (const auto* widget = dynamic_cast<const ui::Widget*>(node)) {
        node = const_cast<ui::Widget*>(widget)->getVirtualRenderer();
    }
    const auto* sprite = dynamic_cast<const Sprite*>(node);
    return sprite && sprite->isVisible() && sprite->getTexture() ? sprite : nullptr;
}

// The character before the match must be a slash: "ui/x.png" matches "x.png", but "ui/box.png"
// does not.
bool endsWithFile(const std::string& path, const std::string& file) {
    if (path == file) return true;
    return path.size() > file.size() && path.compare(path.size() - file.size(), file.size(), file) == 0 &&
           path[path.size() - file.size() - 1] == '/';
}

// Differences under half a unit in position or size are ignored.
bool sameRect(const Rect& a, const Rect& b) {
    return std::abs(a.origin.x - b.origin.x) < 0.5f && std::abs(a.origin.y - b.origin.y) < 0.5f &&
           std::abs(a.size.width - b.size.width) < 0.5f && std::abs(a.size.height - b.size.height) < 0.5f;
}

}  // namespace

const Node* drawingSprite(const Node* node) { return spriteOf(node); }

bool drawsPicture(const Node* node, const std::string& picture) {
    const Sprite* sprite = spriteOf(node);
    if (!sprite) return false;
    // A cached frame of this name settles the answer alone; the file name is compared only when
    // there is none.
    if (const SpriteFrame* frame = SpriteFrameCache::getInstance()->findSpriteFrame(picture)) {
        return frame->getTexture() == sprite->getTexture() && sameRect(frame->getRect(), sprite->getTextureRect());
    }
    return endsWithFile(sprite->getTexture()->getPath(), picture);
}

std::string drawnPictureName(const Node* node) {
    const Sprite* sprite = spriteOf(node);
    if (!sprite) return "";
    const std::string& path = sprite->getTexture()->getPath();
    // Without a slash, find_last_of() gives npos, and adding 1 wraps to 0, so the whole path is
    // kept.
    std::string name = path.substr(path.find_last_of('/') + 1);
    const Rect& r = sprite->getTextureRect();
    const Size& whole = sprite->getTexture()->getContentSize();
    if (r.origin.x != 0.f || r.origin.y != 0.f || r.size.width != whole.width || r.size.height != whole.height) {
        char place[64];
        std::snprintf(place, sizeof place, " [%.0f,%.0f %.0fx%.0f]", static_cast<double>(r.origin.x),
                      static_cast<double>(r.origin.y), static_cast<double>(r.size.width),
                      static_cast<double>(r.size.height));
        name += place;
    }
    return name;
}

}  // namespace engine::testing
