/*
 * Hands create's arguments on in the same order to init, which splits them in two: those of the
 * base frame go to initFrame together with the kind, and those of the overlay are stored here.
 */
#include "ui/UIRichElementDoubleImageFrame.h"

namespace bubbles_gui {

UIRichElementDoubleImageFrame* UIRichElementDoubleImageFrame::create(uint8_t opacity, const std::string& frameName,
                                                                     const std::string& overlayFrameName,
                                                                     float scaleX, float scaleY,
                                                                     float overlayRotation, float overlayScale,
                                                                     const engine::Vec2& overlayAnchor,
                                                                     int lineHeight, float x, float y) {
    return engine::createObject<UIRichElementDoubleImageFrame>(opacity, frameName, overlayFrameName, scaleX, scaleY,
                                                               overlayRotation, overlayScale, overlayAnchor,
                                                               lineHeight, x, y);
}

// The parameters have other names than the fields they fill, since a parameter called overlayScale
// would hide the field and the assignment would only set itself. The overlay's name is stored
// without a lookup, so a wrong one does not make init fail.
bool UIRichElementDoubleImageFrame::init(uint8_t o, const std::string& f, const std::string& overlay, float sx,
                                         float sy, float rotation, float scale, const engine::Vec2& anchor, int lh,
                                         float px, float py) {
    initFrame(DOUBLE_IMAGE_FRAME, o, f, sx, sy, lh, px, py);
    overlayFrameName = overlay;
    overlayRotation = rotation;
    overlayScale = scale;
    overlayAnchor = anchor;
    return true;
}

}  // namespace bubbles_gui
