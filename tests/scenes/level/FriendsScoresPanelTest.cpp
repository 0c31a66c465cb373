// The friends' table of the result popup: the player's own row, the places, the me button's scroll,
// and answers for a level no longer shown. Ids are not numeric, so nothing is fetched.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "GameTest.h"
#include "LevelSceneTest.h"
#include "TestHttpServer.h"
#include "app/FBUserDefault.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/HttpClient.h"
#include "engine/Layer.h"
#include "engine/RefPtr.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Helper.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/Text.h"
#include "scenes/frontend/FriendsScoresPanel.h"
#include "scenes/level/LevelResultPopup.h"
#include "services/RazuzezEvuder.h"
#include "services/ServiceSettings.h"
#include "ui/ErrorPopup.h"
#include "engine/EventDispatcher.h"
#include "levels/LevelsFactory.h"

namespace {

using Rows = std::vector<buSFriendsScoreForLevel>;

class FriendsScoresPanelTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        RazuzezEvuder::resetInstance();
        engine::FileUtils::getInstance()->setSearchPaths({gameAssetsFolder()});
        engine::Scene* scene = engine::Scene::create();
        layer = engine::Layer::create();
        scene->addChild(layer);
        engine::Director::getInstance()->runWithScene(scene);
        popup = LevelResultPopup::Create(layer, {});
        ASSERT_NE(popup, nullptr);
        LevelResultPopup::SResult result;
        result.level = 1;
        popup->Show(result);
        runner.step();
        panel = popup->GetFriends();
        panel->ExpectScoresFor(1);
    }
    void TearDown() override {
        popup = nullptr;
        engine::Director::getInstance()->getRunningScene()->removeAllChildrenWithCleanup(true);
        runner.step();
        RazuzezEvuder::resetInstance();
        GameTest::TearDown();
    }
    void user(const char* id, int storedScore) {
        FBUserDefault::getInstance()->setUser(id);
        if (storedScore >= 0) FBUserDefault::getInstance()->setLevelScore(0, storedScore);
    }
    // The rows' ids and scores as "id:score", in order.
    std::vector<std::string> shown() const {
        std::vector<std::string> out;
        for (const auto& row : panel->GetRows()) out.push_back(row.fbid + ":" + std::to_string(row.score));
        return out;
    }
    std::string text(engine::ui::TableViewCell* cell, const std::string& name) const {
        auto* label = dynamic_cast<engine::ui::Text*>(engine::ui::Helper::seekWidgetByName(cell, name));
        return label ? label->getString() : "";
    }
    bool visible(engine::ui::TableViewCell* cell, const std::string& name) const {
        engine::ui::Widget* widget = engine::ui::Helper::seekWidgetByName(cell, name);
        return widget && widget->isVisible();
    }
    engine::ui::Widget* meButton() const { return popup->getChildByName("me_btn"); }

    engine::Layer* layer = nullptr;
    LevelResultPopup* popup = nullptr;
    FriendsScoresPanel* panel = nullptr;
};

