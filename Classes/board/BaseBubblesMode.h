#pragma once
// The rules engine of one level. It drives the level scene only through the board interface.
#include "engine/Geometry.h"
#include "engine/Ref.h"

class Ball;
class BaseBubblesModeProtocol;
class LevelInitializer;

class BaseBubblesMode : public engine::Ref {
public:
    // Neither the board nor the record is owned.
    BaseBubblesMode(BaseBubblesModeProtocol* protocol, LevelInitializer* level);

    // A falling avatar or gift bubble; a gift tells the scene. True: it drops straight.
    virtual bool HandleAvatarFalling(Ball* ball);
    void AnimateBabyFall(const engine::Vec2& at, Ball* ball, const char* frameName);

    LevelInitializer* m_level;
    BaseBubblesModeProtocol* m_protocol;
};
