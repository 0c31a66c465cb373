/*
 * Reads every level's facts up front, so lookup is by offset from the first level; also checks
 * star thresholds and builds file names.
 */
#include "CatalogueRange.h"

#include <algorithm>
#include <cstdio>

CatalogueRange::CatalogueRange(int first, int last, int group) : m_first(first) {
    for (int level = first; level <= last; ++level) m_levels.push_back(LevelFacts::of(level, group));
}

// A level below the first wraps to a huge index, so at() throws for either side.
const LevelFacts& CatalogueRange::at(int level) const { return m_levels.at(static_cast<size_t>(level - m_first)); }

bool thresholdsFromOneFigure(const LevelFacts& level) {
    // round(T) = star3 puts T in [star3 - 0.5, star3 + 0.5); round(0.7 T) = star2 in [(star2 - 0.5) / 0.7, ...).
    const double lo = std::max(level.star3 - 0.5, (level.star2 - 0.5) / 0.7);
    const double hi = std::min(level.star3 + 0.5, (level.star2 + 0.5) / 0.7);
    // Strict, as the upper ends are excluded: stars 10 and 8 give lo 10.71, hi 10.5, so false.
    return lo < hi;
}

std::string rangeFileName(int first, int last, bool secondDesign) {
    char name[40];
    std::snprintf(name, sizeof name, "levels-%05d-%05d%s.txt", first, last, secondDesign ? "_00" : "");
    return name;
}
