#include "board/BubblesAlgorithm.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "app/SharedMembers.h"
#include "board/Ball.h"
#include "board/BoardGeometry.h"
#include "board/BoardProtocol.h"
#include "board/BubblesNode.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kContactFactor = static_cast<double>(0.7f);

bool occupied(BoardProtocol* board, int row, int col) {
    Ball* ball = board->GetBubbleAtIndex(row, col, false);
    return ball && ball->GetColor() > ColorEmpty;
}

// What a trace needs to know of the cell it is passing: whether it is taken, and where the
// bubbles of the two touching cells above it are. The board does not change during a trace, so
// it is looked up once per cell rather than once per step.
struct CellProbe {
    int row = -1;
    int col = -1;
    bool taken = false;
    int aboveCount = 0;
    engine::Vec2 above[2];

    void look(BoardProtocol* board, int r, int c, int columns) {
        row = r;
        col = c;
        taken = occupied(board, r, c);
        aboveCount = 0;
        if (r <= 0) return;
        const int left = r % 2 != 0 ? c : c - 1;
        for (int k = left; k <= left + 1; ++k) {
            if (k < 0 || k >= columns) continue;
            Ball* ball = board->GetBubbleAtIndex(r - 1, k, false);
            if (ball && ball->GetColor() > ColorEmpty) above[aboveCount++] = ball->GetSprite()->getPosition();
        }
    }

    bool touches(double x, double y, double limitSquared) const {
        for (int i = 0; i < aboveCount; ++i) {
            const double dx = above[i].x - x;
            const double dy = above[i].y - y;
            if (dx * dx + dy * dy < limitSquared) return true;
        }
        return false;
    }
};


// What one move reads once: the measures, the cannon's height and the bubbles node's transform.
struct MoveFrame {
    SharedMembers* shared;
    BoardProtocol* board;
    double d;
    int columns;
    double contactSquared;
    float cannonY;
    engine::AffineTransform toWorld;

    explicit MoveFrame(BoardProtocol* b) : shared(SharedMembers::getInstance()), board(b) {
        d = shared->m_ballDiameter;
        columns = shared->m_columns;
        contactSquared = (kContactFactor * d) * (kContactFactor * d);
        const engine::Node* bubblesNode = board->GetBubblesNode();
        cannonY = bubblesNode ? bubblesNode->convertToNodeSpace(board->GetCannonPosition()).y : board->GetCannonPosition().y;
        toWorld = bubblesNode ? bubblesNode->getNodeToWorldTransform() : engine::AffineTransform();
    }
};

engine::Vec2 land(BoardProtocol* board, int row, int col, float x, float y) {
    SharedMembers* shared = SharedMembers::getInstance();
    shared->m_pathEnd = board->GetBallPosAt(row, col);
    shared->m_landingCell = engine::Vec2(static_cast<float>(row), static_cast<float>(col));
    shared->m_hitSideWall = false;
    shared->m_hitTop = false;
    return engine::Vec2(x, row == 0 ? static_cast<float>(shared->m_boardTopY) : y);
}

// The cell a step is in, as the trace counts it: the shot's leading rim, held to the board.
BoardGeometry::Cell heldCell(const MoveFrame& f, float x, float y) {
    BoardGeometry::Cell cell = BoardGeometry::ShotCell(x, y, f.d, f.shared->m_boardTopY, f.shared->m_boardLeftX);
    if (cell.row < 0) cell.row = 0;
    if (cell.col < 0) cell.col = 0;
    if (cell.col >= f.columns) cell.col = f.columns - 1;
    return cell;
}

