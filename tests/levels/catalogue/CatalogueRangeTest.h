#pragma once
// Fixture for the checks of one catalogue range: the range's level facts, built after the level
// fixture's set-up, and the small counts that several range checks share.
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "CatalogueRange.h"
#include "levels/LevelsTest.h"

using Levels = std::vector<int>;
using Counts = std::map<int, int>;

// The order in which every level lists its colour indices.
inline constexpr int kFixedOrder[] = {0, 4, 2, 1, 5, 3};

class CatalogueRangeTest : public LevelsTest {
protected:
    CatalogueRangeTest(int first, int last) : m_first(first), m_last(last) {}

    void SetUp() override;

    const LevelFacts& at(int level) const { return range->at(level); }
    Levels where(const std::function<bool(const LevelFacts&)>& test) const { return range->where(test); }
    Counts histogram(const std::function<int(const LevelFacts&)>& value) const { return range->histogram(value); }

    std::unique_ptr<CatalogueRange> range;

private:
    int m_first;
    int m_last;
};

// Cells that name a colour slot (codes 1-6).
int slotCells(const LevelFacts& f);
// Ice cells of the given number of layers.
int iceOf(const LevelFacts& f, int layers);
// Whether the cell shows a colour: a random cell or a colour slot.
bool colourCell(const LevelFacts& f, int row, int col);
