#pragma once
// What the map's gift popup announces: a boost that has become available, or coins (kind 13,
// the death row's number, also stands for coins). The popup only announces; the caller grants.
#include "codes/BoostTypes.h"

struct PopupGift {
    int kind = BoostNone;
};
