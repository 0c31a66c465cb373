#pragma once
// Tells the player, once, that the saved game was damaged and its progress came back from the
// store's last good copy: the error popup with its own title and text.
namespace engine {
class Node;
}
class ErrorPopup;

class RestoredProgressNotice {
public:
    static constexpr const char* kTitle = "Progress restored";
    static constexpr const char* kText = "Your saved game was damaged. Your progress was restored from its last backup.";

    // Opens the notice on `parent` when the store was restored at this launch and the player has not
    // been told yet; null otherwise.
    static ErrorPopup* ShowIfDue(engine::Node* parent);
};
