#include "board/BaseBubblesMode.h"

#include "board/Ball.h"
#include "board/BaseBubblesModeProtocol.h"

BaseBubblesMode::BaseBubblesMode(BaseBubblesModeProtocol* protocol, LevelInitializer* level)
    : m_level(level), m_protocol(protocol) {}

bool BaseBubblesMode::HandleAvatarFalling(Ball* ball) {
    if (ball->GetColor() == ColorGift) m_protocol->FoundGift();
    return true;
}

void BaseBubblesMode::AnimateBabyFall(const engine::Vec2&, Ball*, const char*) {}
