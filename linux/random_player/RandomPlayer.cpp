// The real game played headless by random touches, for a bounded stretch of virtual time from one
// seed: fingers down, moved and lifted at random places and on random enabled buttons, a second
// finger now and then, a cancel, the Back and Menu keys, and the app sent to the background and back.
// Now and then the headless player takes over and finishes a level (or the front end plays one), so
// that the later screens are reached too. Run on the data folder of BUBBLES_DATA_DIR:
//
//     random_player SEED SECONDS
//
// It prints the store's coins and greatest level at its start and at its end (the next run on the same
// folder must start where this one ended), each scene and popup class the first time it is reached,
// and the summary. After a quit from the game's own quit prompt it starts the game again, a fresh
// process on the same data folder, for the virtual time left. With RANDOM_PLAYER_FINISHED=N a store
// short of level N starts with levels 1 to N finished; each rating prompt that closes is printed.
// It fails (exit 1) on an engine check failure, a virtual clock that stops, negative coins, or a
// store that does not open whole; a crash or a sanitizer report ends it by itself.
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "../GamePlayer.h"
#include "../ScreensReached.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/HeadlessRunner.h"
#include "engine/Log.h"
#include "engine/MenuItem.h"
#include "engine/RefPtr.h"
#include "engine/Scene.h"
#include "engine/UserDefault.h"
#include "engine/ui/Widget.h"
#include "app/FBUserDefault.h"
#include "levels/LevelsFactory.h"
#include "board/ArcadeBubblesMode.h"
#include "board/LevelInitializer.h"
#include "player/HeadlessPlayer.h"
#include "scenes/level/ArcadeLevelLayer.h"
#include "services/Wallet.h"
#include "ui/BasePopUp.h"
#include "scenes/level/PurchaseBoostPopup.h"

namespace {

// Of the virtual time, stretches of this many seconds go to random input, then one to the helper.
constexpr double kRandomStretch = 25.0;
constexpr double kHelperStretch = 90.0;

struct Failures {
    int checks = 0;
    std::vector<std::string> what;
    void fail(const std::string& why) {
        if (what.size() < 20) std::printf("FAIL %6.3f s  %s\n", engine::Director::getInstance()->getTotalTime(), why.c_str());
        what.push_back(why);
    }
};

// Every button of the running scene that would take a tap now.
void collectButtons(engine::Node* node, std::vector<engine::Node*>& found) {
    if (!node->isVisible()) return;
    if (auto* widget = dynamic_cast<engine::ui::Widget*>(node)) {
        if (widget->isTouchEnabled() && widget->isEnabled()) found.push_back(node);
    } else if (auto* item = dynamic_cast<engine::MenuItem*>(node)) {
        if (item->isEnabled()) found.push_back(node);
    }
    for (engine::Node* child : node->getChildren()) collectButtons(child, found);
}

class RandomFingers {
public:
    RandomFingers(engine::HeadlessRunner& runner, unsigned seed) : _runner(runner), _random(seed) {}

    // One frame's worth of random input (mostly nothing).
    void act() {
        engine::Director* director = engine::Director::getInstance();
        const engine::Size window = director->getWinSize();
        if (_background) {
            if (chance(0.05)) {
                _runner.enterForeground();
                _background = false;
            }
            return;
        }
        if (_down) {
            if (chance(0.3)) {
                _at = _at + engine::Vec2(uniform(-60.f, 60.f), uniform(-60.f, 60.f));
                _runner.touchMove(_at);
            } else if (chance(0.2)) {
                if (chance(0.08)) {
                    _runner.touchCancel(_at);
                } else {
                    _runner.touchUp(_at);
                }
                _down = false;
            } else if (!_second && chance(0.02)) {
                _secondAt = randomPoint(window);
                _runner.touchDown(_secondAt, 1);
                _second = true;
            }
            if (_second && chance(0.3)) {
                _runner.touchUp(_secondAt, 1);
                _second = false;
            }
            return;
        }
        if (chance(0.08)) {
            std::vector<engine::Node*> buttons;
            if (engine::Scene* running = director->getRunningScene()) collectButtons(running, buttons);
            _at = !buttons.empty() && chance(0.7) ? GamePlayer::CentreOf(buttons[pick(buttons.size())]) : randomPoint(window);
            _runner.touchDown(_at);
            _down = true;
        } else if (chance(0.004)) {
            _runner.keyRelease(chance(0.5) ? engine::KeyCode::Back : engine::KeyCode::Menu);
        } else if (chance(0.001)) {
            _runner.enterBackground();
            _background = true;
        }
    }

