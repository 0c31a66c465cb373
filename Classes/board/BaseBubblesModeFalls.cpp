// The rules engine's falls, spreading water and the end of the level.
#include "board/BaseBubblesMode.h"

#include <box2d/box2d.h>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <set>

#include "app/SharedFiles.h"
#include "board/Ball.h"
#include "board/BallRope.h"
#include "board/BallRopeManager.h"
#include "board/BaseBubblesModeProtocol.h"
#include "board/DollsBubbleManager.h"
#include "board/TurnBubbleManager.h"
#include "engine/CallFunc.h"
#include "engine/DelayTime.h"
#include "engine/EaseBounceIn.h"
#include "engine/Follow.h"
#include "engine/Log.h"
#include "engine/ParticleSystem.h"
#include "engine/MoveTo.h"
#include "engine/Repeat.h"
#include "engine/Sequence.h"

namespace {
// The flat cells from CellData are indexed as row * kColumns + col, so this must be the same width
// the protocol uses for its rows.
constexpr int kColumns = BoardProtocol::kCellColumns;
// A row of the falling test's flat copy: the columns and an empty cell at each end.
constexpr int kFlatWidth = kColumns + 2;

// Compares rows alone. Together with a stable sort, bubbles of one row keep the order in which
// they were found, which is by column.
bool sort_by_row(const Ball* a, const Ball* b) { return a->GetRow() < b->GetRow(); }

// A random push for a bubble that drops off the board.
void pushFalling(Ball* ball) {
    b2Body* body = ball->GetBody();
    if (!body) return;
    // This has to come before the force, because Box2D ignores forces on bodies that are not
    // dynamic.
    ball->SetBodyDynamic(true);
    // lrand48 gives 0 to 2^31 - 1, so the scaling by 2^-31 brings it to the range from 0 to 1. The
    // push then lies between -0.5 and 0.5 sideways and between 0.5 and 1.5 along y, so the y part
    // is never zero.
    const float u1 = static_cast<float>(lrand48() * std::ldexp(1.0, -31));
    const float u2 = static_cast<float>(lrand48() * std::ldexp(1.0, -31));
    body->ApplyForceToCenter(b2Vec2(u1 - 0.5f, u2 + 0.5f), true);
}
}  // namespace

// --- falls ----------------------------------------------------------------------------------------

bool BaseBubblesMode::RemoveAdditionalCalc(int row, int col) {
    // A filled m_floodHolds means that FindFallingFlat is at work, and the flood then runs on its
    // copy instead of on the bubbles. Otherwise this function calls itself from bubble to bubble.
    if (!m_floodHolds.empty()) return FloodFlat(row, col);
    Ball* ball = m_protocol->GetBubbleAtIndex(row, col, false);
    // This test ends the recursion: at the edges, where the lookup must give null, at empty cells,
    // and at bubbles visited before. m_reached has to be reset before a new flood, as FindFalling
    // does.
    if (!ball || ball->GetColor() == ColorEmpty || ball->m_reached) return false;
    ball->m_reached = true;
    // Rows are shifted by half a bubble, so a bubble touches two cells in the row above and two in
    // the row below: col and d. From row 3, column 4 these are columns 4 and 5; from row 2, column
    // 4 they are 4 and 3.
    const int d = row % 2 != 0 ? col + 1 : col - 1;
    RemoveAdditionalCalc(row - 1, col);
    RemoveAdditionalCalc(row - 1, d);
    RemoveAdditionalCalc(row + 1, col);
    RemoveAdditionalCalc(row + 1, d);
    RemoveAdditionalCalc(row, col - 1);
    RemoveAdditionalCalc(row, col + 1);
    return true;
}

