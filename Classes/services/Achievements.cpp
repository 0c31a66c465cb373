/*
 * Turns events of play into achievement names, looks them up in the name table and hands the
 * resulting id to the listener, if one is set. Fireballs and bubble drops share one streak routine
 * that works on counters passed by reference, so the two kinds keep separate state, which
 * initLevel clears. Scores, stars and worlds are checked without any memory of earlier calls.
 */
#include "services/Achievements.h"

#include <cstdio>

#include "app/Singleton.h"
#include "services/CEnumMap.h"
#include "services/CStringPairHandle.h"

namespace {

constexpr int kMaxCountedInLevel = 4;
constexpr int kFireballStep = 8;
constexpr int kBubbleDropStep = 1;
constexpr int kThreeStarLevels[] = {19, 30, 35, 40, 48, 55, 58, 67, 75, 81, 86, 95, 100};

}  // namespace

Achievements* Achievements::getInstance() {
    return Singleton<Achievements>::get([] { return new Achievements(); });
}

void Achievements::resetInstance() { Singleton<Achievements>::reset(); }

Achievements::Achievements() : m_worldTotalStars{{1, 102}, {2, 54}, {3, 51}, {4, 54}, {5, 51}, {6, 96}} {}

void Achievements::initLevel() {
    m_fireballCount = 0;
    m_bubbleDropCount = 0;
    m_lastFireball = 0;
    m_lastBubbleDrop = 0;
}

void Achievements::publishAchievement(EAchievementType achievement) {
    if (m_listener) m_listener(achievement);
}

void Achievements::publishIncreamentAchievement(EAchievementType, int) {}

void Achievements::publishName(const char* name) {
    publishAchievement(CStringPairHandle<EAchievementType, CEnumMap>::findValue(name));
}

void Achievements::publishNamed(const char* format, int number) {
    char name[64];
    std::snprintf(name, sizeof name, format, number);
    publishName(name);
}

// `last` holds the value that opened the streak, with 0 meaning none, and it stays put while the
// streak goes on. With step 8, a fireball at 30 opens it, 22 publishes the in-a-row name and 14
// the three-in-a-row name. A value that fits neither closes the streak without opening a new one.
void Achievements::publishStreak(int value, int& count, int& last, const char* countFormat, int step, const char* inRow,
                                 const char* threeInRow) {
    ++count;
    if (count <= kMaxCountedInLevel) publishNamed(countFormat, count);
    if (last == 0) {
        last = value;
        return;
    }
    if (value == last - step) {
        publishName(inRow);
    } else if (value == last - 2 * step) {
        publishName(threeInRow);
    } else {
        last = 0;
    }
}

void Achievements::publishFireball(int value) {
    publishStreak(value, m_fireballCount, m_lastFireball, "FIREBALL_%d", kFireballStep, "COMBOS_IN_ROW",
                  "COMBOS_3_IN_ROW");
}

void Achievements::publishBubbleDrop(int value) {
    publishStreak(value, m_bubbleDropCount, m_lastBubbleDrop, "BUBBLE_DROP_%d", kBubbleDropStep, "BUBBLE_DROP_IN_ROW",
                  "BUBBLE_DROP_3_IN_ROW");
}

void Achievements::publishScore(int score) {
    // Tested from the highest threshold down, so one score publishes at most one id: 5000 gives
    // ACH_REACH_4500 alone.
    if (score >= 6000) {
        publishAchievement(ACH_REACH_6000);
    } else if (score >= 4500) {
        publishAchievement(ACH_REACH_4500);
    } else if (score >= 3000) {
        publishAchievement(ACH_REACH_3000);
    } else if (score >= 1500) {
        publishAchievement(ACH_REACH_1500);
    }
}

void Achievements::publishStarsForLevel(int level, int stars) {
    if (stars != 3) return;
    for (int candidate : kThreeStarLevels) {
        if (candidate == level) publishNamed("LEVEL_3_STARS_%d", level);
    }
}

void Achievements::publishWorldUnlock(int world) { publishNamed("UNLOCK_EPISODE_%d", world + 1); }

// Worlds arrive counted from 0 while names and map keys count from 1: world 0 with exactly 102
// stars publishes WORLD_1_ALL_STARS. A world without an entry publishes nothing.
void Achievements::publishToltalStars(int, int stars, int world) {
    auto it = m_worldTotalStars.find(world + 1);
    if (it != m_worldTotalStars.end() && it->second == stars) publishNamed("WORLD_%d_ALL_STARS", world + 1);
}
