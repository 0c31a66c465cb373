// The desktop game. On the phone the platform's native-activity glue calls the start-up hook and then
// runs the application; here main() plays that glue. In a window (when a display is there, or with
// --window) the game runs on real time until the window is closed; headless it runs the frame loop
// on the virtual clock and plays by touches (Play, a level on the map, Go), then the level itself
// with the headless player, prints the level's result and plays the next one from the result popup,
// in the same scene, going back to the map after the last. Either way it prints each change of the
// running scene, and with --screenshots it writes a picture of each new scene and every few seconds.
// The terminal gets what happens and each distinct warning once; --verbose or BUBBLES_LOG adds the rest.
#include <cxxabi.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <typeinfo>

#include "player/HeadlessPlayer.h"
#include "app/NativeAppInit.h"
#include "board/ArcadeBubblesMode.h"
#include "board/LevelInitializer.h"
#include "engine/Application.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/DrawRecorder.h"
#include "engine/HeadlessRunner.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/UserDefault.h"
#include "engine/sdl/SdlAudio.h"
#include "engine/sdl/SdlCanvas.h"
#include "engine/sdl/SdlWindow.h"
#include "engine/sdl/WindowLoop.h"
#include "engine/ui/TextAtlas.h"
#include "levels/LevelsFactory.h"
#include "scenes/frontend/LevelsMapLayer.h"
#include "scenes/frontend/LoadingScene.h"
#include "scenes/level/ArcadeLevelLayer.h"
#include "scenes/level/LevelResultPopup.h"
#include "ui/BasePopUp.h"
#include "ui/ZerarozIvivirOdevIvod.h"

namespace {

constexpr const char* kUsage =
    "usage: bubbles_game [--seconds S] [--levels N] [--screenshots DIR] [--window | --headless] [--verbose]\n"
    "                    [--help]\n";
constexpr const char* kHelp =
    "  --seconds S        stop after S seconds (headless: at the latest, else once the levels are\n"
    "                     played; a window runs until closed)\n"
    "  --levels N         headless: play N levels through the map (default 3)\n"
    "  --screenshots DIR  write a PNG of each new scene and every 2 seconds into DIR\n"
    "  --window           open a window (the default when a display is there)\n"
    "  --headless         run without a window (the default without a display)\n"
    "  --verbose          print every log line, debug and info too (as BUBBLES_LOG=debug)\n"
    "  --help             show this text\n"
    "BUBBLES_LOG=debug|info|warning|error: the least level of log line printed (default warning;\n"
    "below debug each distinct warning is printed once)\n"
    "exit status: 0 when the run ends as asked, 1 when it cannot (no window, a level that\n"
    "would not open or finish in time), 2 for a wrong argument\n"
    "keys in the window: Escape or Backspace = Back, F1 or M = Menu; the mouse is one finger\n";
constexpr double kScreenshotInterval = 2.0;
// Headless without --seconds, the clock's cap: the front end, then each level with its map visit.
// A level played by the headless player takes well under a minute and a half of virtual time.
constexpr double kFrontEndBudget = 60.0;
constexpr double kLevelBudget = 240.0;
// The player's seed, so that a run plays the same shots each time.
constexpr unsigned kPlayerSeed = 7;

struct Options {
    std::optional<float> seconds;
    std::string screenshots;
    bool window = false;
    bool headless = false;
    bool help = false;
    bool verbose = false;
    int levels = 3;
};

// The terminal's least level from BUBBLES_LOG (unset or empty: warnings); null for an unknown name.
std::optional<engine::LogLevel> logLevelFromEnvironment(std::string& error) {
    const char* text = std::getenv("BUBBLES_LOG");
    if (!text || !*text) return engine::LogLevel::Warning;
    const std::string name = text;
    if (name == "debug") return engine::LogLevel::Debug;
    if (name == "info") return engine::LogLevel::Info;
    if (name == "warning") return engine::LogLevel::Warning;
    if (name == "error") return engine::LogLevel::Error;
    error = "BUBBLES_LOG wants debug, info, warning or error, not '" + name + "'";
    return std::nullopt;
}

// Null and a message for anything it does not know.
std::optional<Options> parse(int argc, char** argv, std::string& error) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&](const char* name) -> const char* {
            if (i + 1 >= argc) {
                error = std::string(name) + " needs a value";
                return nullptr;
            }
            return argv[++i];
        };
        if (arg == "--seconds") {
            const char* text = value("--seconds");
            if (!text) return std::nullopt;
            char* end = nullptr;
            errno = 0;
            const float seconds = std::strtof(text, &end);
            if (errno != 0 || end == text || *end != '\0' || !std::isfinite(seconds) || seconds <= 0.f ||
                seconds > 1e6f) {
                error = std::string("--seconds wants a positive number, not '") + text + "'";
                return std::nullopt;
            }
            options.seconds = seconds;
        } else if (arg == "--levels") {
            const char* text = value("--levels");
            if (!text) return std::nullopt;
            char* end = nullptr;
            errno = 0;
            const long levels = std::strtol(text, &end, 10);
            if (errno != 0 || end == text || *end != '\0' || levels < 1 || levels > 1450) {
                error = std::string("--levels wants a number from 1 to 1450, not '") + text + "'";
                return std::nullopt;
            }
            options.levels = static_cast<int>(levels);
        } else if (arg == "--screenshots") {
            const char* text = value("--screenshots");
            if (!text) return std::nullopt;
            if (*text == '\0') {
                error = "--screenshots wants a folder";
                return std::nullopt;
            }
            options.screenshots = text;
        } else if (arg == "--window") {
            options.window = true;
        } else if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--verbose") {
            options.verbose = true;
        } else if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else {
            error = "unknown argument '" + arg + "'";
            return std::nullopt;
        }
    }
    if (options.window && options.headless) {
        error = "--window and --headless exclude each other";
        return std::nullopt;
    }
    return options;
}

