#pragma once
// Mutable state that the scenes, the rules engine and the board code share: ball size and board
// geometry of the level being played, the working values of the shot trace, the last touch, popup
// margins, launch state and the persisted sound and music switches. Fields are read and written directly.
#include <cstdint>

#include "codes/GridMeasures.h"
#include "engine/Geometry.h"

class SharedMembers {
public:
    static SharedMembers* getInstance();
    static void resetInstance();

    // Each setter also writes its plain store key and flushes.
    void SetIfSound(const bool& on);
    bool GetIfSound() const;
    void SetIfMusic(const bool& on);
    bool GetIfMusic() const;
    void SetIfWatchedComics(const bool& watched);
    bool GetIfWatchedComics() const;

    double m_ballDiameter{};
    bool m_pathBelowCannon{};
    int32_t m_pathCol{};
    int32_t m_pathRow{};
    engine::Vec2 m_pathPoint;
    float m_boardRightX{};
    float m_boardLeftX{};
    double m_pathStepX{};
    double m_pathStepY{};
    bool m_hitSideWall{};
    bool m_hitTop{};
    double m_boardTopY{};
    int32_t m_columns = kBoardColumns;
    int32_t m_screenRows = 17;
    int32_t m_levelRows{};
    int32_t m_lastStarsCount{};
    bool m_justLaunched{};
    int32_t m_ballToBoardRows{};
    engine::Vec2 m_pathEnd;
    // x holds the row, y the column.
    engine::Vec2 m_landingCell;
    engine::Vec2 m_touchPoint;
    // Width and height a popup keeps free when it is scaled to fit the screen.
    engine::Vec2 m_popupMargins;
    bool m_isSound{};
    bool m_isMusic{};

private:
    SharedMembers();
};
