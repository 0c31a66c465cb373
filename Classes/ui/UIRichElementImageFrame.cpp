/*
 * Fills a sprite-frame element with its frame name, scales, line height and x, y pair. create
 * hands its arguments on in init's order, and init adds the type tag.
 */
#include "ui/UIRichElementImageFrame.h"

namespace bubbles_gui {

UIRichElementImageFrame* UIRichElementImageFrame::create(uint8_t opacity, const std::string& frameName, float scaleX,
                                                         float scaleY, int lineHeight, float x, float y) {
    return engine::createObject<UIRichElementImageFrame>(opacity, frameName, scaleX, scaleY, lineHeight, x, y);
}

bool UIRichElementImageFrame::init(uint8_t o, const std::string& f, float sx, float sy, int lh, float px, float py) {
    return initFrame(IMAGE_FRAME, o, f, sx, sy, lh, px, py);
}

// Takes the type as a parameter so that a derived element can store the same fields under its own
// tag.
bool UIRichElementImageFrame::initFrame(Type kind, uint8_t o, const std::string& f, float sx, float sy, int lh,
                                        float px, float py) {
    UIRichElement::init(kind, o);
    frameName = f;
    scaleX = sx;
    scaleY = sy;
    lineHeight = lh;
    x = px;
    y = py;
    return true;
}

}  // namespace bubbles_gui
