#pragma once
// The base level scene: the layer on which a level's board, cannon and bubbles live. It builds the
// board geometry into SharedMembers, owns the physics world, the bubbles, the managers and the rules
// engine, and answers every board callback through which the rules engine draws, scrolls and ends
// a level. The arcade scene derives from it and adds the heads-up display.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "board/BaseBubblesModeProtocol.h"
#include "engine/Armature.h"
#include "engine/Label.h"
#include "engine/LabelAtlas.h"
#include "engine/Layer.h"
#include "engine/MotionStreak.h"
#include "engine/ParticleBatchNode.h"
#include "engine/ParticleSystem.h"
#include "engine/RefPtr.h"
#include "engine/Sprite.h"
#include "engine/SpriteBatchNode.h"
#include "services/ITransactionObserver.h"

class BubbleWorld;
class BaseBubblesMode;
class BubblesNode;

class LevelLayer : public engine::Layer, public BaseBubblesModeProtocol, public ITransactionObserver {
public:
    using ParticleFactory = std::function<engine::ParticleSystem*()>;
    struct SParticleEntry {
        engine::RefPtr<engine::ParticleBatchNode> batch;
        ParticleFactory factory;
    };

    static constexpr int kAimDots = 50;
    static constexpr int kFallPoolSize = 30;
    static constexpr float kPhysicsInterval = 1.f / 60.f;
    static constexpr const char* kRegularCannonImage = "cannon_reg.png";
    // The sheet of the magic-time banner's pictures, which its armature data names as sprite frames.
    static constexpr const char* kMagicTimeSheet = "magictime20.plist";

    static LevelLayer* create();
    static engine::Scene* createScene();
    static void PreloadCaching();
    // What a finished level goes back to: the shell registers the map here at launch, as the scenes
    // never name the map. Without one, a level's end stays where it is and logs.
    using MapSceneFactory = std::function<engine::Scene*()>;
    static void SetMapSceneFactory(MapSceneFactory factory);

    // --- virtual operations, in slot order ---
    void setScene() override;
    engine::Node* RunParticles(const std::string& name, const engine::Vec2& at, bool inBubblesNode, int z) override;
    engine::Node* RunExplosionParticles(const std::string& file, const engine::Vec2& at, int unused,
                                        const engine::Color3B& tint) override;
    const BallStore& GetBubbles() const override { return m_boardIndex; }
    DollsBubbleManager* GetDollsBubbleManager() override { return m_dollsManager.get(); }
    void DrawGoodJob(int) override {}
    void DrawCombo(int count) override;
    void DrawMagicTime() override;
    // The magic-time banner, hidden until DrawMagicTime; null when its data is missing.
    engine::Armature* GetMagicTimeArmature() const { return m_magicTimeArmature; }
    void WinArmature(int) override { m_winArmatureFinished = true; }
    bool IsWinArmatureFinished() override { return m_winArmatureFinished; }
    void DrawBurstSequence(int) override {}
    void DrawMultiColorSequence(int) override {}
    void DrawDeathRowSequence(int) override {}
    void DrawLife(int, int) override {}
    void ScoreAdded(int points, int total) override;
    void OnGameEnd(bool won, EOnGameEndReason reason) override;
    void FoundGift() override {}
    void SetCurrentBallCalled() override { BoardProtocol::SetCurrentBallCalled(); }
    void BallFired() override {}
    void TurnEnded(Ball*) override {}
    engine::Node* GetCannon() override { return m_cannon; }
    float GetCannonInitialScale() const override { return m_cannonInitialScale; }
    engine::Vec2 GetCannonPosition() const override { return m_cannonPosition; }
    engine::Vec2 GetCottonPosition() const override { return engine::Vec2(-1.f, -1.f); }
    void HideCottonFromCannon() const override {}
    float GetCannonRotation() const override;
    void SetCannonRotation(const float& degrees) override;
    engine::Vec2 GetTargetPosition() const override { return engine::Vec2(); }
    engine::Node* getDollsNode() override { return m_dollsNode; }
    void SetTargetVisibility(const bool& visible) override;
    engine::Sprite* GetTarget() override { return m_target; }
    engine::Node* GetMotionStreak() override { return m_motionStreak; }
    // `then` runs when the bubble that ends up in the cannon is back; a switch started while
    // another runs takes over the earlier one's waiter, which then runs first.
    void SwitchCannon(const std::string& image, const std::function<void()>& then) override;
    void SwitchEyesight(const std::string& image) override;
    void AllocBallsToFall(int count, std::vector<Ball*>& out) override;
    void ReleaseBallToFall(Ball* spare) override;
    void OnGameOverAnimEnd() override;
    Ball* GetMyBall() override { return m_myBall; }
    Ball* GetNextBall() override { return m_nextBall; }
    Ball* GetBoostBall() override { return m_boostBall; }
    Ball* GetAfterNextBall() override { return m_afterNextBall; }
    bool GetSuperSwapIsActive() override { return m_superSwapOn; }
    engine::Node* GetExplosionsNode() override { return m_explosionsNode; }
    BallRopeManager* GetRopeManager() override { return m_ropeManager.get(); }
    TurnBubbleManager* GetTurnBubbleManager() override { return m_countdownManager.get(); }
    // Scrolls the board (and its followers) so that `row` stays in reach. When the board already
    // holds that place, `then` runs at once and the input lock is left as it was.
    void MoveBoard(int row, const std::function<void()>& then) override;
    BubblesNode* GetBubblesNode() const override { return m_bubblesNode; }
    void TransactionStatusChanged(const int&, const ETransactionStatus&) override {}
    Ball* createBallAt(int row, int col) override;
    virtual void LoadBalls() {}
    virtual BaseBubblesMode* GetMode();
    virtual void addBallChild(Ball* ball, bool falling);
    // The boosts' animations (nothing in this game starts them or makes their armatures).
    virtual void DragonFireballAnimation(bool showing, const std::function<void()>& done);
    virtual void SniperAnimation(bool showing, const std::function<void()>& done);
    virtual void dragonWingsCallbackListener(engine::Armature*, int, const std::string&) {}
    // A released button tagged 901 turns the super aim on, one tagged 902 the super swap; once each.
    void preBoostClicked(engine::Ref* sender, int touchEvent);
    // A second cannon where the next bubble was, with the next bubble and the one after it beside it.
    void superSwapActive();
    // The armatures and the node those animations play on.
    void SetBoostArmatures(engine::Armature* dragon, engine::Armature* sniper, engine::Node* sniperNode);

