// The arcade rules' win sequence: its steps (OnWin), what it shows, its falls and bonus shots.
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
#include "board/BallRopeManager.h"
#include "board/BaseBubblesModeProtocol.h"
#include "board/BubblesNode.h"
#include "board/LevelInitializer.h"
#include "board/TurnBubbleManager.h"
#include "engine/CallFunc.h"
#include "engine/DelayTime.h"
#include "engine/Sequence.h"

// --- the win sequence -----------------------------------------------------------------------------

int ArcadeBubblesMode::Remaining() const {
    if (m_level->m_limitType == LimitShots) return m_currentMoves;
    // Five seconds count as one shot, rounded down: a limit of 60 with 42 played leaves 3. The
    // result can fall below zero past the limit, which is why the steps test for <= 0.
    if (m_level->m_limitType == LimitTime) return (m_level->m_timeLimit - m_currentTime) / 5;
    // With any other kind of limit nothing is left to play out, so the bonus steps are passed
    // over.
    return 0;
}

void ArcadeBubblesMode::dealymagictime(const std::function<void()>& then) {
    if (m_protocol->IsWinArmatureFinished()) {
        then();
        return;
    }
    // OnWin hands in a call of its own step, so the banner is asked again every 0.35 s until it
    // has finished.
    AfterDelay(0.35f, then);
}

void ArcadeBubblesMode::ExplodeWinBomb(Ball* bomb) {
    const int old = m_score;
    // The flag goes first, so that the bomb's own burst among its victims blasts nothing twice.
    bomb->SetIsBomb(false);
    RemoveCombos(InnerRemoveCalc(bomb->GetRow(), bomb->GetColumn(), 1), false);
    // Shown before RemoveAdditional, so the number covers the burst alone and not what the
    // follow-up removals may add.
    if (m_score - old > 0) bomb->runScoreAnimation(m_score - old);
    RemoveAdditional();
}

// The steps run from Start through WaitForBanner and Bombs to DropRest, then on to BonusShots or
// to MinesBanner, Mines and MineBombs. Each step starts the next itself or leaves it to a
// callback, so a callback that never comes would leave the win hanging.
void ArcadeBubblesMode::OnWin(const int& step) {
    m_winStep = step;
    // Worked out afresh for each step, because the bonus shots and the mines spend the counters
    // between calls.
    const int remaining = Remaining();
    switch (step) {
        case WinStepStart:
            WinStart(remaining);
            break;
        case WinStepWaitForBanner:
            if (!m_protocol->IsWinArmatureFinished()) {
                dealymagictime([this] { OnWin(WinStepWaitForBanner); });
                break;
            }
            m_arcadeProtocol->RunWinAnimations();
            if (!m_protocol->GetBombBalls().empty()) {
                OnWin(WinStepBombs);
            } else {
                // Without bombs the show rests for 0.3 s here; with them it goes on at once, as
                // WinNextBomb brings a pause of its own.
                WinPause(m_protocol->GetMyBall()->GetSprite(), 0.3f, [this] { OnWin(WinStepBombs); });
            }
            break;
        case WinStepBombs:
        case WinStepMineBombs:
            WinNextBomb(step);
            break;
        case WinStepDropRest:
            // With nothing left to spend, the rest of the board stays up: MinesBanner sees the
            // same zero and ends the game.
            if (remaining <= 0) {
                OnWin(WinStepMinesBanner);
                break;
            }
            popRows([this] { OnWin(m_winByRules ? WinStepBonusShots : WinStepMinesBanner); }, false);
            break;
        case WinStepBonusShots:
            if (remaining <= 0) {
                m_protocol->OnGameEnd(true, EOnGameEndWon);
                break;
            }
            ShowMagicTimeOnce();
            // Each shot spends one unit of what remains and calls this step again, until the check
            // above ends the level as won.
            ShotRandomBall([this] { OnWin(WinStepBonusShots); });
            break;
        case WinStepMinesBanner:
            if (remaining <= 0) {
                m_protocol->OnGameEnd(true, EOnGameEndWon);
                break;
            }
            ShowMagicTimeOnce();
            // Nothing here starts the next step: OnMoveDownEnded goes on to WinStepMines once the
            // rows have moved.
            MoveRowDown(8);
            break;
        case WinStepMines:
            WinMines(remaining);
            break;
        default:
            break;
    }
}

void ArcadeBubblesMode::WinStart(int remaining) {
    m_removeIndex = 0;
    const int star1 = m_level->GetStar1Score();
    // Lifts a win below the first star up to that star's score, so that the stars counted next
    // include at least one.
    if (m_score < star1) AddScore(star1 - m_score);
    // Five more for the banner's count with each star reached.
    for (int threshold : {star1, m_level->GetStar2Score(), m_level->GetStar3Score()}) {
        // Just the local number grows, not the moves themselves. With stars at 1000, 2000 and
        // 3000, a score of 2500 adds 10.
        if (m_score >= threshold) remaining += 5;
    }
    m_protocol->WinArmature(m_level->m_goalType == GoalIce ? 1 : 0);
    m_protocol->DrawGoodJob(remaining);
    m_arcadeProtocol->EnableAllGameFeatures(false);
    OnWin(WinStepWaitForBanner);
}