// One step of the trace and its checks. True when the move ends with it, `out` then holding what
// the move returns.
bool stepOnce(const MoveFrame& f, CellProbe& probe, engine::Vec2& out) {
    SharedMembers* shared = f.shared;
    const double d = f.d;
    const float x = static_cast<float>(shared->m_pathPoint.x + shared->m_pathStepX);
    const float y = static_cast<float>(shared->m_pathPoint.y - shared->m_pathStepY);
    shared->m_pathPoint = engine::Vec2(x, y);

    if (x >= shared->m_boardRightX + d / 6 || x <= shared->m_boardLeftX - d / 6) {
        shared->m_hitSideWall = true;
        out = engine::Vec2(x, y);
        return true;
    }
    if (f.toWorld.apply(engine::Vec2(x, y)).y >= shared->m_boardTopY + d) {
        shared->m_hitTop = true;
        out = engine::Vec2(x, y);
        return true;
    }
    const BoardGeometry::Cell cell = heldCell(f, x, y);
    if (f.cannonY > y) {
        shared->m_pathBelowCannon = true;
        out = land(f.board, cell.row, cell.col, x, y);
        return true;
    }
    if (cell.row != probe.row || cell.col != probe.col) probe.look(f.board, cell.row, cell.col, f.columns);
    if (probe.taken) {
        out = land(f.board, shared->m_pathRow, shared->m_pathCol, x, y);
        return true;
    }
    if ((cell.row > 0 && probe.touches(x, y, f.contactSquared)) || cell.row == 0) {
        out = land(f.board, cell.row, cell.col, x, y);
        return true;
    }
    shared->m_pathRow = cell.row;
    shared->m_pathCol = cell.col;
    return false;
}

