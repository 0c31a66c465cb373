// The desktop game. On the phone the platform's native-activity glue calls the start-up hook and then
// runs the application; here main() plays that glue. In a window (when a display is there, or with
// --window) the game runs on real time until the window is closed; headless it runs the frame loop
// on the virtual clock and plays by touches only (GamePlayer): Play, a level on the map, Go, then the
// level itself with the headless player's finger, prints the level's result and plays the next one
// from the result popup, in the same scene, going back to the map after the last; at the end it
// lists the screens and popups it reached and the touches each screen refused. Either way it prints
// each change of the running scene, and with --screenshots it writes a picture of each new scene and
// every few seconds.
// The terminal gets what happens and each distinct warning once; --verbose or BUBBLES_LOG adds the rest.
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

#include "GamePlayer.h"
#include "LevelResults.h"
#include "ScreensReached.h"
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

bool makeFolder(const std::string& path) {
    if (mkdir(path.c_str(), 0755) == 0 || errno == EEXIST) {
        struct stat info {};
        if (stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) return true;
    }
    std::fprintf(stderr, "cannot use '%s' for screenshots: %s\n", path.c_str(), std::strerror(errno));
    return false;
}

// Prints scene changes (and the screens and popups reached) and decides when a picture is due.
class SceneWatch {
public:
    explicit SceneWatch(std::string folder) : _folder(std::move(folder)) {}

    // After a frame: the file to write now, or empty.
    std::string afterFrame() {
        engine::Director* director = engine::Director::getInstance();
        const double now = director->getTotalTime();
        bool due = false;
        _reached.afterFrame();
        if (director->getRunningScene() != _shown) {
            _shown = director->getRunningScene();
            std::printf("%6.3f s  %s\n", now, ScreensReached::Describe(_shown).c_str());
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

    const ScreensReached& reached() const { return _reached; }

private:
    ScreensReached _reached;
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
    GamePlayer player(options.levels, kPlayerSeed);
    player.run(runner, limit);
    runner.setFrameObserver({});
    if (canvas) canvas->renderer().uninstall();
    std::printf("won %d of %d levels played\n", player.won(), player.played());
    watch.reached().printSummary();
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
    // Headless, the game's player tells each result; here the player at the window is told.
    LevelResults results;
    engine::Director* director = engine::Director::getInstance();
    while (loop.tick()) {
        results.afterFrame(director->getRunningScene());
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

    engine::HeadlessRunner runner;
    if (!GamePlayer::LaunchGame(runner)) return 1;
    const int status = window ? runWindow(runner, *options) : runHeadless(runner, *options);
    SDL_Quit();
    return status;
}
