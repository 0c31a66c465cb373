/*
 * Collects a level's layout through recording calls and later builds the board from it in
 * SetLevel. Colour indexes 0 to 5 are shuffled once per object, and both the fixed cells and the
 * random palette pass through that shuffle, so they keep matching each other. SetLevel works in
 * layers: random colours, second colours, fixed cells, special states, then ropes, dolls, counters
 * and hints. Later layers test or overwrite what earlier ones set, so their order is part of the
 * result.
 */
#include "board/RandomLevelInitializer.h"

#include <algorithm>
#include <cstdlib>
#include <set>

#include "app/SharedMembers.h"
#include "board/Ball.h"
#include "board/BallRopeManager.h"
#include "board/BoardProtocol.h"
#include "board/DollsBubbleManager.h"
#include "board/TurnBubbleManager.h"

namespace {

// A range test, so it depends on the order of the colour codes in their enum.
bool isPlain(int code) { return code >= ColorDarkBlue && code <= ColorRed; }

int rowOf(const engine::Vec2& cell) { return static_cast<int>(cell.x); }
int colOf(const engine::Vec2& cell) { return static_cast<int>(cell.y); }

Ball* ballAt(BoardProtocol* board, const engine::Vec2& cell) {
    return board->GetBubbleAtIndex(rowOf(cell), colOf(cell), false);
}

// The order flips here: column 3, row 7 becomes the point (7, 3), which rowOf and colOf read back.
engine::Vec2 cellOf(int col, int row) { return engine::Vec2(static_cast<float>(row), static_cast<float>(col)); }

}  // namespace

RandomLevelInitializer::RandomLevelInitializer() {
    m_limitType = LimitNone;
    m_flagA = true;
    m_goalType = GoalClear;
    m_scorePerPop = 10;
    m_scorePerFall = 100;
    // The shuffle has to exist before a derived constructor records anything, since setColorAt and
    // addColor translate at once. Running it again later would leave recorded cells on the old
    // shuffle and new ones on another.
    intialmap();
}

void RandomLevelInitializer::intialmap() {
    std::vector<int> left = {0, 1, 2, 3, 4, 5};
    for (int i = 0; i < 6; ++i) {
        // Draws without replacement, so the six indexes stay a permutation and two colours cannot
        // merge into one.
        const size_t k = static_cast<unsigned long>(lrand48()) % left.size();
        m_colorRemap[i] = left[k];
        left.erase(left.begin() + static_cast<long>(k));
    }
    // Indexes outside 0 to 5 map to themselves, so special codes keep their meaning in every
    // shuffle.
    m_colorRemap[-2] = -2;
    m_colorRemap[-1] = -1;
    for (int j = 6; j <= 11; ++j) m_colorRemap[j] = j;
}

int RandomLevelInitializer::remap(int index) const {
    auto it = m_colorRemap.find(index);
    return it == m_colorRemap.end() ? index : it->second;
}

void RandomLevelInitializer::setColorAt(int code, int col, int row) {
    // Codes are one above the indexes of the shuffle. If index 2 maps to 5, code 3 is filed under
    // key 6. Code 0 becomes index -1, which stays put, so it lands under key 0, the cells left
    // empty.
    m_cellsByColor[remap(code - 1) + 1].push_back(cellOf(col, row));
}

void RandomLevelInitializer::addColor(int index) { m_colors.push_back(remap(index)); }

void RandomLevelInitializer::setIceLevelAt(int level, int col, int row) { m_iceCells.emplace_back(level, cellOf(col, row)); }
void RandomLevelInitializer::setShielLevelAt(int count, int col, int row) {
    m_shieldCells.emplace_back(count, cellOf(col, row));
}
void RandomLevelInitializer::setTurnBaseAt(int turns, int col, int row) { m_turnCells.emplace_back(turns, cellOf(col, row)); }
void RandomLevelInitializer::setDollbubbleAt(int value, int col, int row) {
    m_dollCells.emplace_back(value, cellOf(col, row));
}
void RandomLevelInitializer::setSpreadingSeed(int type, int col, int row) {
    m_spreadingSeeds.emplace_back(type, cellOf(col, row));
}
void RandomLevelInitializer::setHintAt(int col, int row) { m_hintCells.push_back(cellOf(col, row)); }
void RandomLevelInitializer::setColorChangeableAt(int col, int row) { m_colorChangeableCells.push_back(cellOf(col, row)); }
void RandomLevelInitializer::setAvatarAt(std::string name, int col, int row) {
    m_avatarCells.emplace_back(std::move(name), cellOf(col, row));
}
void RandomLevelInitializer::addRope(int row1, int col1, int row2, int col2) {
    // Ropes take the row first, unlike the other recording calls, and the struct holds both rows
    // before both columns, so the arguments change places here.
    m_ropes.push_back(LevelRopeDef{row1, row2, col1, col2});
}
void RandomLevelInitializer::addLantern(const BoostTypes& type) { m_lanterns.push_back(type); }
void RandomLevelInitializer::addBoost(const BoostTypes&) {}

