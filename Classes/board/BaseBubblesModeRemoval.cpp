// The rules engine's landing, matching and removal: the group flood over the hexagonal grid,
// and which layer each removal takes off a bubble.
#include "board/BaseBubblesMode.h"

#include <box2d/box2d.h>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <set>

#include "app/SharedFiles.h"
#include "board/Ball.h"
#include "board/BallRopeManager.h"
#include "board/BoardProtocol.h"
#include "board/BaseBubblesModeProtocol.h"
#include "board/DollsBubbleManager.h"
#include "engine/DelayTime.h"
#include "engine/Log.h"

// --- landing and matching -------------------------------------------------------------------------

BaseBubblesMode::Cells BaseBubblesMode::GetCloseBubblesIndices(int row, int col, int radius) {
    Cells cells;
    if (radius < 1) {
        ENGINE_CHECK(false, "Not Supported");
        return cells;
    }
    if (radius > 2) return cells;
    // Odd rows sit half a cell to the right, so the diagonal neighbours depend on the row's
    // parity: (3,4) touches (2,4), (2,5), (4,4) and (4,5), while (2,4) touches (1,3), (1,4), (3,3)
    // and (3,4). Radius 1 gives 6 cells and radius 2 gives 18. Nothing is clipped to the board, so
    // cells may be negative or past the edge, and callers must cope with finding no bubble there.
    cells = {{row, col - 1}, {row, col + 1}};
    if (radius == 2) {
        // Rows two apart have the same parity, so these columns hold for odd and even rows alike.
        cells.insert(cells.end(), {{row, col - 2}, {row, col + 2}, {row - 2, col}, {row + 2, col}, {row - 2, col - 1},
                                   {row + 2, col - 1}, {row - 2, col + 1}, {row + 2, col + 1}});
    }
    if (row % 2 != 0) {
        cells.insert(cells.end(), {{row - 1, col}, {row - 1, col + 1}, {row + 1, col}, {row + 1, col + 1}});
        if (radius == 2) {
            cells.insert(cells.end(), {{row - 1, col + 2}, {row + 1, col + 2}, {row - 1, col - 1}, {row + 1, col - 1}});
        }
    } else {
        cells.insert(cells.end(), {{row - 1, col - 1}, {row - 1, col}, {row + 1, col - 1}, {row + 1, col}});
        if (radius == 2) {
            cells.insert(cells.end(), {{row - 1, col - 2}, {row + 1, col - 2}, {row - 1, col + 1}, {row + 1, col + 1}});
        }
    }
    return cells;
}

// Lists every column of the row, the centre's own included, and only for radius 1; a larger radius
// gives an empty list.
BaseBubblesMode::Cells BaseBubblesMode::GetRowBubblesIndices(int row, int radius) {
    Cells cells;
    if (radius < 1) {
        ENGINE_CHECK(false, "Not Supported");
        return cells;
    }
    if (radius > 1) return cells;
    for (int c = 0; c < BoardProtocol::kCellColumns; ++c) cells.emplace_back(row, c);
    return cells;
}

// The centre comes first and is taken whatever its colour, while the cells around it must hold a
// matchable colour. RemoveBall uses this for the blast of a bomb.
std::vector<Ball*> BaseBubblesMode::InnerRemoveCalc(int row, int col, int radius) {
    std::vector<Ball*> out;
    if (Ball* self = m_protocol->GetBubbleAtIndex(row, col, false)) out.push_back(self);
    for (const auto& [r, c] : GetCloseBubblesIndices(row, col, radius)) {
        Ball* ball = m_protocol->GetBubbleAtIndex(r, c, false);
        if (ball && IsMatchableColor(ball->GetColor())) out.push_back(ball);
    }
    return out;
}

// The colour rule is that of InnerRemoveCalc, applied along the row; a radius above 1 leaves just
// the centre.
std::vector<Ball*> BaseBubblesMode::InnerRemoveCalcDeathRow(int row, int col, int radius) {
    std::vector<Ball*> out;
    if (Ball* self = m_protocol->GetBubbleAtIndex(row, col, false)) out.push_back(self);
    for (const auto& [r, c] : GetRowBubblesIndices(row, radius)) {
        Ball* ball = m_protocol->GetBubbleAtIndex(r, c, false);
        if (ball && IsMatchableColor(ball->GetColor())) out.push_back(ball);
    }
    return out;
}

