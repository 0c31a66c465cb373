#pragma once
// A text-input widget. Headless there is no keyboard: it shows its text, or its placeholder while
// the text is empty, and is used as a label.
#include <string>

#include "engine/ui/Text.h"

namespace engine::ui {

class TextField : public Text {
public:
    static TextField* create();
    static TextField* create(const std::string& placeholder, const std::string& fontName, float fontSize);
    bool init() override;
    bool init(const std::string& placeholder, const std::string& fontName, float fontSize) override;

    void setString(const std::string& text) override;
    // The text typed or set, without the placeholder.
    const std::string& getString() const { return _text; }
    void setPlaceHolder(const std::string& placeholder);
    const std::string& getPlaceHolder() const { return _placeholder; }
    // 0: no limit. Counted in bytes.
    void setMaxLength(int length) { _maxLength = length; }
    int getMaxLength() const { return _maxLength; }

protected:
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget* source) override;

private:
    void show();

    std::string _text;
    std::string _placeholder;
    int _maxLength = 0;
};

}  // namespace engine::ui
