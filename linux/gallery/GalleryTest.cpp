// Every state of the gallery, drawn through the software renderer at 720 x 1280 with the asset pack
// and checked as a player would look at it (ScreenChecks.h). With BUBBLES_GALLERY_DIR set, each state
// also writes its picture there, "<state>.png", and its line for the index page, "<state>.txt", with
// what it claims to show (tools/gallery.sh makes docs/screens from them). A claim the picture does
// not hold fails the state: its caption would say what the picture does not show.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "Gallery.h"
#include "GameTest.h"
#include "LogCapture.h"
#include "ScreenChecks.h"
#include "app/IPositioner.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "engine/sdl/SdlCanvas.h"
#include "levels/LevelsFactory.h"
#include "services/Wallet.h"

namespace gallery {
namespace {

// Noon on a fixed day: the daily bonus and the map's timers read the virtual clock.
constexpr long kGalleryDay = 1780315200;

// The state's line and what it claims: "Its line. It shows: a; b."
std::string caption(const std::string& line, const std::vector<Claim>& claims) {
    if (claims.empty()) return line;
    std::string text = line + " It shows: ";
    for (size_t i = 0; i < claims.size(); ++i) text += (i ? "; " : "") + claims[i].said;
    return text + ".";
}

class GalleryTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        LevelsFactory::resetInstance();
        Wallet::resetInstance();
        IPositioner::resetInstance();
        engine::Clock::setVirtualStart(engine::TimeOfDay{kGalleryDay, 0});
        engine::SpriteFrameCache::resetInstance();
        engine::TextureCache::resetInstance();
        engine::FileUtils::getInstance()->setSearchPaths({BUBBLES_BUILT_ASSETS});
        const engine::Size design = engine::Director::getInstance()->getWinSize();
        canvas = engine::sdl::SdlCanvas::create(720, 1280, design);
        ASSERT_TRUE(canvas);
        canvas->renderer().install();
        // Frames on the way to a state are not drawn: only the state's own picture is.
        canvas->renderer().setFramePassesEnabled(false);
    }
    void TearDown() override {
        engine::Director::resetInstance();
        if (canvas) canvas->renderer().uninstall();
        canvas.reset();
        engine::SpriteFrameCache::resetInstance();
        LevelsFactory::resetInstance();
        Wallet::resetInstance();
        IPositioner::resetInstance();
        engine::Clock::useSystemTime();
        GameTest::TearDown();
    }

    std::unique_ptr<engine::sdl::SdlCanvas> canvas;
};

class ScreenGalleryTest : public GalleryTest, public ::testing::WithParamInterface<ScreenState> {};

TEST_P(ScreenGalleryTest, ShowsNoFault) {
    const ScreenState& state = GetParam();
    engine::testing::LogCapture log;
    Stage stage(runner);
    state.reach(stage);
    ASSERT_FALSE(HasFatalFailure()) << state.name << " was not reached";
    canvas->renderer().setFramePassesEnabled(true);
    runner.step();

    if (const char* folder = std::getenv("BUBBLES_GALLERY_DIR"); folder && *folder) {
        EXPECT_TRUE(canvas->savePng(std::string(folder) + "/" + state.name + ".png"));
        std::ofstream(std::string(folder) + "/" + state.name + ".txt") << caption(state.line, stage.claims()) << "\n";
    }
    for (const Claim& claim : stage.claims()) {
        const std::string fault = claim.fault();
        if (!fault.empty()) ADD_FAILURE() << state.name << ": the caption says \"" << claim.said << "\", but " << fault;
    }
    for (const std::string& fault : standInLogFaults(log.lines())) ADD_FAILURE() << state.name << ": " << fault;
    static const PackStandIns standIns = PackStandIns::read(BUBBLES_BUILT_ASSETS);
    for (const std::string& fault : screenFaults(stage.running(), standIns)) {
        ADD_FAILURE() << state.name << ": " << fault;
    }
}

// The next frame's pixels, row by row.
std::vector<Uint32> drawnPixels(engine::HeadlessRunner& runner, engine::sdl::SdlCanvas& canvas) {
    canvas.renderer().setFramePassesEnabled(true);
    runner.step();
    canvas.renderer().setFramePassesEnabled(false);
    std::vector<Uint32> pixels;
    for (int y = 0; y < canvas.height(); ++y) {
        for (int x = 0; x < canvas.width(); ++x) {
            const SDL_Color c = canvas.pixel(x, y);
            pixels.push_back(static_cast<Uint32>(c.r) << 24 | static_cast<Uint32>(c.g) << 16 |
                             static_cast<Uint32>(c.b) << 8 | c.a);
        }
    }
    return pixels;
}

// Level 1 reached twice in one run, the second time after more draws on the map, looks the same:
// neither the play before it (as the gallery's states follow one another) nor a change on the map
// deals it other balls, or a level's picture would move with what ran before it.
TEST_F(GalleryTest, LevelDrawsTheSameWhateverTheMapDrewFromTheDice) {
    std::vector<Uint32> plain;
    {
        Stage stage(runner);
        stage.toLevel(1);
        ASSERT_FALSE(HasFatalFailure());
        plain = drawnPixels(runner, *canvas);
    }
    TearDown();
    SetUp();
    Stage stage(runner);
    stage.toLevel(1, [] {
        for (int i = 0; i < 5; ++i) lrand48();
    });
    ASSERT_FALSE(HasFatalFailure());
    const std::vector<Uint32> shifted = drawnPixels(runner, *canvas);
    ASSERT_EQ(plain.size(), shifted.size());
    size_t differing = 0;
    for (size_t i = 0; i < plain.size(); ++i) differing += plain[i] != shifted[i];
    EXPECT_EQ(differing, 0u) << "pixels of level 1 that differ after five more draws on the map";
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenGalleryTest, ::testing::ValuesIn(screenStates()),
                         [](const ::testing::TestParamInfo<ScreenState>& info) { return info.param.name; });

}  // namespace

void PrintTo(const ScreenState& state, std::ostream* out) { *out << state.name; }

const std::vector<ScreenState>& screenStates() {
    static const std::vector<ScreenState> states = [] {
        std::vector<ScreenState> all = frontendStates();
        for (ScreenState& state : levelStates()) all.push_back(std::move(state));
        return all;
    }();
    return states;
}

}  // namespace gallery