// 2 to the power k, for k within the normal doubles.
double pow2(int k) {
    const std::uint64_t bits = static_cast<std::uint64_t>(k + 1023) << 52;
    double v = 0;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

// How many of the next steps from the current point are sure to be plain steps in free cells:
// no wall, no top, not below the cannon, not in row 0, no taken cell and no contact with a
// bubble above. The ray's cells are walked row band by row band; every bound is widened by
// the most that the steps' rounding can carry a point off the straight ray.
int quietSteps(const MoveFrame& f) {
    const SharedMembers* shared = f.shared;
    const double d = f.d;
    const double x0 = shared->m_pathPoint.x;
    const double y0 = shared->m_pathPoint.y;
    const double vx = shared->m_pathStepX;
    const double vy = -shared->m_pathStepY;
    const double length = std::sqrt(vx * vx + vy * vy);
    const double right = shared->m_boardRightX + d / 6;
    const double leftWall = shared->m_boardLeftX - d / 6;
    const double b = f.toWorld.b;
    const double dd = f.toWorld.d;
    const double ty = f.toWorld.ty;
    const double worldTop = shared->m_boardTopY + d;
    const double pitch = static_cast<double>(BoardGeometry::kRowPitch) * d;
    const double rimTop = shared->m_boardTopY - d / 2;
    // The lower bound of band k (k >= 1): a point is in row k for y in (bandY(k + 1), bandY(k)].
    const auto bandY = [&](int k) { return rimTop - (k - 0.5) * pitch; };

    // The bounds that need no cell: walls, top, cannon and row 0, first unwidened.
    const auto events = [&](double slack) {
        double t = BubblesAlgorithm::kMaxSteps;
        if (vx > 0) t = std::min(t, (right - slack - x0) / vx);
        if (vx < 0) t = std::min(t, (x0 - (leftWall + slack)) / -vx);
        if (vx == 0 && !(x0 < right - slack && x0 > leftWall + slack)) t = 0;
        const double w0 = b * x0 + dd * y0 + ty;
        const double wv = b * vx + dd * vy;
        const double worldSlack = (std::fabs(b) + std::fabs(dd)) * slack +
                                  (std::fabs(b * x0) + std::fabs(dd * y0) + std::fabs(ty) +
                                   (std::fabs(b * vx) + std::fabs(dd * vy)) * t + 1) * pow2(-20);
        if (wv > 0) t = std::min(t, (worldTop - worldSlack - w0) / wv);
        if (!(w0 + worldSlack < worldTop)) t = 0;
        if (vy < 0) t = std::min(t, (y0 - slack - f.cannonY) / -vy);
        if (!(y0 - slack >= f.cannonY)) t = 0;
        const double row0 = bandY(1) - slack;
        if (vy > 0) t = std::min(t, (row0 - y0) / vy);
        if (!(y0 < row0)) t = 0;
        return t;
    };
    const double reach = events(0);
    if (!(reach > 1)) return 0;
    // Each step rounds each coordinate by at most half a float's spacing at the magnitudes met.
    const double magnitude = std::max(std::fabs(x0), std::fabs(y0)) + reach * length + d;
    const double slack = (reach + 1) * magnitude * pow2(-23) + 1e-3;
    double limit = events(slack);
    if (!(limit > 1)) return 0;

    const BoardProtocol* board = f.board;
    const int rows = board->CellRows();
    Ball* const* cells = board->CellData();
    constexpr int w = BoardProtocol::kCellColumns;
    const double contact = kContactFactor * d + 2 * slack + 1e-3;
    const double left = shared->m_boardLeftX;
    const auto rowOf = [&](double y) {
        const double r = std::floor((rimTop - y) / pitch + 0.5);
        return r < 0 ? 0 : r > rows + 1 ? rows + 1 : static_cast<int>(r);
    };
    const auto colOf = [&](double x, double offset) {
        const double c = std::floor((x - left - offset) / d + 0.5);
        return c < 0 ? 0 : c > f.columns - 1 ? f.columns - 1 : static_cast<int>(c);
    };
    // The steps t at which the ray lies within `slack` of the x range [lo, hi).
    const auto spanX = [&](double lo, double hi, double& from, double& to) {
        if (vx > 0) {
            from = (lo - slack - x0) / vx;
            to = (hi + slack - x0) / vx;
        } else if (vx < 0) {
            from = (hi + slack - x0) / vx;
            to = (lo - slack - x0) / vx;
        } else {
            from = x0 >= lo - slack && x0 <= hi + slack ? -1.0 : limit + 1;
            to = limit + 1;
        }
    };
    const bool up = vy > 0;
    int k = up ? rowOf(y0 - slack) : rowOf(y0 + slack);
    for (int guard = 0; guard <= rows + 2 && k >= 1; ++guard) {
        if (k - 1 >= rows) {
            // Nothing filed in this row or the one above: free, like every row below it.
            if (!up) break;
            k = rows;
            continue;
        }
        double from = up ? (bandY(k + 1) - slack - y0) / vy : (bandY(k) + slack - y0) / vy;
        double to = up ? (bandY(k) + slack - y0) / vy : (bandY(k + 1) - slack - y0) / vy;
        from = std::max(from, 0.0);
        if (from >= limit) break;
        to = std::min(to, limit);
        const double xa = x0 + from * vx;
        const double xb = x0 + to * vx;
        const double offset = k % 2 != 0 ? d / 2 : 0.0;
        const int cLo = colOf(std::min(xa, xb) - slack, offset);
        const int cHi = colOf(std::max(xa, xb) + slack, offset);
        for (int c = cLo; c <= cHi; ++c) {
            const double lo = c == 0 ? -HUGE_VAL : left + offset + (c - 0.5) * d;
            const double hi = c == f.columns - 1 ? HUGE_VAL : left + offset + (c + 0.5) * d;
            double s = 0;
            double e = 0;
            spanX(lo, hi, s, e);
            s = std::max(s, from);
            e = std::min(e, to);
            if (s > e) continue;
            const Ball* own = k < rows ? cells[k * w + c] : nullptr;
            if (own && own->GetColor() > ColorEmpty) {
                limit = std::min(limit, s);
                continue;
            }
            const int aboveLeft = k % 2 != 0 ? c : c - 1;
            for (int j = aboveLeft; j <= aboveLeft + 1; ++j) {
                if (j < 0 || j >= f.columns) continue;
                const Ball* above = cells[(k - 1) * w + j];
                if (!above || above->GetColor() <= ColorEmpty) continue;
                const engine::Vec2& at = above->GetSprite()->getPosition();
                const double px = x0 - at.x;
                const double py = y0 - at.y;
                const double qa = vx * vx + vy * vy;
                const double qb = 2 * (px * vx + py * vy);
                const double qc = px * px + py * py - contact * contact;
                const double disc = qb * qb - 4 * qa * qc;
                if (disc < 0) continue;
                const double root = std::sqrt(disc);
                const double t1 = (-qb - root) / (2 * qa);
                const double t2 = (-qb + root) / (2 * qa);
                if (t1 <= e && t2 >= s) limit = std::min(limit, std::max(s, t1));
            }
        }
        k += up ? -1 : 1;
    }
    if (!(limit > 1)) return 0;
    const double n = std::ceil(limit) - 1;
    return n > BubblesAlgorithm::kMaxSteps ? BubblesAlgorithm::kMaxSteps : static_cast<int>(n);
}

// CalculateMove's result by the cell walk: the free stretches found by quietSteps are crossed
// at once, and the steps where something may happen are taken as they come.
engine::Vec2 walkMove(const MoveFrame& f) {
    SharedMembers* shared = f.shared;
    constexpr int kMaxSteps = BubblesAlgorithm::kMaxSteps;
    CellProbe probe;
    engine::Vec2 out;
    int step = 0;
    while (step < kMaxSteps) {
        const int quiet = std::min(quietSteps(f), kMaxSteps - step);
        if (quiet > 0) {
            const float x = BubblesAlgorithm::Advance(shared->m_pathPoint.x, shared->m_pathStepX, quiet);
            const float y = BubblesAlgorithm::Advance(shared->m_pathPoint.y, -shared->m_pathStepY, quiet);
            shared->m_pathPoint = engine::Vec2(x, y);
            const BoardGeometry::Cell cell = heldCell(f, x, y);
            shared->m_pathRow = cell.row;
            shared->m_pathCol = cell.col;
            step += quiet;
        }
        for (int k = 0; k < 2 && step < kMaxSteps; ++k, ++step) {
            if (stepOnce(f, probe, out)) return out;
        }
    }
    return land(f.board, shared->m_pathRow, shared->m_pathCol, shared->m_pathPoint.x, shared->m_pathPoint.y);
}

}  // namespace