std::string demangle(const char* name) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> readable(abi::__cxa_demangle(name, nullptr, nullptr, &status), std::free);
    return status == 0 && readable ? readable.get() : name;
}

// A scene is named after its content: the class of its first child, or its own class.
std::string describe(engine::Scene* scene) {
    if (!scene) return "none";
    const std::string own = demangle(typeid(*scene).name());
    if (scene->getChildren().empty()) return own;
    const engine::Node& first = *scene->getChildren().front();
    const std::string content = demangle(typeid(first).name());
    return own == "engine::Scene" ? content : own;
}

engine::Vec2 centreOf(const engine::Node* node) {
    const engine::Size size = node->getContentSize();
    return node->convertToWorldSpace(engine::Vec2(size.width / 2.f, size.height / 2.f));
}

// Plays the game by touches, as a new player would: Play on the loading screen, the first unfinished
// level on the map, Go in the pre-level popup, then the level scene with the headless player once it
// takes a shot. The level's result is printed; in the result popup Next plays the following level in
// the same scene after a win and Replay the same one after a loss, until `levels` levels have been
// played; then the popup's close leads back to the map. Each step is taken once, when its screen is
// ready for it.
class GamePlayer {
public:
    explicit GamePlayer(int levels) : _levels(levels) {}

    void onFrame(engine::HeadlessRunner& runner, engine::Scene* running) {
        engine::Node* content = running && !running->getChildren().empty() ? running->getChildren().front() : nullptr;
        if (auto* loading = dynamic_cast<LoadingScene*>(content); loading && !_pressedPlay) {
            if (loading->getPlayButton()) {
                runner.tap(centreOf(loading->getPlayButton()));
                _pressedPlay = true;
            }
            return;
        }
        if (auto* level = dynamic_cast<ArcadeLevelLayer*>(content)) {
            // The starter-pack offer is declined, also when it opens over a replayed level's start.
            BasePopUp* offer = level->GetStarterPackPopup();
            if (ready(offer)) {
                if (engine::ui::Widget* close = offer->getCloseButton()) runner.tap(centreOf(close));
                return;
            }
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
        const auto& buttons = map->getLevelButtons();
        if (!_tappedLevel && !map->isMenuHidden() && !map->isPopupOpen()) {
            if (_nextLevel < 1 || _nextLevel > static_cast<int>(buttons.size()) || !buttons[_nextLevel - 1]) {
                stop("no button for level " + std::to_string(_nextLevel));
                return;
            }
            runner.tap(centreOf(buttons[_nextLevel - 1]));
            _tappedLevel = true;
            _tapFrames = 0;
            return;
        }
        BasePopUp* popup = map->getPrelevelPopup();
        if (_tappedLevel && !_playing && popup && popup->m_isOpen && popup->getNumberOfRunningActions() == 0) {
            if (engine::ui::Widget* go = popup->getChildByName("go_btn")) {
                // The shots as the popup shows them.
                auto* shots = dynamic_cast<engine::ui::TextAtlas*>(popup->getChildByName("mission_font"));
                std::printf("           level %d: %s shots, Go\n", LevelsFactory::getInstance()->GetCurrentLevel(),
                            shots ? shots->getStringValue().c_str() : "?");
                runner.tap(centreOf(go));
                _playing = true;
            }
        } else if (_tappedLevel && !_playing && ++_tapFrames > kPopupWait) {
            // A locked or missing level opens no pre-level popup.
            stop("level " + std::to_string(_nextLevel) + " did not open");
        }
    }

    // Every level asked for has been played, or the screens gave no way on.
    bool finished() const { return _done || _stopped; }
    // The screens gave no way on (said why).
    bool stopped() const { return _stopped; }
    int played() const { return _played; }

private:
    static constexpr int kPopupWait = 300;

    void stop(const std::string& why) {
        std::printf("%6.3f s  stopping: %s\n", engine::Director::getInstance()->getTotalTime(), why.c_str());
        std::fflush(stdout);
        _stopped = true;
    }

    static bool ready(const BasePopUp* popup) { return popup && popup->m_isOpen && !popup->isClosing(); }

    void playLevel(engine::HeadlessRunner& runner, ArcadeLevelLayer& level) {
        ArcadeBubblesMode* mode = level.GetArcadeMode();
        // The level-goal popup and the entry scroll come first.
        if (!mode || level.IsStartLocked() || level.IsBoardMoving() || !mode->AcceptsShot()) return;
        _playing = false;
        _tappedLevel = false;
        ++_played;
        const int number = LevelsFactory::getInstance()->GetCurrentLevel();
        HeadlessPlayer player(level, level, *mode, runner, kPlayerSeed);
        // The player takes no more shots from the out-of-shots offer: every loss is let go.
        const int maxTurns = 4 * (level.GetLevel() ? level.GetLevel()->m_shots : 0) + 60;
        player.play(maxTurns, 0, 0);
        // A win plays its sequence (banner, bonus shots) out before the scene counts its stars.
        for (float t = 0.f; t < 60.f && level.GetOutcome() == ArcadeLevelLayer::EOutcome::None; t += 0.25f) {
            runner.advance(0.25f);
        }
        const bool won = level.GetOutcome() == ArcadeLevelLayer::EOutcome::Won;
        const char* result = won ? "won" : level.GetOutcome() == ArcadeLevelLayer::EOutcome::Lost ? "lost" : "unfinished";
        // Only a win earns stars: the bar may have passed its markers on a lost level, which saves none.
        std::printf("           level %d result: %s, score %d, stars %d, shots used %d\n", number, result,
                    mode->GetScore(), won ? level.GetEarnedStars() : 0, player.turns());
        std::fflush(stdout);
        _nextLevel = won ? number + 1 : number;
        if (level.GetOutcome() == ArcadeLevelLayer::EOutcome::None) {
            // No end, so no result popup: the way its close leads, back to the map.
            level.ChangeToLevelsMap(false, EOnGameEndLost);
            return;
        }
        _awaitingResult = true;
    }

    // In the result popup Next follows a win and Replay a loss while levels remain, else the close
    // leads to the map.
    void answerResult(engine::HeadlessRunner& runner, ArcadeLevelLayer& level) {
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
        runner.tap(centreOf(button));
        _playing = button != popup->getCloseButton();
    }

    int _levels;
    int _nextLevel = 1;
    int _played = 0;
    int _tapFrames = 0;
    const LevelsMapLayer* _map = nullptr;
    bool _pressedPlay = false;
    bool _tappedLevel = false;
    bool _playing = false;
    bool _awaitingResult = false;
    bool _stopped = false;
    bool _done = false;
};

bool makeFolder(const std::string& path) {
    if (mkdir(path.c_str(), 0755) == 0 || errno == EEXIST) {
        struct stat info {};
        if (stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) return true;
    }
    std::fprintf(stderr, "cannot use '%s' for screenshots: %s\n", path.c_str(), std::strerror(errno));
    return false;
}

// Prints scene changes and decides when a picture is due.
class SceneWatch {
public:
    explicit SceneWatch(std::string folder) : _folder(std::move(folder)) {}

