#include "player/HeadlessPlayer.h"

#include <cmath>
#include <map>
#include <utility>
#include <vector>

#include "board/PlayedLevelScene.h"
#include "app/SharedMembers.h"
#include "board/Ball.h"
#include "board/BaseBubblesMode.h"
#include "board/BaseBubblesModeProtocol.h"
#include "board/BoardGeometry.h"
#include "board/BubblesAlgorithm.h"
#include "board/BubblesNode.h"

namespace {
constexpr float kFrame = 1.f / 60.f;
constexpr float kTurnLimit = 30.f;
// An odd count puts the middle angle at 0: i = 60 gives 61/122, half of the full reach.
constexpr int kStrongAngles = 121;
}  // namespace

HeadlessPlayer::HeadlessPlayer(BaseBubblesModeProtocol& board, PlayedLevelScene& scene, BaseBubblesMode& mode,
                               engine::HeadlessRunner& runner, unsigned seed, Policy policy, Input input)
    : m_board(board), m_scene(scene), m_mode(mode), m_runner(runner), m_random(seed), m_policy(policy),
      m_input(input), m_endsSeen(scene.GameEnds().size()) {}

// Rotation 0 points along +y and positive angles lean towards +x, which is why sine goes with x
// and cosine with y.
engine::Vec2 HeadlessPlayer::touchFor(float rotation, float distance) const {
    const double r = rotation * M_PI / 180.0;
    return m_board.GetCannonPosition() +
           engine::Vec2(static_cast<float>(std::sin(r) * distance), static_cast<float>(std::cos(r) * distance));
}

bool HeadlessPlayer::traceLanding(int& row, int& col, Landing* landing) {
    TrackableSprite* sprite = m_board.GetMyBall()->GetSprite();
    const engine::Vec2 start = BoardGeometry::ShotStart(m_board.GetBubblesNode(), sprite, sprite->getPosition());
    const float rotation = m_mode.AimRotation();
    if (landing && landing->known && landing->rotation == rotation && landing->start == start) {
        row = landing->row;
        col = landing->col;
        return landing->free;
    }
    // The scene's aim guide has traced the same shot when the finger moved: its landing is taken
    // rather than tracing it twice.
    if (!m_board.AimLanding(rotation, start, row, col)) {
        const BubblesAlgorithm::Path trace = BubblesAlgorithm().TraceShot(&m_board, rotation, start);
        row = trace.row;
        col = trace.col;
    }
    Ball* there = m_board.GetBubbleAtIndex(row, col, false);
    const bool free = !there || there->GetColor() == ColorEmpty;
    if (landing) *landing = {rotation, start, row, col, free, true};
    return free;
}

bool HeadlessPlayer::endReported() const { return m_scene.GameEnds().size() > m_endsSeen; }

bool HeadlessPlayer::ended() const { return endReported() || m_mode.IsGameOver() || m_mode.IsEndPending(); }

// The runner's clock and m_seconds are advanced side by side; code that moves the runner in
// another way must add its own time, as swap does for its tap.
void HeadlessPlayer::tick(float seconds) {
    m_runner.advance(seconds);
    m_seconds += seconds;
}

void HeadlessPlayer::frame() {
    m_runner.step();
    m_seconds += kFrame;
}

void HeadlessPlayer::waitForShot() {
    // The lock alone says too little: the game also refuses a release while the cannon or the
    // bubble flying into it still moves, and once the level has ended.
    for (float waited = 0.f; waited < kTurnLimit && !m_mode.AcceptsShot() && !ended(); waited += kFrame) frame();
}

// Tries 61 angles, from -60 to 60 in steps of 2. The best landing is written to `best` even
// without a group of three, but the result is then false and the caller replaces the angle.
bool HeadlessPlayer::aimSimple(int color, float& best) {
    SharedMembers* shared = SharedMembers::getInstance();
    int bestValue = -1;
    for (int degrees = -60; degrees <= 60; degrees += 2) {
        shared->m_touchPoint = touchFor(static_cast<float>(degrees));
        m_mode.OnFingerMove();
        int row = 0;
        int col = 0;
        if (!traceLanding(row, col)) continue;
        const int group = m_mode.GroupIfLanded(row, col, color);
        // A group of 4 landing in row 7 scores 1000 + 80 + 7 = 1087 and beats a group of 3 in row
        // 12 at 1072, so one more bubble outweighs up to 19 rows.
        const int value = (group >= 3 ? 1000 + group * 20 : 0) + row;
        if (value > bestValue) {
            bestValue = value;
            best = static_cast<float>(degrees);
        }
    }
    return bestValue >= 1000;
}

