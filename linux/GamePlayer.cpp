#include "GamePlayer.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <vector>

#include "LevelResults.h"
#include "app/shell/NativeAppInit.h"
#include "board/ArcadeBubblesMode.h"
#include "board/Boost.h"
#include "board/LevelInitializer.h"
#include "codes/BoostTypes.h"
#include "engine/Director.h"
#include "engine/Random.h"
#include "engine/RefPtr.h"
#include "engine/Scene.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"
#include "levels/LevelsFactory.h"
#include "player/HeadlessPlayer.h"
#include "scenes/frontend/LevelsMapLayer.h"
#include "scenes/frontend/LoadingScene.h"
#include "scenes/level/ArcadeLevelLayer.h"
#include "scenes/level/LevelResultPopup.h"
#include "scenes/level/RatingPopup.h"
#include "codes/BoostTable.h"
#include "codes/EPurchaseProduct.h"
#include "services/Wallet.h"
#include "ui/BasePopUp.h"
#include "ui/ErrorPopup.h"
#include "ui/ZerarozIvivirOdevIvod.h"

namespace {
// Out of a hundred turns, about this many start with a boost tapped, and this many with the menu.
constexpr int kBoostChance = 5;
constexpr int kMenuChance = 4;
// Shots bought from the out-of-shots offer in one level at most: a player stops paying at some point.
constexpr int kOffersBought = 2;

bool ready(const BasePopUp* popup) { return popup && popup->m_isOpen && !popup->isClosing(); }

// Open, and come to rest: its buttons take touches only then.
bool settled(const BasePopUp* popup) { return ready(popup) && popup->getNumberOfRunningActions() == 0; }
}  // namespace

GamePlayer::GamePlayer(int levels, unsigned seed)
    : _levels(levels), _seed(seed), _random(seed),
      _answers(seed * 2654435761u ^ static_cast<unsigned>(engine::Random::seedInUse())) {}

bool GamePlayer::LaunchGame(engine::HeadlessRunner& runner) {
#ifdef BUBBLES_BUILT_ASSETS
    struct stat local {};
    if (!std::getenv("BUBBLES_ASSETS") && stat("assets", &local) != 0) setenv("BUBBLES_ASSETS", BUBBLES_BUILT_ASSETS, 1);
#endif
    NativeAppInit(nullptr);
    if (runner.launch()) return true;
    std::fprintf(stderr, "launch failed\n");
    return false;
}

engine::Vec2 GamePlayer::CentreOf(const engine::Node* node) {
    const engine::Size size = node->getContentSize();
    return node->convertToWorldSpace(engine::Vec2(size.width / 2.f, size.height / 2.f));
}

void GamePlayer::run(engine::HeadlessRunner& runner, double limit) {
    engine::Director* director = engine::Director::getInstance();
    const bool walked = director->walksUnseenFrames();
    director->setWalksUnseenFrames(false);
    // The level's play runs the clock itself, so the limit is on the clock, not on a frame count.
    while (director->getTotalTime() < limit && !finished()) {
        runner.step();
        onFrame(runner, director->getRunningScene());
    }
    director->setWalksUnseenFrames(walked);
}

