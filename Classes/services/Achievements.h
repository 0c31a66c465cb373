#pragma once
// Detects achievements from play (fireball and bubble-drop streaks, scores, three-star levels,
// worlds unlocked and completed) and names them through the achievement name table. Nothing
// publishes them onwards; a listener (tests) sees each id that would be published.
#include <functional>
#include <map>

#include "codes/EAchievementType.h"

class Achievements {
public:
    using Listener = std::function<void(EAchievementType)>;

    static Achievements* getInstance();
    // Tests: a fresh instance.
    static void resetInstance();

    // Zeroes the streak counters (a level starts).
    void initLevel();
    void publishAchievement(EAchievementType achievement);
    void publishIncreamentAchievement(EAchievementType achievement, int steps);
    // `value` is the moves count at the fireball.
    void publishFireball(int value);
    void publishBubbleDrop(int value);
    void publishScore(int score);
    void publishStarsForLevel(int level, int stars);
    void publishWorldUnlock(int world);
    void publishToltalStars(int ignored, int stars, int world);

    void setListener(Listener listener) { m_listener = std::move(listener); }

private:
    Achievements();
    // Publishes the id of the name formatted with `number`.
    void publishNamed(const char* format, int number);
    void publishName(const char* name);
    // One streak rule for fireballs and bubble drops.
    void publishStreak(int value, int& count, int& last, const char* countFormat, int step, const char* inRow,
                       const char* threeInRow);

    int m_fireballCount = 0;
    int m_bubbleDropCount = 0;
    int m_lastFireball = 0;
    int m_lastBubbleDrop = 0;
    std::map<int, int> m_worldTotalStars;
    Listener m_listener;
};
