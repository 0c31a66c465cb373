/*
 * Checks that the layout files contain the widgets that screens look up by name or by tag. Each
 * table entry becomes one parameterised test, which builds the widget tree through LayoutReader
 * and then searches it with Helper. The inherited fixture puts the asset pack on the search path
 * before a test body runs, so the bare file names resolve there. The same file name also supplies
 * the readable part of the test's name.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrontendTest.h"
#include "engine/ui/Helper.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/Widget.h"

namespace {

// Either list may be empty: its loop then runs zero times and the layout passes on the other list
// alone. `file` points at a string literal, so copies of the case can share it.
struct LayoutCase {
    const char* file;
    std::vector<std::string> names;
    std::vector<int> tags;
};

// TEST_P needs both bases: FrontendTest brings the gtest fixture with its SetUp,
// WithParamInterface brings GetParam().
class FrontendLayoutsTest : public FrontendTest, public ::testing::WithParamInterface<LayoutCase> {};

// Every widget name and tag the screens look up, per layout.
const LayoutCase kLayouts[] = {
    {"settings.json",
     {"switch", "switch_1", "switch_2", "switch_3", "sound_btn", "music_btn", "facebook_st_btn", "notifications_btn",
      "x_btn", "scrollView", "close_btn"},
     {}},
    {"popup_resetconfirm.json", {"yes_btn", "no_btn", "close_btn"}, {}},
    {"connect_fb.json", {"x_btn", "fb_btn"}, {6000, 6001, 6002, 6003, 6004}},
    {"messageWindow.json", {"close_btn_0", "accept_btn_0", "checkbox_all_0"}, {}},
    {"message_item.json", {"checkbox_item", "top_text", "bottom_text", "message_type", "fb_frame"}, {}},
    {"exit_game.json", {"x_btn", "stay_btn", "exit_btn", "rateus_btn", "moregames_btn"}, {}},
    {"Jubrava_rate_panel_1.json", {"no_thank_you_btn", "Rate_btn_1", "Rate_btn_0"}, {}},
    {"start_game.json",
     {"x_btn", "go_btn", "level_font", "star_full_left", "star_full_center", "star_full_right", "mission_font",
      "friends_panel", "connect_btn", "me_btn"},
     {}},
    {"popup_beforelevel_target.json",
     {"close_button", "title_img", "middle_img", "text_top", "text_bottom", "target_score", "score_text"},
     {}},
    {"boosts.json", {"play_btn", "boost_shine", "text_front", "text_back", "boost_img", "Image_8"}, {}},
    {"daily_bonus.json",
     {"x_btn", "prize1", "prize2", "prize3", "prize4", "prize5", "prize6", "prize7", "prize8", "prize9", "day_font",
      "prize_icon", "prize_amount_font"},
     {}},
    {"leaderboard.json", {"x_btn", "achievements_btn", "leaderboard_btn"}, {}},
    {"coins_shop.json",
     {"x_btn", "btn_bg", "bonus_ico", "item1", "item2", "item3", "item4", "item5", "bestvalue_ribbon",
      "buyamount_font", "buy_btn", "price_front", "price_back"},
     {}},
    {"starter_pack.json", {"x_btn", "buy_btn", "price_front", "price_back", "discount_font", "coins_amount_font"}, {}},
    {"error_popup.json", {"x_btn", "ok_btn", "error_title", "error_info"}, {}},
    {"friends_item.json",
     {"friend_pic", "friend_name", "friend_score_font", "1_friend", "2_friend", "3_friend", "4_friend",
      "friend_place1", "friend_place2", "friend_place3", "friend_place4"},
     {}},
    {"level_friends.json", {"close_btn", "level_num"}, {}},
    {"level_friends_item.json", {"fb_frame"}, {}},
};

TEST_P(FrontendLayoutsTest, LoadsThroughTheReaderWithEveryWidgetTheCodeLooksUp) {
    const LayoutCase& c = GetParam();
    engine::RefPtr<engine::ui::Widget> root = engine::ui::LayoutReader::widgetFromJsonFile(c.file);
    // Fatal, because the lookups below need a root; a missing widget is not, so one run reports
    // every absent name and tag of the layout.
    ASSERT_TRUE(root) << c.file;
    for (const std::string& name : c.names) {
        EXPECT_TRUE(engine::ui::Helper::seekWidgetByName(root.get(), name)) << c.file << ": " << name;
    }
    for (int tag : c.tags) EXPECT_TRUE(engine::ui::Helper::seekWidgetByTag(root.get(), tag)) << c.file << ": " << tag;
}

// Gtest takes only letters, digits and underscores here, and names must be unique within the
// suite. The name is cut at the first dot, so "settings.json" becomes "settings"; two files that
// differ only after that dot would clash.
std::string layoutName(const ::testing::TestParamInfo<LayoutCase>& info) {
    std::string name = info.param.file;
    name = name.substr(0, name.find('.'));
    for (char& ch : name) {
        // isalnum is undefined for negative values other than EOF, which a plain char can hold,
        // hence the cast.
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(Assets, FrontendLayoutsTest, ::testing::ValuesIn(kLayouts), layoutName);

}  // namespace
