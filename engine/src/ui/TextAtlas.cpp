/*
 * Shows a string through a LabelAtlas child, drawn from a character map with fixed cell sizes.
 * setProperty makes the child and remembers the settings it used, so that a clone can be built
 * from them. Until that has succeeded once there is no child: setting the value does nothing and
 * reading it gives an empty string. The widget takes its size from the child.
 */
#include "engine/ui/TextAtlas.h"

namespace engine::ui {

namespace {
// getStringValue returns a reference, so its fallback needs an object that outlives the call.
const std::string kEmpty;
}

TextAtlas* TextAtlas::create() { return createObject<TextAtlas>(); }

TextAtlas* TextAtlas::create(const std::string& value, const std::string& charMapFile, int itemWidth, int itemHeight,
                             const std::string& startCharMap) {
    return createObject<TextAtlas>(value, charMapFile, itemWidth, itemHeight, startCharMap);
}

bool TextAtlas::init() { return Widget::init(); }

bool TextAtlas::init(const std::string& value, const std::string& charMapFile, int itemWidth, int itemHeight,
                     const std::string& startCharMap) {
    return init() && setProperty(value, charMapFile, itemWidth, itemHeight, startCharMap);
}

bool TextAtlas::setProperty(const std::string& value, const std::string& charMapFile, int itemWidth, int itemHeight,
                            const std::string& startCharMap) {
    // Only the first byte counts: "0" gives 48, and an empty string gives 0. The cast keeps bytes
    // above 127 from becoming negative.
    const int startChar = startCharMap.empty() ? 0 : static_cast<unsigned char>(startCharMap[0]);
    LabelAtlas* atlas = LabelAtlas::create(value, charMapFile, itemWidth, itemHeight, startChar);
    // A failure leaves the previous atlas and its settings in place.
    if (!atlas) return false;
    if (_atlas) removeChild(_atlas.get());
    _atlas = atlas;
    _charMapFile = charMapFile;
    _startCharMap = startCharMap;
    _itemWidth = itemWidth;
    _itemHeight = itemHeight;
    addChild(atlas, -1);
    placeAtlas();
    return true;
}

void TextAtlas::setStringValue(const std::string& value) {
    if (!_atlas) return;
    _atlas->setString(value);
    placeAtlas();
}

const std::string& TextAtlas::getStringValue() const { return _atlas ? _atlas->getString() : kEmpty; }

void TextAtlas::placeAtlas() {
    _atlas->setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(_atlas->getContentSize());
    _atlas->setPosition(Vec2(getContentSize().width / 2.f, getContentSize().height / 2.f));
}

Widget* TextAtlas::createCloneInstance() const { return TextAtlas::create(); }

void TextAtlas::copySpecialProperties(const Widget* source) {
    const auto* atlas = static_cast<const TextAtlas*>(source);
    if (atlas->_atlas) {
        setProperty(atlas->getStringValue(), atlas->_charMapFile, atlas->_itemWidth, atlas->_itemHeight,
                    atlas->_startCharMap);
    }
}

}  // namespace engine::ui
