/*
 * Copies what a level object recorded into plain values and answers questions about its starting
 * layout. The factory path makes the object and hands it to the reading step, which undoes the
 * colour shuffle, so that the results are the same whatever shuffle the object drew. The queries
 * then work on the copied cells alone, where a cell missing from the map is one the level did not
 * name; the search for hanging bubbles counts it as a bubble.
 */
#include "LevelFacts.h"

#include <algorithm>
#include <memory>
#include <set>

#include "board/RandomLevelInitializer.h"
#include "levels/LevelCase.h"

LevelFacts LevelFacts::of(int level, int group) {
    std::unique_ptr<LevelInitializer> made(LevelCase::getInstance()->GetLevelByIndex(level, group));
    auto* record = dynamic_cast<RandomLevelInitializer*>(made.get());
    // A null pointer or an object of another class ends here with default facts, whose rows are 0;
    // a caller can tell a missing level by that.
    if (!record) return LevelFacts{};
    return read(level, *record);
}

LevelFacts LevelFacts::read(int level, const RandomLevelInitializer& r) {
    LevelFacts f;
    f.level = level;
    f.rows = r.m_rows;
    f.shots = r.m_shots;
    f.limitType = r.m_limitType;
    f.timeLimit = r.m_timeLimit;
    f.goalType = r.m_goalType;
    f.targetColor = r.m_targetColor;
    // The getters' scores are divided by 10 to give the raw figures; the integer division drops
    // any remainder.
    f.reach = r.GetReachScore() / 10;
    f.star1 = r.GetStar1Score() / 10;
    f.star2 = r.GetStar2Score() / 10;
    f.star3 = r.GetStar3Score() / 10;
    f.pop = r.GetScorePerPop() / 10;
    f.fall = r.GetScorePerFall() / 10;
    f.slime = r.m_slimePercent;
    f.snow = r.m_snowPercent;
    f.twoColor = r.m_twoColorPercent;
    f.candy = r.m_candyPercent;
    f.gravity = r.m_gravityPercent;
    f.flagA = r.m_flagA;
    f.flagB = r.m_flagB;
    f.aux1 = r.m_reserved1;
    f.aux2 = r.m_reserved2;
    f.lanterns = r.m_lanterns.size();

    // The remap goes from named index to shuffled one, so it is inverted. If it sends 0 to 3, a
    // recorded colour 3 reads as 0 and a cell key 4 as code 1, since slot codes are the index plus
    // 1. Codes outside 1-6 were not shuffled and stay; at() throws for a colour the remap lacks.
    std::map<int, int> unshuffle;
    for (const auto& [index, shuffled] : r.m_colorRemap) unshuffle[shuffled] = index;
    for (int v : r.m_colors) f.colors.push_back(unshuffle.at(v));
    for (const auto& [key, cells] : r.m_cellsByColor) {
        const int code = key >= 1 && key <= 6 ? unshuffle.at(key - 1) + 1 : key;
        std::vector<Overlay> inCallOrder;
        for (const engine::Vec2& cell : cells) {
            const int row = static_cast<int>(cell.x);
            const int col = static_cast<int>(cell.y);
            // A cell named twice keeps one code here while cellCalls counts both, so the two
            // totals then differ.
            f.cells[{row, col}] = code;
            inCallOrder.push_back({code, row, col});
            ++f.cellCalls;
        }
        f.cellsInOrder = f.cellsInOrder && rowMajor(inCallOrder);
    }
    auto overlay = [](const std::vector<RandomLevelInitializer::ValueCell>& from, std::vector<Overlay>& to) {
        for (const auto& [value, cell] : from) to.push_back({value, static_cast<int>(cell.x), static_cast<int>(cell.y)});
    };
    overlay(r.m_iceCells, f.ice);
    overlay(r.m_spreadingSeeds, f.seeds);
    overlay(r.m_turnCells, f.turns);
    return f;
}

int LevelFacts::count(int code) const {
    int n = 0;
    for (const auto& [cell, c] : cells) n += c == code ? 1 : 0;
    return n;
}

int LevelFacts::codeAt(int row, int col) const {
    auto it = cells.find({row, col});
    return it == cells.end() ? -1 : it->second;
}

bool LevelFacts::layoutSlotOutsideList() const {
    const std::set<int> listed(colors.begin(), colors.end());
    for (const auto& [cell, code] : cells) {
        if (code >= 1 && code <= 6 && !listed.count(code - 1)) return true;
    }
    return false;
}

std::vector<LevelFacts::Cell> LevelFacts::looseBubbles() const {
    std::set<Cell> bubbles;
    for (int row = 0; row < rows; ++row) {
        for (int col = 0; col < kColumns; ++col) {
            // Only code 0 is empty: an unnamed cell (-1) is filled at random and counts as a
            // bubble.
            if (codeAt(row, col) != 0) bubbles.insert({row, col});
        }
    }
    std::set<Cell> reached;
    std::vector<Cell> todo;
    for (const Cell& cell : bubbles) {
        if (cell.first == 0) {
            reached.insert(cell);
            todo.push_back(cell);
        }
    }
    while (!todo.empty()) {
        const auto [row, col] = todo.back();
        todo.pop_back();
        // Odd rows sit half a cell to the right: their neighbours above and below lie at col and col + 1.
        const int side = row % 2 == 0 ? -1 : 1;
        const Cell next[] = {{row, col - 1}, {row, col + 1}, {row - 1, col}, {row - 1, col + side},
                             {row + 1, col}, {row + 1, col + side}};
        for (const Cell& n : next) {
            // Neighbours outside the grid are not in `bubbles` and drop out; the insert succeeds
            // once a cell, so each is queued once and the search ends.
            if (bubbles.count(n) && reached.insert(n).second) todo.push_back(n);
        }
    }
    std::vector<Cell> loose;
    for (const Cell& cell : bubbles) {
        if (!reached.count(cell)) loose.push_back(cell);
    }
    return loose;
}

bool LevelFacts::holds(int row, int col) const {
    if (row < 0 || row >= rows || col < 0 || col >= kColumns || codeAt(row, col) == 0) return false;
    const std::vector<Cell> loose = looseBubbles();
    return std::find(loose.begin(), loose.end(), Cell{row, col}) == loose.end();
}

int LevelFacts::wallRows() const {
    int walls = 0;
    bool colourAbove = false;
    for (int row = 0; row < rows; ++row) {
        bool shut = true;
        bool colour = false;
        for (int col = 0; col < kColumns; ++col) {
            const int code = codeAt(row, col);
            const bool edge = col == 0 || col == kColumns - 1;
            if (!edge && code != 7 && code != 9) shut = false;
            if (code == -1 || (code >= 1 && code <= 6)) colour = true;
        }
        // Tested before this row's own colours join colourAbove, since only colours in a row above
        // are shut away. Two dark rows under a coloured one count as 2.
        if (shut && colourAbove) ++walls;
        colourAbove = colourAbove || colour;
    }
    return walls;
}

bool LevelFacts::rowMajor(const std::vector<Overlay>& cells) {
    for (size_t i = 1; i < cells.size(); ++i) {
        const auto& a = cells[i - 1];
        const auto& b = cells[i];
        // Equal positions fail too, so a list that names a cell twice in succession is not in
        // order.
        if (std::make_pair(a.row, a.col) >= std::make_pair(b.row, b.col)) return false;
    }
    return true;
}
