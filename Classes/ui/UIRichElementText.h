/*
 * Holds the plain data of a text element, which init fills and UIRichText reads when it makes
 * labels.
 */
#pragma once
#include <string>

#include "engine/Color.h"
#include "ui/UIRichElement.h"

namespace bubbles_gui {

// A run of text in one font, size and colour.
class UIRichElementText : public UIRichElement {
public:
    static UIRichElementText* create(const engine::Color3B& colour, uint8_t opacity, const std::string& text,
                                     const std::string& fontName, float fontSize);
    bool init(const engine::Color3B& colour, uint8_t opacity, const std::string& text, const std::string& fontName,
              float fontSize);

    std::string text;
    std::string fontName;
    engine::Color3B colour;
    // The size as shown: labels are made five times larger and scaled back by a fifth.
    float fontSize = 0.f;
};

}  // namespace bubbles_gui
