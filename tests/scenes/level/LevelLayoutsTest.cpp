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
    // The search paths are replaced, not extended, so a layout can be found only in the game's own
    // asset folder.
    engine::FileUtils::getInstance()->setSearchPaths({gameAssetsFolder()});
    engine::RefPtr<engine::ui::Widget> root = engine::ui::LayoutReader::widgetFromJsonFile("pop_all_bubbles.json");
    ASSERT_TRUE(root);
    // A cast of null gives null, so the one assertion below fails both for a missing widget and
    // for one that is not a digit atlas.
    auto* shots = dynamic_cast<engine::ui::TextAtlas*>(engine::ui::Helper::seekWidgetByName(root.get(), "shots_font"));
    ASSERT_NE(shots, nullptr);
}

// The end-of-level popups, the offer, the quit popup, the unlock popup and the surprise popup hold
// every widget the scene and its popups look up by name.
TEST_F(LevelLayoutsTest, PopupLayoutsHoldTheWidgetsTheCodeLooksUp) {
    engine::FileUtils::getInstance()->setSearchPaths({gameAssetsFolder()});
    // The names are lookup keys and are compared as they are spelt, so forms such as earn_pannel
    // or suprize_img have to stay the same here, in the layout and in the code that looks them up.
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
        {"out_of_bubbles.json", {"x_btn", "outof_buy_btn", "watch_ads_ico", "watch_ads_txt", "TVpanel"}},
        {"quit_game.json", {"x_btn", "quit_btn", "resume_btn"}},
        {"boosts.json", {"play_btn", "boost_shine", "text_front", "text_back", "boost_img"}},
        {"popup_surprize.json", {"boost_shine", "points", "gifts", "boost_stars", "num_points", "suprize_img"}},
    };
    for (const auto& layout : layouts) {
        SCOPED_TRACE(layout.file);
        engine::RefPtr<engine::ui::Widget> root = engine::ui::LayoutReader::widgetFromJsonFile(layout.file);
        // A layout that doesn't load ends the whole test, and the files after it go unchecked. A
        // missing widget only marks a failure, so one run reports every name that a loaded layout
        // lacks.
        ASSERT_TRUE(root);
        for (const char* name : layout.names) {
            EXPECT_NE(engine::ui::Helper::seekWidgetByName(root.get(), name), nullptr) << name;
        }
    }
    // The counters are digit atlases, not plain text.
    const std::pair<const char*, const char*> atlases[] = {{"win_game.json", "score_font"},
                                                           {"popup_surprize.json", "num_points"}};
    // The roots of the loop above were released at the end of each pass, so the two files are read
    // again. Here the type is checked as well as the presence: a plain text widget of the same
    // name would pass above and fail in this loop.
    for (const auto& [file, name] : atlases) {
        engine::RefPtr<engine::ui::Widget> root = engine::ui::LayoutReader::widgetFromJsonFile(file);
        EXPECT_NE(dynamic_cast<engine::ui::TextAtlas*>(engine::ui::Helper::seekWidgetByName(root.get(), name)), nullptr)
            << file << " " << name;
    }
}

}  // namespace
