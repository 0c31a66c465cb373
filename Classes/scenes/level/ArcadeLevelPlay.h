#pragma once
// One play of a level in the arcade scene: the level record and what the play has reached (its
// outcome and the ends the rules engine reported, the stars, the lit lanterns, the videos watched
// for more shots). A replay or the next level drops the play and makes a new one of the level it is
// handed, so nothing of the play before counts for it. The scene owns the current play; the rules
// engine, which points at its record, is the base scene's and must go before the play does. What
// outlives a play (the HUD's nodes, the boost counters, the popups) is the scene's.
#include <memory>
#include <utility>
#include <vector>

#include "board/LevelInitializer.h"
#include "codes/BoostTypes.h"
#include "codes/EOnGameEndReason.h"

struct ArcadeLevelPlay {
    // The outcome reported by the rules engine: none yet, won or lost.
    enum class EOutcome { None, Won, Lost };

    // The number of the empty play a scene holds before its first level is chosen (levels count from 1).
    static constexpr int kNoNumber = 0;

    // Takes the record (null: none, as before the scene is set up) of the level with this number.
    ArcadeLevelPlay(int levelNumber, LevelInitializer* level) : m_levelNumber(levelNumber), m_level(level) {}

    // The level's number, chosen once (the map's tap or Next) and read from the play from here on.
    const int m_levelNumber;
    std::unique_ptr<LevelInitializer> m_level;
    EOutcome m_outcome = EOutcome::None;
    std::vector<std::pair<bool, EOnGameEndReason>> m_gameEnds;
    bool m_levelWon = false;
    EOnGameEndReason m_endReason = EOnGameEndWon;
    // The result follows one end: the failure banner's end or a win asks for it.
    bool m_resultRequested = false;
    bool m_failureBannerDone = false;
    // The win's score and stars are in the store.
    bool m_resultSaved = false;
    // Stars reached during the play, 0 to 3; saved as the level's stars.
    int m_earnedStars = 0;
    // The one goal refresh after the end of the game has been done.
    bool m_goalFinalRefresh = false;
    // Rewarded videos watched for more shots.
    int m_videosWatched = 0;
    bool m_fireballCharged = false;
    bool m_bombCharged = false;
    bool m_multiColorCharged = false;
    bool m_deathRowCharged = false;

    // The lit flag of `type`'s lantern, or null for a boost without one.
    bool* LanternCharge(BoostTypes type) {
        switch (type) {
            case BoostFireball: return &m_fireballCharged;
            case BoostBomb: return &m_bombCharged;
            case BoostMulticolor: return &m_multiColorCharged;
            case BoostDeathRow: return &m_deathRowCharged;
            case BoostNone:
            case BoostSniper:
            case BoostArmageddon:
            case BoostSuperBomb:
            case BoostMagicBubbles:
            case BoostRainbow:
                break;
        }
        return nullptr;
    }
};