// Does the work of RemoveAdditionalCalc with a stack of indices instead of recursion, so a large
// cluster does not deepen the call stack. It returns true if the start cell held a bubble that was
// not yet reached.
bool BaseBubblesMode::FloodFlat(int row, int col) {
    if (row < 0 || row >= m_floodRows || col < 0 || col >= kColumns) return false;
    // The copy has a border of empty cells all round, so that no neighbour needs a bounds check.
    constexpr int w = kFlatWidth;
    // The border shifts both row and column by one. With 10 columns w would be 12, and row 2,
    // column 3 would become 3 * 12 + 4 = 40.
    const int start = (row + 1) * w + col + 1;
    if (!m_floodHolds[static_cast<size_t>(start)] || m_floodReached[static_cast<size_t>(start)]) return false;
    // Cells are marked when pushed, not when popped, so no cell gets onto the stack twice.
    m_floodReached[static_cast<size_t>(start)] = 1;
    m_floodStack.clear();
    m_floodStack.push_back(start);
    while (!m_floodStack.empty()) {
        const int i = m_floodStack.back();
        m_floodStack.pop_back();
        // Dividing by w and taking off the border row gives back the board row, whose parity
        // decides the shift. In the example above, 40 / 12 - 1 = 2 is even, so d is -1 and the
        // neighbours are 28, 27, 52, 51, 39 and 41.
        const int d = (i / w - 1) % 2 != 0 ? 1 : -1;
        const int next[] = {i - w, i - w + d, i + w, i + w + d, i - 1, i + 1};
        for (int n : next) {
            const size_t k = static_cast<size_t>(n);
            if (!m_floodHolds[k] || m_floodReached[k]) continue;
            m_floodReached[k] = 1;
            m_floodStack.push_back(n);
        }
    }
    return true;
}

// Returns the bubbles that have no chain of touching bubbles up to row 0. Those in `gone` are
// treated as already removed, so a caller can ask what would fall without changing the board's
// colours.
std::vector<Ball*> BaseBubblesMode::FindFalling(const std::vector<Ball*>& gone) {
    // The flood runs on a flat copy of which cells hold a bubble and which are reached, built from
    // the board's flat cells, so that its many lookups touch no bubble; a store with cells off the
    // board is flooded directly.
    if (m_protocol->HasFlatCells()) return FindFallingFlat(gone);
    const auto& store = m_protocol->GetBubbles();
    for (const auto& [row, cols] : store) {
        for (const auto& [col, ball] : cols) {
            // Resets the marks of the last flood. A bubble in `gone` starts as reached, which does
            // two things at once: the flood stops at it, and the collecting loop below does not
            // list it.
            if (ball) ball->m_reached = !gone.empty() && std::find(gone.begin(), gone.end(), ball) != gone.end();
        }
    }
    auto top = store.find(0);
    if (top != store.end()) {
        // The column numbers are copied first, so the flood's lookups do not run while this row of
        // the store is being iterated.
        std::vector<int> cols;
        for (const auto& [col, ball] : top->second) cols.push_back(col);
        for (int col : cols) RemoveAdditionalCalc(0, col);
    }
    std::vector<Ball*> falling;
    for (const auto& [row, cols] : store) {
        for (const auto& [col, ball] : cols) {
            if (ball && ball->GetColor() != ColorEmpty && !ball->m_reached) falling.push_back(ball);
        }
    }
    return falling;
}

