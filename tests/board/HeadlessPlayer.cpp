/*
 * Plays levels by trying aims against the scene's own shot trace and firing the best one. play()
 * loops over playTurn(), which scans the angles with traceLanding() and groupSize(), shoots, and
 * then steps the clock in waitForTurn() until the input lock and the running actions clear.
 * Reports of a win or loss arrive in the scene's m_gameEnds, and the time that passes is added to
 * m_seconds.
 */
#include "HeadlessPlayer.h"

#include <cmath>
#include <set>

#include "FakeLevelScene.h"
#include "app/SharedMembers.h"
#include "board/ArcadeBubblesMode.h"
#include "board/Ball.h"
#include "board/BubblesAlgorithm.h"

namespace {
constexpr float kFrame = 1.f / 60.f;
// Limit in virtual seconds for one wait, so that a turn or an ending that never settles cannot
// hang the program.
constexpr float kTurnLimit = 30.f;
}  // namespace

HeadlessPlayer::HeadlessPlayer(FakeLevelScene& scene, ArcadeBubblesMode& mode, engine::HeadlessRunner& runner,
                               unsigned seed)
    : m_scene(scene), m_mode(mode), m_runner(runner), m_random(seed) {}

void HeadlessPlayer::start() {
    for (Ball* ball : {m_scene.GetMyBall(), m_scene.GetNextBall()}) {
        ball->SetColor(m_scene.GetNewColor());
        ball->updateSprite();
    }
    m_mode.AfterBubblesLoaded();
    m_scene.MoveBoard(m_mode.CheckIfLowInitRows().second, [] {});
    const bool unlocked = false;
    m_mode.SetIfTouched(unlocked);
}

// Rotation 0 points straight up and positive angles lean right: 30 degrees gives a point 300 right
// of the cannon and about 520 above it.
engine::Vec2 HeadlessPlayer::touchFor(float rotation) const {
    const double r = rotation * M_PI / 180.0;
    return m_scene.GetCannonPosition() + engine::Vec2(static_cast<float>(std::sin(r) * 600.0), static_cast<float>(std::cos(r) * 600.0));
}

bool HeadlessPlayer::traceLanding(int& row, int& col) {
    TrackableSprite* sprite = m_scene.GetMyBall()->GetSprite();
    // The ball's position is in its parent's space and the board node scrolls, so the start goes
    // through world space into the board's space.
    const engine::Vec2 world = sprite->getParent()->convertToWorldSpace(sprite->getPosition());
    const engine::Vec2 start = m_scene.GetBubblesNode()->convertToNodeSpace(world);
    const BubblesAlgorithm::Path trace = BubblesAlgorithm().TraceShot(&m_scene, m_scene.GetCannonRotation(), start);
    row = trace.row;
    col = trace.col;
    Ball* there = m_scene.GetBubbleAtIndex(row, col, false);
    // A ball of colour 0 counts as an empty cell.
    return !there || there->GetColor() == 0;
}

// Breadth-first search from the landing cell, which is counted although the shot is not there yet:
// two touching balls of the colour give 3. The insert comes last in the test, so cells of another
// colour are not marked as seen.
int HeadlessPlayer::groupSize(int row, int col, int color) {
    std::set<std::pair<int, int>> seen{{row, col}};
    std::vector<std::pair<int, int>> work{{row, col}};
    for (size_t i = 0; i < work.size(); ++i) {
        for (const auto& cell : BaseBubblesMode::GetCloseBubblesIndices(work[i].first, work[i].second, 1)) {
            Ball* b = m_scene.GetBubbleAtIndex(cell.first, cell.second, false);
            if (!b || b->GetColor() != color || !seen.insert(cell).second) continue;
            work.push_back(cell);
        }
    }
    return static_cast<int>(work.size());
}

bool HeadlessPlayer::ended() const { return !m_scene.m_gameEnds.empty() || m_mode.m_gameOver || m_mode.m_endPending; }