std::vector<Ball*> BaseBubblesMode::Neighbours(int row, int col) {
    std::vector<Ball*> out;
    for (const auto& [r, c] : GetCloseBubblesIndices(row, col, 1)) {
        if (Ball* ball = m_protocol->GetBubbleAtIndex(r, c, false)) out.push_back(ball);
    }
    return out;
}

// Settles a shot at m_shotRow, m_shotCol: shielded bubbles it hit lose a layer first, then the
// group in m_toRemove either starts to pop or the shot stays and nudges its neighbours. The group
// must have been collected before this runs.
void BaseBubblesMode::OnBallPathAnimationFinished() {
    ResetMotionStreak();
    const int row = m_shotRow;
    const int col = m_shotCol;
    Ball* landed = m_protocol->GetBubbleAtIndex(row, col, false);
    if (!landed) {
        engine::log(engine::LogLevel::Error, "BaseBubblesMode", "bug at  %d, %d", row, col);
        return;
    }
    for (Ball* shielded : m_shieldedHit) {
        // The empty callbacks keep these bubbles out of the removal chain, so they neither advance
        // m_removeIndex nor end the turn.
        RemoveBall(shielded, engine::DelayTime::create(0.f), engine::DelayTime::create(0.f), [] {}, [] {}, true);
    }
    // Three bubbles are needed to pop, except that a shot below the cannon pops any group that is
    // not empty.
    if (m_toRemove.size() >= 3 || (m_shotBelowCannon && !m_toRemove.empty())) {
        m_popTotal += static_cast<int>(m_toRemove.size());
        m_protocol->DrawMultiColorSequence(m_popTotal);
        // RemoveBalls reads this index to choose its bubble and to score it, so it must be reset
        // before the call.
        m_removeIndex = 0;
        RemoveBalls();
    } else {
        RecoilNeighbours(row, col, landed->GetSprite()->getPosition(), false);
        PlaySound(SharedFiles::getInstance()->GetBallApearSound());
        landed->updateSprite();
        landed->runScaleAnimation(0.7f, static_cast<float>(0.15 / (Diameter() / 24)));
        AfterDelay(0.f, [this, landed] { OnBallPathAnimationFinishedDelayed(landed); });
    }
    m_protocol->SetTargetVisibility(false);
}

// Adds to m_toRemove without clearing it: bubbles already there count as listed and are not added
// twice. The result is always 1 and says nothing about the group's size.
int BaseBubblesMode::RemoveCalc(int row, int col, int color, bool first, bool force) {
    FloodGroup(row, col, color, first, force, false, m_toRemove);
    return 1;
}

// Floods into a list of its own, so m_toRemove stays untouched. The starting bubble joins even if
// its colour differs from the one asked for, provided it passes the shield and colour range tests.
std::vector<Ball*> BaseBubblesMode::FindGroup(int row, int col, int color) const {
    std::vector<Ball*> group;
    FloodGroup(row, col, color, true, false, false, group);
    return group;
}

// The cell is still empty, so the shot itself is added to the count: two matching bubbles reached
// from it give 3. Beside an open absorber the answer is 0, not 1.
int BaseBubblesMode::GroupIfLanded(int row, int col, int color) const {
    if (AbsorberBeside(row, col)) return 0;
    return static_cast<int>(LandedGroup(row, col, color).size()) + 1;
}

std::vector<Ball*> BaseBubblesMode::LandedGroup(int row, int col, int color) const {
    std::vector<Ball*> group;
    if (AbsorberBeside(row, col)) return group;
    FloodGroup(row, col, color, true, false, true, group);
    return group;
}

// An absorber still under a shield does not count.
Ball* BaseBubblesMode::AbsorberBeside(int row, int col) const {
    // The last one met, as the firing step has always flown the shot to it.
    Ball* absorber = nullptr;
    for (const auto& [r, c] : GetCloseBubblesIndices(row, col, 1)) {
        Ball* near = m_protocol->GetBubbleAtIndex(r, c, false);
        if (near && near->GetShield() <= 0 && near->GetColor() == ColorAbsorber) absorber = near;
    }
    return absorber;
}

