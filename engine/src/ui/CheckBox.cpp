/*
 * Shows a check box as two sprites, a background with a cross over it, and flips the cross on each
 * release. The selected flag and the cross's file name together decide whether the cross is
 * visible. Setting the state from code is silent; only a release tells the listener.
 */
#include "engine/ui/CheckBox.h"

namespace engine::ui {

CheckBox* CheckBox::create() { return createObject<CheckBox>(); }

CheckBox* CheckBox::create(const std::string& background, const std::string& cross, TextureResType type) {
    return createObject<CheckBox>(background, cross, type);
}

bool CheckBox::init() {
    if (!Widget::init()) return false;
    setTouchEnabled(true);
    _background = Sprite::create();
    _cross = Sprite::create();
    addChild(_background.get(), -2);
    addChild(_cross.get(), -1);
    // Matches the initial state, in which no cross has been named.
    _cross->setVisible(false);
    return true;
}

bool CheckBox::init(const std::string& background, const std::string& cross, TextureResType type) {
    if (!init()) return false;
    loadTextures(background, cross, type);
    return true;
}

void CheckBox::loadTextures(const std::string& background, const std::string& cross, TextureResType type) {
    _backgroundName = background;
    _crossName = cross;
    _textureType = type;
    loadPicture(_background.get(), background, type);
    loadPicture(_cross.get(), cross, type);
    // Selection may have been set before the pictures were loaded, so visibility is worked out
    // again here.
    _cross->setVisible(_selected && !cross.empty());
    // When the box adapts to its content it takes the background's size; otherwise the new
    // pictures are fitted to the size it already has.
    if (isIgnoreContentAdaptWithSize() && !background.empty()) {
        setContentSize(_background->getContentSize());
    } else {
        onSizeChanged();
    }
}

void CheckBox::setSelected(bool selected) {
    _selected = selected;
    _cross->setVisible(selected && !_crossName.empty());
}

void CheckBox::releaseUpEvent() {
    setSelected(!_selected);
    if (!_listener) return;
    // The listener may remove this box or replace _listener. The extra reference keeps the box
    // alive through the call, and the copy keeps the running function from being destroyed.
    RefPtr<CheckBox> keepAlive(this);
    Listener listener = _listener;
    listener(this, _selected ? CheckBoxEventType::Selected : CheckBoxEventType::Unselected);
}

void CheckBox::onSizeChanged() {
    if (!_background) return;
    fitRenderer(_background.get());
    fitRenderer(_cross.get());
}

Widget* CheckBox::createCloneInstance() const { return CheckBox::create(); }

void CheckBox::copySpecialProperties(const Widget* source) {
    const auto* box = static_cast<const CheckBox*>(source);
    // Saved because loadTextures may resize the box to its background.
    const Size size = getContentSize();
    loadTextures(box->_backgroundName, box->_crossName, box->_textureType);
    setContentSize(size);
    // Goes through setSelected so the cross follows, without notifying the listener.
    setSelected(box->_selected);
    _listener = box->_listener;
}

}  // namespace engine::ui
