/*
 * Shows one picture, either stretched as a plain sprite or cut into nine slices that take the
 * widget's size. Switching modes replaces the renderer, so the picture name, its type and the cap
 * insets are kept in the widget and applied again to the new one. Size changes end in
 * onSizeChanged, which treats the two kinds of renderer differently.
 */
#include "engine/ui/ImageView.h"

#include "engine/Scale9Sprite.h"

namespace engine::ui {

ImageView* ImageView::create() { return createObject<ImageView>(); }

ImageView* ImageView::create(const std::string& name, TextureResType type) {
    return createObject<ImageView>(name, type);
}

bool ImageView::init() {
    if (!Widget::init()) return false;
    _renderer = Sprite::create();
    addChild(_renderer.get(), -1);
    return true;
}

bool ImageView::init(const std::string& name, TextureResType type) {
    if (!init()) return false;
    loadTexture(name, type);
    return true;
}

void ImageView::loadTexture(const std::string& name, TextureResType type) {
    _textureName = name;
    _textureType = type;
    loadPicture(_renderer.get(), name, type);
    // An adapting view takes the picture's size; with a fixed size or an empty name, the renderer
    // is fitted to the present size instead.
    if (isIgnoreContentAdaptWithSize() && !name.empty()) {
        setContentSize(_renderer->getContentSize());
    } else {
        onSizeChanged();
    }
}

void ImageView::removeTexture() {
    _textureName.clear();
    // The cast gives the null a pointer type, which settles which setTexture overload is called.
    _renderer->setTexture(static_cast<Texture2D*>(nullptr));
    _renderer->setTextureRect(Rect());
    _renderer->setVisible(false);
}

void ImageView::setScale9Enabled(bool enabled) {
    if (_scale9 == enabled) return;
    _scale9 = enabled;
    // Carried over to the new renderer. After removeTexture the name is empty and nothing is
    // reloaded, so a hidden picture stays hidden through the switch.
    const bool shown = _renderer->isVisible();
    removeChild(_renderer.get());
    if (enabled) {
        Scale9Sprite* sprite = Scale9Sprite::create();
        sprite->setCapInsets(_capInsets);
        _renderer = sprite;
    } else {
        _renderer = Sprite::create();
    }
    addChild(_renderer.get(), -1);
    _renderer->setVisible(shown);
    if (!_textureName.empty()) loadPicture(_renderer.get(), _textureName, _textureType);
    onSizeChanged();
}

void ImageView::setCapInsets(const Rect& capInsets) {
    // Stored in plain mode too, where it waits for setScale9Enabled to hand it to a sliced sprite.
    _capInsets = capInsets;
    if (auto* sprite = dynamic_cast<Scale9Sprite*>(_renderer.get())) sprite->setCapInsets(capInsets);
}

void ImageView::onSizeChanged() {
    if (!_renderer) return;
    if (auto* sprite = dynamic_cast<Scale9Sprite*>(_renderer.get())) {
        // The slices take the size; the picture is not scaled.
        const Size& size = getContentSize();
        sprite->setPreferredSize(size);
        // Clears any scale on the sprite, which would otherwise multiply the preferred size.
        sprite->setScale(1.f);
        sprite->setPosition(Vec2(size.width / 2.f, size.height / 2.f));
        return;
    }
    fitRenderer(_renderer.get());
}

Widget* ImageView::createCloneInstance() const { return ImageView::create(); }

void ImageView::copySpecialProperties(const Widget* source) {
    const auto* image = static_cast<const ImageView*>(source);
    // Insets and mode come before the texture, so the picture is loaded once into the right kind
    // of renderer. The size comes last because loadTexture may change it.
    setCapInsets(image->_capInsets);
    setScale9Enabled(image->_scale9);
    if (image->_textureName.empty()) {
        removeTexture();
    } else {
        loadTexture(image->_textureName, image->_textureType);
    }
    setContentSize(image->getContentSize());
}

}  // namespace engine::ui
