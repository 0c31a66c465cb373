// Friends on the map, their high scores in the pre-level popup and the player's own picture on the
// hat, against the local fake game server
// (friends' levels) and Graph (friends who play), with pictures answered in place of the network.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include <thread>

#include "scenes/frontend/LevelsMapLayerProbe.h"
#include "MapServerTest.h"
#include "engine/ui/Helper.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"
#include "scenes/frontend/FriendsScoresPanel.h"
#include "ui/WebSprite.h"

namespace {

constexpr const char* kFriendsPath = "/v2.2/me/friends";

class MapFriendsTest : public MapServerTest {
protected:
    // The friends who play and the server's levels for them, for the next refresh.
    void friendsAt(const std::vector<std::pair<std::string, int>>& friends) {
        std::string graph, levels;
        for (const auto& [id, level] : friends) {
            graph += (graph.empty() ? "" : ",") + std::string(R"({"id":")") + id + R"("})";
            levels += (levels.empty() ? "" : ",") + std::string(R"({"fbid":")") + id + R"(","level":)" +
                      std::to_string(level) + "}";
        }
        server.replyTo(kFriendsPath, R"({"data":[)" + graph + "]}");
        server.replyTo("getListCurrentLevel", R"({"data":[)" + levels + "]}");
    }
    // The friends' ids shown beside a level's button, in order; empty without a group.
    static std::vector<std::string> avatarsAt(LevelsMapLayer* map, int level) {
        engine::Node* menu = LevelsMapLayerProbe(*map).getBands().at((level - 1) / LevelsMapLayer::kLevelsPerPiece)->getChildByTag(
            LevelsMapLayer::kBandMenuTag);
        engine::Node* group = menu->getChildByTag(level + LevelsMapLayer::kAvatarTagOffset);
        std::vector<std::string> ids;
        if (!group) return ids;
        for (engine::Node* frame : group->getChildren()) {
            auto* picture = dynamic_cast<WebSprite*>(frame->getChildren().empty() ? nullptr : frame->getChildren().front());
            ids.push_back(picture ? picture->getLoadedResource() : "?");
        }
        return ids;
    }
    // The table as "button: id@level, ...".
    static std::map<int, std::vector<std::string>> table(const LevelsMapLayer* map) {
        std::map<int, std::vector<std::string>> out;
        for (const auto& [key, friends] : map->getFriendsByLevel()) {
            for (const buSFriendsLevels& f : friends) out[key].push_back(f.fbid + "@" + std::to_string(f.level));
        }
        return out;
    }
    static engine::Sprite* hatPicture(LevelsMapLayer* map) {
        engine::Sprite* hat = LevelsMapLayerProbe(*map).getHat();
        if (hat->getChildren().empty() || hat->getChildren().front()->getChildren().empty()) return nullptr;
        return dynamic_cast<WebSprite*>(hat->getChildren().front()->getChildren().front());
    }
};

// Every reported level lands on one of the buttons of levels 3 to 1450: the level limited to
// 1..1448, plus two. Friends at one button keep the server's order.
TEST_F(MapFriendsTest, FriendsStandAtTheirLevelPlusTwoLimitedToTheMap) {
    FBUserDefault::getInstance()->setUser("");
    loggedIn(true);
    friendsAt({{"2001", -3}, {"2002", 0}, {"2003", 1}, {"2004", 5}, {"2005", 1448}, {"2006", 1449}, {"2007", 5000}});
    LevelsMapLayer* map = buildMap();
    deliver();
    const std::map<int, std::vector<std::string>> expected = {
        {3, {"2001@1", "2002@1", "2003@1"}},
        {7, {"2004@5"}},
        {1450, {"2005@1448", "2006@1448", "2007@1448"}},
    };
    EXPECT_EQ(table(map), expected);
    EXPECT_TRUE(LevelsMapLayerProbe(*map).areFriendsLoaded());
    // The bands in view have their pictures at once, the others when they scroll into view.
    EXPECT_EQ(avatarsAt(map, 3), (std::vector<std::string>{"2001", "2002", "2003"}));
    EXPECT_EQ(avatarsAt(map, 7), std::vector<std::string>{"2004"});
    EXPECT_TRUE(avatarsAt(map, 1450).empty());
    map->getScrollView()->setContentOffset(map->getScrollView()->minContainerOffset());
    EXPECT_EQ(avatarsAt(map, 1450), (std::vector<std::string>{"2005", "2006", "2007"}));
}

TEST_F(MapFriendsTest, FourFriendsOnOneLevelStayInTheTableAndTheButtonShowsThree) {
    FBUserDefault::getInstance()->setUser("");
    loggedIn(true);
    friendsAt({{"31", 10}, {"32", 10}, {"33", 10}, {"34", 10}});
    LevelsMapLayer* map = buildMap();
    deliver();
    EXPECT_EQ(table(map), (std::map<int, std::vector<std::string>>{{12, {"31@10", "32@10", "33@10", "34@10"}}}));
    EXPECT_EQ(avatarsAt(map, 12), (std::vector<std::string>{"31", "32", "33"}));
    // Scrolling again builds no second group.
    map->scrollViewDidScroll(nullptr);
    EXPECT_EQ(avatarsAt(map, 12).size(), 3u);
}

// Each reload removes every picture first; a player who has left sends nothing and sees no friends,
// and the reply of an earlier refresh adds nobody twice.
TEST_F(MapFriendsTest, ReloadsClearThePicturesAndOnlyTheLatestRefreshIsTaken) {
    FBUserDefault::getInstance()->setUser("");
    loggedIn(true);
    friendsAt({{"41", 20}});
    LevelsMapLayer* map = buildMap();
    deliver();
    ASSERT_EQ(avatarsAt(map, 22), std::vector<std::string>{"41"});

    // Two entries in quick succession: both replies come back, only the second counts.
    friendsAt({{"41", 20}, {"42", 20}});
    friendsAt({{"41", 20}, {"42", 20}});
    RequestWrapper::resetCache();
    map->FacebookReload();
    map->FacebookReload();
    deliver();
    EXPECT_EQ(table(map), (std::map<int, std::vector<std::string>>{{22, {"41@20", "42@20"}}}));
    EXPECT_EQ(avatarsAt(map, 22), (std::vector<std::string>{"41", "42"}));

    const size_t asked = server.received().size();
    loggedIn(false);
    map->FacebookReload();
    deliver();
    EXPECT_TRUE(map->getFriendsByLevel().empty());
    EXPECT_TRUE(avatarsAt(map, 22).empty());
    EXPECT_EQ(server.received().size(), asked);
}

// The hat shows its own image, or the player's picture in a frame while logged in with a user id;
// the picture follows the user, and only a user id is asked for.
TEST_F(MapFriendsTest, TheHatShowsThePlayersPictureWhileLoggedIn) {
    struct Step {
        const char* name;
        bool loggedIn;
        const char* user;
        const char* picture;  // null: the hat's own image
    };
    const Step steps[] = {
        {"logged out", false, "1001", nullptr},
        {"logged in", true, "1001", "1001"},
        {"another player", true, "2002", "2002"},
        {"an id that is not a user id", true, "12/../me", nullptr},
        {"back in", true, "1001", "1001"},
        {"logged out again", false, "1001", nullptr},
    };
    LevelsMapLayer* map = buildMap();
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        loggedIn(step.loggedIn);
        FBUserDefault::getInstance()->setUser(step.user);
        map->LoadUserPicture();
        engine::Sprite* picture = hatPicture(map);
        if (!step.picture) {
            EXPECT_EQ(picture, nullptr);
            EXPECT_EQ(LevelsMapLayerProbe(*map).getHat()->getChildrenCount(), 0u);
            EXPECT_EQ(LevelsMapLayerProbe(*map).getHat()->getOpacity(), 255);
            continue;
        }
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(static_cast<WebSprite*>(picture)->getLoadedResource(), step.picture);
        EXPECT_EQ(LevelsMapLayerProbe(*map).getHat()->getChildrenCount(), 1u);
        EXPECT_EQ(LevelsMapLayerProbe(*map).getHat()->getOpacity(), 0);
    }
    for (const std::string& id : pictures) EXPECT_NE(id, "12/../me");
}

// The friends' high scores in the pre-level popup of level 1, fed straight to its panel (the player
// is not logged in, so the popup asks nothing itself); names the rows lack come from Graph.
class MapScoresTest : public MapFriendsTest {
protected:
    using Rows = std::vector<buSFriendsScoreForLevel>;