// Gives the same list as the slower way in FindFalling, but keeps its marks in m_floodHolds and
// m_floodReached. Both are filled here and emptied before the return, and m_floodRows belongs to
// the same pass.
std::vector<Ball*> BaseBubblesMode::FindFallingFlat(const std::vector<Ball*>& gone) {
    constexpr int w = kFlatWidth;
    Ball* const* board = m_protocol->CellData();
    m_floodRows = m_protocol->CellRows();
    // Two extra rows and two extra columns form the border: 12 rows of 10 columns would take 14 *
    // 12 = 168 cells. Even a board without rows gives a non-empty copy.
    const size_t cells = static_cast<size_t>((m_floodRows + 2) * w);
    m_floodHolds.assign(cells, 0);
    m_floodReached.assign(cells, 0);
    for (int row = 0; row < m_floodRows; ++row) {
        Ball* const* line = board + row * kColumns;
        char* holds = &m_floodHolds[static_cast<size_t>((row + 1) * w + 1)];
        for (int col = 0; col < kColumns; ++col) holds[col] = line[col] && line[col]->GetColor() != ColorEmpty ? 1 : 0;
    }
    // A bubble taken as gone neither holds nor falls: the flood passes it by.
    for (Ball* ball : gone) {
        if (!ball) continue;
        const int row = ball->GetRow();
        const int col = ball->GetColumn();
        // The bubble's own row and column are trusted only if that cell really holds this bubble;
        // otherwise the scan below looks for it.
        if (row >= 0 && row < m_floodRows && col >= 0 && col < kColumns && board[row * kColumns + col] == ball) {
            m_floodHolds[static_cast<size_t>((row + 1) * w + col + 1)] = 0;
            continue;
        }
        // Filed under a cell other than its own (or not filed at all).
        for (int i = 0; i < m_floodRows * kColumns; ++i) {
            // The scan does not stop at the first hit, so a bubble filed under several cells is
            // cleared from each of them.
            if (board[i] == ball) m_floodHolds[static_cast<size_t>((i / kColumns + 1) * w + i % kColumns + 1)] = 0;
        }
    }
    if (m_floodRows > 0) {
        for (int col = 0; col < kColumns; ++col) {
            // Goes through RemoveAdditionalCalc, which passes on to FloodFlat because m_floodHolds
            // is filled at this point.
            if (board[col]) RemoveAdditionalCalc(0, col);
        }
    }
    // Rows, then columns, ascending: the store's own order.
    std::vector<Ball*> falling;
    for (int row = 0; row < m_floodRows; ++row) {
        Ball* const* line = board + row * kColumns;
        const size_t at = static_cast<size_t>((row + 1) * w + 1);
        for (int col = 0; col < kColumns; ++col) {
            Ball* ball = line[col];
            if (!ball) continue;
            // The result is written back, so m_reached is current after this way too. A bubble
            // from `gone` ends up as not reached here, and it stays out of the list because its
            // entry in m_floodHolds is 0.
            ball->m_reached = m_floodReached[at + static_cast<size_t>(col)] != 0;
            if (m_floodHolds[at + static_cast<size_t>(col)] && !ball->m_reached) falling.push_back(ball);
        }
    }
    // Clearing is part of the logic, not just tidying: as long as m_floodHolds has content,
    // RemoveAdditionalCalc would flood this old copy instead of the board.
    m_floodHolds.clear();
    m_floodReached.clear();
    return falling;
}