// FloodGroupFlat returns false only before it has added anything, so the fallback starts from the
// same list. Keep it that way, or a failed first attempt would leave members behind.
void BaseBubblesMode::FloodGroup(int row, int col, int color, bool first, bool force, bool landingFree,
                                 std::vector<Ball*>& group) const {
    if (!FloodGroupFlat(row, col, color, first, force || landingFree, group)) {
        FloodGroupInStore(row, col, color, first, force || landingFree, group);
    }
}

// Breadth-first search where only cells that join spread further. A listed bubble is refused on a
// later visit, which is what ends the search. The forcing flag lets the starting cell spread
// although it holds no joining bubble, as when a landing is only being tried out.
void BaseBubblesMode::FloodGroupInStore(int row, int col, int color, bool first, bool forcing,
                                        std::vector<Ball*>& group) const {
    std::vector<SRemoveCalc> work{SRemoveCalc{row, col, first, false}};
    for (size_t i = 0; i < work.size(); ++i) {
        // Copied, not referenced, because push_back below may move the vector's storage.
        const SRemoveCalc item = work[i];
        if (JoinsGroup(item.row, item.col, color, item.first, item.nearFirst, group) || forcing) {
            const int r = item.row;
            const int c = item.col;
            // Column of the second diagonal neighbour: from (5,3) it is 4, from (4,3) it is 2.
            const int d = r % 2 != 0 ? c + 1 : c - 1;
            for (const auto& [nr, nc] : Cells{{r - 1, c}, {r - 1, d}, {r + 1, c}, {r + 1, d}, {r, c - 1}, {r, c + 1}}) {
                work.push_back(SRemoveCalc{nr, nc, false, item.first});
            }
        }
        // Only the starting cell may spread without joining; left set, the flag would carry the
        // search across the board regardless of colour.
        forcing = false;
    }
}

// Does the search of FloodGroupInStore on the plain cell array, with marks per cell in place of a
// scan of the group for each visit. Any change to the joining or spreading rules has to hold in
// both.
bool BaseBubblesMode::FloodGroupFlat(int row, int col, int color, bool first, bool forcing,
                                     std::vector<Ball*>& group) const {
    if (!m_protocol->HasFlatCells()) return false;
    constexpr int w = BoardProtocol::kCellColumns;
    const int rows = m_protocol->CellRows();
    Ball* const* cells = m_protocol->CellData();
    const auto on = [rows](int r, int c) { return r >= 0 && r < rows && c >= 0 && c < w; };
    // A mark per cell: in the group, and queued as a neighbour of the landing cell or of another.
    // A cell is queued at most once each way: a later visit of the same kind could only fail, and
    // a slimed neighbour of the landing cell refused from it may still join from elsewhere.
    constexpr unsigned char kListed = 1;
    constexpr unsigned char kQueuedNear = 2;
    constexpr unsigned char kQueuedFar = 4;
    // The marks and the work list are members reused by each call, so two floods on one object
    // must not overlap.
    m_groupMarks.assign(static_cast<size_t>(rows * w), 0);
    for (Ball* ball : group) {
        const int r = ball ? ball->GetRow() : -1;
        const int c = ball ? ball->GetColumn() : -1;
        // A member not filed under its own cell: only the search over the group tells.
        if (!on(r, c) || cells[r * w + c] != ball) return false;
        m_groupMarks[static_cast<size_t>(r * w + c)] |= kListed;
    }
    m_groupWork.clear();
    m_groupWork.push_back(SRemoveCalc{row, col, first, false});
    // Marked both ways, so no neighbour queues the starting cell again.
    if (on(row, col)) m_groupMarks[static_cast<size_t>(row * w + col)] |= kQueuedNear | kQueuedFar;
    for (size_t i = 0; i < m_groupWork.size(); ++i) {
        const SRemoveCalc item = m_groupWork[i];
        const int r = item.row;
        const int c = item.col;
        // The starting cell may lie outside the array. With 10 rows, a forced start at (10,4)
        // finds no bubble but still queues (9,4) and (9,3).
        const bool inside = on(r, c);
        Ball* ball = inside ? cells[r * w + c] : nullptr;
        bool joins = false;
        if (ball) {
            unsigned char& mark = m_groupMarks[static_cast<size_t>(r * w + c)];
            const bool listed = (mark & kListed) != 0;
            joins = Joins(ball, r, c, color, item.first, item.nearFirst, listed);
            if (joins && !listed) {
                group.push_back(ball);
                mark |= kListed;
            }
        }
        if (joins || forcing) {
            const int d = r % 2 != 0 ? c + 1 : c - 1;
            // Neighbours of the start are tracked apart from the rest because Joins refuses a
            // slimed bubble only when it is reached from the start.
            const unsigned char queued = item.first ? kQueuedNear : kQueuedFar;
            const int next[6][2] = {{r - 1, c}, {r - 1, d}, {r + 1, c}, {r + 1, d}, {r, c - 1}, {r, c + 1}};
            for (const auto& [nr, nc] : next) {
                // Nothing is filed off the flat cells, so a visit there finds no bubble.
                if (!on(nr, nc)) continue;
                unsigned char& mark = m_groupMarks[static_cast<size_t>(nr * w + nc)];
                if (mark & queued) continue;
                mark |= queued;
                m_groupWork.push_back(SRemoveCalc{nr, nc, false, item.first});
            }
        }
        forcing = false;
    }
    return true;
}

