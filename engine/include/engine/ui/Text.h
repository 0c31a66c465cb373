#pragma once
// A widget showing a line of TrueType text. Its size follows the text unless
// ignoreContentAdaptWithSize(false), which wraps the text to the size set and places it in that
// box as its alignment says (left and top unless set).
#include <string>

#include "engine/Label.h"
#include "engine/RefPtr.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

class Text : public Widget {
public:
    static Text* create();
    static Text* create(const std::string& text, const std::string& fontName, float fontSize);
    bool init() override;
    virtual bool init(const std::string& text, const std::string& fontName, float fontSize);

    virtual void setString(const std::string& text);
    const std::string& getString() const { return _label->getString(); }
    void setFontName(const std::string& fontName);
    const std::string& getFontName() const { return _fontName; }
    void setFontSize(float size);
    float getFontSize() const { return _fontSize; }
    void setTextColor(const Color4B& color) { _label->setTextColor(color); }
    void setTextHorizontalAlignment(TextHAlignment alignment);
    TextHAlignment getTextHorizontalAlignment() const { return _hAlignment; }
    void setTextVerticalAlignment(TextVAlignment alignment);
    TextVAlignment getTextVerticalAlignment() const { return _vAlignment; }
    Label* getLabel() const { return _label.get(); }
    Node* getVirtualRenderer() override { return _label.get(); }

protected:
    void onSizeChanged() override;
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget* source) override;

private:
    void rebuild();

    RefPtr<Label> _label;
    std::string _fontName;
    float _fontSize = 10.f;
    TextHAlignment _hAlignment = TextHAlignment::Left;
    TextVAlignment _vAlignment = TextVAlignment::Top;
};

}  // namespace engine::ui
