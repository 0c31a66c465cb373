/*
 * Builds the catalogue range for a test only after the base fixture's own set-up has run, and
 * counts cells and ice in one level's facts for checks that share those figures.
 */
#include "CatalogueRangeTest.h"

#include <algorithm>

void CatalogueRangeTest::SetUp() {
    LevelsTest::SetUp();
    range = std::make_unique<CatalogueRange>(m_first, m_last);
}

int slotCells(const LevelFacts& f) {
    int n = 0;
    for (int code = 1; code <= 6; ++code) n += f.count(code);
    return n;
}

int iceOf(const LevelFacts& f, int layers) {
    return static_cast<int>(std::count_if(f.ice.begin(), f.ice.end(), [layers](const auto& i) { return i.value == layers; }));
}

bool colourCell(const LevelFacts& f, int row, int col) {
    const int code = f.codeAt(row, col);
    return code == -1 || (code >= 1 && code <= 6);
}
