#pragma once
// The codes a board cell and a level record hold. They stay plain ints in the bubbles and the
// record (the generated level classes write these names into them), so these are unscoped enums to
// compare with.

// A cell's colour code.
enum BallColor {
    ColorEmpty = 0,
    ColorDarkBlue = 1,
    ColorPink = 2,
    ColorLightBlue = 3,
    ColorYellow = 4,
    ColorGreen = 5,
    ColorRed = 6,
    ColorDark = 7,
    ColorMulti = 8,
    ColorDiamond = 9,
    ColorAvatar = 10,
    ColorGift = 11,
    ColorAbsorber = 12,
};

// One of the six colours the cannon deals and a clear-the-board goal counts.
inline bool IsPlayableColor(int code) { return code >= ColorDarkBlue && code <= ColorRed; }
// A colour that joins a group: the six, dark and multicolour.
inline bool IsMatchableColor(int code) { return code >= ColorDarkBlue && code <= ColorMulti; }

// What ends a level when it runs out (LevelInitializer::m_limitType).
enum ELimitType {
    LimitShots = 0,
    LimitTime = 1,
    LimitNone = 2,
};

// What a level asks for (LevelInitializer::m_goalType).
enum EGoalType {
    // Reach the score.
    GoalScore = 0,
    // Leave no bubble of the six playable colours.
    GoalClear = 1,
    // Break all ice.
    GoalIce = 2,
    // Leave no bubble of the target colour.
    GoalColor = 3,
    // Drop all dolls.
    GoalDolls = 4,
};
