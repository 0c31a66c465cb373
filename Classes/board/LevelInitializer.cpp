/*
 * Keeps the numbers of one level and tells which boosts it offers. The score setters scale by ten
 * on the way in and the getters hand back the scaled number, so the two are not symmetrical. The
 * board hook here only wipes the bubbles through SetArrayToZeros, and the new-rows hook does
 * nothing; both are virtual, for a derived level to fill the board.
 */
#include "board/LevelInitializer.h"

#include "board/Ball.h"
#include "board/BoardProtocol.h"
#include "codes/BoostTable.h"

const int& LevelInitializer::GetReachScore() const { return m_reachScore; }
// Passing a getter's result back in scales it twice: 500 is stored as 5000, and setting that 5000
// again stores 50000.
void LevelInitializer::SetReachScore(const int& value) { m_reachScore = value * 10; }
const int& LevelInitializer::GetStar1Score() const { return m_star1Score; }
void LevelInitializer::SetStar1Score(const int& value) { m_star1Score = value * 10; }
const int& LevelInitializer::GetStar2Score() const { return m_star2Score; }
void LevelInitializer::SetStar2Score(const int& value) { m_star2Score = value * 10; }
const int& LevelInitializer::GetStar3Score() const { return m_star3Score; }
void LevelInitializer::SetStar3Score(const int& value) { m_star3Score = value * 10; }
const int& LevelInitializer::GetGravityPercent() const { return m_gravityPercent; }
void LevelInitializer::SetGravityPercent(const int&) { m_gravityPercent = 0; }
const int& LevelInitializer::GetScorePerPop() const { return m_scorePerPop; }
void LevelInitializer::SetScorePerPop(const int& value) { m_scorePerPop = value * 10; }
const int& LevelInitializer::GetScorePerFall() const { return m_scorePerFall; }
void LevelInitializer::SetScorePerFall(const int& value) { m_scorePerFall = value * 10; }

void LevelInitializer::SetLevel(BoardProtocol* board) { SetArrayToZeros(board); }

void LevelInitializer::SetNewRows(int, BoardProtocol*) {}

void LevelInitializer::SetArrayToZeros(BoardProtocol* board) {
    for (const auto& [row, columns] : board->GetBubbles()) {
        for (const auto& [col, ball] : columns) {
            // The store may hold null for a cell, so each entry is checked before it is reset.
            if (!ball) continue;
            ball->SetColor(0);
            ball->SetSecondaryColor(0);
            ball->SetIsSlime(false);
            ball->SetIsBomb(false);
            ball->SetSpreadingType(0);
            ball->SetIsSnow(false);
            ball->SetIsCandy(false);
            ball->SetIsHint(false);
        }
    }
}

std::vector<BoostTypes> LevelInitializer::GetActiveBoosts() const {
    std::vector<BoostTypes> boosts;
    for (const BoostRow& row : BoostRows()) {
        // The boost table decides both membership and order; a boost is added to the bar there,
        // not here.
        if (row.onEveryBar) boosts.push_back(row.type);
    }
    return boosts;
}

std::vector<BoostTypes> LevelInitializer::GetActivePreBoosts(int level) const {
    std::vector<BoostTypes> boosts;
    // Both limits are exclusive: level 10 gets nothing, level 11 the first boost, level 17 both.
    if (level > 10) boosts.push_back(BoostMagicBubbles);
    if (level > 16) boosts.push_back(BoostRainbow);
    return boosts;
}
