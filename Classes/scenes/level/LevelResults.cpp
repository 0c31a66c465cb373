/*
 * Works out what a won level earns and leaves it in the per-user store, the wallet and the game
 * services. The functions are static and keep no state between calls: a score becomes stars,
 * SaveWin merges both with the stored record, and PayCoinLevel settles coins against a stored
 * mark. ReportWin measures the level against the greatest one reached, which is why saving comes
 * first.
 */
#include "scenes/level/LevelResults.h"

#include <algorithm>
#include <string>

#include "app/FBUserDefault.h"
#include "board/LevelInitializer.h"
#include "engine/Dictionary.h"
#include "engine/RefPtr.h"
#include "engine/String.h"
#include "levels/LevelsFactory.h"
#include "services/Analytics.h"
#include "services/GameCenter.h"
#include "services/Wallet.h"

namespace {
constexpr int kAchievementLevels[] = {5, 10, 20, 40, 60, 80, 100, 150, 200, 250};
}

// A score equal to a threshold earns its star: with 1000, 2000 and 3000, a score of 999 gives 0,
// 2000 gives 2 and 3000 gives 3.
int LevelResults::StarsFor(int score, int star1, int star2, int star3) {
    if (score < star1) return 0;
    if (score < star2) return 1;
    return score < star3 ? 2 : 3;
}

int LevelResults::StarsFor(int score, const LevelInitializer& level) {
    return StarsFor(score, level.GetStar1Score(), level.GetStar2Score(), level.GetStar3Score());
}

bool LevelResults::SaveWin(int index, int score, int stars, bool* firstResult) {
    FBUserDefault* user = FBUserDefault::getInstance();
    const int storedStars = user->getLevelStars(index);
    // Read before anything is written; -1 stands for a level without stored stars, and the writes
    // below would hide a first result.
    if (firstResult) *firstResult = storedStars == -1;
    // With 3 stars stored, a higher score worth 1 star keeps 3.
    const int kept = std::max(std::clamp(stars, 0, 3), storedStars);
    const bool better = user->getLevelScore(index) < score;
    if (!better && kept == storedStars) return false;
    if (better) user->setLevelScore(index, score);
    user->setLevelStars(index, kept);
    FlushUserDefaults();
    return better;
}

bool LevelResults::PayCoinLevel(int level) {
    FBUserDefault* user = FBUserDefault::getInstance();
    // The mark is the paid level less one: after level 8 it is 7, so replaying 8 (7 >= 7) or 3 (7
    // >= 2) pays nothing.
    if (!IsCoinLevel(level) || user->getIntegerForKey(kLastCoinLevelKey, 0) >= level - 1) return false;
    user->setIntegerForKey(kLastCoinLevelKey, level - 1);
    Wallet::getInstance()->FoundCoins(kCoinLevelCoins, "Map");
    FlushUserDefaults();
    return true;
}

bool LevelResults::IsAchievementLevel(int level) {
    return std::find(std::begin(kAchievementLevels), std::end(kAchievementLevels), level) != std::end(kAchievementLevels);
}

void LevelResults::ReportWin(int level) {
    const int greatest = LevelsFactory::getInstance()->GetGreatestLevel();
    // Replays below the frontier stay silent: with greatest 9, winning level 5 ends here.
    if (level < std::max(greatest, 1)) return;
    GameCenter::reportLevel(level);
    if (!IsAchievementLevel(level)) return;
    // Achievements travel as negative level numbers, so level 20 is sent as -20.
    GameCenter::submitScoreForAchieve(-level);
    engine::RefPtr<engine::Dictionary> parameters = engine::Dictionary::create();
    parameters->setObject(engine::String::create(std::to_string(level)), "achievement_id");
    Analytics::getInstance()->FirebaseEvent("Unlock_achievement", parameters.get());
}

void LevelResults::ResendAchievements() {
    FBUserDefault* user = FBUserDefault::getInstance();
    if (user->getBoolForKey(kAchievesSentKey, false)) return;
    const int greatest = std::max(LevelsFactory::getInstance()->GetGreatestLevel(), 1);
    GameCenter::reportLevel(greatest);
    // Only thresholds the greatest level has passed: the win of a threshold level reports its own.
    for (int threshold : kAchievementLevels) {
        // Stopping at the first threshold not passed relies on the table being ascending: greatest
        // 20 sends 5 and 10.
        if (greatest <= threshold) break;
        GameCenter::submitScoreForAchieve(-threshold);
    }
    user->setBoolForKey(kAchievesSentKey, true);
}
