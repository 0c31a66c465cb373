#pragma once
// What a player needs of a level scene beyond the board interface that the rules engine drives:
// the ends the scene has been told of, its two answers to a lost level, and the swap button.
#include <utility>
#include <vector>

#include "codes/EOnGameEndReason.h"

namespace engine {
class Node;
}

class PlayedLevelScene {
public:
    virtual ~PlayedLevelScene() = default;

    // Every end the rules engine has told the scene of during the play, oldest first.
    virtual const std::vector<std::pair<bool, EOnGameEndReason>>& GameEnds() const = 0;
    // More shots (or time) after a loss: the same play goes on.
    virtual void AddMovesOrTime(int moves) = 0;
    // No more shots: the level is shown lost.
    virtual void ShowLevelLost() = 0;
    // The swap button's tap: the cannon bubble and the next change places, at no shot's cost.
    // False when the rules refuse it (a shot or a boost under way, the level ending).
    virtual bool SwapBubbles() = 0;
    // The swap button that a finger taps, while it is shown and takes touches; null otherwise, or
    // for a scene that has no button (its swap is `SwapBubbles` alone).
    virtual const engine::Node* SwapButton() const { return nullptr; }
};