    // --- engine hooks ---
    bool init() override;
    void update(float dt) override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    void onTouchesBegan(const std::vector<engine::Touch*>& touches, engine::Event* event) override;
    void onTouchesMoved(const std::vector<engine::Touch*>& touches, engine::Event* event) override;
    void onTouchesEnded(const std::vector<engine::Touch*>& touches, engine::Event* event) override;
    void cleanup() override;

    void setDistanceBetweenMyBallAndBoardStart();

    // --- read access for the derived scenes, tests and benchmarks ---
    BaseBubblesMode* GetRulesEngine() const { return m_rulesEngine.get(); }
    BubbleWorld* GetWorld() const { return m_world.get(); }
    const std::map<std::string, SParticleEntry>& GetParticleRegistry() const { return m_particleRegistry; }
    const std::map<Ball*, bool>& GetFallBallPool() const { return m_fallBallPool; }
    const std::vector<engine::Node*>& GetFollowerNodes() const { return m_followerNodes; }
    const std::vector<engine::Sprite*>& GetAimDots() const { return m_aimDots; }
    engine::Node* GetAimDotsNode() const { return m_aimDotsNode; }
    engine::Node* GetCannonBase() const { return m_cannonBase; }
    engine::LabelAtlas* GetScoreLabel() const { return m_scoreLabel; }
    engine::Sprite* GetComboBanner() const { return m_comboBanner; }
    const std::string& GetCannonImage() const { return m_cannonImage; }
    engine::Vec2 GetMyBallHome() const { return m_myBallHome; }
    engine::Node* GetSniperNode() const { return m_sniperNode.get(); }
    bool IsSuperAimOn() const { return m_superAimOn; }
    engine::Vec2 GetNextBallHome() const { return m_nextBallHome; }
    // The shadow under the next bubble: drawn only as large as the bubble over it is.
    engine::Sprite* GetNextBallShadow() const { return m_nextBallShadow; }
    bool IsBoardMoving() const { return m_boardMoving; }

    LevelLayer();
    ~LevelLayer() override;

    // Scale that gives `node` that width or height (1 for a node without one: pictures may be missing).
    static float scaleToWidth(engine::Node* node, double width);
    static float scaleToHeight(engine::Node* node, double height);

protected:
    // A new map scene from the registered factory, ready to show; null (and a log line) without one.
    static engine::Scene* NewMapScene();
    // Stops every action and timer that may still call into the rules engine, the managers or the
    // bubbles: the whole node tree under the layer and every bubble's sprites. The layer's own
    // physics step is kept unless `everything`.
    void StopPendingCallbacks(bool everything);
    // Destroys the bodies of the bubbles the scene made, releases them and empties the board index
    // and the falling pool; the bubbles' sprites leave their batches. The cannon bubbles stay
    // unless `withCannonBalls`.
    void ReleaseBoardBalls(bool withCannonBalls);
    // Lets go of the rules engine (the rope manager forgets it): it goes before anything it points
    // at, the bubbles, the managers or a derived scene's level record.
    void ReleaseRulesEngine();
    // The board of a play goes: the rules engine, then the managers, then the bubbles (as
    // ReleaseBoardBalls). Its nodes stay in the tree until RemakeBoard.
    void DropBoard(bool withCannonBalls);
    // A dropped board's nodes leave the tree and new ones take their places, with the managers over
    // them, the trail, the beam and the falling pool.
    void RemakeBoard();
    // Makes a bubble in the physics world, kept by the scene until ReleaseBoardBalls or destruction.
    Ball* makeBall(float x, float y, float size, int color);
    // The board nodes, managers and followers of a new board (at the build and at a restart).
    void makeBoardNodes();
    // The board nodes onto the layer at z 0, in their draw order; they go over what is already there.
    void attachBoardNodes();
    // The shot's trail and the beam along the top of the board, in the bubbles node.
    void addTrailAndBeam();
    void makeFallPool();
    // Falling bubbles far below the screen stop moving; true while any body still moves.
    bool settleFallenBodies();
    // Puts the board and its followers at `y`.
    void placeBoard(float y);
    // The cannon bubbles back at their homes with the regular cannon, without drawing colours.
    void ResetCannonBalls();

