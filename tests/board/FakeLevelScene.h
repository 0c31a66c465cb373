#pragma once
// A level scene without a screen, for board and rules tests: it writes the board geometry into
// SharedMembers for the running window as the level scene does, owns a physics world, the bubble
// store, the three managers and the cannon bubbles, and records the scene callbacks.
#include <memory>
#include <string>
#include <vector>

#include "board/ArcadeBubblesModeProtocol.h"
#include "board/BaseBubblesModeProtocol.h"
#include "board/BallRopeManager.h"
#include "board/BubblesNode.h"
#include "board/DollsBubbleManager.h"
#include "board/TurnBubbleManager.h"
#include "board/PlayedLevelScene.h"
#include "engine/RefPtr.h"
#include "engine/SpriteBatchNode.h"

class BubbleWorld;
class BaseBubblesMode;

class FakeLevelScene final : public BaseBubblesModeProtocol, public ArcadeBubblesModeProtocol, public PlayedLevelScene {
public:
    FakeLevelScene();
    ~FakeLevelScene();
    FakeLevelScene(const FakeLevelScene&) = delete;
    FakeLevelScene& operator=(const FakeLevelScene&) = delete;

    // --- BoardProtocol ---
    BubblesNode* GetBubblesNode() const override { return m_bubblesNode.get(); }
    Ball* createBallAt(int row, int col) override;
    const BallStore& GetBubbles() const override { return m_store; }
    BallRopeManager* GetRopeManager() override { return m_ropes.get(); }
    TurnBubbleManager* GetTurnBubbleManager() override { return m_turns.get(); }
    DollsBubbleManager* GetDollsBubbleManager() override { return m_dolls.get(); }
    engine::Vec2 GetCannonPosition() const override { return m_cannonPosition; }
    // No level lets its falls slide; tests set a share to play that variant.
    int GravityPercent() const override { return m_gravityPercent; }

    // --- scene callbacks ---
    void DrawGoodJob(int) override {}
    void WinArmature(int) override { m_winArmatureFinished = true; }
    bool IsWinArmatureFinished() override { return m_winArmatureFinished; }
    void DrawCombo(int count) override {
        m_combos.push_back(count);
        m_log.push_back("combo " + std::to_string(count));
    }
    void DrawMagicTime() override { ++m_magicTimes; }
    void DrawBurstSequence(int n) override { m_burst = n; }
    void DrawMultiColorSequence(int n) override { m_multiColor = n; }
    void DrawDeathRowSequence(int n) override { m_deathRow = n; }
    void DrawLife(int, int) override {}
    void ScoreAdded(int points, int total) override;
    void OnGameEnd(bool won, EOnGameEndReason reason) override;
    void FoundGift() override { ++m_giftsFound; }
    void AllocBallsToFall(int count, std::vector<Ball*>& out) override;
    void ReleaseBallToFall(Ball* spare) override;
    void OnGameOverAnimEnd() override { ++m_gameOverAnimEnds; }
    engine::Node* RunParticles(const std::string& file, const engine::Vec2& at, bool inBubblesNode, int z) override;
    engine::Node* RunExplosionParticles(const std::string& file, const engine::Vec2& at, int z,
                                        const engine::Color3B& tint) override;
    engine::Vec2 GetCottonPosition() const override { return engine::Vec2(-1.f, -1.f); }
    void HideCottonFromCannon() const override {}
    engine::Node* GetCannon() override { return m_cannon.get(); }
    float GetCannonInitialScale() const override { return 1.f; }
    float GetCannonRotation() const override { return m_cannonRotation; }
    void SetCannonRotation(const float& degrees) override;
    engine::Vec2 GetTargetPosition() const override { return engine::Vec2(); }
    engine::Node* getDollsNode() override { return m_dollsNode.get(); }
    void SetTargetVisibility(const bool& visible) override { m_targetVisible = visible; }
    engine::Sprite* GetTarget() override { return nullptr; }
    engine::Node* GetExplosionsNode() override { return m_explosionsNode.get(); }
    Ball* GetMyBall() override { return m_myBall; }
    Ball* GetNextBall() override { return m_nextBall; }
    Ball* GetAfterNextBall() override { return m_afterNextBall; }
    Ball* GetBoostBall() override { return m_boostBall; }
    bool GetSuperSwapIsActive() override { return false; }
    engine::Node* GetMotionStreak() override { return m_motionStreak.get(); }
    void SwitchCannon(const std::string& image, const std::function<void()>& then) override;
    void SwitchEyesight(const std::string& image) override { m_eyesight = image; }
    void BallFired() override;
    void TurnEnded(Ball* landed) override {
        m_turnsEnded.push_back(landed);
        m_log.push_back(landed ? "turn" : "turn -");
    }
    // Scrolls the bubbles node so that `row` stays in reach, then calls `then` (at once when it is there).
    void MoveBoard(int row, const std::function<void()>& then) override;

