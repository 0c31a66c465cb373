/*
 * Keeps the field's text apart from what the label shows: show() displays the placeholder while
 * the text is empty, and the text otherwise. The maximum length counts bytes, and zero or less
 * means no limit.
 */
#include "engine/ui/TextField.h"

namespace engine::ui {

TextField* TextField::create() { return createObject<TextField>(); }

TextField* TextField::create(const std::string& placeholder, const std::string& fontName, float fontSize) {
    return createObject<TextField>(placeholder, fontName, fontSize);
}

bool TextField::init() { return init("", "", 10.f); }

bool TextField::init(const std::string& placeholder, const std::string& fontName, float fontSize) {
    if (!Text::init("", fontName, fontSize)) return false;
    _placeholder = placeholder;
    show();
    return true;
}

void TextField::setString(const std::string& text) {
    size_t cut = text.size();
    if (_maxLength > 0 && cut > static_cast<size_t>(_maxLength)) {
        // text[cut] is the first byte left out, and the cut moves back while that is a
        // continuation byte. With a limit of 2, "a" followed by a two-byte character is cut to
        // "a".
        cut = static_cast<size_t>(_maxLength);
        // Never keep half of a UTF-8 character.
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    }
    _text = text.substr(0, cut);
    show();
}

void TextField::setPlaceHolder(const std::string& placeholder) {
    _placeholder = placeholder;
    show();
}

void TextField::show() { Text::setString(_text.empty() ? _placeholder : _text); }

Widget* TextField::createCloneInstance() const { return TextField::create(); }

void TextField::copySpecialProperties(const Widget* source) {
    Text::copySpecialProperties(source);
    const auto* field = static_cast<const TextField*>(source);
    _placeholder = field->_placeholder;
    // The limit must be set before setString, which cuts by it.
    _maxLength = field->_maxLength;
    setString(field->_text);
}

}  // namespace engine::ui
