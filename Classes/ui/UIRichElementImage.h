/*
 * Carries an image file's name, its scales, a spacer size and an x, y pair as plain public data of
 * a rich text element; create and init take the same arguments in the same order.
 */
#pragma once
#include <string>

#include "ui/UIRichElement.h"

namespace bubbles_gui {

// A picture from an image file, after an optional empty spacer.
class UIRichElementImage : public UIRichElement {
public:
    static UIRichElementImage* create(uint8_t opacity, const std::string& file, float scaleX, float scaleY,
                                      float spacerWidth, float spacerHeight, float x, float y);
    bool init(uint8_t opacity, const std::string& file, float scaleX, float scaleY, float spacerWidth,
              float spacerHeight, float x, float y);

    std::string file;
    float scaleX = 1.f, scaleY = 1.f;
    float spacerWidth = 0.f, spacerHeight = 0.f;
    float x = 0.f, y = 0.f;
};

}  // namespace bubbles_gui