void GamePlayer::onFrame(engine::HeadlessRunner& runner, engine::Scene* running) {
    engine::Node* content = running && !running->getChildren().empty() ? running->getChildren().front() : nullptr;
    // Forgotten once away from it: the map built on the way back may reuse the old one's address.
    if (!dynamic_cast<LevelsMapLayer*>(content)) _map = nullptr;
    if (auto* loading = dynamic_cast<LoadingScene*>(content); loading && !_pressedPlay) {
        // A notice of the saved game opens with the buttons: read and answered first.
        if (answerError(runner, loading)) return;
        if (loading->getPlayButton() && !loading->isPopupOpen()) {
            runner.tap(CentreOf(loading->getPlayButton()));
            _pressedPlay = true;
        }
        return;
    }
    if (auto* level = dynamic_cast<ArcadeLevelLayer*>(content)) {
        if (answerPopups(runner, *level)) return;
        if (_playing) {
            playLevel(runner, *level);
        } else {
            answerResult(runner, *level);
        }
        return;
    }
    auto* map = dynamic_cast<LevelsMapLayer*>(content);
    if (!map || !map->isSceneBuilt() || finished()) return;
    if (map != _map) {
        // A new map: it opens the first level not finished yet, where the hat stands.
        _map = map;
        _playing = false;
        _awaitingResult = false;
        _tappedLevel = false;
        _nextLevel = std::min(LevelsFactory::getInstance()->GetGreatestLevel() + 1, 1450);
        std::printf("           map: next level %d\n", _nextLevel);
        std::fflush(stdout);
    }
    if (_played >= _levels) {
        // Back on the map after the last level: its results are stored and shown.
        _done = true;
        return;
    }
    if (answerError(runner, map) || answerMapPopup(runner, *map)) return;
    BasePopUp* popup = map->getPrelevelPopup();
    // Back from a world's comic the map opens the world's first level by itself: taken as tapped.
    if (!_tappedLevel && !_playing && popup && popup->m_isOpen) {
        _tappedLevel = true;
        _tapFrames = 0;
    }
    const auto& buttons = map->getLevelButtons();
    if (!_tappedLevel && !map->isMenuHidden() && !map->isPopupOpen()) {
        if (_nextLevel < 1 || _nextLevel > static_cast<int>(buttons.size()) || !buttons[_nextLevel - 1]) {
            stop("no button for level " + std::to_string(_nextLevel));
            return;
        }
        runner.tap(CentreOf(buttons[_nextLevel - 1]));
        _tappedLevel = true;
        _tapFrames = 0;
        return;
    }
    if (_tappedLevel && !_playing && popup && popup->m_isOpen && popup->getNumberOfRunningActions() == 0) {
        if (engine::ui::Widget* go = popup->getChildByName("go_btn")) {
            // The shots as the popup shows them.
            auto* shots = dynamic_cast<engine::ui::TextAtlas*>(popup->getChildByName("mission_font"));
            std::printf("           level %d: %s shots, Go\n", LevelsFactory::getInstance()->GetCurrentLevel(),
                        shots ? shots->getStringValue().c_str() : "?");
            runner.tap(CentreOf(go));
            _playing = true;
        }
    } else if (_tappedLevel && !_playing && ++_tapFrames > kPopupWait) {
        // A locked or missing level opens no pre-level popup.
        stop("level " + std::to_string(_nextLevel) + " did not open");
    }
}

void GamePlayer::taps(engine::HeadlessRunner& runner, const char* popup, const char* answer, engine::Node* button) {
    std::printf("           %s: %s\n", popup, answer);
    std::fflush(stdout);
    runner.tap(CentreOf(button));
}

bool GamePlayer::answerPopups(engine::HeadlessRunner& runner, ArcadeLevelLayer& level) {
    // The rating prompt, before the result popup at the levels that ask: as players answer it, now
    // this way, now that.
    if (BasePopUp* prompt = level.GetRatingPopup(); settled(prompt)) {
        static constexpr struct {
            const char* answer;
            const char* button;
        } kAnswers[] = {{"Later", "later_btn"}, {"No thanks", "never_btn"}, {"Rate", "rate_now_btn"}};
        const auto& pick = kAnswers[std::uniform_int_distribution<size_t>(0, std::size(kAnswers) - 1)(_answers)];
        engine::Node* button = prompt->getChildByName(pick.button);
        if (button) {
            taps(runner, "rating prompt", pick.answer, button);
        } else if (prompt->getCloseButton()) {
            taps(runner, "rating prompt", "close", prompt->getCloseButton());
        } else {
            stop("the rating prompt has no way on");
        }
        return true;
    }
    // The starter-pack offer is declined, also when it opens over a replayed level's start.
    if (BasePopUp* offer = level.GetStarterPackPopup(); ready(offer) && offer->getCloseButton()) {
        taps(runner, "starter pack", "close", offer->getCloseButton());
        return true;
    }
    // An error (a purchase that failed) opens over the scene, on its parent.
    return answerError(runner, level.getParent());
}

