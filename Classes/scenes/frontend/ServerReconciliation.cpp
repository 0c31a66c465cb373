/*
 * Judges a server reply by its reset count, drops its invalid rows, then lets the two counts
 * decide. A lower server count turns stored results into uploads, an equal one merges level by
 * level, and a higher one is adopted before its rows are merged. The outcome tells the caller what
 * to send and whether to redraw.
 */
#include "scenes/frontend/ServerReconciliation.h"

#include <unordered_set>

#include "app/FBUserDefault.h"

namespace {
constexpr const char* kResetKey = "resetData";
unsigned s_generation = 0;
}  // namespace

bool ServerReconciliation::IsValidRow(const buSLevelData& row) {
    if (row.level < kFirstIndex || row.level > kLastIndex || row.score < 0) return false;
    // The last-opened-world slot keeps its stars at -1.
    if (row.level == kFirstIndex) return row.stars == -1 || (row.stars >= 0 && row.stars <= kMaxStars);
    return row.stars >= 0 && row.stars <= kMaxStars;
}

// With 2 on the device, 102 from the server still passes and 103 does not. Lower counts pass too;
// Apply then keeps the device's.
bool ServerReconciliation::IsPlausibleResetCount(int serverCount, int deviceCount) {
    return serverCount >= 0 && serverCount <= deviceCount + kMaxResetStep;
}

ServerReconciliation::Outcome ServerReconciliation::Apply(const buSMyLevelsData& server, int greatestLevel) {
    FBUserDefault* store = FBUserDefault::getInstance();
    Outcome outcome;
    int device = store->getIntegerForKey(kResetKey, 0);
    if (!IsPlausibleResetCount(server.resetCount, device)) return outcome;
    outcome.applied = true;

    std::vector<buSLevelData> rows;
    rows.reserve(server.levels.size());
    for (const buSLevelData& row : server.levels) {
        if (IsValidRow(row)) rows.push_back(row);
    }

    const int r = server.resetCount;
    if (device >= r) {
        // Stays empty when the device is ahead, so the loop offers all stored levels below
        // `greatestLevel`; at equal counts it skips those the server sent.
        std::unordered_set<int> onServer;
        if (device == r) {
            for (const buSLevelData& row : rows) onServer.insert(row.level);
        }
        for (int i = kFirstIndex; i < greatestLevel && i <= kLastIndex; ++i) {
            if (onServer.count(i)) continue;
            const int stars = store->getLevelStars(i);
            const int score = store->getLevelScore(i);
            if (stars != -1 || score != -1) outcome.uploads.push_back({i, stars, score});
        }
    } else {
        // Stored before the merge below, whose reads and writes must fall under the new count.
        store->setIntegerForKey(kResetKey, r);
        FlushUserDefaults();
        device = r;
        outcome.changed = true;
    }
    if (device == r) {
        for (const buSLevelData& row : rows) {
            // Stored 500 against 700 takes the server's row, 900 against 700 is uploaded, and
            // equal scores do neither, even if the stars differ.
            const int stored = store->getLevelScore(row.level);
            if (stored < row.score) {
                store->setLevelStars(row.level, row.stars);
                store->setLevelScore(row.level, row.score);
                outcome.changed = true;
            } else if (stored > row.score) {
                outcome.uploads.push_back({row.level, store->getLevelStars(row.level), stored});
            }
        }
    }
    FlushUserDefaults();
    outcome.resetCount = device;
    if (outcome.changed) ++s_generation;
    return outcome;
}

unsigned ServerReconciliation::Generation() { return s_generation; }