    // --- ArcadeBubblesModeProtocol ---
    void MovesChanged(int movesLeft) override;
    void TimeChanged(int secondsPlayed) override { m_secondsPlayed = secondsPlayed; }
    void RunWinAnimations() override { ++m_winShows; }
    bool IsRandomGift(int) override { return false; }
    void EnableAllGameFeatures(bool on) override { m_featuresEnabled = on; }
    engine::Vec2 GetMovesPosition() const override { return engine::Vec2(60.f, 60.f); }
    engine::Vec2 GetBubbleSoapSniperPosition() const override { return engine::Vec2(80.f, 80.f); }
    void FireballLantern() override { light(m_fireballLit, "fireball lantern"); }
    void BombLantern() override { light(m_bombLit, "bomb lantern"); }
    void MultiColorLantern() override { light(m_multiColorLit, "multicolour lantern"); }
    void DeathRowLantern() override { light(m_deathRowLit, "death-row lantern"); }
    bool HasFireballLantern() override { return m_fireballLit; }
    bool HasBombLantern() override { return m_bombLit; }
    bool HasMultiColorLantern() override { return m_multiColorLit; }
    bool HasDeathRowLantern() override { return m_deathRowLit; }
    void HideCancelBoost() override { ++m_boostBarRestored; }
    void BoostArmed(BoostTypes type) override { m_log.push_back("armed " + std::to_string(type)); }
    void FireballReleased() override { m_log.push_back("fireball released"); }
    void FireballFlightStarted(engine::Sprite*) override { m_log.push_back("fireball flies"); }
    void FireballFlightEnded(engine::Sprite*) override { m_log.push_back("fireball ends"); }
    void SniperSoapStarted(engine::Sprite*) override { m_log.push_back("soap starts"); }
    void SniperSoapArrived(engine::Sprite*) override { m_log.push_back("soap arrives"); }
    void BombShotLanded(Ball*) override { m_log.push_back("bomb landed"); }
    void BoostInventoryChanged(const char* action, int amount, BoostTypes type, const char* source) override {
        m_log.push_back(std::string(action) + " " + std::to_string(amount) + " of " + std::to_string(type) + " " + source);
    }
    void FireballStreak(int movesLeft) override { m_log.push_back("fireball streak " + std::to_string(movesLeft)); }

    // --- PlayedLevelScene ---
    const std::vector<std::pair<bool, EOnGameEndReason>>& GameEnds() const override { return m_gameEnds; }
    // The scene's grant of more shots or time after a loss.
    void AddMovesOrTime(int moves) override;
    void ShowLevelLost() override;
    bool SwapBubbles() override;

    // What the level scene does once its board has been filled: the cannon bubbles get their
    // colours, the water its patches, and the board scrolls in with input locked until it is there.
    void BeginPlay();

    BubbleWorld* GetWorld() const { return m_world.get(); }
    engine::Node* GetRoot() const { return m_root.get(); }
    void SetCannonPosition(const engine::Vec2& p) { m_cannonPosition = p; }
    // The rules engine whose input lock the board scroll sets and releases (not owned).
    void SetMode(BaseBubblesMode* mode) { m_mode = mode; }
    // Spare bubbles of the falling pool that are handed out.
    int FallPoolInUse() const;
    // Drops every bubble of the store (the bodies go too) and empties it.
    void ClearStore();

    // What the callbacks were given, for tests to read.
    struct SScore {
        int points;
        int total;
    };
    std::vector<SScore> m_scores;
    std::vector<std::pair<bool, EOnGameEndReason>> m_gameEnds;
    std::vector<int> m_combos;
    std::vector<std::string> m_particles;
    std::vector<Ball*> m_turnsEnded;
    std::string m_cannonImage;
    std::string m_eyesight;
    int m_magicTimes = 0;
    int m_burst = 0;
    int m_multiColor = 0;
    int m_deathRow = 0;
    int m_giftsFound = 0;
    int m_gravityPercent = 0;
    int m_gameOverAnimEnds = 0;
    int m_boardMoves = 0;
    // Board scrolls that have ended (their continuation has run), the entry scroll included.
    int m_boardMovesDone = 0;
    int m_shotsFired = 0;
    // Shots fired while a scroll was running or before the last shot's turn had ended.
    int m_earlyShots = 0;
    int m_movesShown = -1;
    int m_secondsPlayed = 0;
    int m_winShows = 0;
    int m_boostBarRestored = 0;
    bool m_featuresEnabled = true;
    bool m_fireballLit = false;
    bool m_bombLit = false;
    bool m_multiColorLit = false;
    bool m_deathRowLit = false;
    // Every callback that shapes the play, in order.
    std::vector<std::string> m_log;
    bool m_targetVisible = true;
    bool m_winArmatureFinished = false;
    float m_cannonRotation = 0.f;

private:
    Ball* makeLooseBall(int color);
    void light(bool& lantern, const char* name);

    std::unique_ptr<BubbleWorld> m_world;
    engine::RefPtr<engine::Node> m_root;
    engine::RefPtr<BubblesNode> m_bubblesNode;
    engine::RefPtr<engine::Node> m_dollsNode;
    engine::RefPtr<engine::Node> m_turnsNode;
    engine::RefPtr<engine::Node> m_explosionsNode;
    engine::RefPtr<engine::Node> m_motionStreak;
    engine::RefPtr<engine::Node> m_cannon;
    engine::RefPtr<engine::SpriteBatchNode> m_ropeBatch;
    engine::RefPtr<engine::SpriteBatchNode> m_tieBatch;
    std::unique_ptr<DollsBubbleManager> m_dolls;
    std::unique_ptr<BallRopeManager> m_ropes;
    std::unique_ptr<TurnBubbleManager> m_turns;
    BallStore m_store;
    // Every bubble the scene made (store, cannon and falling pool); the scene holds the only
    // reference of each, so a bubble goes when it leaves this list.
    std::vector<engine::RefPtr<Ball>> m_allBalls;
    struct SPoolEntry {
        Ball* ball;
        bool inUse;
    };
    std::vector<SPoolEntry> m_fallPool;
    engine::Vec2 m_cannonPosition;
    Ball* m_myBall = nullptr;
    Ball* m_nextBall = nullptr;
    Ball* m_afterNextBall = nullptr;
    Ball* m_boostBall = nullptr;
    BaseBubblesMode* m_mode = nullptr;
};
