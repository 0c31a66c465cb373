/*
 * Adds to the single-frame element what the second frame needs: its name, rotation, scale and
 * anchor. One init fills both halves, the inherited fields and the ones declared here, from a
 * single argument list.
 */
#pragma once
#include <string>

#include "engine/Geometry.h"
#include "ui/UIRichElementImageFrame.h"

namespace bubbles_gui {

// A sprite frame with a second frame laid over it.
class UIRichElementDoubleImageFrame : public UIRichElementImageFrame {
public:
    static UIRichElementDoubleImageFrame* create(uint8_t opacity, const std::string& frameName,
                                                 const std::string& overlayFrameName, float scaleX, float scaleY,
                                                 float overlayRotation, float overlayScale,
                                                 const engine::Vec2& overlayAnchor, int lineHeight, float x, float y);
    bool init(uint8_t opacity, const std::string& frameName, const std::string& overlayFrameName, float scaleX,
              float scaleY, float overlayRotation, float overlayScale, const engine::Vec2& overlayAnchor,
              int lineHeight, float x, float y);

    std::string overlayFrameName;
    float overlayRotation = 0.f;
    // One factor for the overlay, where the base frame is given a separate scale for each axis.
    float overlayScale = 1.f;
    engine::Vec2 overlayAnchor;
};

}  // namespace bubbles_gui
