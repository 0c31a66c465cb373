#pragma once
// A level record with its cell layout, its own colour shuffle and the fill of a board from it.
// Every built-in level derives from it and only records values in its constructor. A cell is a
// point whose x is the row and whose y is the column; recording calls take the column first.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "board/LevelInitializer.h"
#include "engine/Geometry.h"

class Ball;

class RandomLevelInitializer : public LevelInitializer {
public:
    struct LevelRopeDef {
        int row1 = 0;
        int row2 = 0;
        int col1 = 0;
        int col2 = 0;
    };
    using Cell = engine::Vec2;
    using ValueCell = std::pair<int, Cell>;

    // Builds the colour shuffle with lrand48().
    RandomLevelInitializer();
    ~RandomLevelInitializer() override = default;

    void SetLevel(BoardProtocol* board) override;
    void SetNewRows(int rows, BoardProtocol* board) override;

    void setColorAt(int code, int col, int row);
    // `index` is the 0-based colour that setColorAt calls code index + 1.
    void addColor(int index);
    void setIceLevelAt(int level, int col, int row);
    void setShielLevelAt(int count, int col, int row);
    void setTurnBaseAt(int turns, int col, int row);
    void setDollbubbleAt(int value, int col, int row);
    void setSpreadingSeed(int type, int col, int row);
    void setHintAt(int col, int row);
    void setColorChangeableAt(int col, int row);
    void setAvatarAt(std::string name, int col, int row);
    void addRope(int row1, int col1, int row2, int col2);
    void addLantern(const BoostTypes& type);
    void addBoost(const BoostTypes& type);
    void intialmap();

    // The number of picks a percentage makes over `bubbles` cells: percent of them, rounded up.
    static int PickCount(int bubbles, int percent);

    std::map<int, std::vector<Cell>> m_cellsByColor;
    std::vector<ValueCell> m_iceCells;
    std::vector<ValueCell> m_shieldCells;
    std::vector<ValueCell> m_turnCells;
    std::vector<ValueCell> m_dollCells;
    std::vector<ValueCell> m_spreadingSeeds;
    std::vector<Cell> m_hintCells;
    std::vector<Cell> m_colorChangeableCells;
    std::vector<std::pair<std::string, Cell>> m_avatarCells;
    std::vector<LevelRopeDef> m_ropes;
    std::map<int, int> m_colorRemap;
    // Already shuffled, 0-based: v stands for colour code v + 1.
    std::vector<int> m_colors;

private:
    int remap(int index) const;
    int drawColor() const;
    // The bubble in a random cell, or null.
    Ball* randomCellBall(BoardProtocol* board) const;
    void fillCells(BoardProtocol* board, int& made) const;
    void pickSecondColors(BoardProtocol* board, int picks) const;
};
