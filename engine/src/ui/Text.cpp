/*
 * Shows text through a Label child and keeps the font name, size and alignments beside it, because
 * a font change replaces the label and the new one must be given them again. Changes of text or
 * font end in rebuild, which either fits the widget to the label or the label to the widget, and
 * then centres the label.
 */
#include "engine/ui/Text.h"

namespace engine::ui {

Text* Text::create() { return createObject<Text>(); }

Text* Text::create(const std::string& text, const std::string& fontName, float fontSize) {
    return createObject<Text>(text, fontName, fontSize);
}

bool Text::init() { return init("", "", 10.f); }

bool Text::init(const std::string& text, const std::string& fontName, float fontSize) {
    if (!Widget::init()) return false;
    _fontName = fontName;
    _fontSize = fontSize;
    _label = Label::createWithTTF(text, fontName, fontSize);
    if (!_label) return false;
    addChild(_label.get(), -1);
    rebuild();
    return true;
}

void Text::setString(const std::string& text) {
    _label->setString(text);
    rebuild();
}

void Text::setFontName(const std::string& fontName) {
    _fontName = fontName;
    // Holds the old label past the reassignment below, so its string and colour can still be read
    // and it can be removed as a child.
    RefPtr<Label> old = _label;
    _label = Label::createWithTTF(old->getString(), _fontName, _fontSize);
    _label->setTextColor(old->getTextColor());
    _label->setAlignment(_hAlignment, _vAlignment);
    removeChild(old.get());
    addChild(_label.get(), -1);
    rebuild();
}

void Text::setFontSize(float size) {
    _fontSize = size;
    setFontName(_fontName);
}

void Text::setTextHorizontalAlignment(TextHAlignment alignment) {
    _hAlignment = alignment;
    _label->setAlignment(_hAlignment, _vAlignment);
}

void Text::setTextVerticalAlignment(TextVAlignment alignment) {
    _vAlignment = alignment;
    _label->setAlignment(_hAlignment, _vAlignment);
}

void Text::rebuild() {
    if (isIgnoreContentAdaptWithSize()) {
        _label->setDimensions(0.f, 0.f);
        // The Node version is called on purpose: Widget::setContentSize would call onSizeChanged,
        // which comes back here without end.
        Node::setContentSize(_label->getContentSize());
    } else {
        _label->setDimensions(getContentSize().width, getContentSize().height);
    }
    _label->setPosition(Vec2(getContentSize().width / 2.f, getContentSize().height / 2.f));
}

void Text::onSizeChanged() {
    if (_label) rebuild();
}

Widget* Text::createCloneInstance() const { return Text::create(); }

void Text::copySpecialProperties(const Widget* source) {
    const auto* text = static_cast<const Text*>(source);
    _fontSize = text->_fontSize;
    _hAlignment = text->_hAlignment;
    _vAlignment = text->_vAlignment;
    // Comes after the size and alignments, since it builds the new label from them.
    setFontName(text->_fontName);
    _label->setTextColor(text->_label->getTextColor());
    setString(text->getString());
}

}  // namespace engine::ui
