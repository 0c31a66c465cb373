/*
 * Sizes a label whose characters are equal cells of one character-map texture. Creation refuses
 * cells without area, then stores the texture and cell size and passes the text to `setString`,
 * which works out the content size.
 */
#include "engine/LabelAtlas.h"

#include "engine/Log.h"
#include "engine/TextureCache.h"

namespace engine {

LabelAtlas* LabelAtlas::create(const std::string& text, const std::string& charMapFile, int itemWidth, int itemHeight,
                               int startChar) {
    auto* label = new LabelAtlas();
    if (label->initWithString(text, charMapFile, itemWidth, itemHeight, startChar)) {
        label->autorelease();
        return label;
    }
    delete label;
    return nullptr;
}

bool LabelAtlas::initWithString(const std::string& text, const std::string& charMapFile, int itemWidth,
                                int itemHeight, int startChar) {
    // Checked before anything else is set up, so `create` only has to delete the object.
    if (itemWidth <= 0 || itemHeight <= 0) {
        log(LogLevel::Error, "LabelAtlas", "char map '%s' with cells of %dx%d refused", charMapFile.c_str(), itemWidth,
            itemHeight);
        return false;
    }
    if (!Node::init()) return false;
    _texture = TextureCache::getInstance()->addImage(charMapFile);
    _itemWidth = itemWidth;
    _itemHeight = itemHeight;
    _startChar = startChar;
    // Has to follow the cell size, which it multiplies by.
    setString(text);
    return true;
}

void LabelAtlas::setString(const std::string& text) {
    _text = text;
    // The length is in bytes: "123" with cells of 10x16 gives 30x16, and a two-byte UTF-8
    // character counts as two cells.
    setContentSize(Size(static_cast<float>(_text.size()) * static_cast<float>(_itemWidth),
                        static_cast<float>(_itemHeight)));
}

}  // namespace engine