// Deals with the bubbles that lost their hold. Each one slides up, hangs on a rope or falls, and
// its cell on the board is emptied at once while a spare from the pool plays the fall. Returns
// whether the level is won.
bool BaseBubblesMode::RemoveAdditional() {
    std::vector<Ball*> falling = FindFalling();
    const int n = static_cast<int>(falling.size());
    m_lastFallCount = n;
    m_fallTotal += n;
    m_protocol->DrawDeathRowSequence(m_fallTotal);
    std::vector<Ball*> spares;
    m_protocol->AllocBallsToFall(n, spares);
    // Upper rows come first. Each way of handling a bubble empties its cell, so the places left by
    // upper bubbles are already free when SlideUp looks for one for a lower bubble.
    std::stable_sort(falling.begin(), falling.end(), sort_by_row);
    int fell = 0;
    for (int i = 0; i < n && i < static_cast<int>(spares.size()); ++i) {
        Ball* ball = falling[static_cast<size_t>(i)];
        Ball* spare = spares[static_cast<size_t>(i)];
        ball->SetIsHint(false);
        const int gravity = m_protocol->GravityPercent();
        // SlideUp stands last because it changes the board when it succeeds; the avatar and the
        // chance are ruled out before it. If it finds no place, the bubble goes on to the rope
        // test and the normal fall.
        if (gravity > 0 && ball->GetColor() != ColorAvatar && lrand48() % 100 <= gravity && SlideUp(ball, falling)) {
            // The spare plays no fall: back to the pool at once rather than held for good.
            m_protocol->ReleaseBallToFall(spare);
            continue;
        }
        if (BallRopeManager* ropes = m_protocol->GetRopeManager()) {
            if (BallRope* rope = ropes->BallShouldFall(ball)) {
                // When HangOnRope returns true the rope keeps the spare, so it must not go back to
                // the pool here. On false nothing uses the spare.
                if (!HangOnRope(ball, spare, rope)) m_protocol->ReleaseBallToFall(spare);
                continue;
            }
        }
        // Counts real falls alone; bubbles that slid up or met a rope have left the loop before
        // this. The end of the level below depends on it.
        ++fell;
        AddScore(FallScore());
        int label = 0;
        // The points are added one bubble at a time above, and the label merely shows them in
        // groups of seven. With ten falling bubbles the seventh shows seven times FallScore() and
        // the tenth shows three times.
        if ((i + 1) % 7 == 0) {
            label = FallScore() * 7;
        } else if (i + 1 == n) {
            label = FallScore() * ((i + 1) % 7);
        }
        if (label > 0) {
            ball->runScoreAnimation(label);
            m_protocol->RunParticles(SharedFiles::getInstance()->GetStarsMagicParticle(), ball->GetSprite()->getPosition(),
                                     true, 0);
        }
        DollsBubbleManager* dolls = m_protocol->GetDollsBubbleManager();
        // The doll is looked up, along with its frame name, before BallRemoved tells the manager
        // that the bubble is gone. The position is also read in time, since AnimateFallingBall
        // empties the bubble.
        const bool doll = dolls && dolls->isDoll(ball);
        const char* frame = doll ? dolls->getTeddyFrameName(ball) : nullptr;
        if (dolls) dolls->BallRemoved(ball);
        if (doll) AnimateBabyFall(ball->GetSprite()->getPosition(), ball, frame);
        if (TurnBubbleManager* turns = m_protocol->GetTurnBubbleManager()) turns->BallRemoved(ball);
        BaseBubblesModeProtocol* protocol = m_protocol;
        // The spare returns to the pool once its fall has ended, seconds after this function. The
        // lambda holds the protocol and the spare, not this mode, so those two must last that
        // long.
        AnimateFallingBall(ball, spare, [protocol, spare] {
            protocol->fallBubble(spare);
            protocol->ReleaseBallToFall(spare);
        });
        m_protocol->movedBubbles(spare);
    }
    bool ended = false;
    // With nothing in the air a won level is reported at once. Otherwise it is first checked
    // silently, and a second check after one second reports it, so the falling bubbles are seen
    // first.
    if (fell == 0 && CheckGameEnd(true)) {
        ended = true;
    } else {
        ended = CheckGameEnd(false);
        if (ended) AfterDelay(1.f, [this] { CheckGameEnd(true); });
    }
    if (n > 0) {
        PlaySound(SharedFiles::getInstance()->GetComboSound());
        // The sound comes with any falling bubble, but the combo display is left out once the
        // level is won.
        if (!ended) m_protocol->DrawCombo(n);
    }
    return ended;
}

void BaseBubblesMode::RunBombGalaxy(const engine::Vec2& at, int color) {
    auto* swirl = dynamic_cast<engine::ParticleSystem*>(
        m_protocol->RunParticles(SharedFiles::getInstance()->GetGalaxyParticle(), at, true, 0));
    // The cast gives null if no particle system came back, and then there is nothing to colour.
    if (!swirl) return;
    const engine::Color3B rgb = Ball::GetColor(color);
    const engine::Color4F tint(rgb.r / 255.f, rgb.g / 255.f, rgb.b / 255.f, 1.f);
    // Start and end get the same tint, so the particles keep one colour for their whole life.
    swirl->setStartColor(tint);
    swirl->setEndColor(tint);
    swirl->setDuration(0.3f);
    swirl->setLife(0.3f);
    swirl->setLifeVar(0.05f);
    swirl->setAutoRemoveOnFinish(true);
    // The effect has its natural size at a bubble diameter of 30; a diameter of 45 gives a scale
    // of 1.5.
    swirl->setScale(static_cast<float>(Diameter() / 30.0));
}

