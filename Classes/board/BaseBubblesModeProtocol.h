#pragma once
// The board interface with the scene callbacks through which the rules engine drives the screen.
// The level scene implements every operation; the rules engine only calls them.
#include <functional>
#include <string>
#include <vector>

#include "board/BoardProtocol.h"
#include "codes/EOnGameEndReason.h"
#include "engine/Color.h"
#include "engine/Geometry.h"
#include "engine/Node.h"
#include "engine/Sprite.h"

class BaseBubblesModeProtocol : public BoardProtocol {
public:
    virtual void DrawGoodJob(int count) = 0;
    virtual void WinArmature(int stars) = 0;
    virtual bool IsWinArmatureFinished() = 0;
    virtual void DrawCombo(int count) = 0;
    virtual void DrawMagicTime() = 0;
    virtual void DrawBurstSequence(int shotsInARow) = 0;
    virtual void DrawMultiColorSequence(int total) = 0;
    virtual void DrawDeathRowSequence(int total) = 0;
    virtual void DrawLife(int lives, int max) = 0;
    virtual void ScoreAdded(int points, int total) = 0;
    virtual void OnGameEnd(bool won, EOnGameEndReason reason) = 0;
    virtual void FoundGift() = 0;
    // Appends `count` spare bubbles for falling to `out`, made on demand.
    virtual void AllocBallsToFall(int count, std::vector<Ball*>& out) = 0;
    virtual void ReleaseBallToFall(Ball* spare) = 0;
    virtual void OnGameOverAnimEnd() = 0;
    virtual engine::Node* RunParticles(const std::string& file, const engine::Vec2& at, bool inBubblesNode, int z) = 0;
    virtual engine::Node* RunExplosionParticles(const std::string& file, const engine::Vec2& at, int z,
                                                const engine::Color3B& tint) = 0;
    virtual engine::Vec2 GetCottonPosition() const = 0;
    virtual void HideCottonFromCannon() const = 0;
    virtual engine::Node* GetCannon() = 0;
    virtual float GetCannonInitialScale() const = 0;
    virtual float GetCannonRotation() const = 0;
    virtual void SetCannonRotation(const float& degrees) = 0;
    // The cell that the aim guide's trace for the last SetCannonRotation found, when it traced the
    // shot from `start` (in the bubbles node's space) at `degrees`; false when it traced none. It
    // holds for the board as it was at that rotation: read it before anything moves.
    virtual bool AimLanding(float degrees, const engine::Vec2& start, int& row, int& col) const {
        (void)degrees;
        (void)start;
        (void)row;
        (void)col;
        return false;
    }
    virtual engine::Vec2 GetTargetPosition() const = 0;
    virtual engine::Node* getDollsNode() = 0;
    virtual void SetTargetVisibility(const bool& visible) = 0;
    // May be null.
    virtual engine::Sprite* GetTarget() = 0;
    virtual engine::Node* GetExplosionsNode() = 0;
    virtual Ball* GetMyBall() = 0;
    virtual Ball* GetNextBall() = 0;
    virtual Ball* GetAfterNextBall() = 0;
    virtual Ball* GetBoostBall() = 0;
    virtual bool GetSuperSwapIsActive() = 0;
    virtual engine::Node* GetMotionStreak() = 0;
    virtual void SwitchCannon(const std::string& image, const std::function<void()>& then) = 0;
    virtual void SwitchEyesight(const std::string& image) = 0;
    virtual void BallFired() = 0;
    virtual void TurnEnded(Ball* landed) = 0;
    virtual void MoveBoard(int row, const std::function<void()>& then) = 0;

protected:
    // Starts the board with empty registries.
    BaseBubblesModeProtocol();
    // What ReleaseBallToFall does to the bubble whatever the scene's pool: it is static again,
    // damped as the cannon bubble, hidden with its underlay and cleared. The scene then marks it
    // free in its pool.
    void ParkSpareBall(Ball* spare);
    ~BaseBubblesModeProtocol() = default;
};