void ArcadeBubblesMode::WinNextBomb(int step) {
    // This is the scene's own list, and one bomb is taken from it per round. The rounds end when
    // it is empty, so each burst has to take its bomb out of it.
    const std::vector<Ball*>& bombs = m_protocol->GetBombBalls();
    if (bombs.empty()) {
        if (step == WinStepBombs) {
            OnWin(WinStepDropRest);
        } else {
            m_protocol->OnGameEnd(true, EOnGameEndWon);
        }
        return;
    }
    Ball* bomb = bombs.front();
    BallRopeManager* ropes = m_protocol->GetRopeManager();
    // Limited to WinStepBombs, because the callback of this path leads back to that step and would
    // send the mines' bombs to the wrong one.
    if (step == WinStepBombs && ropes && !ropes->GetRopesForBall(bomb).empty()) {
        // A bomb on a rope bursts at once, without the falls of a plain win bomb.
        RemoveBall(bomb, GetBurningExplodeAnimation(bomb), engine::DelayTime::create(kRemovalDelay), [] {},
                   [this] { SecondLastExplodeAnimationFinished(nullptr, nullptr); }, false);
        return;
    }
    const int next = step;
    WinPause(bomb->GetSprite(), 0.7f, [this, bomb, next] {
        ExplodeWinBomb(bomb);
        OnWin(next);
    });
}

void ArcadeBubblesMode::WinMines(int remaining) {
    if (m_level->m_limitType == LimitShots) {
        // The spending matches the mines thrown in the round: five units for four quick mines and
        // the one that carries on, otherwise one for one. Twelve moves go 7, 2, 1, 0. A timed
        // level spends 25 or 5 seconds in the same way.
        SetCurrentMoves(std::max(0, remaining > 5 ? m_currentMoves - 5 : m_currentMoves - 1));
    } else if (m_level->m_limitType == LimitTime) {
        SetCurrentTime(std::min(m_level->m_timeLimit, m_currentTime + (remaining > 5 ? 25 : 5)));
    }
    if (remaining <= 0) {
        OnWin(WinStepMineBombs);
        return;
    }
    m_mineSoundPlayed = false;
    const engine::Vec2 from = m_arcadeProtocol->GetMovesPosition();
    if (remaining > 5) {
        // These four carry empty callbacks. Just the mine below starts the next round; otherwise
        // each round would start several.
        for (int i = 0; i < 4; ++i) AddRandomMine([] {}, from, true, 0.2f);
    }
    // False means that no mine was sent and its callback will not come, so the chain moves on here
    // to bursting the mines already placed.
    if (!AddRandomMine([this] { OnWin(WinStepMines); }, from, true, 1.f)) OnWin(WinStepMineBombs);
}

// --- the win show ---------------------------------------------------------------------------------

void ArcadeBubblesMode::WinPause(engine::Node* on, float seconds, const std::function<void()>& then) {
    // The action keeps its own copy, because the caller's function may be a temporary that is gone
    // when the pause ends.
    std::function<void()> next = then;
    on->runAction(engine::Sequence::create({engine::DelayTime::create(seconds), engine::CallFunc::create([next] { next(); })}));
}

void ArcadeBubblesMode::ShowMagicTimeOnce() {
    if (m_magicTimeShown) return;
    m_protocol->DrawMagicTime();
    m_magicTimeShown = true;
}

// --- the win sequence, its falls and bonus shots ------------------------------------------------

void ArcadeBubblesMode::SecondLastExplodeAnimationFinished(engine::Node*, void*) { OnWin(WinStepBombs); }

void ArcadeBubblesMode::popRows(const std::function<void()>& then, bool scoreFalls) {
    // Collected before anything falls, so that the store is not being walked while bubbles leave
    // it.
    std::vector<Ball*> left;
    for (const auto& [row, cols] : m_protocol->GetBubbles()) {
        for (const auto& [col, b] : cols) {
            if (b && b->GetColor() != ColorEmpty) left.push_back(b);
        }
    }
    const int n = static_cast<int>(left.size());
    if (n == 0) {
        AfterDelay(1.f, then);
        return;
    }
    std::vector<Ball*> copies;
    m_protocol->AllocBallsToFall(n, copies);
    // The second bound covers a pool that hands out fewer copies than asked; the bubbles without a
    // copy then stay where they are.
    for (int i = 1; i <= n && i <= static_cast<int>(copies.size()); ++i) {
        Ball* b = left[static_cast<size_t>(i - 1)];
        Ball* copy = copies[static_cast<size_t>(i - 1)];
        if (scoreFalls) {
            AddScore(FallScore());
            // One number stands for seven bubbles, and the last bubble shows the rest: 16 falls
            // show 7 at the seventh and at the fourteenth, then 2 at the sixteenth, each times the
            // fall score.
            if (i % 7 == 0) {
                b->runScoreAnimation(7 * FallScore());
            } else if (i == n) {
                b->runScoreAnimation((i % 7) * FallScore());
            }
        }
        // The ropes and the turning groups hear of the bubble before its fall begins. A level may
        // have neither manager.
        if (BallRopeManager* ropes = m_protocol->GetRopeManager()) ropes->BallRemoved(b);
        if (TurnBubbleManager* turns = m_protocol->GetTurnBubbleManager()) turns->BallRemoved(b);
        BaseBubblesModeProtocol* protocol = m_protocol;
        AnimateFallingBall(b, copy, [protocol, copy] {
            protocol->fallBubble(copy);
            protocol->ReleaseBallToFall(copy);
        });
        m_protocol->movedBubbles(copy);
    }
    // A fixed wait that does not depend on the falls' own callbacks.
    AfterDelay(1.8f, then);
}

