/*
 * Thin wrappers over the engine's shared director, texture settings and frame cache, with no state
 * of their own.
 */
#include "scenes/frontend/MapScreen.h"

#include <cstdio>

#include "engine/Director.h"
#include "engine/SpriteFrameCache.h"

namespace map_screen {

engine::Size visibleSize() { return engine::Director::getInstance()->getVisibleSize(); }

engine::Size winSize() { return engine::Director::getInstance()->getWinSize(); }

void setFormat(engine::PixelFormat format) { engine::Texture2D::setDefaultAlphaPixelFormat(format); }

float frameWidth(const char* frame) {
    engine::SpriteFrame* found = engine::SpriteFrameCache::getInstance()->findSpriteFrame(frame);
    return found ? found->getOriginalSize().width : 0.f;
}

std::string formatted(const char* format, int value) {
    char text[96];
    // A result longer than 95 characters is cut to fit the buffer with its closing zero.
    std::snprintf(text, sizeof text, format, value);
    return text;
}

}  // namespace map_screen