    // After a frame: the file to write now, or empty.
    std::string afterFrame() {
        engine::Director* director = engine::Director::getInstance();
        const double now = director->getTotalTime();
        bool due = false;
        if (director->getRunningScene() != _shown) {
            _shown = director->getRunningScene();
            std::printf("%6.3f s  %s\n", now, describe(_shown).c_str());
            std::fflush(stdout);
            due = true;
        }
        if (_folder.empty()) return {};
        if (now - _lastShot >= kScreenshotInterval) due = true;
        if (!due) return {};
        _lastShot = now;
        char name[64];
        std::snprintf(name, sizeof name, "/%03d-%07.3fs.png", ++_count, now);
        return _folder + name;
    }

private:
    std::string _folder;
    engine::Scene* _shown = nullptr;
    double _lastShot = -1e9;
    int _count = 0;
};

// The running scene as it stands, drawn into the canvas and written out: the canvas draws no other
// frame, so pictures cost only the frames they show.
bool drawAndSave(engine::sdl::SdlCanvas& canvas, const std::string& path) {
    canvas.renderer().setFramePassesEnabled(true);
    engine::DrawRecorder().drawTree(engine::Director::getInstance()->getRunningScene());
    canvas.renderer().setFramePassesEnabled(false);
    return canvas.savePng(path);
}

int runHeadless(engine::HeadlessRunner& runner, const Options& options) {
    std::unique_ptr<engine::sdl::SdlCanvas> canvas;
    if (!options.screenshots.empty()) {
        const engine::Size design = engine::Director::getInstance()->getWinSize();
        canvas = engine::sdl::SdlCanvas::create(static_cast<int>(design.width), static_cast<int>(design.height), design);
        if (!canvas) {
            std::fprintf(stderr, "bubbles_game: no canvas to draw the screenshots on\n");
            return 1;
        }
        canvas->renderer().setFramePassesEnabled(false);
        canvas->renderer().install();
    }
    SceneWatch watch(options.screenshots);
    // After every frame, also those a level's player runs while it plays: scene changes are told as
    // they happen and the pictures keep their interval through the level.
    runner.setFrameObserver([&watch, &canvas] {
        const std::string shot = watch.afterFrame();
        if (!shot.empty() && canvas && drawAndSave(*canvas, shot)) std::printf("         %s\n", shot.c_str());
    });
    const double limit = options.seconds ? *options.seconds : kFrontEndBudget + kLevelBudget * options.levels;
    engine::Director* director = engine::Director::getInstance();
    GamePlayer player(options.levels);
    // The level's play runs the clock itself, so the limit is on the clock, not on a frame count.
    while (director->getTotalTime() < limit && !player.finished()) {
        runner.step();
        player.onFrame(runner, director->getRunningScene());
    }
    runner.setFrameObserver({});
    if (canvas) canvas->renderer().uninstall();
    if (player.stopped()) return 1;
    if (player.finished()) return 0;
    if (options.seconds) {
        std::printf("%6.3f s  stopping: --seconds %g reached after %d of %d levels\n", director->getTotalTime(),
                    static_cast<double>(*options.seconds), player.played(), options.levels);
        return 0;
    }
    std::printf("%6.3f s  stopping: the clock's cap of %.0f s for %d levels reached after %d of them\n",
                director->getTotalTime(), limit, options.levels, player.played());
    return 1;
}

int runWindow(engine::HeadlessRunner& runner, const Options& options) {
    const engine::Size design = engine::Director::getInstance()->getWinSize();
    auto window = engine::sdl::SdlWindow::create("Bubbles", design, engine::Size(design.width * 0.5625f,
                                                                                     design.height * 0.5625f));
    if (!window) {
        std::fprintf(stderr, "bubbles_game: cannot open a window (the line above says why)\n");
        return 1;
    }
    window->renderer().install();
    engine::AudioEngine::setPlayer(engine::sdl::SdlAudio::create());
    // A player at a window may follow a page (the settings' privacy and terms); headless nobody can.
    engine::Application::setUrlOpener([](const std::string& url) { return SDL_OpenURL(url.c_str()) == 0; });
    engine::sdl::WindowLoop loop(*window, runner);
    SceneWatch watch(options.screenshots);
    engine::Director* director = engine::Director::getInstance();
    while (loop.tick()) {
        const std::string shot = watch.afterFrame();
        if (!shot.empty() && window->savePng(shot)) std::printf("         %s\n", shot.c_str());
        if (options.seconds && director->getTotalTime() >= *options.seconds) break;
    }
    // Closing the window ends the game: what was stored is written out before the window goes.
    engine::UserDefault::resetInstance();
    engine::AudioEngine::setPlayer(nullptr);
    engine::Application::setUrlOpener({});
    window->renderer().uninstall();
    return 0;
}

bool displayPresent() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    const std::optional<Options> options = parse(argc, argv, error);
    if (!options) {
        std::fprintf(stderr, "bubbles_game: %s\n%s", error.c_str(), kUsage);
        return 2;
    }
    if (options->help) {
        std::printf("%s%s", kUsage, kHelp);
        return 0;
    }
    const std::optional<engine::LogLevel> level =
        options->verbose ? std::optional(engine::LogLevel::Debug) : logLevelFromEnvironment(error);
    if (!level) {
        std::fprintf(stderr, "bubbles_game: %s\n%s", error.c_str(), kUsage);
        return 2;
    }
    engine::setTerminalLog(*level, *level != engine::LogLevel::Debug);
    // SDL_VIDEODRIVER may name a driver that needs no display (offscreen): SDL is left to try it.
    if (options->window && !displayPresent() && !std::getenv("SDL_VIDEODRIVER")) {
        std::fprintf(stderr,
                     "bubbles_game: --window needs a display, and neither DISPLAY nor WAYLAND_DISPLAY is set "
                     "(run without --window to play headless)\n");
        return 1;
    }
    if (!options->screenshots.empty() && !makeFolder(options->screenshots)) return 1;
    const bool window = options->window || (!options->headless && options->screenshots.empty() && displayPresent());

#ifdef BUBBLES_BUILT_ASSETS
    // The pack drawn by the build, unless the environment or the working folder has assets.
    struct stat local {};
    if (!std::getenv("BUBBLES_ASSETS") && stat("assets", &local) != 0) setenv("BUBBLES_ASSETS", BUBBLES_BUILT_ASSETS, 1);
#endif
    NativeAppInit(nullptr);
    engine::HeadlessRunner runner;
    if (!runner.launch()) {
        std::fprintf(stderr, "launch failed\n");
        return 1;
    }
    const int status = window ? runWindow(runner, *options) : runHeadless(runner, *options);
    SDL_Quit();
    return status;
}
