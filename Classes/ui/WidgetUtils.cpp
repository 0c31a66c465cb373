/*
 * Small helpers for node trees and single widgets. The two tree walks recurse through getChildren
 * and act on nodes of one type, found by dynamic_cast; a null object ends them at once.
 */
#include "ui/WidgetUtils.h"

#include "engine/EventListener.h"
#include "engine/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"
#include "engine/ui/UILayer.h"

namespace utils {

void SetListenerSwallow(engine::Ref* object, bool swallow) {
    auto* node = dynamic_cast<engine::Node*>(object);
    if (!node) return;
    if (auto* layer = dynamic_cast<engine::ui::UILayer*>(node)) {
        // A layer without a one-by-one touch listener is passed over, but its children are still
        // visited.
        if (auto* listener = dynamic_cast<engine::EventListenerTouchOneByOne*>(layer->getTouchListener())) {
            listener->setSwallowTouches(swallow);
        }
    }
    for (engine::Node* child : node->getChildren()) SetListenerSwallow(child, swallow);
}

void EnableAllWidgets(engine::Ref* object, bool enable) {
    auto* node = dynamic_cast<engine::Node*>(object);
    if (!node) return;
    if (auto* button = dynamic_cast<engine::ui::Button*>(node)) button->setTouchEnabled(enable);
    for (engine::Node* child : node->getChildren()) EnableAllWidgets(child, enable);
}

void SetWidgetText(engine::ui::Widget* widget, const std::string& text) {
    if (auto* atlas = dynamic_cast<engine::ui::TextAtlas*>(widget)) atlas->setStringValue(text);
    if (auto* label = dynamic_cast<engine::ui::Text*>(widget)) label->setString(text);
}

void ShowStoreValue(engine::ui::Widget* widget, int value) {
    if (!widget) return;
    SetWidgetText(widget, std::to_string(value));
    // Negative values hide the widget as well as 0.
    widget->setVisible(value > 0);
}

void FitWidth(engine::Node* node, float largest, float width) {
    if (!node) return;
    const float content = node->getContentSize().width;
    // With `largest` 1.5 and `width` 90, content 40 wide needs 60 and stays at 1.5, while content
    // 80 wide would need 120 and gets 90 / 80 = 1.125. Empty content takes `largest`, which avoids
    // a division by zero.
    node->setScale(content > 0.f && content * largest > width ? width / content : largest);
}

}  // namespace utils