BubblesAlgorithm::Path BubblesAlgorithm::TraceShot(BoardProtocol* board, double angle, const engine::Vec2& start) const {
    return Trace(board, angle, start, true);
}

BubblesAlgorithm::Path BubblesAlgorithm::TraceShotByStep(BoardProtocol* board, double angle,
                                                         const engine::Vec2& start) const {
    return Trace(board, angle, start, false);
}

BubblesAlgorithm::Path BubblesAlgorithm::Trace(BoardProtocol* board, double angle, const engine::Vec2& start,
                                               bool walk) const {
    SharedMembers* shared = SharedMembers::getInstance();
    shared->m_hitSideWall = shared->m_hitTop = shared->m_pathBelowCannon = false;
    shared->m_pathRow = shared->m_pathCol = 0;
    Path path;
    CreateDeltas(angle, start);
    // The board and the cannon hold still during a trace, so every move reads the same frame. The
    // walk reads the flat cells, and a step that barely climbs gains nothing from it.
    const MoveFrame frame(board);
    walk = walk && board->HasFlatCells() && frame.columns == BoardProtocol::kCellColumns && frame.d > 0 &&
           std::fabs(shared->m_pathStepY) > 1e-3 && std::isfinite(shared->m_pathStepX) &&
           std::isfinite(shared->m_pathStepY);
    do {
        if (shared->m_hitSideWall) {
            shared->m_pathStepX = -shared->m_pathStepX;
            shared->m_hitSideWall = false;
        }
        if (shared->m_hitTop) {
            shared->m_pathStepY = -shared->m_pathStepY;
            shared->m_hitTop = false;
        }
        path.points.push_back(walk ? walkMove(frame) : CalculateMove(board));
    } while (shared->m_hitSideWall || shared->m_hitTop);
    path.points.push_back(shared->m_pathEnd);
    path.row = static_cast<int>(shared->m_landingCell.x);
    path.col = static_cast<int>(shared->m_landingCell.y);
    return path;
}