bool BaseBubblesMode::RemoveCalcPrivate(int row, int col, int color, bool first, bool nearFirst) {
    return JoinsGroup(row, col, color, first, nearFirst, m_toRemove);
}

// A starting bubble that is already listed still returns true, so the flood can spread from it,
// but it is not added a second time.
bool BaseBubblesMode::JoinsGroup(int row, int col, int color, bool first, bool nearFirst,
                                 std::vector<Ball*>& group) const {
    Ball* ball = m_protocol->GetBubbleAtIndex(row, col, false);
    if (!ball) return false;
    const bool listed = std::find(group.begin(), group.end(), ball) != group.end();
    if (!Joins(ball, row, col, color, first, nearFirst, listed)) return false;
    if (!listed) group.push_back(ball);
    return true;
}

// Decides membership for both searches. The start skips the colour comparison; others need the
// colour as their own or secondary one, or must be ColorMulti. With colour 3, a bubble of colour 5
// and secondary 3 joins. Ice and snow are not tested, so covered bubbles join and lose a layer
// instead of popping.
bool BaseBubblesMode::Joins(const Ball* ball, int row, int col, int color, bool first, bool nearFirst, bool listed) {
    if (listed && !first) return false;
    if ((ball->GetIsSlime() && nearFirst) || row < 0 || col < 0) return false;
    if (ball->GetShield() != 0) return false;
    const int own = ball->GetColor();
    if (own <= 0 || own > 8) return false;
    if (own != color && ball->GetSecondaryColor() != color && !first && own != ColorMulti) return false;
    return true;
}

// --- removal --------------------------------------------------------------------------------------

std::string BaseBubblesMode::RemoveBalls() { return RemoveBalls(false, false); }

