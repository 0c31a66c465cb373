#include "scenes/frontend/LevelsMapLayer.h"

LevelsMapLayer* LevelsMapLayer::create() { return engine::createObject<LevelsMapLayer>(); }