    void SetUp() override {
        MapFriendsTest::SetUp();
        map = buildMap();
        deliver();
        open(1);
    }
    void open(int level) {
        if (map->getPrelevelPopup()->m_isOpen) {
            map->getPrelevelPopup()->CloseWithPresetCallback();
            runner.advance(1.f);
        }
        map->OpenPreLevelCommon(level);
        runner.advance(1.f);
        panel = LevelsMapLayerProbe(*map).getFriendsPanel();
        panel->ExpectScoresFor(level);
    }
    std::vector<std::string> shown() const {
        std::vector<std::string> out;
        for (const auto& row : panel->GetRows()) out.push_back(row.fbid + ":" + row.name + ":" + std::to_string(row.score));
        return out;
    }
    static std::string text(engine::Node* cell, const std::string& name) {
        engine::ui::Widget* widget = engine::ui::Helper::seekWidgetByName(cell, name);
        if (auto* digits = dynamic_cast<engine::ui::TextAtlas*>(widget)) return digits->getStringValue();
        auto* label = dynamic_cast<engine::ui::Text*>(widget);
        return label ? label->getString() : "";
    }
    static bool visible(engine::Node* cell, const std::string& name) {
        engine::ui::Widget* widget = engine::ui::Helper::seekWidgetByName(cell, name);
        return widget && widget->isVisible();
    }
    // The reveal takes 0.5 s once it starts.
    bool revealed() {
        runner.advance(1.f);
        return panel->GetTable()->isVisible();
    }
    engine::ui::Widget* meButton() const { return map->getPrelevelPopup()->getChildByName("me_btn"); }