bool GamePlayer::answerMapPopup(engine::HeadlessRunner& runner, LevelsMapLayer& map) {
    // Any popup but the pre-level one that opens over the map by itself (a gift, a bonus): closed, to
    // play on.
    for (engine::Node* child : map.getChildren()) {
        auto* popup = dynamic_cast<BasePopUp*>(child);
        if (!popup || popup == map.getPrelevelPopup() || !settled(popup) || popup->IsCloseHeld()) continue;
        engine::ui::Widget* close = popup->getCloseButton();
        if (!close || !close->isVisible()) continue;
        const std::string what = popup->getLayoutFile().empty() ? "popup" : popup->getLayoutFile();
        taps(runner, what.c_str(), "close", close);
        return true;
    }
    return false;
}

bool GamePlayer::answerError(engine::HeadlessRunner& runner, engine::Node* parent) {
    if (!parent) return false;
    for (engine::Node* child : parent->getChildren()) {
        auto* error = dynamic_cast<ErrorPopup*>(child);
        if (!settled(error) || error->IsCloseHeld()) continue;
        engine::Node* ok = error->getChildByName("ok_btn");
        if (!ok) ok = error->getCloseButton();
        if (!ok) continue;
        // Its title, as the player reads it: a failed purchase, or what became of the saved game.
        const auto* title = dynamic_cast<const engine::ui::Text*>(error->getChildByName("error_title"));
        const std::string what = title ? "error \"" + title->getString() + "\"" : std::string("error");
        taps(runner, what.c_str(), "OK", ok);
        return true;
    }
    return false;
}

void GamePlayer::stop(const std::string& why) {
    std::printf("%6.3f s  stopping: %s\n", engine::Director::getInstance()->getTotalTime(), why.c_str());
    std::fflush(stdout);
    _stopped = true;
}

bool GamePlayer::tapBoost(engine::HeadlessRunner& runner, ArcadeLevelLayer& level) {
    // A boost is at hand when the inventory holds one or its lantern is charged (a free shot).
    std::vector<ZerarozIvivirOdevIvod*> held;
    for (const BoostRow& row : BoostRows()) {
        if (row.slot == BoostSlot::None) continue;
        ZerarozIvivirOdevIvod* button = level.GetBoostButton(row.type);
        const Boost* counter = level.GetBoostCounter(row.type);
        const bool inHand = (counter && counter->GetCount() > 0) || level.LanternCharged(row.type);
        if (button && button->isVisible() && button->isEnabled() && inHand) held.push_back(button);
    }
    if (held.empty() || !level.GetBoostMenu() || !level.GetBoostMenu()->isEnabled()) return false;
    runner.tap(CentreOf(held[std::uniform_int_distribution<size_t>(0, held.size() - 1)(_random)]));
    return true;
}

bool GamePlayer::openAndCloseMenu(engine::HeadlessRunner& runner, ArcadeLevelLayer& level) {
    ZerarozIvivirOdevIvod* button = level.GetMenuButton();
    if (!button || !button->isVisible() || !button->isEnabled() || level.IsMenuOpen()) return false;
    runner.tap(CentreOf(button));
    if (!runner.runUntil([&] { return level.IsMenuOpen(); }, 1.f)) return false;
    runner.advance(0.5f);
    // A tap on the board beside the panel closes it, as the gate lets a player do.
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    runner.tap(engine::Vec2(window.width * 0.6f, window.height * 0.5f));
    runner.runUntil([&] { return !level.IsMenuOpen(); }, 1.f);
    return true;
}

void GamePlayer::betweenTurns(engine::HeadlessRunner& runner, ArcadeLevelLayer& level) {
    const int roll = std::uniform_int_distribution<int>(0, 99)(_random);
    if (roll < kBoostChance) {
        if (tapBoost(runner, level)) ++_boostsTapped;
    } else if (roll < kBoostChance + kMenuChance) {
        if (openAndCloseMenu(runner, level)) ++_menusOpened;
    }
}

