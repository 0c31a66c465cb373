#include "engine/ui/ImageView.h"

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
    if (isIgnoreContentAdaptWithSize() && !name.empty()) {
        setContentSize(_renderer->getContentSize());
    } else {
        onSizeChanged();
    }
}

void ImageView::removeTexture() {
    _textureName.clear();
    _renderer->setTexture(static_cast<Texture2D*>(nullptr));
    _renderer->setTextureRect(Rect());
    _renderer->setVisible(false);
}

void ImageView::onSizeChanged() {
    if (_renderer) fitRenderer(_renderer.get());
}

Widget* ImageView::createCloneInstance() const { return ImageView::create(); }

void ImageView::copySpecialProperties(const Widget* source) {
    const auto* image = static_cast<const ImageView*>(source);
    if (image->_textureName.empty()) {
        removeTexture();
    } else {
        loadTexture(image->_textureName, image->_textureType);
    }
    setContentSize(image->getContentSize());
}

}  // namespace engine::ui
