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

class ScreenGalleryTest : public GameTest, public ::testing::WithParamInterface<ScreenState> {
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
