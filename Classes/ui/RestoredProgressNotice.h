#pragma once
// Tells the player, once, that the saved game was damaged and its progress came back from the
// store's last good copy, or that nothing of it could be read: the error popup with its own title
// and text.
namespace engine {
class Node;
}
class ErrorPopup;

class RestoredProgressNotice {
public:
    static constexpr const char* kTitle = "Progress restored";
    // One line of the popup: no longer than its other texts.
    static constexpr const char* kText = "Loaded from the last good backup";
    static constexpr const char* kLostTitle = "Progress lost";
    static constexpr const char* kLostText = "The saved game could not be read";

    // Opens the notice on `parent` when the store was restored at this launch, or found damaged
    // with nothing to read back, and the player has not been told yet; null otherwise.
    static ErrorPopup* ShowIfDue(engine::Node* parent);
};
