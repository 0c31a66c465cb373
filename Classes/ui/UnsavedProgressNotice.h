#pragma once
// Tells the player, once, that what is played now cannot be saved (the disk is full or read only,
// or another copy of the game holds the saved game): the error popup with its own title and text.
// Told again only after saving worked and then failed anew.
#include <functional>

namespace engine {
class Node;
}
class ErrorPopup;

class UnsavedProgressNotice {
public:
    static constexpr const char* kTitle = "Progress not saved";
    // One line of the popup: no longer than its other texts.
    static constexpr const char* kText = "Progress cannot be saved now";

    // The notice on `parent`, not opened yet, when saving fails and the player has not been told;
    // null otherwise. `closed` runs when it closes.
    static ErrorPopup* CreateIfDue(engine::Node* parent, std::function<void()> closed);
    // The same, opened at once.
    static ErrorPopup* ShowIfDue(engine::Node* parent);
};
