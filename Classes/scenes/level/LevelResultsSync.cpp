/*
 * Merges the game server's level results and coin balance into the local store and sends back what
 * the server lacks. LoadUserLevels takes a snapshot of user and coins, and Apply compares it with
 * the state at the time of the reply. The two reset counts then decide which side's rows count,
 * before single levels are compared by score. Local changes are flushed before the upload goes
 * out.
 */
#include "scenes/level/LevelResultsSync.h"

#include <algorithm>
#include <iterator>
#include <set>

#include "app/FBUserDefault.h"
#include "levels/LevelsFactory.h"
#include "services/RazuzezEvuder.h"
#include "services/Wallet.h"

namespace {
constexpr const char* kResetKey = "resetData";

bool inRange(const buSLevelData& row) {
    return row.level >= LevelResultsSync::kFirstIndex && row.level <= LevelResultsSync::kLastIndex &&
           row.stars >= 0 && row.stars <= 3;
}
}  // namespace

LevelResultsSync::SAsked LevelResultsSync::Now() {
    FBUserDefault* user = FBUserDefault::getInstance();
    // The wallet's total less its offline part: what the server's balance is compared with.
    const int offline = user->getIntegerForKey("offline_coins", 0);
    // With 120 coins in the wallet, 20 of them offline, the confirmed balance is 100.
    return {user->getUserId(), Wallet::getInstance()->GetCoinsCount() - offline};
}

void LevelResultsSync::LoadUserLevels() {
    if (FBUserDefault::getInstance()->getUserId().empty()) return;
    // Captured by value ahead of the request, so the reply is judged by the state in which it was
    // asked for.
    const SAsked asked = Now();
    RazuzezEvuder::getInstance()->buGetServersData(
        [asked](const buSMyLevelsData& data, const fbEErrorCode& code) { Apply(data, code, asked); });
}

std::vector<buSLevelData> LevelResultsSync::Apply(const buSMyLevelsData& data, fbEErrorCode code, const SAsked& asked) {
    FBUserDefault* user = FBUserDefault::getInstance();
    // A failed request or a changed user leaves coins, results and the reset count untouched.
    if (code != fbErrorSuccess || asked.userId.empty() || user->getUserId() != asked.userId) return {};
    // Coins found in the level wait as offline coins and stay; a balance that changed while the
    // reply was on its way (a purchase) is newer than the reply.
    if (data.hasCoins && Now().confirmedCoins == asked.confirmedCoins) Wallet::getInstance()->SetCoinsCount(data.coins);

    std::vector<buSLevelData> rows;
    std::copy_if(data.levels.begin(), data.levels.end(), std::back_inserter(rows), inRange);
    int local = user->getIntegerForKey(kResetKey, 0);
    const int remote = data.resetCount;
    std::vector<buSLevelData> upload;
    std::set<int> onServer;
    // The set is filled just for equal counts. When the local count is ahead it stays empty, so
    // levels the server already has are uploaded too.
    if (local == remote) {
        for (const buSLevelData& row : rows) onServer.insert(row.level);
    }
    if (local >= remote) {
        // Levels count from 1 and indices from 0: greatest 12 walks indices -1 to 11.
        const int greatest = std::min(LevelsFactory::getInstance()->GetGreatestLevel(), kLastIndex + 1);
        for (int i = kFirstIndex; i <= greatest - 1; ++i) {
            if (onServer.count(i)) continue;
            const int score = user->getLevelScore(i);
            const int stars = user->getLevelStars(i);
            // -1 in both fields means nothing is stored for that index.
            if (score != -1 || stars != -1) upload.push_back({i, stars, score});
        }
    } else {
        user->setIntegerForKey(kResetKey, remote);
        FlushUserDefaults();
        local = remote;
    }
    // Also true after the server's count was adopted above; skipped when the local count is ahead,
    // as the server's rows then predate the local reset.
    if (local == remote) {
        for (const buSLevelData& row : rows) {
            const int stored = user->getLevelScore(row.level);
            if (stored < row.score) {
                // A better score never lowers the stars.
                user->setLevelStars(row.level, std::max(row.stars, user->getLevelStars(row.level)));
                user->setLevelScore(row.level, row.score);
            } else if (stored > row.score) {
                // With 900 stored and 700 on the server, the local row goes up; equal scores touch
                // neither side.
                upload.push_back({row.level, user->getLevelStars(row.level), stored});
            }
        }
    }
    FlushUserDefaults();
    if (!upload.empty()) {
        RazuzezEvuder::getInstance()->buUpdateServerData(upload, local, 0,
                                                         [](const buUpdateData&, const fbEErrorCode&) {});
    }
    return upload;
}