    bool m_touchMoved = false;
    float m_touchDownY = 0.f;
    float m_touchDownX = 0.f;
    engine::Node* m_aimDotsNode = nullptr;
    std::vector<engine::Sprite*> m_aimDots;
    float m_aimRotation = 0.f;
    Ball* m_myBall = nullptr;
    Ball* m_nextBall = nullptr;
    Ball* m_afterNextBall = nullptr;
    engine::Vec2 m_cannonPosition;
    engine::Vec2 m_myBallHome;
    engine::Vec2 m_nextBallHome;
    engine::Vec2 m_afterNextBallHome;
    bool m_boardMoving = false;
    bool m_superAimOn = false;
    bool m_superSwapOn = false;
    bool m_winArmatureFinished = false;
    // Only the arcade scene's touch gate reads it; cleared when the level-goal popup's start ends.
    bool m_startLock = true;
    // The scene's reference to the rules engine; dropping it frees the engine.
    engine::RefPtr<BaseBubblesMode> m_rulesEngine;
    engine::LabelAtlas* m_scoreLabel = nullptr;
    engine::Sprite* m_background = nullptr;
    engine::Sprite* m_cannon = nullptr;
    engine::Sprite* m_target = nullptr;
    engine::Sprite* m_upperBeam = nullptr;
    engine::Sprite* m_cannonBase = nullptr;
    double m_cannonBaseScale = 1.0;
    engine::Armature* m_magicTimeArmature = nullptr;
    // Held, so that a sniper node its own animation takes out of the tree is still there to ask.
    engine::RefPtr<engine::Armature> m_dragonArmature;
    engine::RefPtr<engine::Armature> m_sniperArmature;
    engine::RefPtr<engine::Node> m_sniperNode;
    engine::Sprite* m_comboBanner = nullptr;
    // The first list is walked by the arcade scene's turn end; nothing fills either.
    std::vector<engine::Node*> m_hintNodes;
    std::vector<engine::Vec2> m_hintTargets;
    std::map<std::string, SParticleEntry> m_particleRegistry;
    std::string m_cannonImage;
    engine::Node* m_dollsNode = nullptr;
    std::vector<engine::Node*> m_followerNodes;
    std::unique_ptr<DollsBubbleManager> m_dollsManager;
    std::unique_ptr<TurnBubbleManager> m_countdownManager;
    std::unique_ptr<BallRopeManager> m_ropeManager;
    BubblesNode* m_bubblesNode = nullptr;
    BubblesNode* m_fallBubblesNode = nullptr;
    engine::Node* m_dollsManagerNode = nullptr;
    engine::Node* m_countdownNode = nullptr;
    engine::SpriteBatchNode* m_tieBatch = nullptr;
    engine::SpriteBatchNode* m_ropeBatch = nullptr;
    Ball* m_boostBall = nullptr;
    engine::Sprite* m_nextBallShadow = nullptr;  // a child of the scene
    float m_nextShadowScale = 1.f;
    engine::SpriteBatchNode* m_explosionsNode = nullptr;
    engine::MotionStreak* m_motionStreak = nullptr;
    BallStore m_boardIndex;
    std::map<Ball*, bool> m_fallBallPool;
    std::unique_ptr<BubbleWorld> m_world;
    float m_cannonInitialScale = 1.f;
    float m_magicTimeBaseScale = 0.f;
    BubblesNode* m_cannonBallsNode = nullptr;

private:
    void buildParticleRegistry();
    void makeAimDots();
    void PulseAimDot(engine::Sprite* dot);
    void OnBoardMoveDone();
    void hideArmatureCallbackListener(engine::Armature* armature, int eventType, const std::string& name);
    void storeTouch(const std::vector<engine::Touch*>& touches);

    // Every bubble the scene made: board, cannon and pool. The scene holds the creator's reference.
    std::vector<engine::RefPtr<Ball>> m_madeBalls;
    bool m_built = false;
};
