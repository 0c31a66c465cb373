/*
 * Opens and closes the level map's popups with simulated taps, the Back key and direct handler
 * calls, then checks popup state, stored flags and the calls that reached the Java activity. The
 * fixture sets the player's progress first, builds a map, lets it settle and clears the call
 * record, so a test counts what its own input caused. A tap runs a single step; popups that open
 * or close need the longer advances that follow. Tests that end the game or replace the map do so
 * last, because the map is not usable afterwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scenes/frontend/LevelsMapLayerProbe.h"
#include "MapDormantTest.h"
#include "PromotionScript.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/UserDefault.h"
#include "engine/ui/Button.h"
#include "ui/ZerarozIvivirOdevIvod.h"

namespace {

using engine::ui::TouchEventType;

constexpr const char* kActivity = "plinkora/JubravaActivity";

// A built map of a player past level 3, at rest with its menus in place.
class MapPopupsTest : public MapDormantTest {
protected:
    // Progress is set here, before a test builds its map, so the map is built for a player with
    // three levels finished.
    void SetUp() override {
        MapDormantTest::SetUp();
        finishLevels(3);
    }
    // Each call builds another map, so a loop can change a stored flag and see it take effect from
    // the build. The record is cleared after the second of settling; cleared earlier, calls made
    // while the map comes to rest would add to a test's counts.
    LevelsMapLayer* shownMap() {
        LevelsMapLayer* map = buildMap();
        runner.advance(1.f);
        java->clearCalls();
        return map;
    }
    // The assertion leaves this helper and not the test that called it: on a null node the failure
    // is recorded, no touch is sent and the test goes on. A test that uses the node afterwards has
    // to assert it itself.
    void tap(const engine::Node* node) {
        ASSERT_TRUE(node);
        runner.tap(centreOf(node));
        runner.step();
    }
    // Gives a running count since the record was last cleared, so a test that taps twice without
    // clearing expects 2.
    size_t activityCalls(const char* method) const { return java->callsOf(kActivity, method).size(); }
    // The top menus that a popup switches off, and the starter pack's, which it leaves on.
    static std::vector<std::pair<const char*, engine::Menu*>> topMenus(LevelsMapLayer* map) {
        const MapTopMenu& menu = map->getTopMenu();
        return {{"coins", menu.GetCoinsMenu()},
                {"settings", menu.GetSettingsMenu()},
                {"social", menu.GetSocialMenu()},
                {"game services", menu.GetGameServicesMenu()},
                {"starter pack", menu.GetStarterPackMenu()}};
    }
    // With enabled false the coins menu must be off while the starter pack's is still on; with
    // enabled true all five must be on. A missing menu ends the check there, leaving the later
    // ones unread.
    static void expectTopMenusEnabled(LevelsMapLayer* map, bool enabled) {
        for (const auto& [name, menu] : topMenus(map)) {
            SCOPED_TRACE(name);
            ASSERT_TRUE(menu);
            // The exception is found by comparing pointers, so the name strings serve the failure
            // trace alone and can be reworded freely.
            const bool starterPack = menu == map->getTopMenu().GetStarterPackMenu();
            EXPECT_EQ(menu->isEnabled(), enabled || starterPack);
        }
    }
};

// One popup goes through its whole life: opened, used by both buttons, asked for again while open,
// closed and built anew. The top menus are checked at both ends, since they must go off with the
// popup and come back with its closing.
TEST_F(MapPopupsTest, TheGameServicesButtonOpensAPopupWhoseButtonsShowEachScreenAndLeaveItOpen) {
    LevelsMapLayer* map = shownMap();
    tap(map->getTopMenu().GetGameServicesButton());
    runner.advance(1.f);
    BasePopUp* popup = map->getGameServicesPopup();
    ASSERT_TRUE(popup);
    EXPECT_TRUE(popup->m_isOpen);
    EXPECT_TRUE(map->isPopupOpen());
    expectTopMenusEnabled(map, false);

    struct Case {
        const char* button;
        const char* screen;
    };
    const Case cases[] = {{"achievements_btn", "showAchievements"}, {"leaderboard_btn", "showLeaderBoard"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        auto* button = dynamic_cast<engine::ui::Button*>(popup->getChildByName(c.button));
        ASSERT_TRUE(button);
        EXPECT_TRUE(button->isIdlePulseEnabled());
        // Touch phases before the release must not reach the activity. Each handler gets one such
        // phase directly, which a full tap could not show because it ends in a release.
        map->AchievementsPressed(button, TouchEventType::Began);
        map->LeaderBoardPressed(button, TouchEventType::Moved);
        EXPECT_EQ(activityCalls(c.screen), 0u);
        tap(button);
        runner.advance(0.5f);
        // The record is not cleared between the two passes. The count is still 1 in each because
        // the passes count different methods.
        EXPECT_EQ(activityCalls(c.screen), 1u);
        EXPECT_TRUE(popup->m_isOpen && !popup->isClosing());
    }

    // A second tap while it is open builds nothing.
    map->GooglePlayServicesClicked(nullptr);
    // The same pointer shows that the open popup was kept and not replaced.
    EXPECT_EQ(map->getGameServicesPopup(), popup);
    closeWithButton(popup);
    EXPECT_EQ(map->getGameServicesPopup(), nullptr);
    EXPECT_FALSE(map->isPopupOpen());
    expectTopMenusEnabled(map, true);
    // Closed, it is built again at the next tap.
    map->GooglePlayServicesClicked(nullptr);
    // The popup is fetched through the getter again, because the earlier pointer belongs to the
    // one that was closed.
    runner.advance(1.f);
    ASSERT_TRUE(map->getGameServicesPopup());
    EXPECT_TRUE(map->getGameServicesPopup()->m_isOpen);
}

TEST_F(MapPopupsTest, SwitchingTheTopMenuLeavesTheStarterPacksOn) {
    LevelsMapLayer* map = shownMap();
    // Off comes first, so the second pass has to switch menus on that really were off.
    for (bool enabled : {false, true}) {
        SCOPED_TRACE(enabled);
        map->EnableTopMenu(enabled);
        expectTopMenusEnabled(map, enabled);
    }
}

TEST_F(MapPopupsTest, OnceTheStarterPackIsBoughtItsButtonIsGoneFromTheBuild) {
    for (bool bought : {false, true}) {
        SCOPED_TRACE(bought);
        // The flag is written before the map is built, as the button's state is expected to be
        // settled by then.
        engine::UserDefault::getInstance()->setBoolForKey("did_buy_starter", bought);
        LevelsMapLayer* map = shownMap();
        ZerarozIvivirOdevIvod* button = LevelsMapLayerProbe(*map).getStarterPackButton();
        // The button exists in both passes; a bought pack hides and disables it but does not
        // remove the object.
        ASSERT_TRUE(button);
        EXPECT_EQ(button->isVisible(), !bought);
        EXPECT_EQ(button->isEnabled(), !bought);
        // The tap goes to the place where the button stands even when it is hidden. With the pack
        // bought, nothing may open there.
        tap(button);
        runner.advance(1.f);
        EXPECT_EQ(map->getStarterPackPopup() != nullptr, !bought);
    }
}

// The exit popup that Back opens on the map.
class MapExitTest : public MapPopupsTest {
protected:
    // Returns whatever the getter holds after a second, null included, so callers assert the
    // result before using it.
    BasePopUp* openExit(LevelsMapLayer* map) {
        runner.keyRelease(engine::KeyCode::Back);
        runner.advance(1.f);
        return map->getExitPopup();
    }
};

// The rate count runs through the whole test without a clear: 1 after the map's own button, still
// 1 after a touch that only began, 2 after the popup's button. Exit is pressed last because it
// ends the director.
TEST_F(MapExitTest, StayClosesItRateAsksTheStoreOnceAndLeavesItOpenExitEndsTheGame) {
    LevelsMapLayer* map = shownMap();
    // The map's own rate button asks the same, once a tap.
    tap(LevelsMapLayerProbe(*map).getRateButton());
    EXPECT_EQ(activityCalls("rateUsClicked"), 1u);

    BasePopUp* popup = openExit(map);
    ASSERT_TRUE(popup);
    for (const char* name : {"stay_btn", "exit_btn", "rateus_btn", "moregames_btn"}) {
        SCOPED_TRACE(name);
        auto* button = dynamic_cast<engine::ui::Button*>(popup->getChildByName(name));
        ASSERT_TRUE(button);
        EXPECT_TRUE(button->isIdlePulseEnabled());
        EXPECT_TRUE(button->isTouchEnabled());
    }
    EXPECT_FALSE(dynamic_cast<engine::ui::Button*>(popup->getChildByName("x_btn"))->isIdlePulseEnabled());

    map->rateUsNow(nullptr, TouchEventType::Began);
    EXPECT_EQ(activityCalls("rateUsClicked"), 1u);
    tap(popup->getChildByName("rateus_btn"));
    runner.advance(1.f);
    EXPECT_EQ(activityCalls("rateUsClicked"), 2u);
    EXPECT_EQ(map->getExitPopup(), popup);
    EXPECT_TRUE(popup->m_isOpen);

    tap(popup->getChildByName("stay_btn"));
    runner.advance(1.f);
    EXPECT_EQ(map->getExitPopup(), nullptr);
    EXPECT_FALSE(map->isPopupOpen());
    EXPECT_FALSE(engine::Director::getInstance()->isEnded());

    // The first popup is gone once stay has closed it, so the pointer is taken afresh.
    popup = openExit(map);
    ASSERT_TRUE(popup);
    tap(popup->getChildByName("exit_btn"));
    EXPECT_TRUE(engine::Director::getInstance()->isEnded());
}

TEST_F(MapExitTest, MoreGamesPromotesAnotherGameOnlyWithAnAdAndNothingBoughtElseTheActivityOffersItsOwn) {
    // The promotion, which replaces the map, comes last.
    const promotion_script::Case fallbacks[] = {
        {"no ad for the unit", false, true, false, false},
        {"an ad without a picture", true, false, false, true},
        {"something bought: the ad is asked for all the same", true, true, true, true},
    };
    LevelsMapLayer* map = shownMap();
    BasePopUp* popup = openExit(map);
    ASSERT_TRUE(popup);
    // The three fallbacks share one open popup, which works because none of them closes it or
    // leaves the map.
    for (const promotion_script::Case& c : fallbacks) {
        SCOPED_TRACE(c.name);
        promotion_script::script(java, c);
        tap(popup->getChildByName("moregames_btn"));
        runner.advance(0.5f);
        // One call is expected on every pass and not a growing total, so the count has to start
        // again with each scripted case.
        EXPECT_EQ(activityCalls("moreGamesClicked"), 1u);
        EXPECT_EQ(promotion_script::adsAsked(java), c.adAsked ? 1u : 0u);
        EXPECT_EQ(LevelsMapLayer::Running(), map);
        EXPECT_TRUE(popup->m_isOpen);
    }

    promotion_script::script(java, {"an ad and nothing bought", true, true, false, true});
    tap(popup->getChildByName("moregames_btn"));
    runner.step(3);
    // Zero here shows that the promotion takes the place of the activity's own offer and does not
    // run beside it. The map is being replaced, so from here on its old pointer is only compared
    // and the popup's is left alone.
    EXPECT_EQ(activityCalls("moreGamesClicked"), 0u);
    CrossPromoterScene* shown = promotion_script::shown();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->getPromotion().promoName, "Farm");
    EXPECT_EQ(java->callsOf(promotion_script::kBridge, "adShown").size(), 1u);
    // It leads back to a new map, built before the promotion showed.
    engine::Scene* back = shown->getReturnScene();
    ASSERT_TRUE(back);
    auto* next = dynamic_cast<LevelsMapLayer*>(back->getChildren().front());
    ASSERT_TRUE(next);
    EXPECT_NE(next, map);
    // The return map must be complete while the promotion still covers it, so closing has only to
    // switch scenes.
    EXPECT_TRUE(next->isSceneBuilt());
    shown->closeButtonClicked();
    runner.advance(1.f);
    EXPECT_EQ(LevelsMapLayer::Running(), next);
    EXPECT_FALSE(next->isPopupOpen());
}

// The three buttons differ in what they leave behind: the first stores nothing, the second stores
// the rated flag without asking the store, the third does both. All of them close the panel and
// run the callback once.
TEST_F(MapPopupsTest, TheRatingPanelsButtonsCloseItAndRunDoneOnceAndRateOrNoThanksStoreItAsRated) {
    struct Case {
        const char* button;
        bool rated;
        size_t storeAsked;
    };
    const Case cases[] = {
        {"Rate_btn_1", false, 0},
        {"no_thank_you_btn", true, 0},
        {"Rate_btn_0", true, 1},
    };
    LevelsMapLayer* map = shownMap();
    engine::UserDefault* store = engine::UserDefault::getInstance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // Reset on each pass, since the no-thanks case leaves the flag true and would hide a later
        // button that failed to store it.
        store->setBoolForKey("isRated", false);
        java->clearCalls();
        // The callback holds a reference to this local, so it has to run before the pass ends; the
        // second of advance after the tap gives it time.
        int done = 0;
        map->OpenRatePopup([&done] { ++done; });
        runner.advance(1.f);
        BasePopUp* panel = map->getRatePopup();
        ASSERT_TRUE(panel);
        EXPECT_TRUE(panel->m_isOpen);
        EXPECT_TRUE(map->isPopupOpen());
        EXPECT_EQ(panel->getParent(), map);
        engine::ui::Widget* button = panel->getChildByName(c.button);
        ASSERT_TRUE(button);
        tap(button);
        // A second tap while it closes changes nothing.
        map->RateStarPressed(button, TouchEventType::Ended);
        // Both handlers get the same button while the panel closes. For the last case the callback
        // count and the store request must each stay at 1.
        map->RateButtonPressed(button, TouchEventType::Ended);
        runner.advance(1.f);
        EXPECT_EQ(done, 1);
        EXPECT_EQ(store->getBoolForKey("isRated", false), c.rated);
        EXPECT_EQ(activityCalls("rateUsClicked"), c.storeAsked);
        EXPECT_FALSE(panel->m_isOpen);
        // The panel is detached from the map but still read here, so the test relies on the object
        // outliving its removal.
        EXPECT_EQ(panel->getParent(), nullptr);
        EXPECT_FALSE(map->isPopupOpen());
    }
}

}  // namespace