    // Lifts what is down and brings the app back, before someone else plays.
    void release() {
        if (_second) _runner.touchUp(_secondAt, 1);
        if (_down) _runner.touchUp(_at);
        if (_background) _runner.enterForeground();
        _second = _down = _background = false;
        _runner.step();
    }

    bool inBackground() const { return _background; }

private:
    bool chance(double p) { return std::uniform_real_distribution<double>(0.0, 1.0)(_random) < p; }
    float uniform(float a, float b) { return std::uniform_real_distribution<float>(a, b)(_random); }
    size_t pick(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(_random); }
    engine::Vec2 randomPoint(const engine::Size& window) {
        return engine::Vec2(uniform(0.f, window.width), uniform(0.f, window.height));
    }

    engine::HeadlessRunner& _runner;
    std::mt19937 _random;
    engine::Vec2 _at;
    engine::Vec2 _secondAt;
    bool _down = false;
    bool _second = false;
    bool _background = false;
};

// The store's file opens whole: its integrity check passes and its rows can be read.
bool storeReadsBack(std::string& why) {
    const std::string path = engine::FileUtils::getInstance()->getWritablePath() + "/UserDefault.sqlite";
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) return true;  // nothing stored yet
    sqlite3* db = nullptr;
    bool whole = false;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* check = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr) == SQLITE_OK &&
            sqlite3_step(check) == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
            whole = text && std::string(text) == "ok";
            if (!whole) why = text ? text : "no answer";
        }
        sqlite3_finalize(check);
    } else {
        why = sqlite3_errmsg(db);
    }
    sqlite3_close(db);
    return whole;
}

// RANDOM_PLAYER_FINISHED=N: a store that has not come that far yet starts with levels 1 to N
// finished (three stars each), so that the screens of later levels (the rating prompt after level
// 10) are reached within the run's time. Written before the first frame, as a store of an earlier
// play would be there.
void finishFirstLevels() {
    const char* text = std::getenv("RANDOM_PLAYER_FINISHED");
    const int count = text ? std::atoi(text) : 0;
    if (count <= 0 || LevelsFactory::getInstance()->GetGreatestLevel() >= count) return;
    FBUserDefault* user = FBUserDefault::getInstance();
    for (int index = 0; index < count; ++index) {
        if (user->getLevelStars(index) > 0) continue;
        user->setLevelStars(index, 3);
        user->setLevelScore(index, 1000);
    }
    FlushUserDefaults();
}

void printStore(const char* when) {
    std::printf("store at %s: coins %d, greatest level %d\n", when, Wallet::getInstance()->GetCoinsCount(),
                LevelsFactory::getInstance()->GetGreatestLevel());
    std::fflush(stdout);
}

ArcadeLevelLayer* levelShowing() {
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    return running && !running->getChildren().empty() ? dynamic_cast<ArcadeLevelLayer*>(running->getChildren().front())
                                                       : nullptr;
}

// Prints each close of a rating prompt that its level scene saw go, however it was answered (by
// the helper, which prints its answer, or by a random tap or key).
class RatingAnswers {
public:
    void afterFrame() {
        ArcadeLevelLayer* level = levelShowing();
        const BasePopUp* prompt = level ? level->GetRatingPopup() : nullptr;
        const bool up = prompt && prompt->m_isOpen;
        if (_up && level == _level && !up) {
            std::printf("%6.3f s  rating prompt answered\n", engine::Director::getInstance()->getTotalTime());
            std::fflush(stdout);
        }
        _up = up;
        _level = level;
    }

private:
    bool _up = false;
    const ArcadeLevelLayer* _level = nullptr;
};

