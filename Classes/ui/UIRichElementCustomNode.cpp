/*
 * Makes init fail on a null node before any field is set, so an initialised element holds a node.
 */
#include "ui/UIRichElementCustomNode.h"

namespace bubbles_gui {

UIRichElementCustomNode* UIRichElementCustomNode::create(uint8_t opacity, engine::Node* node) {
    return engine::createObject<UIRichElementCustomNode>(opacity, node);
}

bool UIRichElementCustomNode::init(uint8_t o, engine::Node* n) {
    if (!n) return false;
    UIRichElement::init(CUSTOM, o);
    node = n;
    return true;
}

}  // namespace bubbles_gui
