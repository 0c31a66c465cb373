#pragma once
// What a catalogue level's constructor recorded, read back through the object's colour shuffle:
// header values raw as passed, colour indices and layout codes as the level names them.
#include <cstddef>
#include <map>
#include <utility>
#include <vector>

class RandomLevelInitializer;

struct LevelFacts {
    struct Overlay {
        int value;
        int row;
        int col;
    };
    using Cell = std::pair<int, int>;  // (row, column)

    static constexpr int kColumns = 11;

    // The facts of a catalogue level, made through the factory with level group 1 (the main design;
    // group 0 gives the second design of levels 1-100); the level must exist.
    static LevelFacts of(int level, int group = 1);
    static LevelFacts read(int level, const RandomLevelInitializer& record);

    int level = 0;
    int rows = 0, shots = 0, limitType = 0, timeLimit = 0, goalType = 0, targetColor = 0;
    int reach = 0, star1 = 0, star2 = 0, star3 = 0, pop = 0, fall = 0;
    int slime = 0, snow = 0, twoColor = 0, candy = 0, gravity = 0;
    bool flagA = false, flagB = false;
    int aux1 = 0, aux2 = 0;
    size_t lanterns = 0;
    std::vector<int> colors;
    std::map<Cell, int> cells;
    // setColorAt calls, which exceed the cells when a cell is named twice.
    int cellCalls = 0;
    // Each code's cells in row-major order, as a level gives them.
    bool cellsInOrder = true;
    std::vector<Overlay> ice, seeds, turns;

    int count(int code) const;
    int explicitCells() const { return static_cast<int>(cells.size()); }
    // Cells filled at the start: the level's rows less the kept-empty cells.
    int filled() const { return rows * kColumns - count(0); }
    bool namesEveryCell() const { return explicitCells() == rows * kColumns; }
    // The layout code of a cell, or -1 when no call names it.
    int codeAt(int row, int col) const;
    // A colour slot of the layout whose index the colour list lacks.
    bool layoutSlotOutsideList() const;
    // Every bubble at the start reaches row 0 through neighbouring bubbles.
    bool everyBubbleHangs() const { return looseBubbles().empty(); }
    // The bubbles at the start that do not reach row 0, in row-major order.
    std::vector<Cell> looseBubbles() const;
    // A bubble at the cell that reaches row 0.
    bool holds(int row, int col) const;
    // Rows that shut colour cells away from the cannon: every cell dark or a diamond but at most
    // the two edge cells (which the first shots plug), with a colour cell (a slot or an unnamed
    // cell) in a row above.
    int wallRows() const;
    static bool rowMajor(const std::vector<Overlay>& cells);
};