void RandomLevelInitializer::SetNewRows(int, BoardProtocol*) {}

int RandomLevelInitializer::PickCount(int bubbles, int percent) {
    if (bubbles <= 0 || percent <= 0) return 0;
    // Adding 99 rounds up: 10 percent of 30 is 399 / 100 = 3, and of 31 it is 409 / 100 = 4. The
    // wide type keeps the product from overflowing.
    return static_cast<int>((static_cast<long long>(bubbles) * percent + 99) / 100);
}

int RandomLevelInitializer::drawColor() const {
    // Needs a non-empty palette, or the remainder divides by zero; fillCells returns early without
    // one, and second colours are picked only with two entries or more. A colour listed twice is
    // drawn twice as often.
    return m_colors[static_cast<unsigned long>(lrand48()) % m_colors.size()] + 1;
}

// A draw may hit a cell without a bubble or one drawn before. Callers do not retry, so a
// percentage gives the number of attempts, an upper limit on the bubbles changed.
Ball* RandomLevelInitializer::randomCellBall(BoardProtocol* board) const {
    const int columns = SharedMembers::getInstance()->m_columns;
    if (m_rows <= 0 || columns <= 0) return nullptr;
    const int row = static_cast<int>(static_cast<unsigned long>(lrand48()) % static_cast<unsigned long>(m_rows));
    const int col = static_cast<int>(static_cast<unsigned long>(lrand48()) % static_cast<unsigned long>(columns));
    return board->GetBubbleAtIndex(row, col, false);
}

void RandomLevelInitializer::fillCells(BoardProtocol* board, int& made) const {
    std::set<std::pair<int, int>> empty;
    auto keep = m_cellsByColor.find(0);
    if (keep != m_cellsByColor.end()) {
        for (const Cell& cell : keep->second) empty.emplace(rowOf(cell), colOf(cell));
    }
    // Without a palette `made` stays 0, and PickCount then turns every percentage into zero picks.
    if (m_colors.empty()) return;
    const int columns = SharedMembers::getInstance()->m_columns;
    for (int row = 0; row < m_rows; ++row) {
        for (int col = 0; col < columns; ++col) {
            if (empty.count({row, col})) continue;
            Ball* ball = board->GetBubbleAtIndex(row, col, true);
            if (!ball) continue;
            // Cells with a fixed colour get a random one first and count in `made` too; SetLevel
            // overwrites them afterwards.
            ball->SetColor(drawColor());
            ball->SetSecondaryColor(0);
            ++made;
        }
    }
}

void RandomLevelInitializer::pickSecondColors(BoardProtocol* board, int picks) const {
    for (int i = 0; i < picks; ++i) {
        Ball* ball = randomCellBall(board);
        if (!ball || ball->GetSecondaryColor() != ColorEmpty) continue;
        const int own = ball->GetColor();
        // A list that holds no other colour than the bubble's own would redraw for ever.
        const bool other = std::any_of(m_colors.begin(), m_colors.end(), [own](int v) { return v + 1 != own; });
        if (!other) continue;
        // The check above guarantees that the palette holds a different colour, so redrawing comes
        // to an end.
        int second = drawColor();
        while (second == own) second = drawColor();
        ball->SetSecondaryColor(second);
    }
}

