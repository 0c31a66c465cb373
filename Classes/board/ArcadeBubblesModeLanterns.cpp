// The arcade rules' lanterns, mines, random bubbles and paint.
#include "board/ArcadeBubblesMode.h"

#include <box2d/box2d.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>

#include "app/SharedConstants.h"
#include "app/SharedFiles.h"
#include "board/ArcadeBubblesModeProtocol.h"
#include "board/Ball.h"
#include "board/BaseBubblesModeProtocol.h"
#include "board/BubblesNode.h"
#include "board/DollsBubbleManager.h"
#include "board/TurnBubbleManager.h"
#include "engine/AudioEngine.h"
#include "engine/CallFunc.h"
#include "engine/MoveTo.h"
#include "engine/RepeatForever.h"
#include "engine/RotateBy.h"
#include "engine/Sequence.h"

// --- lanterns, mines and paint --------------------------------------------------------------------

void ArcadeBubblesMode::OnCurrentBallEnds() {
    // The base rules finish the shot first. Then four counters are each held against their own
    // threshold, and a lantern is lit only if the scene does not show that lantern yet. The burst,
    // pop and fall totals are not reset here while their lantern is still lit, so they can earn
    // the next one once it is gone.
    BaseBubblesMode::OnCurrentBallEnds();
    const SharedConstants* constants = SharedConstants::getInstance();
    const SharedFiles* files = SharedFiles::getInstance();
    if (m_burstSeq >= constants->BurstSeqToFireball() && !m_arcadeProtocol->HasFireballLantern()) {
        if (!m_gameOver) {
            m_arcadeProtocol->FireballLantern();
            m_burstSeq = 0;
            m_protocol->DrawBurstSequence(0);
        }
        PlaySound(files->GetPowerupFireBallSound());
    }
    // The bomb looks at the falls since the previous ball ended, not at a running total: the count
    // is zeroed at the end of this method whether or not a lantern came of it, so two modest drops
    // never add up to a bomb.
    if (m_lastFallCount >= constants->ComboCountToBomb() && !m_arcadeProtocol->HasBombLantern()) {
        m_arcadeProtocol->BombLantern();
        PlaySound(files->GetPowerupBombSound());
    }
    if (m_popTotal >= constants->BurstSeqToMultiColor() && !m_arcadeProtocol->HasMultiColorLantern()) {
        m_arcadeProtocol->MultiColorLantern();
        m_popTotal = 0;
        m_protocol->DrawMultiColorSequence(0);
        PlaySound(files->GetPowerupBombSound());
    }
    if (m_fallTotal >= constants->BurstSeqToDeathRow() && !m_arcadeProtocol->HasDeathRowLantern()) {
        m_arcadeProtocol->DeathRowLantern();
        m_fallTotal = 0;
        m_protocol->DrawDeathRowSequence(0);
        PlaySound(files->GetPowerupBombSound());
    }
    m_lastFallCount = 0;
}

// Sends out a mine at regular places in the removal list, starting from the bubble at that place.
// With a ratio of 5 the indices 5, 10 and 15 give one. Index 0 is left out because 0 % 5 is also
// 0, and a ratio of 0 turns the bonus off before it can reach the division.
void ArcadeBubblesMode::CheckForAdditionalCombos() {
    const int i = m_removeIndex;
    const int ratio = SharedConstants::getInstance()->ExplodeMineRatio();
    if (i > 0 && ratio > 0 && i % ratio == 0) {
        AddRandomMine([] {}, m_toRemove[static_cast<size_t>(i)]->GetSprite()->getPosition(), true, 1.f);
    }
}

// Picks a row first and a cell in it second, so cells of short rows come up more often: with one
// row of 5 and one of 10, a cell has a chance of 1/10 or 1/20. The store must not be empty, and
// the result may be null.
Ball* ArcadeBubblesMode::DrawStoreCell() const {
    const auto& store = m_protocol->GetBubbles();
    auto row = store.begin();
    std::advance(row, lrand48() % static_cast<long>(store.size()));
    if (row->second.empty()) return nullptr;
    auto cell = row->second.begin();
    std::advance(cell, lrand48() % static_cast<long>(row->second.size()));
    return cell->second;
}

