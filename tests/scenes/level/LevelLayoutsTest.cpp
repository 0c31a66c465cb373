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

// The end-of-level layouts hold every widget the scene and its popups look up by name.
TEST_F(LevelLayoutsTest, EndOfLevelLayoutsHoldTheWidgetsTheCodeLooksUp) {
    engine::FileUtils::getInstance()->setSearchPaths({gameAssetsFolder()});
    const struct {
        const char* file;
        std::vector<const char*> names;
    } layouts[] = {
        {"win_game.json",
         {"x_btn", "replay_btn", "next_btn", "share_btn", "star_full_left", "star_full_center", "star_full_right",
          "star_empty_left", "star_empty_center", "star_empty_right", "score_font", "level_font", "friends_panel",
          "connect_btn", "me_btn", "lost_txt", "levelcomplete_txt", "coins_font", "earn_pannel", "mission_bg_1",
          "target_dolls", "num_a"}},
        {"rate_us.json", {"x_btn", "rate_now_btn", "never_btn", "later_btn"}},
        {"starter_pack.json",
         {"x_btn", "buy_btn", "price_front", "price_back", "discount_font", "coins_amount_font"}},
        {"friends_item.json",
         {"friend_pic", "friend_name", "friend_score_font", "1_friend", "2_friend", "3_friend", "4_friend",
          "friend_place1", "friend_place2", "friend_place3", "friend_place4"}},
    };
    for (const auto& layout : layouts) {
        SCOPED_TRACE(layout.file);
        engine::RefPtr<engine::ui::Widget> root = engine::ui::LayoutReader::widgetFromJsonFile(layout.file);
        ASSERT_TRUE(root);
        for (const char* name : layout.names) {
            EXPECT_NE(engine::ui::Helper::seekWidgetByName(root.get(), name), nullptr) << name;
        }
    }
    engine::RefPtr<engine::ui::Widget> result = engine::ui::LayoutReader::widgetFromJsonFile("win_game.json");
    EXPECT_NE(dynamic_cast<engine::ui::TextAtlas*>(engine::ui::Helper::seekWidgetByName(result.get(), "score_font")),
              nullptr);
}

}  // namespace