void BubblesAlgorithm::PassThrough(BoardProtocol* board, double angle, const engine::Vec2& start,
                                   const std::function<bool(const engine::Vec2&, Ball*)>& visit) const {
    SharedMembers* shared = SharedMembers::getInstance();
    const double d = shared->m_ballDiameter;
    const engine::Node* bubbles = board->GetBubblesNode();
    const engine::Vec2 top(0.f, static_cast<float>(shared->m_boardTopY));
    const double limitY = (bubbles ? bubbles->convertToNodeSpace(top) : top).y + d / 2;
    CreateDeltas(angle, start);
    for (int step = 0; step < kMaxSteps; ++step) {
        const float y = static_cast<float>(shared->m_pathPoint.y - shared->m_pathStepY);
        const float x = static_cast<float>(shared->m_pathPoint.x + shared->m_pathStepX);
        shared->m_pathPoint = engine::Vec2(x, y);
        const BoardGeometry::Cell cell = BoardGeometry::ShotCell(x, y, d, shared->m_boardTopY, shared->m_boardLeftX);
        if (!visit(shared->m_pathPoint, board->GetBubbleAtIndex(cell.row, cell.col, false))) return;
        if (!(y < limitY && x >= shared->m_boardLeftX - d / 3 && x <= shared->m_boardRightX + d / 3)) return;
    }
}

void BubblesAlgorithm::CreateDeltas(double angle, const engine::Vec2& start) const {
    SharedMembers* shared = SharedMembers::getInstance();
    const double t = std::tan(angle * kPi / 180.0);
    if (angle > 0 && angle < 45) {
        shared->m_pathStepX = 6 * t;
        shared->m_pathStepY = -6;
    } else if (angle >= 45) {
        shared->m_pathStepX = 6;
        shared->m_pathStepY = -6 / t;
    } else if (angle > -45) {
        shared->m_pathStepX = 6 * t;
        shared->m_pathStepY = -6;
    } else {
        shared->m_pathStepX = -6;
        shared->m_pathStepY = 6 / t;
    }
    shared->m_pathPoint = start;
}

engine::Vec2 BubblesAlgorithm::CalculateMove(BoardProtocol* board) const {
    const MoveFrame f(board);
    SharedMembers* shared = f.shared;
    CellProbe probe;
    engine::Vec2 out;
    for (int step = 0; step < kMaxSteps; ++step) {
        if (stepOnce(f, probe, out)) return out;
    }
    // Only a degenerate step (zero, or a board without geometry) gets here.
    return land(board, shared->m_pathRow, shared->m_pathCol, shared->m_pathPoint.x, shared->m_pathPoint.y);
}

float BubblesAlgorithm::Advance(float v, double step, int n) {
    while (n > 0) {
        const float next = static_cast<float>(v + step);
        --n;
        // A step that changes nothing changes nothing ever after.
        if (next == v) return next;
        const float prev = v;
        v = next;
        if (n == 0 || (prev < 0) != (next < 0) || next == 0) continue;
        // Work on magnitudes: rounding to nearest is the same on both sides of zero.
        const double from = std::fabs(static_cast<double>(prev));
        const double to = std::fabs(static_cast<double>(next));
        const double s = prev < 0 ? -step : step;
        std::uint32_t bits = 0;
        std::memcpy(&bits, &prev, sizeof bits);
        const int exponent = static_cast<int>((bits >> 23) & 0xff);
        if (exponent == 0 || exponent == 0xff) continue;
        // The binade [lo, hi) of `prev`, where floats lie `unit` apart.
        const double lo = pow2(exponent - 127);
        const double hi = 2 * lo;
        const double unit = pow2(exponent - 127 - 23);
        const double sum = from + s;
        if (!(to >= lo && to < hi && sum >= lo && sum < hi)) continue;
        // Within the binade the double sum lies the same way between two floats whatever the
        // start, so every step adds the same amount; unless it lies half way, where the
        // rounding to even looks at the start.
        const double offset = (sum - from) / unit;
        if (offset - std::floor(offset) == 0.5) continue;
        const double increment = to - from;
        if (std::nearbyint(offset) * unit != increment) continue;
        // Steps whose sums and results stay inside the binade, a float's spacing from its ends.
        const double room = increment > 0 ? (hi - 2 * unit - to) / increment : (to - lo - unit) / -increment;
        if (!(room >= 1)) continue;
        const int run = room >= n ? n : static_cast<int>(room);
        const double landed = to + run * increment;
        n -= run;
        v = static_cast<float>(prev < 0 ? -landed : landed);
    }
    return v;
}
