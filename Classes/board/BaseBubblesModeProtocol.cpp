#include "board/BaseBubblesModeProtocol.h"

// The registries start empty.
BaseBubblesModeProtocol::BaseBubblesModeProtocol() = default;