// Handles just the bubble at m_removeIndex and returns the name of the sound to play, empty if the
// bubble was already gone. m_toRemove must hold that index, since at() throws otherwise.
std::string BaseBubblesMode::RemoveBalls(bool, bool noLabel) {
    const int k = m_removeIndex;
    Ball* ball = m_toRemove.at(static_cast<size_t>(k));
    const bool last = k + 1 == static_cast<int>(m_toRemove.size());
    // An emptied bubble has no animation to report back, so the next step or the end of the turn
    // is called directly; without that the turn would stall.
    if (ball->GetColor() == ColorEmpty) {
        if (!last) {
            OnExplode1BallRemoved();
        } else {
            OnExplodeLastBallRemovedEnd(nullptr);
        }
        return std::string();
    }
    if (!ball->GetIsBomb()) {
        // With PopScore at 10 the first three bubbles give 10 each, the fourth 20 and the fifth
        // 30, so a group of five earns 80. Bombs are left out because their blast is scored in
        // RemoveCombos.
        const int points = k <= 2 ? PopScore() : PopScore() * (k - 1);
        AddScore(points);
        if (!noLabel) ball->runScoreAnimation(points);
    }
    // Read before RemoveBall lowers the ice level. A null here tells the end callback to leave the
    // sprite of an iced bubble alone.
    Ball* data = ball->GetIceLevel() == 0 ? ball : nullptr;
    std::function<void()> middle = [] {};
    std::function<void()> end = [this, data] { SecondAnimationFinished(data); };
    // Only the last bubble's end callback closes the turn; the others pass control on from their
    // middle callback.
    if (!last) {
        middle = [this] { OnExplode1BallRemoved(); };
    } else {
        end = [this, data] { OnExplodeLastBallRemovedEnd(data); };
    }
    const int code = RemoveBall(ball, GetFirstExplodeAnim(ball, Ball::GetColor(ball)), GetSecondExplodeAnim(), middle, end, true);
    const SharedFiles* files = SharedFiles::getInstance();
    switch (code) {
        case RemovePopped:
        case RemoveWaterWashed:
            return files->GetExplodeSound(std::min(k, 6));
        case RemoveSnowKnocked:
            return files->GetIceExplodeSound();
        default:
            return files->GetPaperSound();
    }
}

// Takes one layer off the bubble, or pops it if none is left, and returns which it was. The
// caller's two actions are used only for a plain pop: bombs and lost layers replace them. A false
// direct marks a victim of a blast, which shows no blast score and sets off further bombs
// silently.
int BaseBubblesMode::RemoveBall(Ball* ball, engine::FiniteTimeAction* first, engine::FiniteTimeAction* second,
                                const std::function<void()>& middle, const std::function<void()>& end, bool direct) {
    if (ball->GetColor() == ColorEmpty) return 0;
    const int row = ball->GetRow();
    const int col = ball->GetColumn();
    const int code = PeelLayer(ball);
    const engine::Vec2 at = ball->GetSprite()->getPosition();
    if (code == RemovePopped) {
        const int former = PopBall(ball, at);
        if (ball->GetIsBomb()) {
            // Cleared before the blast, since RemoveCombos comes back into RemoveBall and two
            // neighbouring bombs would otherwise keep setting each other off.
            ball->SetIsBomb(false);
            const int before = m_score;
            RemoveCombos(InnerRemoveCalc(row, col, 1), !direct);
            // The difference also holds the points of bombs set off in turn. The former colour is
            // passed because PopBall has already cleared the bubble's own.
            if (m_score > before && direct) ball->runScoreAnimation(m_score - before, former);
            first = BombBurstAnimation(ball, at);
            second = engine::DelayTime::create(kRemovalDelay);
            RunBombGalaxy(at, former);
        }
    } else {
        // The picture of the lost layer goes first: the snow's pieces are cut from its cover.
        first = LayerLostAnimation(ball, code, at);
        if (code == RemoveSnowKnocked) PassSnowOn(ball, row, col);
        second = engine::DelayTime::create(kRemovalDelay);
    }
    PlayRemoval(ball, first, second, middle, end);
    RecoilNeighbours(row, col, at, true);
    return code;
}

// Layers come off one per call in the order shield, water, snow, ice. A bubble with shield 2 and
// ice level 1 and no other cover takes three hits to bare it and a fourth to pop. Snow is only
// reported here; PassSnowOn clears it, after the animation has used it.
int BaseBubblesMode::PeelLayer(Ball* ball) {
    const bool pops = ball->GetIceLevel() <= 0 && ball->GetSpreadingType() != 1 && !ball->GetIsSnow() && ball->GetShield() <= 0;
    if (pops) return RemovePopped;
    if (ball->GetShield() > 0) {
        const int code = ball->GetShield() == 2 ? RemoveDoubleShieldHit : RemoveShieldHit;
        ball->SetShield(ball->GetShield() - 1);
        return code;
    }
    if (ball->GetSpreadingType() == 1) {
        ball->SetSpreadingType(0);
        return RemoveWaterWashed;
    }
    if (ball->GetIsSnow()) return RemoveSnowKnocked;
    // The code is chosen from the level before it drops: 2 means the outer ice broke, otherwise
    // the last.
    const int code = ball->GetIceLevel() == 2 ? RemoveOuterIceBroken : RemoveLastIceBroken;
    ball->SetIceLevel(ball->GetIceLevel() - 1);
    ball->SetIsHint(false);
    return code;
}