    LevelsMapLayer* map = nullptr;
    FriendsScoresPanel* panel = nullptr;
};

// The player's stored score against the server's rows: the better of the two stands for the player,
// a lower server row giving way to the player's own row without a name.
TEST_F(MapScoresTest, TheServersRowsMergeWithThePlayersStoredScore) {
    struct Case {
        const char* name;
        const char* user;
        int stored;     // -1: the level was never won
        int serverOwn;  // -1: the server has no row for the player
        std::vector<std::string> rows;
    };
    const Case cases[] = {
        {"never won", "1001", -1, 300, {"2002:Bo:450", "1001:Ana:300"}},
        {"no user", "", 900, 300, {"2002:Bo:450", "1001:Ana:300"}},
        {"the server's row is higher", "1001", 200, 300, {"2002:Bo:450", "1001:Ana:300"}},
        {"the server's row is as high", "1001", 300, 300, {"2002:Bo:450", "1001:Ana:300"}},
        {"the server's row is lower", "1001", 900, 300, {"1001::900", "2002:Bo:450"}},
        {"the server has no row", "1001", 100, -1, {"2002:Bo:450", "1001::100"}},
        {"won with 0, no row", "1001", 0, -1, {"2002:Bo:450", "1001::0"}},
    };
    int level = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ++level;
        FBUserDefault::getInstance()->setUser(c.user);
        if (c.stored >= 0) FBUserDefault::getInstance()->setLevelScore(level - 1, c.stored);
        Rows rows{{"2002", "Bo", 450}};
        if (c.serverOwn >= 0) rows.push_back({"1001", "Ana", c.serverOwn});
        panel->ExpectScoresFor(level);
        ASSERT_TRUE(panel->setFriendsHighScores(rows, level));
        EXPECT_EQ(shown(), c.rows);
    }
    EXPECT_FALSE(panel->setFriendsHighScores({{"2002", "Bo", 1}}, level + 1));
    EXPECT_EQ(panel->GetRows().size(), 2u);
}

// Scores 50, 900, 300, 900, 10 show best first with places 1 to 5; the first three have their own
// badge and label, every later place the fourth badge with its own number.
TEST_F(MapScoresTest, RowsShowBestFirstWithTheirPlaceBadges) {
    panel->FriendsHighScoresLoaded({{"11", "A", 50}, {"12", "B", 900}, {"13", "C", 300}, {"14", "D", 900}, {"15", "E", 10}}, 1);
    std::vector<int> scores;
    for (const auto& row : panel->GetRows()) scores.push_back(row.score);
    EXPECT_EQ(scores, (std::vector<int>{900, 900, 300, 50, 10}));
    engine::ui::TableView* table = panel->GetTable();
    for (int idx = 0; idx < 5; ++idx) {
        SCOPED_TRACE(idx);
        engine::ui::TableViewCell* cell = table->cellAtIndex(idx);
        ASSERT_NE(cell, nullptr);
        const int badge = idx < 3 ? idx + 1 : 4;
        for (int k = 1; k <= 4; ++k) {
            EXPECT_EQ(visible(cell, std::to_string(k) + "_friend"), k == badge);
            EXPECT_EQ(visible(cell, "friend_place" + std::to_string(k)), k == badge);
        }
        EXPECT_EQ(text(cell, "friend_place" + std::to_string(badge)), std::to_string(idx + 1));
        EXPECT_EQ(text(cell, "friend_score_font"), std::to_string(panel->GetRows()[idx].score));
        EXPECT_EQ(text(cell, "friend_name"), panel->GetRows()[idx].name);
    }
}

// The table shows once four pictures and names have arrived, or as many as there are rows; names
// still being fetched hold it back. An empty reply shows an empty table at once.
TEST_F(MapScoresTest, TheTableIsRevealedWhenEnoughPicturesAndNamesHaveArrived) {
    Rows six;
    for (int i = 0; i < 6; ++i) six.push_back({std::to_string(31 + i), "F", 600 - i});
    panel->FriendsHighScoresLoaded(six, 1);
    ASSERT_GE(pendingPictures.size(), 4u);
    for (int i = 0; i < 3; ++i) panel->FinishedFacebookFriendLoad();
    EXPECT_FALSE(revealed());
    answerPictures();
    EXPECT_TRUE(revealed());
    EXPECT_TRUE(panel->GetTable()->isTouchEnabled());
    EXPECT_FALSE(meButton()->isVisible());

    // Two rows without names: the count starts at -2 and needs both pictures and both names.
    open(2);
    server.replyTo("/41?", R"({"id":"41","first_name":"Di"})");
    server.replyTo("/42?", R"({"id":"42","first_name":"Ed"})");
    server.server.holdReplies();
    panel->FriendsHighScoresLoaded({{"41", "", 20}, {"42", "", 10}}, 2);
    EXPECT_EQ(panel->GetLoadedCount(), -2);
    answerPictures();
    EXPECT_FALSE(revealed());
    server.server.releaseReplies();
    deliver();
    EXPECT_TRUE(revealed());
    EXPECT_EQ(text(panel->GetTable()->cellAtIndex(0), "friend_name"), "Di");
    // The rows keep their empty names: a cell built again fetches them again.
    EXPECT_EQ(panel->GetRows()[0].name, "");

    open(3);
    panel->FriendsHighScoresLoaded({}, 3);
    EXPECT_TRUE(revealed());
    EXPECT_FALSE(panel->GetTable()->isTouchEnabled());
    EXPECT_FALSE(meButton()->isVisible());
}

// The player alone: revealed once the own row's picture and name have come, without scrolling,
// with the me button.
TEST_F(MapScoresTest, ThePlayersOwnRowAloneShowsWithTheMeButton) {
    FBUserDefault::getInstance()->setLevelScore(0, 700);
    server.replyTo("/1001?", R"({"id":"1001","first_name":"Ana"})");
    server.server.holdReplies();
    panel->FriendsHighScoresLoaded({}, 1);
    EXPECT_EQ(shown(), std::vector<std::string>{"1001::700"});
    answerPictures();
    EXPECT_FALSE(revealed());
    server.server.releaseReplies();
    deliver();
    EXPECT_TRUE(revealed());
    EXPECT_FALSE(panel->GetTable()->isTouchEnabled());
    EXPECT_TRUE(meButton()->isVisible());
    EXPECT_TRUE(meButton()->isTouchEnabled());
}

// Late answers for an earlier opening or level change nothing of the current reveal.
TEST_F(MapScoresTest, LateAnswersDoNotDisturbTheCurrentReveal) {
    // A name asked for level 1's rows arrives while level 2 is shown.
    server.replyTo("/51?", R"({"id":"51","first_name":"Late"})");
    server.server.holdReplies();
    panel->FriendsHighScoresLoaded({{"51", "", 10}}, 1);
    open(2);
    Rows four;
    for (int i = 0; i < 4; ++i) four.push_back({std::to_string(61 + i), "G", 100 - i});
    panel->FriendsHighScoresLoaded(four, 2);
    panel->FinishedFacebookFriendLoad();
    panel->FinishedFacebookFriendLoad();
    server.server.releaseReplies();
    deliver();
    EXPECT_EQ(panel->GetLoadedCount(), 2);
    // A reply for level 1 is refused and leaves the count as it was.
    panel->FriendsHighScoresLoaded({{"71", "H", 5}}, 1);
    EXPECT_EQ(panel->GetLoadedCount(), 2);
    EXPECT_EQ(panel->GetRows().size(), 4u);
    for (engine::ui::TableViewCell* cell : {panel->GetTable()->cellAtIndex(0)}) EXPECT_EQ(text(cell, "friend_name"), "G");
    panel->FinishedFacebookFriendLoad();
    EXPECT_FALSE(revealed());
    panel->FinishedFacebookFriendLoad();
    EXPECT_TRUE(revealed());
}

// A player who has logged out (their results of an earlier session kept on the device) logs in from
// the pre-level popup: the map reconciles with the game server, shows the friends at their levels
// and the player on the hat, and the next pre-level popup shows the friends' scores.
struct LoginCase {
    const char* name;
    std::string levels;                // the "getListLevelStars" reply
    std::vector<std::string> uploads;  // game-server operations after the login's own update
    int lastOpenIndex;
};

void PrintTo(const LoginCase& c, std::ostream* os) { *os << c.name; }

class MapLoginScenarioTest : public MapFriendsTest, public ::testing::WithParamInterface<LoginCase> {
protected:
    std::vector<std::string> serverOperations() const {
        std::vector<std::string> ops;
        for (const std::string& op : operations()) {
            if (op.find('?') == std::string::npos) ops.push_back(op);
        }
        std::sort(ops.begin(), ops.end());
        return ops;
    }
};

TEST_P(MapLoginScenarioTest, LogInFromThePrelevelPopupThenFriendsOnTheMapAndTheirScores) {
    const LoginCase& c = GetParam();
    finishLevels(2);
    FBUserDefault::getInstance()->setUser("");
    loggedIn(false);
    LevelsMapLayer* map = buildMap();
    deliver();
    map->LevelClicked(map->getLevelButtons().at(0));
    runner.advance(1.f);
    engine::ui::Widget* connect = map->getPrelevelPopup()->getChildByName("connect_btn");
    ASSERT_TRUE(connect->isVisible());
    EXPECT_EQ(LevelsMapLayer::LastOpenIndex(), 0);

    server.replyTo("/me?", R"({"id":"1001","first_name":"Ana"})");
    server.replyTo("updateUser", R"({"fbid":"1001","coins":30,"is_new":false,"legal":true})");
    server.replyTo("getListLevelStars", c.levels);
    server.replyTo("updateUser", R"({"fbid":"1001","coins":30,"legal":true})");
    friendsAt({{"2002", 5}});
    map->FacebookLoginClicked(connect, engine::ui::TouchEventType::Ended);
    ASSERT_EQ(java->callsOf("plinkora/Facebook", "Login").size(), 1u);
    loggedIn(true);
    std::thread javaThread([] { RazuzezEvuder::loginFinished(true); });
    javaThread.join();
    deliver();
    deliver();

    EXPECT_EQ(FBUserDefault::getInstance()->getUserId(), "1001");
    std::vector<std::string> expected = c.uploads;
    expected.insert(expected.end(), {"getListCurrentLevel", "getListLevelStars", "updateUser"});
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(serverOperations(), expected);
    EXPECT_EQ(LevelsMapLayer::LastOpenIndex(), c.lastOpenIndex);
    EXPECT_EQ(LevelsMapLayerProbe(*map).getPendingRequests(), 0);
    EXPECT_EQ(avatarsAt(map, 7), std::vector<std::string>{"2002"});
    ASSERT_NE(hatPicture(map), nullptr);
    EXPECT_EQ(static_cast<WebSprite*>(hatPicture(map))->getLoadedResource(), "1001");

    // The server's row for the player is below the stored 1,000: the player's own row stands.
    friendsAt({{"2002", 5}});
    server.replyTo("getListHighScores", R"({"data":[{"fbid":"1001","name":"Ana","score":500},)"
                                        R"({"fbid":"2002","name":"Bo","score":900}]})");
    server.replyTo("/1001?", R"({"id":"1001","first_name":"Ana"})");
    runner.advance(1.f);
    ASSERT_FALSE(map->getPrelevelPopup()->m_isOpen);
    map->LevelClicked(map->getLevelButtons().at(0));
    runner.advance(1.f);
    ASSERT_TRUE(map->getPrelevelPopup()->m_isOpen);
    EXPECT_FALSE(connect->isVisible());
    deliver();
    deliver();
    FriendsScoresPanel* panel = LevelsMapLayerProbe(*map).getFriendsPanel();
    ASSERT_EQ(panel->GetRows().size(), 2u);
    EXPECT_EQ(panel->GetRows()[0].fbid, "1001");
    EXPECT_EQ(panel->GetRows()[0].score, 1000);
    EXPECT_EQ(panel->GetRows()[1].name, "Bo");
    EXPECT_FALSE(panel->GetTable()->isVisible());
    answerPictures();
    runner.advance(1.f);
    EXPECT_TRUE(panel->GetTable()->isVisible());
    EXPECT_TRUE(map->getPrelevelPopup()->getChildByName("me_btn")->isVisible());
}

const LoginCase kLogins[] = {
    {"Equal", levelsReply(0, R"({"l":-1,"t":-1,"c":0},{"l":0,"t":3,"c":1000},{"l":1,"t":3,"c":1000})"), {}, 2},
    {"DeviceAhead", levelsReply(0, R"({"l":0,"t":3,"c":1000})"), {"updateUser"}, 2},
    {"ServerAhead",
     levelsReply(0, R"({"l":-1,"t":-1,"c":0},{"l":0,"t":3,"c":1000},{"l":1,"t":3,"c":1000},{"l":2,"t":2,"c":800},{"l":3,"t":1,"c":300})"),
     {}, 4},
};

INSTANTIATE_TEST_SUITE_P(Logins, MapLoginScenarioTest, ::testing::ValuesIn(kLogins),
                         [](const ::testing::TestParamInfo<LoginCase>& info) { return std::string(info.param.name); });

}  // namespace