// Moves a loose bubble up its own column to the first bubble that holds, or to row 0 if there is
// none. Returns false without changing anything if no empty cell is there to take it.
bool BaseBubblesMode::SlideUp(Ball* ball, const std::vector<Ball*>& falling) {
    const int row = ball->GetRow();
    const int col = ball->GetColumn();
    engine::log(engine::LogLevel::Debug, "BaseBubblesMode", "Processing bubble (%d, %d)", row, col);
    Ball* target = nullptr;
    bool found = false;
    for (int r = row - 1; r >= 0 && !found; --r) {
        Ball* above = m_protocol->GetBubbleAtIndex(r, col, false);
        // Other falling bubbles are no support, so the search passes over them as if their cells
        // were empty. For a bubble in row 7 with the first holding one in row 4, the target is row
        // 5.
        if (!above || above->GetColor() == ColorEmpty || std::find(falling.begin(), falling.end(), above) != falling.end()) {
            continue;
        }
        found = true;
        Ball* below = m_protocol->GetBubbleAtIndex(r + 1, col, false);
        // The place needs a Ball object with the empty colour, since a null cell cannot take over
        // the look. If the bubble itself sits right under the holder, there is no target.
        if (below && below != ball && below->GetColor() == ColorEmpty) target = below;
    }
    if (!found) {
        Ball* top = m_protocol->GetBubbleAtIndex(0, col, false);
        if (top && top->GetColor() == ColorEmpty) target = top;
    }
    // With nowhere to stick to the bubble falls as any other: left in place it would float unheld.
    if (!target) return false;
    engine::log(engine::LogLevel::Debug, "BaseBubblesMode", "Stick to bubble (%d, %d)", target->GetRow(),
                target->GetColumn());
    target->copyVisualFrom(ball, true);
    m_protocol->movedBubbles(target);
    TrackableSprite* sprite = target->GetSprite();
    // The objects stay in their cells and just the look changes hands. The target's own place is
    // read before its sprite jumps to the old bubble's position, from where it travels home in 0.2
    // s.
    const engine::Vec2 home = sprite->getPosition();
    sprite->setPosition(ball->GetSprite()->getPosition());
    sprite->runAction(engine::EaseBounceIn::create(engine::MoveTo::create(0.2f, home)));
    ball->setNone(true, true);
    return true;
}

bool BaseBubblesMode::HangOnRope(Ball* ball, Ball* spare, BallRope* rope) {
    BallRopeManager* ropes = m_protocol->GetRopeManager();
    // The tie is chosen by the bubble's UID. Anything that is not the rope's first bubble is taken
    // as its second, so the caller must pass a bubble that belongs to this rope.
    TrackableSprite* end = ball->GetUID() == rope->GetUid1() ? rope->GetTie1() : rope->GetTie2();
    const int state = rope->GetReleased();
    bool hangs = false;
    if ((state == 1 || state == 2) && end && end->getB2Body()) {
        // The spare hangs from the rope's loose end in the bubble's place; the rope hands it on
        // when it is freed.
        // A spare's cell is off the board already, so no lookup of a cell finds it.
        spare->copyVisualFrom(ball, true);
        spare->SetBoard(m_protocol);
        // The Box2D body of the tie now points to the spare, so the spare must not be reused while
        // the rope still refers to it.
        end->getB2Body()->GetUserData().pointer = reinterpret_cast<uintptr_t>(spare);
        TrackableSprite* sprite = spare->GetSprite();
        sprite->setPosition(end->getPosition());
        sprite->setVisible(true);
        sprite->runAction(engine::Follow::create(end));
        m_protocol->movedBubbles(spare);
        hangs = true;
    } else {
        ropes->BallRemoved(ball);
        m_protocol->explodeBubble(ball);
    }
    // Freeing comes after the spare has been attached, because the rope can hand on just what it
    // already carries.
    if (state == 2) ropes->FreeRope(rope);
    // The cell is emptied whether the bubble hangs or bursts. It comes last, since the look and
    // the UID are read from the bubble before.
    ball->setNone(true, true);
    return hangs;
}

