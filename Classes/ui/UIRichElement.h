#pragma once
// One entry of a rich text: its kind and its opacity.
#include <cstdint>

#include "engine/Ref.h"

namespace bubbles_gui {

class UIRichElement : public engine::Ref {
public:
    enum Type : int32_t {
        TEXT = 0,
        IMAGE = 1,
        IMAGE_FRAME = 2,
        DOUBLE_IMAGE_FRAME = 3,
        IMAGE_FRAME_WITH_FX = 4,
        NEW_LINE = 5,
        CUSTOM = 6,
    };

    Type type = TEXT;
    uint8_t opacity = 255;

protected:
    UIRichElement() = default;
    bool init(Type kind, uint8_t elementOpacity) {
        type = kind;
        opacity = elementOpacity;
        return true;
    }
};

}  // namespace bubbles_gui
