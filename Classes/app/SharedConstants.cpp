/*
 * Answers the game's colour and balance questions, mostly from literals. Life per game and per
 * second are worked out from GetMinLife(), while the two screen-dependent getters read
 * SharedMembers and the Director at each call, so their results follow the current ball size and
 * window.
 */
#include "app/SharedConstants.h"

#include "app/SharedMembers.h"
#include "app/Singleton.h"
#include "engine/Director.h"

SharedConstants* SharedConstants::getInstance() {
    return Singleton<SharedConstants>::get([] { return new SharedConstants(); });
}

void SharedConstants::resetInstance() { Singleton<SharedConstants>::reset(); }

engine::Color3B SharedConstants::GetMenuButtonRegColor() const { return {255, 255, 255}; }
engine::Color3B SharedConstants::GetScoreColor() const { return {255, 161, 0}; }
engine::Color3B SharedConstants::GetMovesColor() const { return {255, 161, 0}; }
engine::Color3B SharedConstants::GetTimerColor() const { return {1, 1, 1}; }
engine::Color3B SharedConstants::GetComboColor() const { return {250, 205, 121}; }
engine::Color3B SharedConstants::GetComboBackColor() const { return {206, 126, 34}; }
engine::Color3B SharedConstants::GetLifeCountColor() const { return {255, 255, 255}; }
engine::Color3B SharedConstants::GetBoostsLabelColor() const { return {255, 218, 0}; }
engine::Color3B SharedConstants::GetBoostsBackLabelColor() const { return {48, 25, 13}; }
int SharedConstants::GetSecondsForLife() const { return 1800; }
int SharedConstants::GetMaxLifeCount() const { return 5; }
int SharedConstants::BurstSeqToFireball() const { return 7; }
int SharedConstants::ComboCountToBomb() const { return 10; }
int SharedConstants::BurstSeqToMultiColor() const { return 35; }
int SharedConstants::BurstSeqToDeathRow() const { return 35; }
int SharedConstants::ExplodeMineRatio() const { return 5; }
int SharedConstants::GetMagicShootScore() const { return 300; }
int SharedConstants::GetWorldTickets() const { return 3; }
float SharedConstants::GetMinLife() const { return 25.0f; }
// With a minimum of 25 this is (100 - 25) * 0.25 = 18.75, a quarter of the range above the
// minimum.
float SharedConstants::GetLifePerGame() const { return (100 - GetMinLife()) * 0.25f; }
// 18.75 / 1800 is about 0.0104, so 1800 seconds add up to one game's share.
float SharedConstants::GetLifePerSecond() const { return GetLifePerGame() / 1800; }

float SharedConstants::GetPTRatio() const {
    // m_ballDiameter starts at zero, so the ratio is 0 until a diameter is set; 30 gives 20.
    return static_cast<float>(SharedMembers::getInstance()->m_ballDiameter / 1.5);
}

int SharedConstants::GetMinMovigPixels() const {
    // The cast drops the fraction: a width of 640 gives 6, and one below 100 gives 0.
    return static_cast<int>(engine::Director::getInstance()->getWinSize().width * 0.01);
}
