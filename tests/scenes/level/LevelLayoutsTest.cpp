// Every layout the level scene opens exists in the game's asset folder, in our layout format, with
// every widget the scene looks up.
#include <gtest/gtest.h>

#include <vector>

#include "GameTest.h"
#include "LevelSceneTest.h"
#include "engine/FileUtils.h"
#include "engine/RefPtr.h"
#include "engine/ui/Helper.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/TextAtlas.h"

namespace {

class LevelLayoutsTest : public GameTest {};

TEST_F(LevelLayoutsTest, GoalPopupLayoutHoldsTheShotsCounter) {
    engine::FileUtils::getInstance()->setSearchPaths({gameAssetsFolder()});
    engine::RefPtr<engine::ui::Widget> root = engine::ui::LayoutReader::widgetFromJsonFile("pop_all_bubbles.json");
    ASSERT_TRUE(root);
    auto* shots = dynamic_cast<engine::ui::TextAtlas*>(engine::ui::Helper::seekWidgetByName(root.get(), "shots_font"));
    ASSERT_NE(shots, nullptr);
}

// The offer, the quit popup, the unlock popup and the surprise popup, with every widget the scene
// looks up in them.
TEST_F(LevelLayoutsTest, PopupLayoutsHoldTheirWidgets) {
    engine::FileUtils::getInstance()->setSearchPaths({gameAssetsFolder()});
    struct Case {
        const char* layout;
        std::vector<const char*> widgets;
    };
    const Case cases[] = {
        {"out_of_bubbles.json", {"x_btn", "outof_buy_btn", "watch_ads_ico", "watch_ads_txt", "TVpanel"}},
        {"quit_game.json", {"x_btn", "quit_btn", "resume_btn"}},
        {"boosts.json", {"play_btn", "boost_shine", "text_front", "text_back", "boost_img"}},
        {"popup_surprize.json", {"boost_shine", "points", "gifts", "boost_stars", "num_points", "suprize_img"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout);
        engine::RefPtr<engine::ui::Widget> root = engine::ui::LayoutReader::widgetFromJsonFile(c.layout);
        ASSERT_TRUE(root);
        for (const char* name : c.widgets) {
            EXPECT_NE(engine::ui::Helper::seekWidgetByName(root.get(), name), nullptr) << name;
        }
    }
    engine::RefPtr<engine::ui::Widget> gift = engine::ui::LayoutReader::widgetFromJsonFile("popup_surprize.json");
    EXPECT_NE(dynamic_cast<engine::ui::TextAtlas*>(engine::ui::Helper::seekWidgetByName(gift.get(), "num_points")),
              nullptr);
}

}  // namespace
