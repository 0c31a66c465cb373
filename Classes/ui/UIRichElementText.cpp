/*
 * Builds a text element: create forwards its arguments to init, which copies them into public
 * fields.
 */
#include "ui/UIRichElementText.h"

namespace bubbles_gui {

UIRichElementText* UIRichElementText::create(const engine::Color3B& colour, uint8_t opacity, const std::string& text,
                                             const std::string& fontName, float fontSize) {
    return engine::createObject<UIRichElementText>(colour, opacity, text, fontName, fontSize);
}

bool UIRichElementText::init(const engine::Color3B& c, uint8_t o, const std::string& t, const std::string& f,
                             float s) {
    // The kind set here is what lets UIRichText cast the element back to this type.
    UIRichElement::init(TEXT, o);
    colour = c;
    text = t;
    fontName = f;
    fontSize = s;
    return true;
}

}  // namespace bubbles_gui