// Scores each free landing cell once and keeps the first angle that reaches the highest score.
// True means that some angle lands, not that it pops anything.
bool HeadlessPlayer::aimStrong(int color, float& best, long& value, std::vector<Landing>& landings) {
    SharedMembers* shared = SharedMembers::getInstance();
    // Many angles land in the same cell: each cell is judged once.
    std::map<std::pair<int, int>, long> judged;
    long bestValue = -1;
    for (int i = 0; i < kStrongAngles; ++i) {
        // Evenly within the reach, its refused ends left out.
        const float degrees = -BoardGeometry::kAimLimit + 2.f * BoardGeometry::kAimLimit * static_cast<float>(i + 1) / (kStrongAngles + 1);
        shared->m_touchPoint = touchFor(degrees);
        m_mode.OnFingerMove();
        int row = 0;
        int col = 0;
        if (!traceLanding(row, col, &landings[static_cast<size_t>(i)])) continue;
        auto [at, fresh] = judged.try_emplace({row, col}, 0);
        if (fresh) {
            const std::vector<Ball*> group = m_mode.LandedGroup(row, col, color);
            // The landed group leaves out the shot bubble itself, hence the one added.
            const long taken = static_cast<long>(group.size()) + 1;
            if (taken >= 3) {
                const long dropped = static_cast<long>(m_mode.FindFalling(group).size());
                // Three taken from the group plus the shot, two falling, row 7: 1000000 + 6 * 1000
                // + 7 = 1006007. Without a pop, two touching bubbles in row 5 score only 2005, so
                // any pop ranks above it.
                at->second = 1000000 + (taken + dropped) * 1000 + row;
            } else {
                at->second = taken * 1000 + row;
            }
        }
        if (at->second > bestValue) {
            bestValue = at->second;
            best = degrees;
        }
    }
    value = bestValue;
    return bestValue >= 0;
}

bool HeadlessPlayer::aimStrongOrSwap(float& best) {
    const int color = m_board.GetMyBall()->GetColor();
    long value = -1;
    // Both bubbles are judged on the board as it stands, from the same releases.
    std::vector<Landing> landings(kStrongAngles);
    const bool aimed = aimStrong(color, best, value, landings);
    Ball* next = m_board.GetNextBall();
    const int nextColor = next ? next->GetColor() : 0;
    // Swapping for the same colour gains nothing, and a colour that is not playable cannot be
    // judged as a group.
    if (!IsPlayableColor(nextColor) || nextColor == color) return aimed;
    float other = 0.f;
    long otherValue = -1;
    // A tie keeps the cannon bubble. The second judging reuses the landings filled by the first.
    if (!aimStrong(nextColor, other, otherValue, landings) || otherValue <= value) return aimed;
    if (!swap()) return aimed;
    // The swap's animation holds the next shot back for a moment.
    waitForShot();
    if (m_board.GetMyBall()->GetColor() != nextColor) {
        // The frames of the swap may have changed the board.
        landings.assign(kStrongAngles, Landing());
        return aimStrong(m_board.GetMyBall()->GetColor(), best, value, landings);
    }
    // The other colour was judged for this very angle, so no new search is needed.
    best = other;
    return true;
}

