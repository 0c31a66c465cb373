/*
 * Keeps an ease mark, a loss count and a last-played time for each level in the user defaults, and
 * uses them to recolour bubbles on a filled board. Wins and losses rewrite the record, while
 * preparing a board first updates the mark and then reads it. No state is held in the object
 * itself.
 */
#include "levels/EaseLevels.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "app/FBUserDefault.h"
#include "app/Singleton.h"
#include "board/Ball.h"
#include "board/BoardProtocol.h"
#include "engine/Clock.h"
#include "services/Analytics.h"
#include "services/Ulvaris.h"

namespace {

// The longest key used here needs 28 bytes with its terminator, well within the buffer; snprintf
// would cut a longer one.
std::string key(const char* format, int level) {
    char text[64];
    std::snprintf(text, sizeof text, format, level);
    return text;
}

long now() { return engine::Clock::now().seconds; }

// Relies on the plain colours having consecutive values between these two.
bool isPlain(int code) { return code >= ColorDarkBlue && code <= ColorRed; }

}  // namespace

EaseLevels* EaseLevels::getInstance() {
    return Singleton<EaseLevels>::get([] { return new EaseLevels(); });
}

void EaseLevels::resetInstance() { Singleton<EaseLevels>::reset(); }

int EaseLevels::GetLoseCount(int level) const {
    return FBUserDefault::getInstance()->getIntegerForKey(key("lose_count_lvl_%d", level).c_str(), 0);
}

void EaseLevels::StoreLevelData(int level, int ease, int losses, long time) {
    FBUserDefault* store = FBUserDefault::getInstance();
    store->setDoubleForKey(key("last_played_lvl_%d", level).c_str(), static_cast<double>(time));
    store->setIntegerForKey(key("ease_lvl_%d", level).c_str(), ease);
    store->setIntegerForKey(key("lose_count_lvl_%d", level).c_str(), losses);
    FlushUserDefaults();
}

int EaseLevels::GetLevelEaseScale(int level) const {
    if (FBUserDefault::getInstance()->getIntegerForKey(key("ease_lvl_%d", level).c_str(), 0) != 1) return 0;
    // Six losses give 7 % 2 = 1, seven give 8 % 2 = 0.
    return (GetLoseCount(level) + 1) % 2;
}

void EaseLevels::UpdateEasierLevel(int level) {
    const int scale = GetLevelEaseScale(level);
    const long current = now();
    const double last =
        FBUserDefault::getInstance()->getDoubleForKey(key("last_played_lvl_%d", level).c_str(), static_cast<double>(current));
    const long elapsed = static_cast<long>(static_cast<double>(current) - last);
    const int losses = GetLoseCount(level);
    if (elapsed < 7200 || losses <= 5 || scale > 0) return;
    StoreLevelData(level, 1, losses, current);
}

void EaseLevels::OnWinLevel(int level) { StoreLevelData(level, 0, 0, now()); }

void EaseLevels::OnLoseLevel(int level, EOnGameEndReason reason) {
    // Both values are read before the store below overwrites them.
    const int scale = GetLevelEaseScale(level);
    const int losses = GetLoseCount(level) + 1;
    StoreLevelData(level, scale, losses, now());
    Analytics::getInstance()->trackEvent("levels", key("play_%d", level).c_str(), "lose", losses);
    Ulvaris::getInstance()->ReportLevelLost(level, losses, reason);
}

void EaseLevels::MakeEasier(BoardProtocol* board, int level) {
    UpdateEasierLevel(level);
    const int scale = GetLevelEaseScale(level);
    if (scale == 0) return;
    // For scale 1, 0.7 is cut to 0, so only a remainder of 0 passes: about one plain bubble in 30.
    const long threshold = static_cast<long>(static_cast<float>(scale) * 0.7f);
    for (const auto& [row, columnsNow] : board->GetBubbles()) {
        // The copied map still points at the same balls, so a bubble recoloured earlier is seen
        // with its new colour.
        const std::map<int, Ball*> columns = columnsNow;
        bool coloured = false;
        for (const auto& [col, ball] : columns) {
            if (!ball) continue;
            const int k = ball->GetColor();
            if (k != 0) coloured = true;
            if (!isPlain(k) || lrand48() % 30 > threshold) continue;
            const bool odd = row % 2 != 0;
            // Rows are staggered: (3, 4) touches columns 4 and 5 in the rows beside it, (2, 4)
            // touches 3 and 4.
            const int up = odd ? col : col - 1;
            const std::pair<int, int> neighbours[] = {
                {row, col - 1}, {row, col + 1}, {row - 1, up}, {row - 1, up + 1}, {row + 1, up}, {row + 1, up + 1},
            };
            for (const auto& [r, c] : neighbours) {
                Ball* next = board->GetBubbleAtIndex(r, c, false);
                if (!next) continue;
                const int color = next->GetColor();
                // A plain neighbour of another colour is changed about two times in three.
                if (!isPlain(color) || color == k || lrand48() % 3 == 2) continue;
                next->SetColor(k);
                next->updateSprite();
            }
        }
        // The first row without a coloured ball ends the pass.
        if (!coloured) return;
    }
}