// Open, at rest and free to close: what a player's tap on its close button would close.
bool closable(const BasePopUp* popup) {
    return popup && popup->m_isOpen && !popup->isClosing() && popup->getNumberOfRunningActions() == 0 &&
           !popup->IsCloseHeld() && popup->getCloseButton() && popup->getCloseButton()->isVisible();
}

// What a player who wants to play on does about the popup in the way of the level: taps its close
// button, and it must go. False, and a failure, for a popup that stays.
bool closeWhatIsInTheWay(engine::HeadlessRunner& runner, ArcadeLevelLayer& level, Failures& failures) {
    for (BasePopUp* popup : {static_cast<BasePopUp*>(level.GetBoostPurchasePopup()), level.GetExitPopup()}) {
        if (!closable(popup)) continue;
        // A popup that goes for good is torn down by its close: it is held until the wait is over.
        const engine::RefPtr<BasePopUp> held(popup);
        runner.tap(GamePlayer::CentreOf(popup->getCloseButton()));
        if (!runner.runUntil([&held] { return !held->m_isOpen || !held->getParent(); }, 3.f)) {
            failures.fail("the popup " + ScreensReached::ClassOf(popup) + " (" + popup->getLayoutFile() +
                          ") stays open after a tap on its close button");
            return false;
        }
        return true;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if ((argc != 3 && argc != 5) || std::atoi(argv[1]) < 0 || std::atof(argv[2]) <= 0) {
        std::fprintf(stderr, "usage: random_player SEED SECONDS\n");
        return 2;
    }
    const auto seed = static_cast<unsigned>(std::atoi(argv[1]));
    const double seconds = std::atof(argv[2]);
    // A run goes on after a quit as a fresh start of the game: the virtual time its earlier starts
    // used, and how many there were.
    const double used = argc == 5 ? std::atof(argv[3]) : 0.0;
    const int start = argc == 5 ? std::atoi(argv[4]) : 0;
    Failures failures;
    // Every line goes to the sink: a failed check fails the run; errors are shown once each.
    engine::setLogSink([&failures](const engine::LogLine& line) {
        if (line.tag == "check") {
            ++failures.checks;
            failures.fail("engine check: " + line.message);
        } else if (line.level == engine::LogLevel::Error) {
            std::fprintf(stderr, "E/%s: %s\n", line.tag.c_str(), line.message.c_str());
        }
    });
    // The game's own randomness (the boards) from the seed too, so that a seed plays the same game each time.
    const unsigned streamSeed = seed * 7919u + static_cast<unsigned>(start);
    setenv("BUBBLES_RANDOM_SEED", std::to_string(streamSeed).c_str(), 1);
    engine::HeadlessRunner runner;
    if (!GamePlayer::LaunchGame(runner)) return 1;
    finishFirstLevels();
    engine::UserDefault* store = engine::UserDefault::getInstance();
    if (!store->isPersistent()) failures.fail("the store does not live in its file");
    if (store->getSalvage()) failures.fail("the store was damaged at start: " + store->getSalvage()->why);
    printStore("start");

    ScreensReached reached;
    RatingAnswers ratings;
    runner.setFrameObserver([&reached, &ratings] {
        reached.afterFrame();
        ratings.afterFrame();
    });
    RandomFingers fingers(runner, streamSeed);
    engine::Director* director = engine::Director::getInstance();
    double stretchEnd = kRandomStretch;
    bool helping = false;
    int helped = 0;
    // Frames the helper has waited for its way on.
    int waited = 0;
    std::unique_ptr<GamePlayer> helper;
    bool quit = false;
    while (used + director->getTotalTime() < seconds && failures.what.size() < 20) {
        const double before = director->getTotalTime();
        if (helping) {
            ArcadeLevelLayer* level = levelShowing();
            ArcadeBubblesMode* mode = level ? level->GetArcadeMode() : nullptr;
            if (level && mode && !level->IsStartLocked() && !level->IsBoardMoving() && mode->AcceptsShot() &&
                !level->IsPaused() && !level->IsMenuOpen()) {
                // The headless player finishes the level in hand.
                HeadlessPlayer player(*level, *level, *mode, runner, seed + static_cast<unsigned>(helped),
                                      HeadlessPlayer::Policy::Simple, HeadlessPlayer::Input::Touches);
                player.playToEnd(4 * (level->GetLevel() ? level->GetLevel()->m_shots : 0) + 60);
                ++helped;
                helping = false;
                stretchEnd = director->getTotalTime() + kRandomStretch;
            } else if (level && mode && (level->IsPaused() || level->IsMenuOpen())) {
                // A popup or the menu in the way: closed as a player would, by its close button or Back.
                if (closeWhatIsInTheWay(runner, *level, failures) && ++waited % 120 == 0) {
                    runner.keyRelease(engine::KeyCode::Back);
                }
                runner.step();
            } else {
                // Back, now and then, gets a player out of whatever keeps the helper waiting.
                if (++waited % 120 == 0) runner.keyRelease(engine::KeyCode::Back);
                if (!helper) helper = std::make_unique<GamePlayer>(1, seed);
                runner.step();
                helper->onFrame(runner, director->getRunningScene());
                if (helper->finished() || director->getTotalTime() >= stretchEnd) {
                    helped += helper->played();
                    helper.reset();
                    helping = false;
                    stretchEnd = director->getTotalTime() + kRandomStretch;
                }
            }
        } else {
            fingers.act();
            runner.step();
            if (director->getTotalTime() >= stretchEnd && !fingers.inBackground()) {
                fingers.release();
                helping = true;
                stretchEnd = director->getTotalTime() + kHelperStretch;
                waited = 0;
            }
        }
        if (director->isEnded()) {
            // The quit prompt was answered yes: the game is over, as a player's would be.
            std::printf("%6.3f s  the game was quit\n", director->getTotalTime());
            quit = true;
            break;
        }
        if (!fingers.inBackground() && director->getTotalTime() <= before) failures.fail("the virtual clock stopped");
        if (Wallet::getInstance()->GetCoinsCount() < 0) {
            failures.fail("negative coins: " + std::to_string(Wallet::getInstance()->GetCoinsCount()));
        }
    }
    fingers.release();
    runner.setFrameObserver({});
    const double total = used + director->getTotalTime();
    std::printf("seed %u, start %d: %.0f s of virtual time, %d levels finished by the helper\n", seed, start,
                director->getTotalTime(), helped);
    for (const std::string& scene : reached.scenes()) std::printf("reached scene %s\n", scene.c_str());
    for (const std::string& popup : reached.popups()) std::printf("reached popup %s\n", popup.c_str());
    reached.printSummary();
    printStore("end");
    // Closing writes the store out; it must then open whole.
    engine::UserDefault::resetInstance();
    std::string why;
    if (!storeReadsBack(why)) failures.fail("the store does not read back: " + why);
    engine::setLogSink({});
    if (quit && failures.what.empty() && total < seconds) {
        // The player starts the game again, a fresh process on the same data folder, for the time left.
        std::fflush(stdout);
        const std::string usedText = std::to_string(total);
        const std::string next = std::to_string(start + 1);
        char* again[] = {argv[0], argv[1], argv[2], const_cast<char*>(usedText.c_str()), const_cast<char*>(next.c_str()),
                         nullptr};
        execv("/proc/self/exe", again);
        std::printf("cannot start again: %s\n", std::strerror(errno));
        return 1;
    }
    std::printf("%s\n", failures.what.empty() ? "passed" : "FAILED");
    return failures.what.empty() ? 0 : 1;
}
