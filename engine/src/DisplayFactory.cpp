#include "engine/DisplayFactory.h"

#include <cmath>

#include "engine/ArmatureDataManager.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"

namespace engine {

Node* DisplayFactory::createDisplay(const DisplayData& data) {
    if (!isText(data.displayName)) {
        log(LogLevel::Warning, "armature", "a display name is not text: the display is left empty");
        // The type is kept even when empty: Bone::setBlendFunc reaches only sprites.
        return data.displayType == DisplayType::Sprite ? Sprite::create() : Node::create();
    }
    switch (data.displayType) {
        case DisplayType::Sprite: return createSprite(data.displayName);
        case DisplayType::Particle: return createParticle(data.displayName);
        case DisplayType::Armature: break;
    }
    log(LogLevel::Warning, "armature", "display '%s': nested armatures are not shown", data.displayName.c_str());
    return Node::create();
}

Node* DisplayFactory::createSprite(const std::string& frameName) {
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    // Asked first, so that a missing frame takes the quiet path with a debug message.
    if (!frames->hasSpriteFrame(frameName)) {
        log(LogLevel::Debug, "armature", "no sprite frame '%s': the display is left empty", frameName.c_str());
        return Sprite::create();
    }
    Sprite* sprite = Sprite::createWithSpriteFrame(frames->getSpriteFrameByName(frameName));
    if (!sprite) return Sprite::create();
    const TextureData* texture = ArmatureDataManager::getInstance()->getTextureData(textureName(frameName));
    // Without a usable record the sprite keeps its default anchor. Infinite or NaN pivots are
    // refused because they would spoil the node's transform.
    if (texture && texture->width > 0.f && texture->height > 0.f && std::isfinite(texture->pivotX) &&
        std::isfinite(texture->pivotY)) {
        sprite->setAnchorPoint(Vec2(texture->pivotX, texture->pivotY));
    }
    return sprite;
}

Node* DisplayFactory::createParticle(const std::string& particleFile) {
    const auto& factory = ArmatureDataManager::getInstance()->getParticleDisplayFactory();
    // The factory is optional and may itself return null; both cases end in an empty node.
    Node* node = factory ? factory(particleFile) : nullptr;
    return node ? node : Node::create();
}

// Accepts well-formed UTF-8 without zero bytes. The lead byte tells how many bytes follow and
// gives the top bits of the code point. An empty string passes.
bool DisplayFactory::isText(const std::string& bytes) {
    size_t i = 0;
    while (i < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        if (lead == 0) return false;
        size_t extra;
        unsigned long codePoint;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if ((lead & 0xE0) == 0xC0) {
            extra = 1;
            codePoint = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2;
            codePoint = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3;
            codePoint = lead & 0x07;
        } else {
            return false;
        }
        // i + extra is the index of the last byte needed, so a sequence cut off by the end of the
        // string fails before it is read.
        if (i + extra >= bytes.size()) return false;
        for (size_t k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(bytes[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            // Each following byte adds six bits: C3 A9 gives 3, then 3 * 64 + 0x29 = 0xE9.
            codePoint = (codePoint << 6) | (next & 0x3F);
        }
        // Overlong forms, surrogates and values past the last code point are not text.
        static const unsigned long kMinimum[] = {0, 0x80, 0x800, 0x10000};
        // The minimum is indexed by the number of extra bytes. C0 80 decodes to 0, below 0x80, and
        // is refused as overlong.
        if (codePoint < kMinimum[extra] || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
            return false;
        }
        i += extra + 1;
    }
    return true;
}

std::string DisplayFactory::textureName(const std::string& displayName) {
    const size_t dot = displayName.rfind('.');
    const size_t slash = displayName.rfind('/');
    // A dot counts only in the last path part: "ui/hero.png" becomes "ui/hero", while "ui.v2/hero"
    // stays whole.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return displayName;
    return displayName.substr(0, dot);
}

}  // namespace engine
