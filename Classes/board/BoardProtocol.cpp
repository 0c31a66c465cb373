/*
 * Keeps the board's bookkeeping around bubbles it does not own. Plain colour codes are counted
 * apart from other codes, and the draw of a cannon colour picks from the plain counts. Cells are
 * filed in the implementer's store and mirrored in a flat array for as long as they fit it. Nodes
 * that follow a bubble are filed under its id, so they can pass to another bubble that takes over
 * that id, and they are detached when the bubble explodes or falls.
 */
#include "board/BoardProtocol.h"

#include <algorithm>
#include <cstdlib>

#include "app/SharedMembers.h"
#include "board/Ball.h"
#include "board/BoardGeometry.h"
#include "board/DollsBubbleManager.h"
#include "board/RandomLevelInitializer.h"
#include "board/TurnBubbleManager.h"
#include "engine/Log.h"

int BoardProtocol::s_colorBeforeLast = -1;
int BoardProtocol::s_lastColor = -1;

namespace {

// A bubble is listed at most once, so the single erase in removeFrom takes it out completely.
bool appendOnce(std::vector<Ball*>& list, Ball* ball) {
    if (std::find(list.begin(), list.end(), ball) != list.end()) return false;
    list.push_back(ball);
    return true;
}

bool removeFrom(std::vector<Ball*>& list, Ball* ball) {
    auto it = std::find(list.begin(), list.end(), ball);
    if (it == list.end()) return false;
    list.erase(it);
    return true;
}

// Picks the census for a code. Adding, deleting and counting must all split codes by this same
// test, or a count would be raised in one map and looked up in the other.
bool isPlainCode(int code) { return code >= ColorDarkBlue && code <= ColorRed; }

}  // namespace

void BoardProtocol::resetColorMemory() {
    s_colorBeforeLast = -1;
    s_lastColor = -1;
}

bool BoardProtocol::AddIce(Ball* ball) { return appendOnce(m_icedBalls, ball); }
bool BoardProtocol::DeleteIce(Ball* ball) { return removeFrom(m_icedBalls, ball); }
bool BoardProtocol::AddBomb(Ball* ball) { return appendOnce(m_bombBalls, ball); }
bool BoardProtocol::DeleteBomb(Ball* ball) { return removeFrom(m_bombBalls, ball); }
bool BoardProtocol::AddSpreading(Ball* ball) { return appendOnce(m_spreadingBalls, ball); }
bool BoardProtocol::DeleteSpreading(Ball* ball) { return removeFrom(m_spreadingBalls, ball); }

int BoardProtocol::GravityPercent() const { return 0; }

// Each key of the census is equally likely, however many bubbles have that colour. An empty census
// gives 0 and leaves the memory as it was.
int BoardProtocol::GetNewColor() {
    const size_t n = m_colorCensus.size();
    if (n == 0) return 0;
    int code = 0;
    // Only the colour drawn two draws ago is refused, not the last one. After 1 then 2 the next
    // draw cannot be 1 but may be 2; after 2, 2 it cannot be 2, so no colour comes three times
    // running while two or more remain. With a single colour the test is dropped, as the loop
    // could otherwise never end.
    do {
        auto it = m_colorCensus.begin();
        std::advance(it, static_cast<unsigned long>(lrand48()) % n);
        code = it->first;
    } while (code == s_colorBeforeLast && n != 1);
    s_colorBeforeLast = s_lastColor;
    s_lastColor = code;
    return code;
}

int BoardProtocol::GetNewColorFromLvl(const RandomLevelInitializer* level) {
    if (!level || level->m_colors.empty()) {
        engine::log(engine::LogLevel::Warning, "BoardProtocol", "level without colours: no colour to draw");
        return 0;
    }
    const auto& colors = level->m_colors;
    // The level's list is zero-based, one below the colour codes: entry 0 gives code 1. This draw
    // neither reads nor updates the colour memory.
    return colors[static_cast<unsigned long>(lrand48()) % colors.size()] + 1;
}

void BoardProtocol::DeleteColor(const int& code) {
    std::map<int, int>& census = isPlainCode(code) ? m_colorCensus : m_otherCensus;
    auto it = census.find(code);
    if (it == census.end()) {
        ENGINE_CHECK(false, "Bug");
        return;
    }
    // A count that reaches zero loses its key, because GetNewColor draws among the keys and would
    // still offer a colour that is gone.
    if (--it->second <= 0) census.erase(it);
}

void BoardProtocol::AddColor(const int& code) {
    std::map<int, int>& census = isPlainCode(code) ? m_colorCensus : m_otherCensus;
    ++census[code];
}

int BoardProtocol::GetTotalBubbles(const int& code) {
    const std::map<int, int>& census = isPlainCode(code) ? m_colorCensus : m_otherCensus;
    auto it = census.find(code);
    return it == census.end() ? 0 : it->second;
}

void BoardProtocol::SetCurrentBallCalled() {
    if (TurnBubbleManager* turns = GetTurnBubbleManager()) turns->nextTurn();
}