// With touch input and no button the swap is refused; the direct call belongs to the Rules input
// alone.
bool HeadlessPlayer::swap() {
    const engine::Node* button = m_input == Input::Touches ? m_scene.SwapButton() : nullptr;
    if (!button) return m_input == Input::Rules && m_scene.SwapBubbles();
    Ball* cannon = m_board.GetMyBall();
    const int before = cannon ? cannon->GetColor() : 0;
    const engine::Size size = button->getContentSize();
    m_runner.tap(button->convertToWorldSpace(engine::Vec2(size.width / 2.f, size.height / 2.f)));
    m_seconds += 2 * kFrame;
    // Success is read from the colour, so two bubbles of one colour would count as refused; the
    // caller never swaps those.
    return m_board.GetMyBall() && m_board.GetMyBall()->GetColor() != before;
}

// Touch input takes four frames, at distances 300, 450, 600 and 600 from the cannon. Rules input
// fires at once and lets no frame pass.
void HeadlessPlayer::fire(float rotation) {
    if (m_input == Input::Touches) {
        // Each touch takes effect at the start of the next frame. Every point lies on the line of
        // the aim, so the drag keeps it; its steps are far past the drag threshold.
        m_runner.touchDown(touchFor(rotation, kAimDistance / 2.f));
        frame();
        m_runner.touchMove(touchFor(rotation, kAimDistance * 3.f / 4.f));
        frame();
        m_runner.touchMove(touchFor(rotation));
        frame();
        m_runner.touchUp(touchFor(rotation));
        frame();
        return;
    }
    SharedMembers::getInstance()->m_touchPoint = touchFor(rotation);
    m_mode.OnFingerDown();
    m_mode.OnFingerUp(m_board.GetMyBall());
}

bool HeadlessPlayer::playTurn() {
    waitForShot();
    if (ended() || !m_mode.AcceptsShot()) return false;
    float best = 0.f;
    const bool aimed = m_policy == Policy::Strong ? aimStrongOrSwap(best) : aimSimple(m_board.GetMyBall()->GetColor(), best);
    // Aiming may have swapped and waited, so the level can have ended since the first check.
    if (ended() || !m_mode.AcceptsShot()) return false;
    if (!aimed) best = std::uniform_real_distribution<float>(-60.f, 60.f)(m_random);
    // Up to three releases: the chosen angle, then two random ones. GetIfTouched tells whether the
    // release became a shot.
    for (int attempt = 0; attempt < 3; ++attempt) {
        fire(best);
        if (m_mode.GetIfTouched()) break;
        // Withdrawn: try another angle.
        best = std::uniform_real_distribution<float>(-60.f, 60.f)(m_random);
        frame();
    }
    if (!m_mode.GetIfTouched()) return false;
    // Only a shot that was really fired counts as a turn.
    ++m_turns;
    waitForShot();
    return true;
}

bool HeadlessPlayer::turnAndReport() {
    if (m_betweenTurns && !ended()) m_betweenTurns();
    // Asked again because the hook above may itself have ended the level.
    if (!endReported() && !m_mode.IsGameOver()) {
        // Nothing could be fired: let the clock run and try again.
        if (!playTurn() && !ended()) tick(0.5f);
    }
    // A win plays its sequence out; a loss waits for its report.
    for (float t = 0.f; t < kTurnLimit && m_mode.IsGameOver() && !endReported(); t += kFrame) frame();
    for (float t = 0.f; t < 2.f && m_mode.IsEndPending() && !endReported(); t += kFrame) frame();
    if (!endReported()) return false;
    // Marks every end so far as answered, so the next call reports only a newer one.
    m_endsSeen = m_scene.GameEnds().size();
    return true;
}

// Each pass is one turn or one idle wait, so maxTurns bounds both. With grants = 2 the first two
// losses get more moves and the third closes the level as lost.
bool HeadlessPlayer::play(int maxTurns, int grants, int grantMoves) {
    for (int turn = 0; turn < maxTurns; ++turn) {
        if (!turnAndReport()) continue;
        if (m_scene.GameEnds().back().first) return true;
        if (grants-- > 0) {
            m_scene.AddMovesOrTime(grantMoves);
            continue;
        }
        m_scene.ShowLevelLost();
        tick(2.5f);
        return false;
    }
    return false;
}

bool HeadlessPlayer::playToEnd(int maxTurns) {
    for (int turn = 0; turn < maxTurns; ++turn) {
        if (turnAndReport()) return m_scene.GameEnds().back().first;
    }
    return false;
}
