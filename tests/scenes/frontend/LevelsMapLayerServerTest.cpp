/*
 * Drives the level map through a scripted server and a scripted Java side, checking what reaches
 * the player's store, the wallet, the buttons and the locks. A test queues its replies first, then
 * builds the map or asks for a reload, and only deliver() lets the answers land, so state can be
 * changed while a request is in flight. The login tests first bring the map to an open pre-level
 * popup, then follow which popup's closing gives the map back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scenes/frontend/LevelsMapLayerProbe.h"
#include "MapServerTest.h"
#include "app/FBUserDefault.h"
#include "engine/EventDispatcher.h"
#include "engine/HttpClient.h"
#include "engine/UserDefault.h"
#include "levels/LevelsFactory.h"
#include "scenes/frontend/LevelsMapLayer.h"
#include "services/HostJavaBridge.h"
#include "services/RazuzezEvuder.h"
#include "services/ServiceSettings.h"
#include "services/Wallet.h"
#include "ui/ErrorPopup.h"

namespace {

// Entering the map with two finished levels on the device.
struct EntryCase {
    const char* name;
    std::string reply;
    std::vector<std::string> operations;
    // Zero-based index of the first unfinished level, so it also equals the number of finished
    // ones: with indices 0 to 3 finished it is 4.
    int lastOpenIndex;
};

// Found by GoogleTest through the argument's namespace, so a failing case prints its name instead
// of the struct's bytes.
void PrintTo(const EntryCase& c, std::ostream* os) { *os << c.name; }

class MapServerEntryTest : public MapServerTest, public ::testing::WithParamInterface<EntryCase> {};

TEST_P(MapServerEntryTest, ReconcilesThenShowsTheResultAndLowersTheSign) {
    const EntryCase& c = GetParam();
    finishLevels(2);
    server.replyJson(c.reply);
    // Used up only when the merge sends updateUser; in the other cases it stays queued, and the
    // operations list shows that nothing asked for it.
    server.replyJson(R"({"fbid":"1001","coins":30,"legal":true})");
    LevelsMapLayer* map = buildMap();
    deliver();
    EXPECT_EQ(operations(), c.operations);
    EXPECT_EQ(LevelsMapLayerProbe(*map).getPendingRequests(), 0);
    EXPECT_EQ(LevelsMapLayer::LastOpenIndex(), c.lastOpenIndex);
    // The buttons were rebuilt from the merged store.
    EXPECT_TRUE(showsStars(map, c.lastOpenIndex - 1));
    EXPECT_FALSE(showsStars(map, c.lastOpenIndex));
}

// The device holds indices 0 and 1. DeviceAhead's reply lacks index 1, so an upload follows;
// ServerAhead's reaches index 3, so the open level moves from 2 to 4 without one.
const EntryCase kEntries[] = {
    {"Equal", levelsReply(0, R"({"l":-1,"t":-1,"c":0},{"l":0,"t":3,"c":1000},{"l":1,"t":3,"c":1000})"), {"getListLevelStars"}, 2},
    {"DeviceAhead", levelsReply(0, R"({"l":0,"t":3,"c":1000})"), {"getListLevelStars", "updateUser"}, 2},
    {"ServerAhead",
     levelsReply(0, R"({"l":-1,"t":-1,"c":0},{"l":0,"t":3,"c":1000},{"l":1,"t":3,"c":1000},{"l":2,"t":2,"c":800},{"l":3,"t":1,"c":300})"),
     {"getListLevelStars"}, 4},
};

// The case names become part of the test names, so they must be unique and without spaces.
INSTANTIATE_TEST_SUITE_P(Entries, MapServerEntryTest, ::testing::ValuesIn(kEntries),
                         [](const ::testing::TestParamInfo<EntryCase>& info) { return std::string(info.param.name); });

TEST_F(MapServerTest, TheWalletTakesOnlyAUsableBalanceAndKeepsCoinsFoundMeanwhile) {
    server.replyJson(levelsReply(0, "", "55"));
    LevelsMapLayer* map = buildMap();
    // Found while the reply is in flight: offline coins, not the server's yet.
    FBUserDefault::getInstance()->setIntegerForKey("offline_coins", 5);
    deliver();
    // The server's 55 plus the 5 found meanwhile.
    EXPECT_EQ(Wallet::getInstance()->GetCoinsCount(), 60);
    // The text goes into the JSON as it stands, so "\"12\"" arrives as a string, not a number.
    // Staying at 60 also shows that the 5 offline coins are not added a second time.
    for (const char* coin : {"-4", "\"12\"", "null"}) {
        server.replyJson(levelsReply(0, "", coin));
        map->FacebookReload();
        deliver();
        EXPECT_EQ(Wallet::getInstance()->GetCoinsCount(), 60) << coin;
    }
    // Missing altogether.
    server.replyJson(R"({"data":{"r":0,"score":[]}})");
    map->FacebookReload();
    deliver();
    EXPECT_EQ(Wallet::getInstance()->GetCoinsCount(), 60);
}

TEST_F(MapServerTest, AReplyForAnEarlierPlayerIsDroppedAndAFailedFetchLowersTheSign) {
    // The entry's own fetch finds an empty script and fails.
    LevelsMapLayer* map = buildMap();
    deliver();
    EXPECT_EQ(LevelsMapLayerProbe(*map).getPendingRequests(), 0);

    server.replyJson(levelsReply(0, R"({"l":0,"t":3,"c":1000})", "500"));
    map->FacebookReload();
    EXPECT_EQ(LevelsMapLayerProbe(*map).getPendingRequests(), 1);
    // The request went out for player 1001; changing the player before delivery makes its reply
    // stale.
    FBUserDefault::getInstance()->setUser("2002");
    deliver();
    // -1 reads as no stored score. Both players are checked, since the stale row must land in
    // neither store, yet the pending count must still return to 0.
    EXPECT_EQ(FBUserDefault::getInstance()->getLevelScore(0), -1);
    EXPECT_EQ(LevelsMapLayerProbe(*map).getPendingRequests(), 0);
    FBUserDefault::getInstance()->setUser("1001");
    EXPECT_EQ(FBUserDefault::getInstance()->getLevelScore(0), -1);
    EXPECT_NE(Wallet::getInstance()->GetCoinsCount(), 500);
}

TEST_F(MapServerTest, AMergeLandingWhileAnotherSceneRunsShowsOnTheNextEntry) {
    LevelsMapLayer* map = buildMap();
    deliver();
    ASSERT_FALSE(showsStars(map, 1));
    // mapScene keeps the map alive off screen, so it can still be called and entered again below.
    engine::Director::getInstance()->replaceScene(engine::Scene::create());
    runner.step(2);
    ASSERT_NE(LevelsMapLayer::Running(), map);

    const std::string rows = R"({"l":-1,"t":-1,"c":0},{"l":0,"t":3,"c":1000},{"l":1,"t":3,"c":1000})";
    server.replyJson(levelsReply(0, rows));
    map->LoadUserLevels();
    deliver();
    EXPECT_EQ(FBUserDefault::getInstance()->getLevelScore(1), 1000);
    // The store already has the result, but a map that is not running leaves its buttons as they
    // were.
    EXPECT_FALSE(showsStars(map, 1));

    // The entry's fetch finds nothing new; the buttons are rebuilt all the same.
    server.replyJson(levelsReply(0, rows));
    engine::Director::getInstance()->replaceScene(mapScene.get());
    runner.step(2);
    deliver();
    EXPECT_TRUE(showsStars(map, 1));
}

// The login from the pre-level popup's connect button.
class MapLoginTest : public MapServerTest {
protected:
    LevelsMapLayer* mapWithPrelevelPopup() {
        // Answers the fetch made on entry, so that it is settled before the popup opens.
        server.replyJson(levelsReply(0, ""));
        LevelsMapLayer* map = buildMap();
        deliver();
        map->LevelClicked(map->getLevelButtons().at(0));
        runner.advance(1.f);
        return map;
    }
    size_t logins() const { return java->callsOf("plinkora/Facebook", "Login").size(); }
};

TEST_F(MapLoginTest, TheMapStaysLockedUntilTheLoginAnswersAndASecondLoginWaits) {
    LevelsMapLayer* map = mapWithPrelevelPopup();
    java->clearCalls();
    map->FacebookLoginClicked(nullptr, engine::ui::TouchEventType::Ended);
    EXPECT_TRUE(map->isLoginPending());
    // The pre-level popup closes a frame later; its close must not lift the login's lock.
    runner.advance(1.f);
    EXPECT_TRUE(map->isLoginPending());
    EXPECT_FALSE(engine::EventDispatcher::getInstance().isEnabled());
    map->FacebookLoginClicked(nullptr, engine::ui::TouchEventType::Ended);
    // Either zero or one Login call may have gone out by now; what matters is that the second
    // click adds none.
    EXPECT_LE(logins(), 1u);
    LevelsMapLayer::FacebookLoginFinished(fbErrorTokenInvalid);
    runner.advance(1.f);
    EXPECT_FALSE(map->isLoginPending());
    // Codes 1-3 are failures.
    ASSERT_TRUE(openError(map));
    openError(map)->CloseWithPresetCallback();
    runner.advance(1.f);
    EXPECT_FALSE(map->isPopupOpen());
}

TEST_F(MapLoginTest, OfflineTheErrorClosesWithoutUnlockingTheMapUnderThePrelevelPopup) {
    LevelsMapLayer* map = mapWithPrelevelPopup();
    // With no connection the click ends in the error popup, with no login pending and the
    // pre-level popup still open beneath.
    java->answer("plinkora/JubravaActivity", "HasInternetConnection", JavaResult(false));
    map->FacebookLoginClicked(nullptr, engine::ui::TouchEventType::Ended);
    runner.advance(1.f);
    EXPECT_FALSE(map->isLoginPending());
    ASSERT_TRUE(openError(map));
    openError(map)->CloseWithPresetCallback();
    runner.advance(1.f);
    // Unlike after a failed login, where the pre-level popup has already gone, closing the error
    // here must leave the map locked for the popup still showing.
    EXPECT_TRUE(map->isPopupOpen());
    EXPECT_FALSE(map->getScrollView()->isTouchEnabled());
}

}  // namespace
