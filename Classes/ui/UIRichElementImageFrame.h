#pragma once
#include <string>

#include "ui/UIRichElement.h"

namespace bubbles_gui {

// A picture from a sprite frame; a line height above 0 replaces the picture's own height.
class UIRichElementImageFrame : public UIRichElement {
public:
    static UIRichElementImageFrame* create(uint8_t opacity, const std::string& frameName, float scaleX, float scaleY,
                                           int lineHeight, float x, float y);
    bool init(uint8_t opacity, const std::string& frameName, float scaleX, float scaleY, int lineHeight, float x,
              float y);

    std::string frameName;
    float scaleX = 1.f, scaleY = 1.f;
    int32_t lineHeight = 0;
    float x = 0.f, y = 0.f;

protected:
    bool initFrame(Type kind, uint8_t opacity, const std::string& frameName, float scaleX, float scaleY,
                   int lineHeight, float x, float y);
};

}  // namespace bubbles_gui
