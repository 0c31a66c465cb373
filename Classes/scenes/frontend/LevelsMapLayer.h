#pragma once
#include "engine/Layer.h"

// The level map's layer. The application's foreground hook recognises the map by this type; the map
// itself arrives with the front-end screens.
class LevelsMapLayer : public engine::Layer {
public:
    static LevelsMapLayer* create();
};