bool ArcadeBubblesMode::ShotRandomBall(const std::function<void()>& then) {
    int m;
    if (m_level->m_limitType == LimitTime) {
        // A timed level spends five seconds per bonus shot, so that its bonus phase runs out.
        m = Remaining();
        SetCurrentTime(std::min(m_level->m_timeLimit, m_currentTime + 5));
    } else {
        // m keeps the number before this shot is spent, so 1 marks the last shot.
        m = std::max(0, m_currentMoves);
        SetCurrentMoves(m - 1);
    }
    const long a = lrand48();
    const long b = lrand48();
    PlaySound(SharedFiles::getInstance()->GetShootingSound());
    Ball* mine = m_protocol->GetMyBall();
    mine->GetSprite()->stopAllActions();
    std::vector<Ball*> copies;
    m_protocol->AllocBallsToFall(1, copies);
    Ball* f = copies.front();
    TrackableSprite* fs = f->GetSprite();
    fs->setVisible(true);
    // The colour is taken before SetCurrentBallMagicShoot below reloads the cannon.
    f->SetColor(mine->GetColor());
    TrackableSprite* ms = mine->GetSprite();
    // Cannon and board have different parents, so the position passes through world space into the
    // bubbles' node.
    const engine::Vec2 world = ms->getParent() ? ms->getParent()->convertToWorldSpace(ms->getPosition()) : ms->getPosition();
    fs->setPosition(m_protocol->GetBubblesNode()->convertToNodeSpace(world));
    fs->SetUsePhysics(true);
    f->updateSprite();
    fs->stopAllActions();
    if (b2Body* body = f->GetBody()) {
        f->SetBodyDynamic(true);
        // Almost straight up with a little scatter: sideways from -0.5 to 0.45, upwards from 6.7
        // to 7.2.
        body->SetLinearVelocity(b2Vec2(static_cast<float>((a % 20) - 10) / 20.f, static_cast<float>((b % 6) - 3) / 10.f + 7.f));
        body->SetAwake(true);
    }
    SetCurrentBallMagicShoot();
    mine->GetSprite()->setVisible(true);
    SetNextBallMagicShoots();
    std::function<void()> next = then;
    BaseBubblesModeProtocol* protocol = m_protocol;
    auto hit = [this, f, m, next, protocol] {
        PlaySound(SharedFiles::getInstance()->GetPowerupBombSound());
        ResetMotionStreak();
        const int points = SharedConstants::getInstance()->GetMagicShootScore();
        f->runScoreAnimation(points);
        AddScore(points);
        // The copy goes back to the pool when its burst has played out (at once when it has no colour).
        if (f->GetColor() == ColorEmpty) {
            f->GetSprite()->SetUsePhysics(false);
            protocol->ReleaseBallToFall(f);
        }
        RemoveBall(f, GetFirstExplodeAnim(f, Ball::GetColor(f)), engine::DelayTime::create(0.105f), [] {},
                   [protocol, f] {
                       f->GetSprite()->SetUsePhysics(false);
                       protocol->ReleaseBallToFall(f);
                   },
                   false);
        // The last shot goes on from here, after its hit, so that the game does not end with a
        // bubble still in the air.
        if (m <= 1) next();
    };
    // Earlier shots call the next one after 0.09 s, or 0.1 s for the last five, while their own
    // burst follows half a second later. Several bubbles are therefore in flight at once.
    fs->runAction(engine::Sequence::create({engine::DelayTime::create(m > 5 ? 0.09f : 0.1f), engine::CallFunc::create([fs, m, next, hit] {
                                               if (m > 1) next();
                                               fs->runAction(engine::Sequence::create(
                                                   {engine::DelayTime::create(0.5f), engine::CallFunc::create(hit)}));
                                           })}));
    return m > 1;
}

void ArcadeBubblesMode::OnMoveDownEnded(engine::Node* node) {
    // After the game is over, the rows were moved by the win's mines banner, so the mines follow
    // instead of the next turn.
    if (m_gameOver) {
        RemoveAdditional();
        OnWin(WinStepMines);
        return;
    }
    BaseBubblesMode::OnMoveDownEnded(node);
}

bool ArcadeBubblesMode::HandleAvatarFalling(Ball* ball) {
    // While the win drops the whole rest of the board, an avatar among the falling bubbles gets no
    // special handling. This relies on OnWin storing the step before it calls popRows.
    if (m_gameOver && m_winStep == WinStepDropRest) return false;
    return BaseBubblesMode::HandleAvatarFalling(ball);
}
