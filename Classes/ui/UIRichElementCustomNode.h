#pragma once
#include "engine/Node.h"
#include "engine/RefPtr.h"
#include "ui/UIRichElement.h"

namespace bubbles_gui {

// Any node, kept while the element lives.
class UIRichElementCustomNode : public UIRichElement {
public:
    static UIRichElementCustomNode* create(uint8_t opacity, engine::Node* node);
    bool init(uint8_t opacity, engine::Node* node);

    engine::RefPtr<engine::Node> node;
};

}  // namespace bubbles_gui
