/*
 * Finds a widget in a node tree by name or tag, searching depth first from the root itself. A
 * parent is tested before its children, and the first match wins when several share a name or tag.
 */
#include "engine/ui/Helper.h"

#include <functional>

#include "engine/ui/Widget.h"

namespace engine::ui {

namespace {
Widget* seek(Node* node, const std::function<bool(const Widget*)>& matches) {
    if (!node) return nullptr;
    // Nodes that are not widgets cannot match, but their children are still searched.
    auto* widget = dynamic_cast<Widget*>(node);
    if (widget && matches(widget)) return widget;
    for (Node* child : node->getChildren()) {
        if (Widget* found = seek(child, matches)) return found;
    }
    return nullptr;
}
}  // namespace

Widget* Helper::seekWidgetByName(Node* root, const std::string& name) {
    return seek(root, [&](const Widget* w) { return w->getName() == name; });
}

Widget* Helper::seekWidgetByTag(Node* root, int tag) {
    return seek(root, [&](const Widget* w) { return w->getTag() == tag; });
}

}  // namespace engine::ui