void RandomLevelInitializer::SetLevel(BoardProtocol* board) {
    SetArrayToZeros(board);

    int made = 0;
    fillCells(board, made);

    if (m_colors.size() >= 2) pickSecondColors(board, PickCount(made, m_twoColorPercent));

    // Runs after the second colours so that a fixed cell ends up with its own colour alone. Keys
    // go in ascending order: a cell recorded under two colours other than key 0 keeps the higher
    // one.
    for (const auto& [key, cells] : m_cellsByColor) {
        if (key == 0) continue;
        for (const Cell& cell : cells) {
            if (Ball* ball = ballAt(board, cell)) {
                ball->SetColor(key);
                ball->SetSecondaryColor(0);
            }
        }
    }

    for (const auto& [name, cell] : m_avatarCells) {
        Ball* ball = ballAt(board, cell);
        // The name is applied only where the fixed colours above have left an avatar bubble, so
        // this cannot run before them.
        if (ball && ball->GetColor() == ColorAvatar) ball->SetAvatarFrameName(name);
    }

    for (const auto& [level, cell] : m_iceCells) {
        Ball* ball = ballAt(board, cell);
        if (ball && IsMatchableColor(ball->GetColor())) ball->SetIceLevel(level);
    }

    for (const auto& [count, cell] : m_shieldCells) {
        if (Ball* ball = ballAt(board, cell)) ball->SetShield(count);
    }

    for (const auto& [type, cell] : m_spreadingSeeds) {
        Ball* ball = ballAt(board, cell);
        if (ball && isPlain(ball->GetColor())) ball->SetSpreadingType(type);
    }

    // Ice and spreading are already in place here, and the tests rely on it: slime avoids ice
    // level 2, and candy further down avoids any ice or spreading.
    for (int i = PickCount(made, m_slimePercent); i > 0; --i) {
        Ball* ball = randomCellBall(board);
        if (ball && ball->GetIceLevel() != 2 && isPlain(ball->GetColor())) ball->SetIsSlime(true);
    }

    for (int i = PickCount(made, m_snowPercent); i > 0; --i) {
        Ball* ball = randomCellBall(board);
        if (ball && isPlain(ball->GetColor())) ball->SetIsSnow(true);
    }

    for (int i = PickCount(made, m_candyPercent); i > 0; --i) {
        Ball* ball = randomCellBall(board);
        if (ball && isPlain(ball->GetColor()) && ball->GetIceLevel() == 0 && ball->GetSpreadingType() == 0) {
            ball->SetIsCandy(true);
            // Candy drops the second colour that the bubble may have received earlier.
            ball->SetSecondaryColor(0);
        }
    }

    if (BallRopeManager* ropes = board->GetRopeManager()) {
        for (const LevelRopeDef& rope : m_ropes) {
            Ball* a = board->GetBubbleAtIndex(rope.row1, rope.col1, false);
            Ball* b = board->GetBubbleAtIndex(rope.row2, rope.col2, false);
            if (a && b) ropes->addRope(a, b);
        }
    }

    if (DollsBubbleManager* dolls = board->GetDollsBubbleManager()) {
        // Dolls of the previous layout go first, or they would still be counted by getAllDolls.
        dolls->clear();
        for (const auto& [value, cell] : m_dollCells) {
            Ball* ball = ballAt(board, cell);
            if (!ball) continue;
            // A doll's bubble loses its slime, ice, snow and candy. Done before those layers, this
            // could be undone by them.
            ball->SetIsSlime(false);
            ball->SetIceLevel(0);
            ball->SetIsSnow(false);
            ball->SetIsCandy(false);
            dolls->addDollbuble(ball);
        }
    }

    if (TurnBubbleManager* turns = board->GetTurnBubbleManager()) {
        for (const auto& [count, cell] : m_turnCells) {
            // The counter copies the bubble's colour when it is added, so the colours must be
            // final by now.
            if (Ball* ball = ballAt(board, cell)) turns->addTurnBubble(ball, count);
        }
    }

    for (const Cell& cell : m_hintCells) {
        if (Ball* ball = ballAt(board, cell)) ball->SetIsHint(true);
    }

    // One refresh at the end shows the combined state of all layers.
    for (const auto& [row, columns] : board->GetBubbles()) {
        for (const auto& [col, ball] : columns) {
            if (ball) ball->updateSprite();
        }
    }
}
