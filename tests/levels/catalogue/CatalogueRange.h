#pragma once
// The facts of a range of catalogue levels, in level order.
#include <string>
#include <vector>

#include "LevelFacts.h"

class CatalogueRange {
public:
    // Group 0 reads the second design of levels 1-100, any other group the main design.
    CatalogueRange(int first, int last, int group = 1);

    const std::vector<LevelFacts>& levels() const { return m_levels; }
    const LevelFacts& at(int level) const;

private:
    int m_first;
    std::vector<LevelFacts> m_levels;
};

// Whether star 3 = round(T) and star 2 = round(0.7 T) for some real T.
bool thresholdsFromOneFigure(const LevelFacts& level);

// The name of a range's files (data, facts, win rates): "levels-00001-00064.txt", with "_00"
// before the extension for the second design.
std::string rangeFileName(int first, int last, bool secondDesign = false);
