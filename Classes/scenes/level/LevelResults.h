#pragma once
// The results a won level leaves in the per-user store: the best score with its stars, the coins of
// a coin level (paid once), and the achievements the phone's game services hear of.
class LevelInitializer;

class LevelResults {
public:
    static constexpr int kCoinLevelCoins = 5;
    static constexpr const char* kLastCoinLevelKey = "last_level_found_coins";
    static constexpr const char* kAchievesSentKey = "achieve_sended";

    // The stars a score earns, counted up from the first threshold, so that a record whose
    // thresholds are out of order never gives a second or third star without the first.
    static int StarsFor(int score, int star1, int star2, int star3);
    static int StarsFor(int score, const LevelInitializer& level);

    // Stores score and stars of the 0-based level index when the score beats the stored one. The
    // stars kept are never fewer than `stars` nor than the stored ones, so a better score never
    // lowers them; a weaker score that earns more stars than stored still raises the stars.
    // Flushes when anything changed. True when the score was stored; `firstResult` tells whether
    // the level had no stars before.
    static bool SaveWin(int index, int score, int stars, bool* firstResult = nullptr);

    // Levels 3, 8, 13, ... pay their coins once: only when the level is beyond the last paid one.
    static bool IsCoinLevel(int level) { return level >= 3 && (level - 3) % 5 == 0; }
    // Pays and marks the level when it is due; true when it paid.
    static bool PayCoinLevel(int level);

    // The levels whose wins unlock an achievement.
    static bool IsAchievementLevel(int level);
    // Reports a won level (after its result is saved) to the game services.
    static void ReportWin(int level);
    // Once per launch: the greatest level and every achievement level it has passed.
    static void ResendAchievements();
};
