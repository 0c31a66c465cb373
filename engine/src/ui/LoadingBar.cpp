/*
 * Shows progress by cutting a sprite's texture rectangle to a share of the picture instead of
 * squeezing the picture. Loading a texture, setting the percent, changing the direction and
 * resizing all end in updateBar, which works out the cut, scale and position afresh from the
 * stored fields, so these calls may come in different orders.
 */
#include "engine/ui/LoadingBar.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

LoadingBar* LoadingBar::create() { return createObject<LoadingBar>(); }

LoadingBar* LoadingBar::create(const std::string& texture, float percent, TextureResType type) {
    return createObject<LoadingBar>(texture, percent, type);
}

bool LoadingBar::init() {
    if (!Widget::init()) return false;
    _bar = Sprite::create();
    _bar->setAnchorPoint(Vec2(0.f, 0.5f));
    addChild(_bar.get(), -1);
    return true;
}

bool LoadingBar::init(const std::string& texture, float percent, TextureResType type) {
    if (!init()) return false;
    loadTexture(texture, type);
    setPercent(percent);
    return true;
}

void LoadingBar::loadTexture(const std::string& texture, TextureResType type) {
    _textureName = texture;
    _textureType = type;
    loadPicture(_bar.get(), texture, type);
    // Must be read before updateBar narrows the sprite's rectangle; after that the sprite knows
    // only the cut part.
    _fullRect = _bar->getTextureRect();
    if (isIgnoreContentAdaptWithSize() && !texture.empty()) setContentSize(_fullRect.size);
    updateBar();
}

void LoadingBar::setPercent(float percent) {
    // NaN is handled apart because std::clamp would let it through and spoil the widths in
    // updateBar.
    _percent = std::isnan(percent) ? 0.f : std::clamp(percent, 0.f, 100.f);
    updateBar();
}

void LoadingBar::setDirection(Direction direction) {
    _direction = direction;
    updateBar();
}

void LoadingBar::updateBar() {
    // _bar is null until init creates it, and without a texture there is no rectangle to cut.
    if (!_bar || _textureName.empty()) return;
    const float part = _percent / 100.f;
    Rect rect = _fullRect;
    rect.size.width = _fullRect.size.width * part;
    // Filling from the right keeps the picture's right end: at 25 percent of a 200 wide picture
    // starting at 0, the cut is 50 wide and starts at 150.
    if (_direction == Direction::Right) rect.origin.x = _fullRect.origin.x + _fullRect.size.width - rect.size.width;
    _bar->setTextureRect(rect);
    const Size& size = getContentSize();
    // The scale comes from the full picture, not the cut, so the visible part isn't stretched as
    // the percent changes.
    const float scaleX = _fullRect.size.width > 0.f ? size.width / _fullRect.size.width : 1.f;
    const float scaleY = _fullRect.size.height > 0.f ? size.height / _fullRect.size.height : 1.f;
    _bar->setScaleX(scaleX);
    _bar->setScaleY(scaleY);
    // The sprite is anchored at its left edge. In a widget 100 wide, that 50 wide cut has scale
    // 0.5 and is placed at 100 - 25 = 75, flush with the right edge.
    const float x = _direction == Direction::Left ? 0.f : size.width - rect.size.width * scaleX;
    _bar->setPosition(Vec2(x, size.height / 2.f));
}

void LoadingBar::onSizeChanged() { updateBar(); }

Widget* LoadingBar::createCloneInstance() const { return LoadingBar::create(); }

void LoadingBar::copySpecialProperties(const Widget* source) {
    const auto* bar = static_cast<const LoadingBar*>(source);
    // Taken by value because loadTexture may replace the size with the picture's; it is put back
    // afterwards.
    const Size size = getContentSize();
    _direction = bar->_direction;
    loadTexture(bar->_textureName, bar->_textureType);
    setContentSize(size);
    setPercent(bar->_percent);
}

}  // namespace engine::ui
