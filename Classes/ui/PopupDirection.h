#pragma once
#include <cstdint>

// How a popup comes and goes.
enum PopupDirection : int32_t {
    // In from the left edge, back out to the left; steps aside to the right.
    Horizontal = 0,
    // Drops in from above, leaves upwards; steps aside downwards.
    Vertical = 1,
    // Grows from scale 0 at the centre and shrinks back to 0.
    Central = 2,
};
