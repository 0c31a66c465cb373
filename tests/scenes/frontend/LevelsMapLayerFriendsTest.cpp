// Friends on the map and the player's own picture on the hat, against the local fake game server
// (friends' levels) and Graph (friends who play), with pictures answered in place of the network.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "MapServerTest.h"
#include "ui/WebSprite.h"

namespace {

constexpr const char* kFriendsPath = "/v2.2/me/friends";

class MapFriendsTest : public MapServerTest {
protected:
    void SetUp() override {
        MapServerTest::SetUp();
        RazuzezEvuder::getInstance()->SetPictureAnswerForTesting(
            [this](const std::string& id, const RazuzezEvuder::SpriteCallback&) { pictures.push_back(id); });
    }
    void loggedIn(bool in) { java->answer("plinkora/Facebook", "IsLoggedIn", JavaResult(in)); }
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
        engine::Node* menu = map->getBands().at((level - 1) / LevelsMapLayer::kLevelsPerPiece)->getChildByTag(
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
        engine::Sprite* hat = map->getHat();
        if (hat->getChildren().empty() || hat->getChildren().front()->getChildren().empty()) return nullptr;
        return dynamic_cast<WebSprite*>(hat->getChildren().front()->getChildren().front());
    }

    std::vector<std::string> pictures;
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
    EXPECT_TRUE(map->areFriendsLoaded());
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
            EXPECT_EQ(map->getHat()->getChildrenCount(), 0u);
            EXPECT_EQ(map->getHat()->getOpacity(), 255);
            continue;
        }
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(static_cast<WebSprite*>(picture)->getLoadedResource(), step.picture);
        EXPECT_EQ(map->getHat()->getChildrenCount(), 1u);
        EXPECT_EQ(map->getHat()->getOpacity(), 0);
    }
    for (const std::string& id : pictures) EXPECT_NE(id, "12/../me");
}

}  // namespace