// Finds a target and flies the sprite to it. On false neither callback will ever run, so a caller
// that waits for `done` must carry on by itself, as WinMines does.
bool ArcadeBubblesMode::AddRandomBubble(const std::function<void(Ball*)>& onArrive, const std::function<bool(Ball*)>& accept,
                                        engine::Sprite* sprite, const std::function<void()>& done, const engine::Vec2& from) {
    const auto& store = m_protocol->GetBubbles();
    Ball* target = nullptr;
    for (int draw = 1; draw <= 20 && !target && !store.empty(); ++draw) {
        Ball* b = DrawStoreCell();
        if (!b || draw == 20) continue;
        const bool listed = std::find(m_toRemove.begin(), m_toRemove.end(), b) != m_toRemove.end();
        // A shielded bubble is taken without asking `accept`; others must pass it and not be
        // waiting for removal.
        if ((accept(b) && !listed) || b->GetShield() != 0) target = b;
    }
    // When the random draws found nobody, the first accepted bubble in store order is taken, so a
    // board with few candidates still gets its hit.
    for (auto row = store.begin(); !target && row != store.end(); ++row) {
        for (const auto& [col, b] : row->second) {
            if (b && accept(b)) {
                target = b;
                break;
            }
        }
    }
    if (!target) return false;
    m_protocol->GetBubblesNode()->addChild(sprite);
    // The actions run frames after this call has returned, so they hold copies of the callbacks
    // instead of the caller's references.
    std::function<void(Ball*)> arrive = onArrive;
    std::function<void()> finish = done;
    sprite->runAction(engine::Sequence::create(
        {engine::CallFunc::create([sprite, from] { sprite->setPosition(from); }),
         engine::MoveTo::create(0.3f, target->GetSprite()->getPosition()), engine::CallFunc::create([arrive, target] { arrive(target); }),
         engine::CallFunc::create([sprite, finish] {
             // The endless spin has to be stopped and the sprite taken away before `finish`, which
             // may start the next flight.
             sprite->stopAllActions();
             sprite->removeFromParentAndCleanup(true);
             if (finish) finish();
         })}));
    sprite->runAction(engine::RepeatForever::create(engine::RotateBy::create(0.0004f, 10.f)));
    return true;
}

bool ArcadeBubblesMode::AddRandomMine(const std::function<void()>& done, const engine::Vec2& from, bool playSound, float gain) {
    engine::Sprite* sprite = engine::Sprite::create("stars_magic_particle.png");
    if (!sprite) sprite = engine::Sprite::create();
    sprite->setScale(static_cast<float>(Diameter() / 35));
    DollsBubbleManager* dolls = m_protocol->GetDollsBubbleManager();
    auto test = [dolls](Ball* b) { return IsMatchableColor(b->GetColor()) && !b->GetIsBomb() && !(dolls && dolls->isDoll(b)); };
    auto landing = [this, playSound, gain](Ball* b) {
        // One sound serves a whole batch: the first landing sets the flag, and WinMines clears it
        // before the next batch.
        if (playSound && !m_mineSoundPlayed && IsSoundOn()) {
            engine::AudioEngine::getInstance()->playEffect(SharedFiles::getInstance()->GetMineApearSound(), false, 1.f, 0.f, gain);
            m_mineSoundPlayed = true;
        }
        // The target may have burst during the 0.3 seconds of flight, so its colour is checked
        // again on landing.
        if (b->GetColor() != ColorEmpty) b->SetIsBomb(true);
        m_protocol->RunParticles(SharedFiles::getInstance()->GetStarsMagicParticle(), b->GetSprite()->getPosition(), true, 0);
    };
    return AddRandomBubble(landing, test, sprite, done, from);
}

bool ArcadeBubblesMode::AddRandomColor(int color, const std::function<void()>& done, const engine::Vec2& from, bool playSound) {
    engine::Sprite* sprite = engine::Sprite::create();
    if (engine::SpriteFrame* frame = Ball::GetAnimationAtlas(color, 0)) sprite->setSpriteFrame(frame);
    sprite->setScale(m_protocol->GetMyBall()->GetSprite()->getScale());
    TurnBubbleManager* turns = m_protocol->GetTurnBubbleManager();
    auto test = [color, turns](Ball* b) {
        return IsMatchableColor(b->GetColor()) && b->GetColor() != color && !(turns && turns->GetTurnBubbles().count(b->GetUID()) != 0);
    };
    auto paint = [this, color, playSound](Ball* b) {
        if (playSound) PlaySound(SharedFiles::getInstance()->GetMineApearSound());
        if (b->GetColor() == ColorEmpty) return;
        b->SetColor(color);
        // A painted bubble loses its second colour, ice and candy. The diamond also takes slime,
        // bomb and snow away. The flags are set without a redraw, because updateSprite() below
        // does it once for all.
        b->SetSecondaryColor(0);
        b->SetIceLevel(0);
        b->SetIsCandy(false, false);
        if (color == ColorDiamond) {
            b->SetIsSlime(false, false);
            b->SetIsBomb(false);
            b->SetIsSnow(false, false);
        }
        b->updateSprite();
    };
    return AddRandomBubble(paint, test, sprite, done, from);
}

void ArcadeBubblesMode::AdditionalExplodeEffect(Ball* ball) {
    BaseBubblesMode::AdditionalExplodeEffect(ball);
    if (!ball->GetIsCandy()) return;
    // The flag is cleared first, so the same candy cannot pay out twice. One draw decides the
    // colour for both painted bubbles.
    ball->SetIsCandy(false, false);
    const int color = lrand48() % 2 != 0 ? ColorMulti : ColorDiamond;
    for (int i = 0; i < 2; ++i) AddRandomColor(color, [] {}, ball->GetSprite()->getPosition(), true);
}

