#pragma once
// A prototype level kept beside the catalogue: an avatar hunt over eight rows. Nothing plays it.
#include "board/RandomLevelInitializer.h"

class LevelX10 : public RandomLevelInitializer {
public:
    LevelX10();
    ~LevelX10() override = default;
};