Ball* BoardProtocol::LookUpStore(int row, int col, bool create) {
    const BallStore& store = GetBubbles();
    auto rowIt = store.find(row);
    if (rowIt != store.end()) {
        auto colIt = rowIt->second.find(col);
        // A filed null counts as found: it is returned as it is, and nothing is created even when
        // `create` is set.
        if (colIt != rowIt->second.end()) return colIt->second;
    }
    return create ? createBallAt(row, col) : nullptr;
}

engine::RefPtr<Ball> BoardProtocol::MakeCellBall(BubbleWorld* world, int row, int col) {
    const float d = static_cast<float>(SharedMembers::getInstance()->m_ballDiameter);
    const engine::Vec2 at = GetBallPosAt(row, col);
    // The constructor takes the column before the row.
    auto ball = engine::RefPtr<Ball>::adopt(new Ball(world, at.x, at.y, d, d, 0, col, row));
    ball->SetColor(0);
    ball->SetSecondaryColor(0);
    ball->SetBoard(this);
    return ball;
}

void BoardProtocol::FileBall(BallStore& store, int row, int col, Ball* ball) {
    // The store is written first, so it holds the cell even when the flat copy is given up below.
    store[row][col] = ball;
    if (!m_flat) return;
    if (!ball || row < 0 || col < 0 || col >= kCellColumns) {
        // Off the flat copy: from now on the store alone answers, until it is emptied.
        m_flat = false;
        m_cells.clear();
        m_cellRows = 0;
        return;
    }
    if (row >= m_cellRows) {
        m_cellRows = row + 1;
        // Rows are appended whole, so cells already filed keep their index. Filing (3, 4) on an
        // empty board makes 4 rows of 11, 44 entries, and puts the bubble at 3 * 11 + 4 = 37.
        m_cells.resize(static_cast<size_t>(m_cellRows * kCellColumns), nullptr);
    }
    m_cells[static_cast<size_t>(row * kCellColumns + col)] = ball;
}

void BoardProtocol::EmptyStore(BallStore& store) {
    store.clear();
    m_cells.clear();
    m_cellRows = 0;
    m_flat = true;
}

engine::Vec2 BoardProtocol::GetBallPosAt(int row, int col) const { return BoardGeometry::CellCentre(row, col); }

void BoardProtocol::initColors() { m_colorCensus.clear(); }

void BoardProtocol::updateUIDForBall(Ball* ball) { m_ballsByUid[ball->GetUID()] = ball; }

Ball* BoardProtocol::getBallFromUID(int uid) const {
    auto it = m_ballsByUid.find(uid);
    return it == m_ballsByUid.end() ? nullptr : it->second;
}

void BoardProtocol::addFollower(Ball* ball, engine::Node* node, bool removeOnExplode, bool removeOnFall) {
    m_followers[ball->GetUID()].push_back(SFollower{node, ball, removeOnExplode, removeOnFall});
    ball->GetSprite()->AddTrackerNode(node);
}

void BoardProtocol::movedBubbles(Ball* ball) {
    auto it = m_followers.find(ball->GetUID());
    if (it == m_followers.end()) return;
    for (SFollower& follower : it->second) {
        // `follower.ball` is still the bubble that had the id before, so its sprite must be alive
        // here.
        follower.ball->GetSprite()->DeleteTrackerNode(follower.node);
        ball->GetSprite()->AddTrackerNode(follower.node);
    }
    for (SFollower& follower : it->second) follower.ball = ball;
}

void BoardProtocol::stopFollower(int uid, engine::Node* node) {
    auto it = m_followers.find(uid);
    if (it == m_followers.end()) return;
    auto& list = it->second;
    auto found = std::find_if(list.begin(), list.end(), [node](const SFollower& f) { return f.node == node; });
    if (found == list.end()) return;
    found->ball->GetSprite()->DeleteTrackerNode(found->node);
    // Only the tracking ends; the node keeps its place in the scene.
    list.erase(found);
}

void BoardProtocol::explodeBubble(Ball* ball) {
    if (TurnBubbleManager* turns = GetTurnBubbleManager()) turns->BallRemoved(ball);
    if (DollsBubbleManager* dolls = GetDollsBubbleManager()) dolls->BallRemoved(ball);
    dropFollowers(ball, true);
}

void BoardProtocol::fallBubble(Ball* ball) { dropFollowers(ball, false); }

void BoardProtocol::dropFollowers(Ball* ball, bool exploded) {
    auto it = m_followers.find(ball->GetUID());
    if (it == m_followers.end()) return;
    // The list is taken out and its entry erased before any node is removed, so a change to
    // m_followers during the cleanup cannot disturb this loop.
    const std::vector<SFollower> followers = std::move(it->second);
    m_followers.erase(it);
    for (const SFollower& follower : followers) {
        // Detached before the removal, which may release the node while the sprite still tracks
        // it.
        follower.ball->GetSprite()->DeleteTrackerNode(follower.node);
        if (exploded ? follower.removeOnExplode : follower.removeOnFall) follower.node->removeFromParentAndCleanup(true);
    }
    m_ballsByUid[ball->GetUID()] = nullptr;
}
