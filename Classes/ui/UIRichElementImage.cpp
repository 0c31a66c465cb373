/*
 * Copies create's arguments into the element's fields; the image file is not opened here, so a
 * wrong path does not make init fail.
 */
#include "ui/UIRichElementImage.h"

namespace bubbles_gui {

UIRichElementImage* UIRichElementImage::create(uint8_t opacity, const std::string& file, float scaleX, float scaleY,
                                               float spacerWidth, float spacerHeight, float x, float y) {
    return engine::createObject<UIRichElementImage>(opacity, file, scaleX, scaleY, spacerWidth, spacerHeight, x, y);
}

bool UIRichElementImage::init(uint8_t o, const std::string& f, float sx, float sy, float sw, float sh, float px,
                              float py) {
    // Sets the kind as well as the opacity: without this call the element would keep the default
    // kind, TEXT.
    UIRichElement::init(IMAGE, o);
    file = f;
    scaleX = sx;
    scaleY = sy;
    spacerWidth = sw;
    spacerHeight = sh;
    x = px;
    y = py;
    return true;
}

}  // namespace bubbles_gui