int BaseBubblesMode::PopBall(Ball* ball, const engine::Vec2& at) {
    DollsBubbleManager* dolls = m_protocol->GetDollsBubbleManager();
    // The doll and its frame are looked up before the bubble is exploded and cleared, because the
    // fall is animated afterwards.
    const bool doll = dolls && dolls->isDoll(ball);
    const char* frame = doll ? dolls->getTeddyFrameName(ball) : nullptr;
    m_protocol->explodeBubble(ball);
    if (BallRopeManager* ropes = m_protocol->GetRopeManager()) ropes->BallRemoved(ball);
    if (doll) AnimateBabyFall(at, ball, frame);
    // Runs while the colour is still set, so an effect can depend on it. The bomb flag is left
    // alone here because RemoveBall tests it after this method returns.
    AdditionalExplodeEffect(ball);
    const int former = ball->GetColor();
    ball->SetColor(0);
    ball->SetSecondaryColor(0);
    ball->SetIsSlime(false, false);
    ball->SetSpreadingType(0);
    ball->SetIsSnow(false, false);
    ball->SetIsCandy(false, false);
    ball->SetIsHint(false);
    ball->updateSprite();
    return former;
}

// Moves the snow to at most two random neighbours: five candidates give two snowy bubbles, one
// gives one, and with none the snow is gone. Bubbles already due for removal are passed over, as
// are dolls and those with snow.
void BaseBubblesMode::PassSnowOn(Ball* ball, int row, int col) {
    ball->SetIsSnow(false);
    std::vector<Ball*> candidates;
    for (Ball* near : Neighbours(row, col)) {
        if (!IsMatchableColor(near->GetColor()) || near->GetIsSnow()) continue;
        if (std::find(m_toRemove.begin(), m_toRemove.end(), near) != m_toRemove.end()) continue;
        DollsBubbleManager* dolls = m_protocol->GetDollsBubbleManager();
        if (dolls && dolls->isDoll(near)) continue;
        candidates.push_back(near);
    }
    for (int n = std::min<int>(2, static_cast<int>(candidates.size())); n > 0; --n) {
        const size_t pick = static_cast<size_t>(lrand48() % static_cast<long>(candidates.size()));
        candidates[pick]->SetIsSnow(true);
        // Erasing the pick keeps the same bubble from being chosen twice.
        candidates.erase(candidates.begin() + static_cast<long>(pick));
    }
}

// Scores the whole blast at once before removing anything: four victims at m_removeIndex 2 earn 4
// * 3 * 10 = 120. Each victim counts, even one that only loses a layer.
int BaseBubblesMode::RemoveCombos(const std::vector<Ball*>& victims, bool silent) {
    if (victims.empty()) return 0;
    if (!silent) PlaySound(SharedFiles::getInstance()->GetMagicExplodeSound());
    AddScore(static_cast<int>(victims.size()) * (m_removeIndex + 1) * PopScore());
    for (Ball* victim : victims) {
        Ball* data = victim->GetIceLevel() == 0 ? victim : nullptr;
        RemoveBall(victim, GetBurningExplodeAnimation(victim), engine::DelayTime::create(kRemovalDelay), [] {},
                   [this, data] { SecondAnimationFinished(data); }, false);
    }
    return static_cast<int>(victims.size());
}

int BaseBubblesMode::PopScore() const { return 10; }
int BaseBubblesMode::FallScore() const { return 100; }
void BaseBubblesMode::OnExplode1BallRemoved() {}
void BaseBubblesMode::AdditionalExplodeEffect(Ball*) {}

void BaseBubblesMode::SecondAnimationFinished(Ball* ball) {
    if (ball) ball->updateSprite();
}

void BaseBubblesMode::OnExplodeLastBallRemovedEnd(Ball* ball) {
    if (ball) ball->updateSprite();
    // RemoveAdditional runs first, and its result is handed to the end of the turn.
    FinishRemovalTurn(RemoveAdditional());
}

void BaseBubblesMode::AnimateBabyFall(const engine::Vec2&, Ball*, const char*) {}

