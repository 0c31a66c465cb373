#pragma once
// The facts of a range of catalogue levels, with the counts that the range checks compare.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "LevelFacts.h"

class CatalogueRange {
public:
    CatalogueRange(int first, int last);

    const std::vector<LevelFacts>& levels() const { return m_levels; }
    const LevelFacts& at(int level) const;
    // Value -> number of levels.
    std::map<int, int> histogram(const std::function<int(const LevelFacts&)>& value) const;
    std::vector<int> where(const std::function<bool(const LevelFacts&)>& test) const;
    int sum(const std::function<int(const LevelFacts&)>& value) const;
    // The first level that passes, or 0.
    int first(const std::function<bool(const LevelFacts&)>& test) const;

private:
    int m_first;
    std::vector<LevelFacts> m_levels;
};

// Whether star 3 = round(T) and star 2 = round(0.7 T) for some real T.
bool thresholdsFromOneFigure(const LevelFacts& level);
// |star 2 - 0.7 x star 3|.
double secondThresholdOffset(const LevelFacts& level);
