#pragma once
// The record of one level: limits, goal, score values, special-bubble percentages and lanterns.
// Score values are stored ten times the value given to their setters.
#include <cstdint>
#include <vector>

#include "codes/BoardCodes.h"
#include "codes/BoostTypes.h"

class BoardProtocol;

class LevelInitializer {
public:
    LevelInitializer() = default;

    virtual const int& GetReachScore() const;
    virtual void SetReachScore(const int& value);
    virtual const int& GetStar1Score() const;
    virtual void SetStar1Score(const int& value);
    virtual const int& GetStar2Score() const;
    virtual void SetStar2Score(const int& value);
    virtual const int& GetStar3Score() const;
    virtual void SetStar3Score(const int& value);
    virtual const int& GetGravityPercent() const;
    // Always stores 0.
    virtual void SetGravityPercent(const int& value);
    virtual const int& GetScorePerPop() const;
    virtual void SetScorePerPop(const int& value);
    virtual const int& GetScorePerFall() const;
    virtual void SetScorePerFall(const int& value);
    virtual ~LevelInitializer() = default;
    // Fills the board from the record; this root form only clears it.
    virtual void SetLevel(BoardProtocol* board);
    virtual void SetNewRows(int rows, BoardProtocol* board);

    // Clears colours and flags of every bubble in the store; ice and shields stay.
    void SetArrayToZeros(BoardProtocol* board);
    // Fireball, then bomb.
    std::vector<BoostTypes> GetActiveBoosts() const;
    std::vector<BoostTypes> GetActivePreBoosts(int level) const;

    // ELimitType and EGoalType codes.
    int m_limitType = LimitNone;
    int m_shots = 0;
    int m_timeLimit = 0;
    int m_reachScore = 0;
    int m_targetColor = 0;
    int m_targetCount = 0;
    int m_star1Score = 0;
    int m_star2Score = 0;
    int m_star3Score = 0;
    bool m_flagA = true;
    int m_gravityPercent = 0;
    int m_slimePercent = 0;
    int m_snowPercent = 0;
    int m_candyPercent = 0;
    int m_twoColorPercent = 0;
    bool m_flagB = false;
    int m_scorePerPop = 10;
    int m_scorePerFall = 100;
    int m_reserved1 = 0;
    int m_reserved2 = 0;
    std::vector<BoostTypes> m_lanterns;
    int m_reserved3 = 0;
    int m_rows = 0;
    int m_goalType = GoalClear;
};
