/*
 * Opens the map's daily bonus, goal and video popups straight through the map layer's handlers and
 * checks what each one shows, pays, stores and reports. State passes between steps through the
 * "daily_day" and "daily_time" keys, the wallet's coin count and the selected level, so the order
 * of openings matters. The daily prize is paid while the popup is being built, and closing the
 * popup is what lets the next opening build and pay again. The video tests record the calls made
 * to the Java side and send the result back from a second thread.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "DrawnPicture.h"
#include "MapDormantTest.h"
#include "app/FBUserDefault.h"
#include "board/LevelInitializer.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"
#include "services/Wallet.h"
#include "ui/ErrorPopup.h"

namespace {

using engine::ui::TouchEventType;

// Reads the results where the game keeps them, in the popup's widgets, the stored defaults and the
// wallet, so the checks do not depend on values returned by the map.
class LevelsMapLayerBonusTest : public MapDormantTest {
protected:
    // Places count from 1 to 9, matching the children's names. The cast is unchecked, so a wrong
    // widget type under that name would go unnoticed here.
    static engine::ui::Button* prize(BasePopUp* popup, int place) {
        return static_cast<engine::ui::Button*>(popup->getChildByName("prize" + std::to_string(place)));
    }
    // A missing widget or one of another type gives "?", which equals no number, so the caller's
    // comparison fails with a readable message instead of a crash.
    static std::string atlasIn(engine::ui::Widget* parent, const char* name) {
        auto* atlas = dynamic_cast<engine::ui::TextAtlas*>(engine::ui::Helper::seekWidgetByName(parent, name));
        return atlas ? atlas->getStringValue() : "?";
    }
    // The fallback of -99 is a day no test here stores, which tells a missing key from a real one.
    static int storedDay() { return FBUserDefault::getInstance()->getIntegerForKey("daily_day", -99); }
    static int coins() { return Wallet::getInstance()->GetCoinsCount(); }
};

// One opening of the daily popup. The vectors are indexed from 0, so place i on the popup is entry
// i - 1.
struct DailyCase {
    int storedDay;  // -1: none stored
    int today;      // the place whose prize is granted
    int firstDayNumber;
    std::vector<int> amounts;
    std::vector<const char*> icons;
};

TEST_F(LevelsMapLayerBonusTest, EachBuildOfTheDailyBonusGrantsTheNextPrizeOfItsNineDayCycle) {
    const char* own = "prize1_ico.png";  // the layout's icon
    const std::vector<const char*> firstIcons = {own, own, own, own, "prize4_ico.png", "prize4_ico.png",
                                                 "prize5_ico.png", "prize5_ico.png", "prize5_ico.png"};
    const std::vector<int> firstAmounts = {6, 7, 8, 9, 9, 9, 12, 12, 12};
    // The rows run in this order on one map. Day 9 is the last place of the first nine days, and
    // day 10 is place 1 of the next nine, whose buttons are numbered 10 to 18.
    const DailyCase cases[] = {
        {-1, 1, 1, firstAmounts, firstIcons},
        {9, 9, 1, firstAmounts, firstIcons},
        {10, 1, 10, {13, 13, 13, 14, 14, 14, 15, 15, 15},
         {"prize6_ico.png", "prize6_ico.png", "prize6_ico.png", "prize7_ico.png", "prize7_ico.png", "prize7_ico.png",
          "prize8_ico.png", "prize8_ico.png", "prize8_ico.png"}},
    };
    LevelsMapLayer* map = buildMap();
    for (const DailyCase& c : cases) {
        SCOPED_TRACE(c.storedDay);
        // The row without a stored day skips the write and must come first, because each opening
        // leaves a day behind.
        if (c.storedDay >= 0) FBUserDefault::getInstance()->setIntegerForKey("daily_day", c.storedDay);
        // Taken anew for each row, since the prizes of earlier rows stay in the wallet.
        const int before = coins();
        map->DailyPopupOpen(nullptr);
        BasePopUp* popup = map->getDailyPopup();
        ASSERT_TRUE(popup);
        EXPECT_EQ(popup->getParent(), map);
        for (int i = 1; i <= 9; ++i) {
            SCOPED_TRACE(i);
            engine::ui::Button* button = prize(popup, i);
            ASSERT_TRUE(button);
            // The buttons only display the cycle: the prize is paid by the build, so pressing one
            // must do nothing.
            EXPECT_FALSE(button->isTouchEnabled());
            EXPECT_FALSE(button->isIdlePulseEnabled());
            // In the last row place 1 shows 10 and place 9 shows 10 + 9 - 1 = 18.
            EXPECT_EQ(atlasIn(button, "day_font"), std::to_string(c.firstDayNumber + i - 1));
            EXPECT_EQ(atlasIn(button, "prize_amount_font"), std::to_string(c.amounts[i - 1]));
            auto* icon = static_cast<engine::ui::ImageView*>(engine::ui::Helper::seekWidgetByName(button, "prize_icon"));
            EXPECT_EQ(icon->getTextureName(), c.icons[i - 1]);
            // Collected days are dimmed, today's is focused, those to come look as the layout has them.
            EXPECT_EQ(button->isBright(), i >= c.today);
            EXPECT_EQ(button->isFocused(), i == c.today);
        }
        // The three rows pay 6, 12 and 13 coins, the amounts at places 1, 9 and 1.
        EXPECT_EQ(coins() - before, c.amounts[c.today - 1]);
        // With no day stored the build counts as day 1 and leaves 2; the other rows leave 10 and
        // 11. The stored number runs on past 9 and does not wrap.
        EXPECT_EQ(storedDay(), (c.storedDay < 0 ? 1 : c.storedDay) + 1);
        EXPECT_EQ(FBUserDefault::getInstance()->getIntegerForKey("daily_time", 0), engine::Clock::now().seconds);
        runner.step();
        EXPECT_TRUE(map->isPopupOpen());
        // Closing clears the map's daily popup. If it stayed, the next row would get the same
        // popup back and no prize.
        closeWithButton(popup);
        EXPECT_EQ(map->getDailyPopup(), nullptr);
        EXPECT_FALSE(map->isPopupOpen());
    }
}

TEST_F(LevelsMapLayerBonusTest, TheDailyBonusShownAgainGrantsNothingButOneBuiltAfterItClosedPaysAtOnce) {
    LevelsMapLayer* map = buildMap();
    const int start = coins();
    map->DailyPopupOpen(nullptr);
    BasePopUp* popup = map->getDailyPopup();
    runner.advance(1.f);
    // The popup still stands, so this call must return to it without a second payment or another
    // step of the stored day.
    map->DailyPopupOpen(nullptr);
    EXPECT_EQ(map->getDailyPopup(), popup);
    // The first day's 6 coins, counted once after two calls.
    EXPECT_EQ(coins(), start + 6);
    EXPECT_EQ(storedDay(), 2);
    closeWithButton(popup);
    // No time check guards the next prize.
    map->DailyPopupOpen(nullptr);
    // The new popup pays day 2's 7 coins on top of the 6, 13 in all, and moves the stored day from
    // 2 to 3.
    EXPECT_EQ(coins(), start + 6 + 7);
    EXPECT_EQ(storedDay(), 3);
    EXPECT_TRUE(prize(map->getDailyPopup(), 2)->isFocused());
}

// Read back from the drawn buttons: the days taken share one look, today's another, those to come a
// third, so that a player sees which prize is today's and which are gone.
TEST_F(LevelsMapLayerBonusTest, TheDaysTakenTodayAndThoseToComeAreDrawnApart) {
    LevelsMapLayer* map = buildMap();
    // Day 4 leaves places 1 to 3 taken, 4 as today's and 5 to 9 to come, so each group has a
    // sample.
    FBUserDefault::getInstance()->setIntegerForKey("daily_day", 4);
    map->DailyPopupOpen(nullptr);
    BasePopUp* popup = map->getDailyPopup();
    ASSERT_TRUE(popup);
    runner.advance(1.f);
    auto look = [popup](int place) { return engine::testing::drawnPictureName(prize(popup, place)); };
    const std::string taken = look(1), today = look(4), toCome = look(5);
    // The three samples must differ before the loop compares with them; otherwise nine identical
    // buttons would pass.
    EXPECT_NE(taken, today);
    EXPECT_NE(today, toCome);
    EXPECT_NE(taken, toCome);
    for (int i = 1; i <= 9; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(look(i), i < 4 ? taken : i == 4 ? today : toCome);
    }
}

TEST_F(LevelsMapLayerBonusTest, ADayBelowTheFirstStartsTheCycleAgain) {
    LevelsMapLayer* map = buildMap();
    // Neither value is a place in the cycle. Both are treated as day 1, and each is written before
    // its own opening because the previous one stored 2.
    for (int stored : {0, -7}) {
        SCOPED_TRACE(stored);
        FBUserDefault::getInstance()->setIntegerForKey("daily_day", stored);
        const int before = coins();
        map->DailyPopupOpen(nullptr);
        EXPECT_EQ(coins() - before, 6);
        // The day is restarted and not just increased: -7 becomes 2, not -6.
        EXPECT_EQ(storedDay(), 2);
        EXPECT_TRUE(prize(map->getDailyPopup(), 1)->isFocused());
        EXPECT_EQ(atlasIn(prize(map->getDailyPopup(), 1), "day_font"), "1");
        closeWithButton(map->getDailyPopup());
    }
}

// The first numbers are written into the selected level; the rest is what the popup must then
// show.
struct InfoCase {
    const char* name;
    int goalType;
    int limitType;
    int targetColor;
    // Expected; "" for the layout's own.
    const char* title;
    const char* middle;
    bool middleShown;
    bool targetShown;
    const char* top;
    const char* bottom;
};

TEST_F(LevelsMapLayerBonusTest, TheGoalPopupExplainsTheChosenLevelsGoal) {
    const char* ownTop = "Your goal";
    const char* ownBottom = "in this level";
    // Goal 0 picks its words by the limit type, and limit 2 keeps the layout's words. Goal 3 shows
    // the dolls only with target colour 10; with colour 4 it keeps the layout's pictures and
    // words, as the unknown goal 7 does. A bottom text of one space blanks that line.
    const InfoCase cases[] = {
        {"score in time", 0, 1, 1, "score_mission.png", "", false, true, "Reach the target score", "in limited time"},
        {"score in shots", 0, 0, 1, "score_mission.png", "", false, true, "Reach the target score with",
         "limited number of shots"},
        {"score, no limit", 0, 2, 1, "score_mission.png", "", false, true, ownTop, ownBottom},
        {"clear", 1, 0, 1, "clearscreen_mission.png", "clear_image.png", true, false, "Clear all bubbles from screen", " "},
        {"unwrap", 2, 0, 1, "unwrap_mission.png", "unwrap_image.png", true, false, "Unwrap all bubbles", " "},
        {"dolls", 4, 0, 10, "dolls_mission.png", "target_dropdolls.png", true, false, "Drop all captured dolls", " "},
        {"target colour", 3, 0, 10, "dolls_mission.png", "target_dropdolls.png", true, false, "Drop all captured dolls",
         " "},
        {"other colour", 3, 0, 4, "", "", true, false, ownTop, ownBottom},
        {"unknown goal", 7, 0, 1, "", "", true, false, ownTop, ownBottom},
    };
    LevelsMapLayer* map = buildMap();
    // Opening the pre-level popup is what selects the level, so it has to come before
    // getSelectedLevel.
    map->OpenPreLevelCommon(1);
    runner.advance(1.f);
    BasePopUp* prelevel = map->getPrelevelPopup();
    ASSERT_TRUE(prelevel->m_isOpen);
    LevelInitializer* level = map->getSelectedLevel();
    ASSERT_TRUE(level);
    for (const InfoCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The level is changed in place under the open pre-level popup; each click on the info
        // button must read the current values.
        level->m_goalType = c.goalType;
        level->m_limitType = c.limitType;
        level->m_targetColor = c.targetColor;
        level->SetReachScore(1234);
        map->InfoClicked(nullptr, TouchEventType::Ended);
        auto* popup = dynamic_cast<BasePopUp*>(map->getChildByTag(LevelsMapLayer::kInfoPopupTag));
        ASSERT_TRUE(popup);
        auto* title = static_cast<engine::ui::ImageView*>(popup->getChildByName("title_img"));
        auto* middle = static_cast<engine::ui::ImageView*>(popup->getChildByName("middle_img"));
        // An empty expected name stands for the picture the layout already carries.
        EXPECT_EQ(title->getTextureName(), *c.title ? c.title : "goal_title.png");
        EXPECT_EQ(middle->getTextureName(), *c.middle ? c.middle : "goal_image.png");
        EXPECT_EQ(middle->isVisible(), c.middleShown);
        // Only the dolls picture is doubled, in the rows with goal 3 or 4 and colour 10.
        EXPECT_FLOAT_EQ(middle->getScaleX(), c.targetColor == 10 && c.goalType >= 3 && c.goalType <= 4 ? 2.f : 1.f);
        EXPECT_EQ(popup->getChildByName("target_score")->isVisible(), c.targetShown);
        EXPECT_EQ(static_cast<engine::ui::Text*>(popup->getChildByName("text_top"))->getString(), c.top);
        EXPECT_EQ(static_cast<engine::ui::Text*>(popup->getChildByName("text_bottom"))->getString(), c.bottom);
        if (c.targetShown) {
            auto* score = static_cast<engine::ui::TextAtlas*>(popup->getChildByName("score_text"));
            EXPECT_TRUE(score->isVisible());
            // Compared with the level's own getter and not with 1234, so the check follows
            // whatever score the level reports.
            EXPECT_EQ(score->getStringValue(), std::to_string(level->GetReachScore()));
        }
        // The popup has to go before the next row, because a click while it stands adds no new
        // one.
        closeWithButton(popup);
        EXPECT_EQ(map->getChildByTag(LevelsMapLayer::kInfoPopupTag), nullptr);
    }
}

TEST_F(LevelsMapLayerBonusTest, TheGoalPopupStandsOnceOverThePrelevelPopupWhichStepsAsideAndBack) {
    LevelsMapLayer* map = buildMap();
    map->OpenPreLevelCommon(1);
    runner.advance(1.f);
    BasePopUp* prelevel = map->getPrelevelPopup();
    // Only the end of a touch opens the popup; its beginning must leave the map unchanged.
    map->InfoClicked(nullptr, TouchEventType::Began);
    EXPECT_EQ(map->getChildByTag(LevelsMapLayer::kInfoPopupTag), nullptr);
    map->InfoClicked(nullptr, TouchEventType::Ended);
    BasePopUp* info = static_cast<BasePopUp*>(map->getChildByTag(LevelsMapLayer::kInfoPopupTag));
    map->InfoClicked(nullptr, TouchEventType::Ended);
    int shown = 0;
    // Counted over the children because a lookup by tag returns a single node and would hide a
    // duplicate.
    for (engine::Node* child : map->getChildren()) shown += child->getTag() == LevelsMapLayer::kInfoPopupTag;
    EXPECT_EQ(shown, 1);
    // One click reported, for the level chosen.
    const auto events = java->callsOf("plinkora/Analytics", "trackEvent");
    // Two completed clicks give one event, so the second one reports nothing either.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].args, (std::vector<JavaArg>{std::string("clicked"), std::string("info_1"), std::string("")}));
    runner.advance(1.f);
    // The pre-level popup moves to its secondary place while the goal popup takes the open one.
    EXPECT_EQ(prelevel->getPosition(), prelevel->m_secondaryPos);
    EXPECT_EQ(info->getPosition(), info->m_openPos);
    // A real tap at the button's centre, so the touch has to reach the upper popup with the other
    // one still on the map.
    runner.tap(centreOf(info->getChildByName("close_button")));
    runner.advance(1.f);
    EXPECT_EQ(map->getChildByTag(LevelsMapLayer::kInfoPopupTag), nullptr);
    EXPECT_EQ(prelevel->getPosition(), prelevel->m_openPos);
    EXPECT_TRUE(prelevel->m_isOpen);
}

TEST_F(LevelsMapLayerBonusTest, TheVideoOfferOfflineExplainsAndOnlineShowsTheVideoForNoReward) {
    LevelsMapLayer* map = buildMap();
    online(false);
    map->ShowVideoClicked(nullptr, TouchEventType::Ended);
    // Looked up by type among the map's children; the loop keeps the last match.
    ErrorPopup* error = nullptr;
    for (engine::Node* child : map->getChildren()) {
        if (auto* found = dynamic_cast<ErrorPopup*>(child)) error = found;
    }
    ASSERT_TRUE(error);
    EXPECT_EQ(static_cast<engine::ui::Text*>(error->getChildByName("error_title"))->getString(), "Failed to show video");
    EXPECT_EQ(static_cast<engine::ui::Text*>(error->getChildByName("error_info"))->getString(), "No internet connection");
    EXPECT_TRUE(java->callsOf("plinkora/VideoAds", "Show").empty());
    runner.step();
    EXPECT_TRUE(map->isPopupOpen());
    closeWithButton(error);
    EXPECT_FALSE(map->isPopupOpen());

    online(true);
    const int before = Wallet::getInstance()->GetCoinsCount();
    map->ShowVideoClicked(nullptr, TouchEventType::Ended);
    const auto shows = java->callsOf("plinkora/VideoAds", "Show");
    ASSERT_EQ(shows.size(), 1u);
    ASSERT_EQ(shows[0].args.size(), 1u);
    EXPECT_EQ(shows[0].args[0], JavaArg(std::string("DefaultRewardedVideo")));
    // The result arrives on another thread. The join makes sure it has been handed over before the
    // frames run that could act on it.
    std::thread([] { VideoAds::videoFinished(false); }).join();
    runner.step(3);
    EXPECT_EQ(Wallet::getInstance()->GetCoinsCount(), before);
}

TEST_F(LevelsMapLayerBonusTest, AVideoThatEndsAfterTheMapIsGoneReachesNoMap) {
    LevelsMapLayer* map = buildMap();
    map->ShowVideoClicked(nullptr, TouchEventType::Ended);
    // Replacing the scene is not enough to free the map, as the fixture holds a reference too; the
    // steps let the switch finish before that reference is dropped.
    engine::Director::getInstance()->replaceScene(engine::Scene::create());
    runner.step(2);
    mapScene.reset();
    runner.step(2);
    // Under AddressSanitizer a map still listening would be used after it was freed.
    std::thread([] { VideoAds::videoFinished(true); }).join();
    runner.step(3);
    // There is no value to compare: the test passes by getting here without a crash.
    SUCCEED();
}

}  // namespace