TEST_F(FriendsScoresPanelTest, TheOwnRowTakesTheBetterOfStoredAndServerScores) {
    struct Case {
        const char* name;
        const char* userId;  // "" : no user
        int stored;          // -1: never won
        int serverOwn;       // -1: no own row from the server
        std::vector<std::string> rows;
    };
    const Case cases[] = {
        {"stored above the server's", "tester", 5000, 4000, {"tester:5000", "ann:4500"}},
        {"server above the stored", "tester", 5000, 6000, {"tester:6000", "ann:4500"}},
        {"never won, not on the server", "tester", -1, -1, {"ann:4500"}},
        {"won, not on the server", "tester", 3000, -1, {"ann:4500", "tester:3000"}},
        {"no user", "", 5000, -1, {"ann:4500"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        user(c.userId, c.stored);
        Rows rows{{"ann", "Ann", 4500}};
        if (c.serverOwn >= 0) rows.push_back({"tester", "Me", c.serverOwn});
        ASSERT_TRUE(panel->setFriendsHighScores(rows, 1));
        EXPECT_EQ(shown(), c.rows);
    }
}

TEST_F(FriendsScoresPanelTest, AnswersForAnotherLevelAreDropped) {
    EXPECT_FALSE(panel->setFriendsHighScores({{"ann", "Ann", 1}}, 2));
    EXPECT_TRUE(panel->GetRows().empty());
}

// Rows in score order show places 1, 2, 3, then the fourth place image with their own number; the
// table shows once the first four rows have loaded, with the me button when the player has a row.
TEST_F(FriendsScoresPanelTest, PlacesAndTheTableShownAfterTheFirstRowsLoad) {
    user("tester", 100);
    panel->FriendsHighScoresLoaded({{"a", "A", 900}, {"b", "B", 800}, {"c", "C", 700}, {"d", "D", 600}, {"e", "E", 500}},
                                   1);
    engine::ui::TableView* table = panel->GetTable();
    ASSERT_EQ(panel->GetRows().size(), 6u);
    const struct {
        int idx;
        int badge;
        const char* number;
    } places[] = {{0, 1, "1"}, {1, 2, "2"}, {2, 3, "3"}, {3, 4, "4"}};
    for (const auto& place : places) {
        SCOPED_TRACE(place.idx);
        engine::ui::TableViewCell* cell = table->cellAtIndex(place.idx);
        ASSERT_NE(cell, nullptr);
        for (int badge = 1; badge <= 4; ++badge) {
            EXPECT_EQ(visible(cell, std::to_string(badge) + "_friend"), badge == place.badge);
        }
        EXPECT_EQ(text(cell, "friend_place" + std::to_string(place.badge)), place.number);
    }
    EXPECT_EQ(text(table->cellAtIndex(0), "friend_name"), "A");
    EXPECT_FALSE(table->isVisible());
    for (int i = 0; i < 4; ++i) panel->FinishedFacebookFriendLoad();
    for (int i = 0; i < 40; ++i) runner.step();
    EXPECT_TRUE(table->isVisible());
    EXPECT_TRUE(meButton()->isVisible());
    // The fifth row, scrolled into view, has the fourth place image and its own number.
    table->setContentOffset(engine::Vec2(-FriendsScoresPanel::kCellWidth * 2, 0.f));
    engine::ui::TableViewCell* fifth = table->cellAtIndex(4);
    ASSERT_NE(fifth, nullptr);
    EXPECT_TRUE(visible(fifth, "4_friend"));
    EXPECT_EQ(text(fifth, "friend_place4"), "5");
}

// The me button scrolls the player's row to the first place in view, or, when it is among the last
// four, as far as the table goes (the last rows fill the view).
TEST_F(FriendsScoresPanelTest, MeButtonScrollsToTheOwnRow) {
    struct Case {
        int rows;
        int ownIdx;
        bool toTheEnd;  // else the own row is the first in view
    };
    for (const Case& c : {Case{12, 9, true}, Case{12, 2, false}, Case{12, 11, true}, Case{3, 2, true}}) {
        SCOPED_TRACE(std::to_string(c.rows) + " rows, own at " + std::to_string(c.ownIdx));
        TearDown();
        SetUp();
        user("tester", -1);
        Rows rows;
        for (int i = 0; i < c.rows; ++i) {
            rows.push_back({i == c.ownIdx ? "tester" : "f" + std::to_string(i), "F", 10000 - 10 * i});
        }
        panel->FriendsHighScoresLoaded(rows, 1);
        panel->MeButtonClicked(nullptr, engine::ui::TouchEventType::Ended);
        for (int i = 0; i < 30; ++i) runner.step();
        engine::ui::TableView* table = panel->GetTable();
        const float x = table->getContentOffset().x;
        const float own = x + FriendsScoresPanel::kCellWidth * c.ownIdx;
        EXPECT_GE(own, 0.f);
        EXPECT_LE(own + FriendsScoresPanel::kCellWidth, table->getViewSize().width);
        if (c.toTheEnd) {
            EXPECT_FLOAT_EQ(x, table->minContainerOffset().x);
        } else {
            EXPECT_FLOAT_EQ(own, 0.f);
        }
    }
}

// A single row leaves the table without touch, and no own row hides the me button.
TEST_F(FriendsScoresPanelTest, ASingleRowWithoutTouchAndNoOwnRowWithoutMeButton) {
    user("tester", -1);
    panel->FriendsHighScoresLoaded({{"ann", "Ann", 10}}, 1);
    panel->FinishedFacebookFriendLoad();
    for (int i = 0; i < 40; ++i) runner.step();
    EXPECT_TRUE(panel->GetTable()->isVisible());
    EXPECT_FALSE(panel->GetTable()->isTouchEnabled());
    EXPECT_FALSE(meButton()->isVisible());
}

// The login from the result popup counts only code 4 as success (1-3 are token errors); whatever
// the answer, the scene takes input again, so the error can be closed.
// Offline the player counts as logged out: the connect button shows, takes touches and pulses.
TEST_F(FriendsScoresPanelTest, ThePlayerLoggedOutSeesTheConnectButtonPulse) {
    auto* connect = dynamic_cast<engine::ui::Button*>(popup->getChildByName("connect_btn"));
    ASSERT_NE(connect, nullptr);
    EXPECT_TRUE(connect->isVisible());
    EXPECT_TRUE(connect->isTouchEnabled());
    EXPECT_TRUE(connect->isIdlePulseEnabled());
    const float rest = connect->getScaleX();
    runner.advance(1.f);
    EXPECT_NEAR(connect->getScaleX(), engine::ui::Button::kIdlePulseScale * rest, 0.01f * rest);
    EXPECT_FALSE(meButton()->isVisible());
}

TEST_F(FriendsScoresPanelTest, LoginSucceedsOnlyOnCodeFour) {
    // A closed local port: the score request that follows a success fails at once.
    ServiceSettings::setGraphUrl("http://127.0.0.1:1");
    for (fbEErrorCode code : {fbErrorFailed, fbErrorSessionExpired, fbErrorNotLoggedIn, fbErrorTokenInvalid, fbErrorSuccess}) {
        SCOPED_TRACE(static_cast<int>(code));
        TearDown();
        SetUp();
        panel->ExpectScoresFor(-1);
        RazuzezEvuder::getInstance()->SetRunningSceneEnabled(false);
        panel->FacebookLoginFinished(code);
        EXPECT_TRUE(engine::EventDispatcher::getInstance().isEnabled());
        int errors = 0;
        for (engine::Node* child : layer->getChildren()) errors += dynamic_cast<ErrorPopup*>(child) != nullptr;
        EXPECT_EQ(errors, code == fbErrorSuccess ? 0 : 1);
        EXPECT_EQ(panel->GetFriendsLevel(), code == fbErrorSuccess ? LevelsFactory::getInstance()->GetCurrentLevel() : -1);
    }
    ServiceSettings::reset();
}

// A friend's name is asked for when the row has none. Any answer but a plain failure counts as the
// row's name (a token error must not hold the reveal back); a failure is not counted.
TEST_F(FriendsScoresPanelTest, AFriendsNameAnswerCountsUnlessItPlainlyFailed) {
    struct Case {
        const char* name;
        int status;
        const char* body;
        bool counted;
        const char* shown;
    };
    const Case cases[] = {
        {"a name", 200, R"({"id":"11","first_name":"Ann"})", true, "Ann"},
        {"an expired session", 400, R"({"error":{"error_subcode":463}})", true, ""},
        {"an invalid token", 400, R"({"error":{"error_subcode":467}})", true, ""},
        {"a plain failure", 400, R"({"error":{"error_subcode":100}})", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        engine::testing::TestHttpServer graph;
        // The picture's answer is a broken one: it counts all the same.
        graph.setHandler([&c](const engine::testing::TestHttpServer::Request& r) {
            if (r.target.find("picture") != std::string::npos) {
                return engine::testing::TestHttpServer::Reply(200, "", {}, engine::testing::TestHttpServer::Reply::Kind::CutBody);
            }
            return engine::testing::TestHttpServer::Reply(c.status, c.body);
        });
        ServiceSettings::setGraphUrl(graph.url(""));
        panel->FriendsHighScoresLoaded({{"11", "", 900}}, 1);
        engine::ui::TableViewCell* cell = panel->GetTable()->cellAtIndex(0);
        ASSERT_NE(cell, nullptr);
        const int asked = panel->GetLoadedCount();
        for (int i = 0; i < 5; ++i) {
            engine::HttpClient::getInstance()->waitForTransfers();
            runner.step();
        }
        EXPECT_EQ(panel->GetLoadedCount() - asked, 1 + (c.counted ? 1 : 0));
        EXPECT_EQ(text(cell, "friend_name"), c.shown);
        ServiceSettings::reset();
    }
}

// Four rows stand inside the friends' panel of both popups that hold one, clear of its title and of
// the me button: the strip was once placed by its centre at full scale, far to the left of and
// below the panel, over the popup's buttons.
TEST_F(FriendsScoresPanelTest, TheRowsStandInsideTheirPanel) {
    const auto box = [](const engine::Node* node) {
        const engine::Size size = node->getContentSize();
        return node->getNodeToWorldTransform().apply(engine::Rect(0.f, 0.f, size.width, size.height));
    };
    const auto inside = [](const engine::Rect& inner, const engine::Rect& outer) {
        return inner.getMinX() >= outer.getMinX() - 0.5f && inner.getMaxX() <= outer.getMaxX() + 0.5f &&
               inner.getMinY() >= outer.getMinY() - 0.5f && inner.getMaxY() <= outer.getMaxY() + 0.5f;
    };
    const auto overlap = [](const engine::Rect& a, const engine::Rect& b) {
        return std::min(a.getMaxX(), b.getMaxX()) - std::max(a.getMinX(), b.getMinX()) > 0.5f &&
               std::min(a.getMaxY(), b.getMaxY()) - std::max(a.getMinY(), b.getMinY()) > 0.5f;
    };
    engine::RefPtr<engine::ui::Widget> prelevel = engine::ui::LayoutReader::widgetFromJsonFile("start_game.json");
    ASSERT_TRUE(prelevel);
    layer->addChild(prelevel.get());
    engine::ui::Widget* prelevelPanel = engine::ui::Helper::seekWidgetByName(prelevel.get(), "friends_panel");
    ASSERT_NE(prelevelPanel, nullptr);
    FriendsScoresPanel prelevelFriends(nullptr, prelevelPanel, {});
    const struct {
        const char* popup;
        FriendsScoresPanel* friends;
        engine::ui::Widget* panel;
    } cases[] = {{"result", panel, popup->getChildByName("friends_panel")},
                 {"pre-level", &prelevelFriends, prelevelPanel}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.popup);
        ASSERT_NE(c.panel, nullptr);
        c.friends->ExpectScoresFor(1);
        ASSERT_TRUE(c.friends->setFriendsHighScores({{"a", "A", 9000}, {"b", "B", 8000}, {"c", "C", 7000}, {"d", "D", 6000}}, 1));
        engine::ui::TableView* table = c.friends->GetTable();
        table->reloadData();
        const engine::Rect panelBox = box(c.panel);
        EXPECT_TRUE(inside(box(table), panelBox));
        for (const char* name : {"friends_title", "me_btn"}) {
            engine::ui::Widget* other = engine::ui::Helper::seekWidgetByName(c.panel, name);
            ASSERT_NE(other, nullptr);
            EXPECT_FALSE(overlap(box(table), box(other))) << name;
        }
        for (int idx = 0; idx < FriendsScoresPanel::kRowsInView; ++idx) {
            engine::ui::TableViewCell* cell = table->cellAtIndex(idx);
            ASSERT_NE(cell, nullptr) << idx;
            engine::Node* item = cell->getChildByTag(FriendsScoresPanel::kCellLayerTag)->getChildByTag(FriendsScoresPanel::kCellWidgetTag);
            ASSERT_NE(item, nullptr);
            EXPECT_TRUE(inside(box(item), panelBox)) << "row " << idx;
        }
    }
}

}  // namespace