// The spare takes over look and position and plays the fall, so the cell on the board is free at
// once. `done` is called after the hold time, not when the spare reaches the ground, and it must
// not be empty.
void BaseBubblesMode::AnimateFallingBall(Ball* ball, Ball* spare, const std::function<void()>& done) {
    spare->copyVisualFrom(ball, true);
    if (spare->GetShield() > 0) spare->SetShield(0);
    TrackableSprite* sprite = spare->GetSprite();
    sprite->setPosition(ball->GetSprite()->getPosition());
    sprite->setVisible(true);
    sprite->SetUsePhysics(true);
    if (b2Body* body = spare->GetBody()) {
        // Waking also restarts the sleep timer.
        body->SetAwake(true);
    }
    const int color = spare->GetColor();
    // The colour test comes first because HandleAvatarFalling reports a found gift. It returns
    // true in each case, so avatar and gift both fall straight, with damping and without the
    // random push.
    const bool straight = (color == ColorAvatar || color == ColorGift) && HandleAvatarFalling(spare);
    // This is how long the spare stays out of the pool: a minute for avatar and gift, ten seconds
    // for the rest.
    const float hold = color == ColorAvatar || color == ColorGift ? 60.f : 10.f;
    std::function<void()> finish = done;
    sprite->runAction(engine::Sequence::create({engine::CallFunc::create([spare, straight] {
                                                    b2Body* body = spare->GetBody();
                                                    if (!body) return;
                                                    if (straight) {
                                                        spare->SetBodyDynamic(true);
                                                        body->SetLinearDamping(2.f);
                                                    } else {
                                                        pushFalling(spare);
                                                    }
                                                }),
                                                engine::DelayTime::create(hold),
                                                engine::CallFunc::create([finish] { finish(); })}));
    ball->setNone(true, true);
}

bool BaseBubblesMode::HandleAvatarFalling(Ball* ball) {
    if (ball->GetColor() == ColorGift) m_protocol->FoundGift();
    return true;
}

// --- spreading water ------------------------------------------------------------------------------

void BaseBubblesMode::AfterBubblesLoaded() {
    int colours = 0;
    for (const auto& [code, count] : m_protocol->GetColorCensus()) {
        // Only codes 1 to 8 count as colours here, and a code whose count has dropped to zero is
        // left out.
        if (code >= 1 && code <= 8 && count > 0) ++colours;
    }
    m_colorsCount = colours;
    for (Ball* seed : m_protocol->GetSpreadingBalls()) {
        // Each patch is named after the UID of the first seed found in it. If the seeds 5 and 9
        // are joined by bubbles of the same type, both are filed under 5 and the turn of seed 9 is
        // skipped.
        if (m_spreadGroups.count(seed->GetUID())) continue;
        std::vector<Ball*> stack{seed};
        std::set<Ball*> visited;
        while (!stack.empty()) {
            Ball* p = stack.back();
            stack.pop_back();
            if (!visited.insert(p).second) continue;
            // CanSpread also lets dry bubbles through, so they do get onto the stack. Dropping
            // them here keeps the patch to the bubbles that already have water.
            if (p->GetSpreadingType() == 0) continue;
            const int r = p->GetRow();
            const int c = p->GetColumn();
            for (const auto& [nr, nc] : Cells{{r + 1, c}, {r - 1, c}, {r, c - 1}, {r, c + 1}}) {
                if (CanSpread(seed->GetSpreadingType(), nr, nc)) stack.push_back(m_protocol->GetBubbleAtIndex(nr, nc, false));
            }
            m_spreadGroups[p->GetUID()] = seed->GetUID();
        }
    }
}

// A cell can take water of a type if it is dry or already has that type, has a playable colour and
// is not snow. True also means that the cell holds a bubble, so callers push the lookup's result
// without a null test.
bool BaseBubblesMode::CanSpread(int type, int row, int col) {
    Ball* ball = m_protocol->GetBubbleAtIndex(row, col, false);
    if (!ball) return false;
    const int own = ball->GetSpreadingType();
    return (own == 0 || own == type) && IsPlayableColor(ball->GetColor()) && !ball->GetIsSnow();
}

