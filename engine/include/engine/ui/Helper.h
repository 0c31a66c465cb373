#pragma once
// Finds widgets in a tree: depth-first from the root, the root itself first, children in child
// order; the first match wins. Null for a null root or no match.
#include <string>

namespace engine {
class Node;
}

namespace engine::ui {

class Widget;

class Helper {
public:
    static Widget* seekWidgetByName(Node* root, const std::string& name);
    static Widget* seekWidgetByTag(Node* root, int tag);
};

}  // namespace engine::ui
