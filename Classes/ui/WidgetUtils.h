#pragma once
// Walks over node and widget trees.
#include <string>

namespace engine {
class Node;
class Ref;
namespace ui {
class Widget;
}
}  // namespace engine

namespace utils {

// Sets touch swallowing on the touch listener of every UI layer in the tree (the object included).
// Table cells use it so that touches on a cell's own UI layer also reach the table.
void SetListenerSwallow(engine::Ref* object, bool swallow);
// Switches touch on or off for every button in the tree (the object included).
void EnableAllWidgets(engine::Ref* object, bool enable);
// Shows the text on a text or atlas-text widget; anything else (or none) is left alone.
void SetWidgetText(engine::ui::Widget* widget, const std::string& text);
// Shows a value the store gives (a starter pack's coins or discount); 0, which it gives offline or
// without such a value, hides the widget, as a "0" would tell the player the pack holds nothing.
void ShowStoreValue(engine::ui::Widget* widget, int value);
// Scales `node` (a count's label) to `largest`, or less where its content would be wider than
// `width` in its parent's units: a count grows with its digits, its box does not.
void FitWidth(engine::Node* node, float largest, float width);

}  // namespace utils