// Lets each patch grow by at most one bubble per call. From a seed it walks through bubbles of the
// patch's type until it meets a dry one, which joins the patch and ends the search.
void BaseBubblesMode::SpreadSeeds() {
    const std::vector<Ball*> seeds = m_protocol->GetSpreadingBalls();
    std::set<int> grown;
    auto patchOf = [this](Ball* ball) {
        auto it = m_spreadGroups.find(ball->GetUID());
        return it == m_spreadGroups.end() ? -1 : it->second;
    };
    for (Ball* seed : seeds) {
        const int patch = patchOf(seed);
        // A patch can have several seeds. Once one of them has made it grow, the others are
        // skipped; without this a patch would grow once for each seed.
        if (grown.count(patch)) continue;
        const int type = seed->GetSpreadingType();
        std::vector<Ball*> stacks[4];  // right, left, down, up
        stacks[0].push_back(seed);
        std::set<Ball*> visited;
        for (;;) {
            std::vector<Ball*>* stack = nullptr;
            // The first stack that is not empty wins, so the search goes right as long as it can,
            // then left, down and up. If the seed's right and upper neighbours are both dry, the
            // right one gets the water.
            for (auto& s : stacks) {
                if (!s.empty()) {
                    stack = &s;
                    break;
                }
            }
            if (!stack) break;
            Ball* p = stack->back();
            stack->pop_back();
            if (visited.count(p) || grown.count(patchOf(p))) continue;
            visited.insert(p);
            if (p->GetSpreadingType() == 0) {
                // Filing the new bubble under the patch makes its later turns as a seed count for
                // the same patch.
                m_spreadGroups[p->GetUID()] = patch;
                p->SetSpreadingType(type);
                m_protocol->RunParticles(SharedFiles::getInstance()->GetWaterSplashParticle(), p->GetSprite()->getPosition(),
                                         true, 0);
                grown.insert(patch);
                break;
            }
            const int r = p->GetRow();
            const int c = p->GetColumn();
            if (CanSpread(type, r + 1, c)) stacks[2].push_back(m_protocol->GetBubbleAtIndex(r + 1, c, false));
            if (CanSpread(type, r - 1, c)) stacks[3].push_back(m_protocol->GetBubbleAtIndex(r - 1, c, false));
            if (CanSpread(type, r, c - 1)) stacks[1].push_back(m_protocol->GetBubbleAtIndex(r, c - 1, false));
            if (CanSpread(type, r, c + 1)) stacks[0].push_back(m_protocol->GetBubbleAtIndex(r, c + 1, false));
        }
    }
}

// --- the end of the level -------------------------------------------------------------------------

bool BaseBubblesMode::CheckGameEnd(bool notify) {
    // A first value other than 0 means that the level goes on. With notify false this is a pure
    // question, which RemoveAdditional uses to delay the report.
    if (CheckIfLowInitRows().first != 0) return false;
    if (notify) m_protocol->OnGameEnd(true, EOnGameEndWon);
    return true;
}

void BaseBubblesMode::GameIsOver() {
    // Both flags are set before any animation starts, so they already hold while the board shakes.
    m_ifTouched = true;
    m_gameOver = true;
    const float quarter = static_cast<float>(Diameter() / 4);
    for (const auto& [row, cols] : m_protocol->GetBubbles()) {
        for (const auto& cell : cols) {
            // A named copy, not the structured binding: lambdas capture bindings only from C++20 on.
            Ball* ball = cell.second;
            if (!ball) continue;
            TrackableSprite* sprite = ball->GetSprite();
            const engine::Vec2 at = sprite->getPosition();
            // One swing takes 0.04 + 0.04 s and eight of them 0.64 s. The same 0.64 stands in the
            // delay at the end of this function, so the two must change together. MoveTo aims at
            // fixed points, so the swings do not drift.
            engine::FiniteTimeAction* shake = engine::Repeat::create(
                engine::Sequence::create({engine::MoveTo::create(0.04f, engine::Vec2(at.x - quarter, at.y)),
                                          engine::MoveTo::create(0.04f, engine::Vec2(at.x + quarter, at.y))}),
                8);
            sprite->runAction(engine::Sequence::create({shake, engine::CallFunc::create([ball] {
                                                            // Empty cells shake as well, and the colour is
                                                            // tested after the shake, so a cell emptied in the
                                                            // meantime does not drop.
                                                            if (ball->GetColor() == ColorEmpty) return;
                                                            ball->GetSprite()->SetUsePhysics(true);
                                                            if (b2Body* body = ball->GetBody()) {
                                                                body->SetAwake(true);
                                                                pushFalling(ball);
                                                            }
                                                        })}));
            // The ropes let go of the bubble right away, before the shake is over, so no rope
            // still counts on it when it drops.
            if (BallRopeManager* ropes = m_protocol->GetRopeManager()) ropes->BallRemoved(ball);
        }
    }
    // The cannon always exists, unlike the bubble of the first cell.
    AfterDelay(0.64f + 1.8f, [this] { m_protocol->OnGameOverAnimEnd(); });
}
