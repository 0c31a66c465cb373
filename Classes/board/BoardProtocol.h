#pragma once
// The board seen from a bubble and from the rules engine. It keeps the board's registries (iced,
// bomb and watered bubbles, the id map, the colour census and the nodes that follow a bubble) and
// implements their operations, the cell lookup and positions and the draw of a new cannon colour.
// The bubble store, the creation of a bubble in a cell, the drawing node, the managers and the
// cannon position are left to the implementer (the level scene). The registries own nothing.
#include <map>
#include <vector>

#include "codes/GridMeasures.h"
#include "engine/Geometry.h"
#include "engine/Node.h"
#include "engine/RefPtr.h"

class BubbleWorld;
class Ball;
class BallRopeManager;
class BubblesNode;
class DollsBubbleManager;
class RandomLevelInitializer;
class TurnBubbleManager;

class BoardProtocol {
public:
    using BallStore = std::map<int, std::map<int, Ball*>>;

    struct SFollower {
        engine::Node* node = nullptr;
        Ball* ball = nullptr;
        bool removeOnExplode = false;
        bool removeOnFall = false;
    };

    // True when appended / removed.
    virtual bool AddIce(Ball* ball);
    virtual bool DeleteIce(Ball* ball);
    virtual bool AddBomb(Ball* ball);
    virtual bool DeleteBomb(Ball* ball);
    virtual bool AddSpreading(Ball* ball);
    virtual bool DeleteSpreading(Ball* ball);
    virtual BubblesNode* GetBubblesNode() const = 0;
    // Makes a bubble of colour 0 for the cell, attaches it, adds its sprites and files it in the store.
    virtual Ball* createBallAt(int row, int col) = 0;
    virtual const BallStore& GetBubbles() const = 0;
    virtual BallRopeManager* GetRopeManager() = 0;
    virtual TurnBubbleManager* GetTurnBubbleManager() = 0;
    virtual DollsBubbleManager* GetDollsBubbleManager() = 0;
    virtual engine::Vec2 GetCannonPosition() const = 0;
    virtual int GravityPercent() const;
    // A colour still on the board for a new cannon bubble; 0 when none is left.
    virtual int GetNewColor();
    // A colour of the level's list; 0 when the list is empty.
    virtual int GetNewColorFromLvl(const RandomLevelInitializer* level);
    virtual void DeleteColor(const int& code);
    virtual void AddColor(const int& code);
    virtual int GetTotalBubbles(const int& code);
    // A new current bubble was loaded: the countdown bubbles count one turn down.
    virtual void SetCurrentBallCalled();

    // The bubble filed under the cell (a filed null too); else a new one when `create` is set.
    Ball* GetBubbleAtIndex(int row, int col, bool create) {
        if (m_flat && static_cast<unsigned>(row) < static_cast<unsigned>(m_cellRows) &&
            static_cast<unsigned>(col) < static_cast<unsigned>(kCellColumns)) {
            Ball* ball = m_cells[static_cast<size_t>(row * kCellColumns + col)];
            if (ball || !create) return ball;
            return createBallAt(row, col);
        }
        return LookUpStore(row, col, create);
    }

    // The board's cells as a flat array beside the store, row-major, kCellColumns a row, null
    // where nothing is filed: what the rules' floods and the trace read. It exists while every
    // filed cell lies on it (rows from 0, columns 0 to 10, no filed null); otherwise only the
    // store tells (HasFlatCells is false) and the callers walk the store.
    static constexpr int kCellColumns = kBoardColumns;
    bool HasFlatCells() const { return m_flat; }
    int CellRows() const { return m_cellRows; }
    Ball* const* CellData() const { return m_cells.data(); }
    engine::Vec2 GetBallPosAt(int row, int col) const;
    // Empties the plain-colour census only.
    void initColors();
    void updateUIDForBall(Ball* ball);
    Ball* getBallFromUID(int uid) const;
    void addFollower(Ball* ball, engine::Node* node, bool removeOnExplode, bool removeOnFall);
    // After `ball` took over another bubble's id: its followers follow `ball` from now on.
    void movedBubbles(Ball* ball);
    void stopFollower(int uid, engine::Node* node);
    void explodeBubble(Ball* ball);
    void fallBubble(Ball* ball);

    const std::vector<Ball*>& GetIcedBalls() const { return m_icedBalls; }
    const std::vector<Ball*>& GetBombBalls() const { return m_bombBalls; }
    const std::vector<Ball*>& GetSpreadingBalls() const { return m_spreadingBalls; }
    const std::map<int, Ball*>& GetBallsByUid() const { return m_ballsByUid; }
    const std::map<int, int>& GetColorCensus() const { return m_colorCensus; }
    const std::map<int, int>& GetOtherCensus() const { return m_otherCensus; }
    const std::map<int, std::vector<SFollower>>& GetFollowers() const { return m_followers; }

    // The draw's memory of the last two colours is shared by every board; tests start it afresh.
    static void resetColorMemory();

protected:
    BoardProtocol() = default;
    ~BoardProtocol() = default;

    // What createBallAt makes whatever the scene: an empty bubble at the cell's centre in `world`,
    // attached to this board. The caller keeps the handle (the bubble's only reference) and puts
    // the bubble in its store and its nodes.
    engine::RefPtr<Ball> MakeCellBall(BubbleWorld* world, int row, int col);
    // The implementer's store changes only through these two, so that the flat copy of the cells
    // stays the same as the store: files `ball` under the cell, and empties the store.
    void FileBall(BallStore& store, int row, int col, Ball* ball);
    void EmptyStore(BallStore& store);

    std::vector<Ball*> m_icedBalls;
    std::vector<Ball*> m_bombBalls;
    std::vector<Ball*> m_spreadingBalls;
    std::map<int, Ball*> m_ballsByUid;
    std::map<int, int> m_colorCensus;
    std::map<int, int> m_otherCensus;
    std::map<int, std::vector<SFollower>> m_followers;

private:
    void dropFollowers(Ball* ball, bool exploded);
    Ball* LookUpStore(int row, int col, bool create);

    std::vector<Ball*> m_cells;
    int m_cellRows = 0;
    bool m_flat = true;

    static int s_colorBeforeLast;
    static int s_lastColor;
};
