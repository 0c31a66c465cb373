#pragma once
// The achievement name table: a name for each achievement id, in the table's order, closed by an
// end row with the empty name and id 0.
#include <cstddef>

#include "codes/EAchievementType.h"

class CEnumMap {
public:
    struct Pair {
        const char* name;
        EAchievementType value;
    };
    static const Pair _pairList[];
    // Rows including the end row.
    static const size_t kPairCount;
};
