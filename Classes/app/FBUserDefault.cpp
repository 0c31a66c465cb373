/*
 * Keeps several players' data apart in one key/value store by putting the current user's id in
 * front of names. The typed getters and setters go through getUserKey, and the level and tutorial
 * methods first build the name from that user's reset count, so the same call reaches other keys
 * after a login or a reset. setUser depends on this order: it reads the anonymous values, switches
 * _userId, then writes through the same setters.
 */
#include "app/FBUserDefault.h"

#include <cstdio>
#include <vector>

#include "app/Singleton.h"
#include "engine/Log.h"
#include "engine/UserDefault.h"

namespace {
constexpr int kNoResult = -1;
constexpr int kStartingCoins = 30;
constexpr int kTicketWorlds = 6;
constexpr const char* kCoinsKey = "coins";
constexpr const char* kResetCountKey = "resetData";

// The name of a level result before the key rule: one format while the reset count is 0,
// another, led by the count, once it is above 0.
struct LevelNameFormat {
    const char* plain;
    const char* afterReset;
};
// With index 4, the stars are named stars_level_4 at reset count 0 and r2_stars_level_4 at count
// 2.
constexpr LevelNameFormat kStarsName{"stars_level_%d", "r%d_stars_level_%d"};
constexpr LevelNameFormat kScoreName{"score_level_%d", "r%d_score_level_%d"};
constexpr LevelNameFormat kTutorialName{"tutorial_%d_done", "r%d_tutorial_%d_done"};

// The longest name, with two 11-character numbers, stays under 40 characters, so the buffer does
// not cut it; a longer format needs this checked again.
std::string levelName(const LevelNameFormat& format, int resetCount, int index) {
    char buffer[64];
    if (resetCount == 0) {
        std::snprintf(buffer, sizeof buffer, format.plain, index);
    } else {
        std::snprintf(buffer, sizeof buffer, format.afterReset, resetCount, index);
    }
    return buffer;
}

// An anonymous result held in memory while setUser changes the user, since the getters cannot
// reach the anonymous keys afterwards.
struct CarriedResult {
    int index;
    int stars;
    int score;
};

engine::UserDefault* store() { return engine::UserDefault::getInstance(); }
}  // namespace

FBUserDefault* FBUserDefault::getInstance() {
    return Singleton<FBUserDefault>::get([] { return new FBUserDefault(); });
}

void FBUserDefault::resetInstance() { Singleton<FBUserDefault>::reset(); }

std::string FBUserDefault::getUserKey(const char* name) const {
    if (_userId.empty()) return name;
    return _userId + "_" + name;
}

bool FBUserDefault::getBoolForKey(const char* name, bool def) const {
    return store()->getBoolForKey(getUserKey(name).c_str(), def);
}

void FBUserDefault::setBoolForKey(const char* name, bool value) {
    store()->setBoolForKey(getUserKey(name).c_str(), value);
}

int FBUserDefault::getIntegerForKey(const char* name, int def) const {
    return store()->getIntegerForKey(getUserKey(name).c_str(), def);
}

void FBUserDefault::setIntegerForKey(const char* name, int value) {
    store()->setIntegerForKey(getUserKey(name).c_str(), value);
}

double FBUserDefault::getDoubleForKey(const char* name, double def) const {
    return store()->getDoubleForKey(getUserKey(name).c_str(), def);
}

void FBUserDefault::setDoubleForKey(const char* name, double value) {
    store()->setDoubleForKey(getUserKey(name).c_str(), value);
}

// Read through the user's own key, so each user has a separate count and one player's reset leaves
// the others' level keys alone.
int FBUserDefault::resetCount() const { return getIntegerForKey(kResetCountKey, 0); }

int FBUserDefault::getLevelStars(const int& index) const {
    return getIntegerForKey(levelName(kStarsName, resetCount(), index).c_str(), kNoResult);
}

int FBUserDefault::getLevelScore(const int& index) const {
    return getIntegerForKey(levelName(kScoreName, resetCount(), index).c_str(), kNoResult);
}

void FBUserDefault::setLevelStars(const int& index, const int& value) {
    setIntegerForKey(levelName(kStarsName, resetCount(), index).c_str(), value);
}

void FBUserDefault::setLevelScore(const int& index, const int& value) {
    setIntegerForKey(levelName(kScoreName, resetCount(), index).c_str(), value);
}

bool FBUserDefault::getTutorialDone(const int& index) const {
    return getIntegerForKey(levelName(kTutorialName, resetCount(), index).c_str(), 0) != 0;
}

void FBUserDefault::setTutorialDone(const int& index, const int& value) {
    setIntegerForKey(levelName(kTutorialName, resetCount(), index).c_str(), value);
}

void FBUserDefault::setUser(const char* id) {
    const std::string previousId = _userId;
    const std::string newId = id ? id : "";
    std::vector<CarriedResult> carried;
    int coinsToGive = kStartingCoins;

    // Only a step from anonymous to a user carries results; changing from one user to another, or
    // to none, carries nothing.
    if (previousId.empty() && !newId.empty()) {
        // Starts at -1 to include the last opened world, and ends at the first index that has
        // neither a score nor stars.
        for (int index = -1;; ++index) {
            const int score = getLevelScore(index);
            const int stars = getLevelStars(index);
            if (score == kNoResult && stars == kNoResult) break;
            carried.push_back({index, stars, score});
        }
        coinsToGive = getIntegerForKey(kCoinsKey, kStartingCoins);
    }

    // From here on the getters and setters, and the reset count behind the level names, belong to
    // the new user.
    _userId = newId;

    if (!carried.empty()) {
        for (const CarriedResult& result : carried) {
            // An absent score reads -1, so a carried 0 already beats it; a tie keeps the user's
            // own. The stars follow the winning score and are not compared themselves.
            if (getLevelScore(result.index) < result.score) {
                setLevelScore(result.index, result.score);
                setLevelStars(result.index, result.stars);
            }
        }
        for (int world = 1; world <= kTicketWorlds; ++world) {
            char name[32];
            std::snprintf(name, sizeof name, "world_%d_tickets", world);
            // Read straight from the store because the plain name is the anonymous key; the write
            // below adds the user's id and replaces any count already there.
            const int tickets = store()->getIntegerForKey(name, -1);
            if (tickets != -1) setIntegerForKey(name, tickets);
        }
    }

    if (getIntegerForKey(kCoinsKey, -1) == -1) setIntegerForKey(kCoinsKey, coinsToGive);

    store()->flush();
    engine::log(engine::LogLevel::Info, "FBUserDefault", "current logged user: %s", _userId.c_str());
}

void FlushUserDefaults() { store()->flushAndWait(); }