void HeadlessPlayer::waitForTurn() {
    float waited = 0.f;
    while (waited < kTurnLimit) {
        const bool busy = m_mode.GetIfTouched() || m_scene.GetCannon()->getNumberOfRunningActions() > 0 ||
                          m_scene.GetMyBall()->GetSprite()->getNumberOfRunningActions() > 0;
        if (!busy || !m_scene.m_gameEnds.empty()) break;
        m_runner.step();
        waited += kFrame;
    }
    m_seconds += waited;
}

bool HeadlessPlayer::playTurn() {
    if (ended()) return false;
    const int color = m_scene.GetMyBall()->GetColor();
    SharedMembers* shared = SharedMembers::getInstance();
    float best = 0.f;
    int bestValue = -1;
    for (int degrees = -60; degrees <= 60; degrees += 2) {
        shared->m_touchPoint = touchFor(static_cast<float>(degrees));
        // The trace reads the cannon's rotation, so the cannon has to follow the touch point
        // first.
        m_mode.OnFingerMove();
        int row = 0;
        int col = 0;
        if (!traceLanding(row, col)) continue;
        const int group = groupSize(row, col, color);
        // A group of 4 landing in row 9 scores 1000 + 80 + 9 = 1089; without a group of 3 the row
        // alone counts. On a tie the earlier angle stays.
        const int value = (group >= 3 ? 1000 + group * 20 : 0) + row;
        if (value > bestValue) {
            bestValue = value;
            best = static_cast<float>(degrees);
        }
    }
    // Below 1000 no aim makes a group, so the choice by row is dropped for a random angle.
    if (bestValue < 1000) best = std::uniform_real_distribution<float>(-60.f, 60.f)(m_random);
    for (int attempt = 0; attempt < 3; ++attempt) {
        shared->m_touchPoint = touchFor(best);
        // The scan left the cannon at its last angle, so it is aimed again before the release. A
        // set touched flag afterwards means that the shot was taken.
        m_mode.OnFingerDown();
        m_mode.OnFingerUp(m_scene.GetMyBall());
        if (m_mode.GetIfTouched()) break;
        // Withdrawn or refused: try another angle.
        best = std::uniform_real_distribution<float>(-60.f, 60.f)(m_random);
        m_runner.step();
        m_seconds += kFrame;
    }
    if (!m_mode.GetIfTouched()) return false;
    ++m_turns;
    waitForTurn();
    return true;
}

bool HeadlessPlayer::play(int maxTurns, int grants, int grantMoves) {
    start();
    for (int turn = 0; turn < maxTurns; ++turn) {
        if (m_scene.m_gameEnds.empty() && !m_mode.m_gameOver) {
            if (!playTurn() && m_scene.m_gameEnds.empty() && !m_mode.m_gameOver) {
                // Nothing could be fired: let the clock run and try again.
                m_runner.advance(0.5f);
                m_seconds += 0.5;
            }
        }
        // A win plays its sequence out; a loss waits for its report.
        for (float t = 0.f; t < kTurnLimit && m_mode.m_gameOver && m_scene.m_gameEnds.empty(); t += kFrame) {
            m_runner.step();
            m_seconds += kFrame;
        }
        for (float t = 0.f; t < 2.f && m_mode.m_endPending && m_scene.m_gameEnds.empty(); t += kFrame) {
            m_runner.step();
            m_seconds += kFrame;
        }
        if (m_scene.m_gameEnds.empty()) continue;
        const auto [won, reason] = m_scene.m_gameEnds.back();
        if (won) return true;
        // With one grant left, the first loss is answered and the next goes on to GameIsOver().
        // The list must be cleared, or ended() would refuse further turns.
        if (grants-- > 0) {
            m_scene.m_gameEnds.clear();
            m_scene.m_log.push_back("grant");
            m_scene.AddMovesOrTime(grantMoves);
            continue;
        }
        m_mode.GameIsOver();
        m_runner.advance(2.5f);
        m_seconds += 2.5;
        return false;
    }
    return false;
}