bool GamePlayer::answerOffer(engine::HeadlessRunner& runner, ArcadeLevelLayer& level, int& bought) {
    BasePopUp* found = level.GetOutOfShotsPopup();
    if (!runner.runUntil([&] { return settled(found = level.GetOutOfShotsPopup()); }, 3.f)) return false;
    // Held while the offer is answered: its leave frees it in the middle of the waits below.
    const engine::RefPtr<BasePopUp> offer(found);
    const Wallet* wallet = Wallet::getInstance();
    engine::ui::Widget* buy = offer->getChildByName("outof_buy_btn");
    const bool affordable = wallet->GetCoinsCount() >= wallet->GetProductPrice(ProductMoreShots);
    if (buy && affordable && bought < kOffersBought) {
        const int moves = level.GetArcadeMode()->GetCurrentMoves();
        runner.tap(CentreOf(buy));
        // The purchase's answer, then the offer's leave.
        runner.runUntil([&] { return !ready(offer.get()) || level.GetArcadeMode()->GetCurrentMoves() > moves; }, 5.f);
        runner.runUntil([&] { return !offer->m_isOpen; }, 2.f);
        if (level.GetArcadeMode()->GetCurrentMoves() > moves || !level.GetArcadeMode()->IsGameOver()) {
            ++bought;
            return true;
        }
    }
    if (ready(offer.get()) && offer->getCloseButton()) runner.tap(CentreOf(offer->getCloseButton()));
    return false;
}

void GamePlayer::playLevel(engine::HeadlessRunner& runner, ArcadeLevelLayer& level) {
    ArcadeBubblesMode* mode = level.GetArcadeMode();
    // The level-goal popup and the entry scroll come first.
    if (!mode || level.IsStartLocked() || level.IsBoardMoving() || !mode->AcceptsShot()) return;
    _playing = false;
    _tappedLevel = false;
    _boostsTapped = 0;
    _menusOpened = 0;
    ++_played;
    const int number = level.PlayedLevel();
    HeadlessPlayer player(level, level, *mode, runner, _seed, HeadlessPlayer::Policy::Simple,
                          HeadlessPlayer::Input::Touches);
    player.setBetweenTurns([&] { betweenTurns(runner, level); });
    const int maxTurns = 4 * (level.GetLevel() ? level.GetLevel()->m_shots : 0) + 60;
    int bought = 0;
    // A loss leaves the out-of-shots offer up: the player answers it, and plays on when it bought.
    while (!player.playToEnd(maxTurns) && !level.GameEnds().empty() && !level.GameEnds().back().first &&
           answerOffer(runner, level, bought)) {
    }
    // A win plays its sequence (banner, bonus shots) out before the scene counts its stars; a loss
    // goes on once the offer has gone.
    for (float t = 0.f; t < 60.f && level.GetOutcome() == ArcadeLevelLayer::EOutcome::None; t += 0.25f) {
        runner.advance(0.25f);
        BasePopUp* offer = level.GetOutOfShotsPopup();
        if (settled(offer) && offer->getCloseButton() && !offer->IsCloseHeld()) runner.tap(CentreOf(offer->getCloseButton()));
    }
    const bool won = level.GetOutcome() == ArcadeLevelLayer::EOutcome::Won;
    if (won) ++_won;
    std::printf("           level %d touches: %d boosts tapped, menu opened %d times, %d offers bought\n", number,
                _boostsTapped, _menusOpened, bought);
    std::printf("           %s, shots used %d\n", LevelResults::Describe(level, number).c_str(), player.turns());
    std::fflush(stdout);
    _nextLevel = won ? number + 1 : number;
    if (level.GetOutcome() == ArcadeLevelLayer::EOutcome::None) {
        // No end, so no result popup: the way its close leads, back to the map.
        level.ChangeToLevelsMap(false, EOnGameEndLost);
        return;
    }
    _awaitingResult = true;
}

void GamePlayer::answerResult(engine::HeadlessRunner& runner, ArcadeLevelLayer& level) {
    LevelResultPopup* popup = level.GetResultPopup();
    if (!_awaitingResult || !ready(popup)) return;
    _awaitingResult = false;
    engine::ui::Widget* next = popup->getChildByName("next_btn");
    const char* choice = "close";
    engine::ui::Widget* button = popup->getCloseButton();
    if (_played < _levels && level.IsLevelWon() && next && next->isVisible()) {
        choice = "Next";
        button = next;
    } else if (_played < _levels && !level.IsLevelWon()) {
        choice = "Replay";
        button = popup->getChildByName("replay_btn");
    }
    if (!button) {
        stop("the result popup has no way on");
        return;
    }
    std::printf("           result popup: %s\n", choice);
    std::fflush(stdout);
    runner.tap(CentreOf(button));
    _playing = button != popup->getCloseButton();
}
