/*
 * Runs the loading screen on a hand-stepped clock: first alone, then against a scripted Java side
 * and local HTTP servers, and last on into the map. The fixtures put process-wide singletons into
 * a known state in SetUp and undo that in TearDown, and the table tests call the pair themselves
 * so that every row starts afresh. A test presses a button or calls its handler, advances time
 * until motions and transfers have ended, then reads the running scene, the popups, the stored
 * values and the recorded Java calls. Replies have to be scripted before the scene that asks for
 * them is run.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "scenes/frontend/LevelsMapLayerProbe.h"
#include "FrontendTest.h"
#include "app/FBUserDefault.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/UserDefault.h"
#include "engine/ui/Button.h"
#include "levels/LevelsFactory.h"
#include "scenes/frontend/LevelsMapLayer.h"
#include "scenes/frontend/LoadingScene.h"
#include "scenes/frontend/WelcomeScreen.h"
#include "services/HostJavaBridge.h"
#include "services/RazuzezEvuder.h"
#include "services/RequestWrapper.h"
#include "services/FakeGameServer.h"
#include "ui/ErrorPopup.h"
#include "engine/EventDispatcher.h"
#include "engine/RefPtr.h"
#include <thread>
#include "services/ServiceSettings.h"
#include "TestHttpServer.h"
#include "engine/HttpClient.h"
#include "ui/BasePopUp.h"
#include "ui/ZerarozIvivirOdevIvod.h"

namespace {

// The recording lambdas capture nothing and reach the list through this function. The list
// outlives a single test, so SetUp has to empty it.
std::vector<int>& preloadOrder() {
    static std::vector<int> order;
    return order;
}

// Starts each test on a running loading screen, with recorders in place of the level preloaders.
// They must be set before the scene runs, since the screen calls them about a second in.
class LoadingSceneTest : public FrontendTest {
protected:
    void SetUp() override {
        FrontendTest::SetUp();
        preloadOrder().clear();
        engine::AudioEngine::getInstance()->clearEvents();
        // Each preloader logs its own number, so the list shows both order and repeats: one pass
        // gives {1, 2, 3}, while a second would give {1, 2, 3, 1, 2, 3}.
        LoadingScene::SetLevelPreloaders({[] { preloadOrder().push_back(1); }, [] { preloadOrder().push_back(2); },
                                          [] { preloadOrder().push_back(3); }});
        engine::Director::getInstance()->runWithScene(LoadingScene::createScene());
        // Gives the director a frame with the new scene before the running scene is read.
        runner.step();
        // The screen is a layer, the first child of the scene that createScene returns. The cast
        // gives null for any other type, and the assertion then fails SetUp, so the framework
        // skips the test body.
        loading = dynamic_cast<LoadingScene*>(engine::Director::getInstance()->getRunningScene()->getChildren().front());
        ASSERT_TRUE(loading);
    }
    void TearDown() override {
        // Takes the recorders out again, so loading scenes run by later tests do not write into
        // this list.
        LoadingScene::SetLevelPreloaders({});
        FrontendTest::TearDown();
    }
    // Not owned: it points into the running scene and is looked up anew by every SetUp.
    LoadingScene* loading = nullptr;
};

TEST_F(LoadingSceneTest, TheMapIsBuiltOneSecondInAfterThePreloadingAndThePerLaunchCountersReset) {
    engine::UserDefault* store = engine::UserDefault::getInstance();
    // The three values differ from their reset state, so the checks at the end can only pass if
    // the screen wrote them.
    store->setIntegerForKey("starterpack_showed_count", 4);
    store->setIntegerForKey("starterpack_wins_count", 2);
    store->setBoolForKey("achieve_sended", true);
    // The two advances straddle the one-second mark: 0.98 s stays short of it even with SetUp's
    // one frame, and 0.05 s more makes 1.03 s. Nothing may be preloaded or built before the mark,
    // while the caption still shows.
    runner.advance(0.98f);
    EXPECT_EQ(loading->getMapScene(), nullptr);
    EXPECT_TRUE(preloadOrder().empty());
    EXPECT_TRUE(loading->getChildByTag(LoadingScene::kCaptionTag)->isVisible());
    runner.advance(0.05f);
    ASSERT_TRUE(loading->getMapScene());
    auto* map = dynamic_cast<LevelsMapLayer*>(loading->getMapScene()->getChildren().front());
    ASSERT_TRUE(map);
    EXPECT_TRUE(map->isSceneBuilt());
    EXPECT_EQ(preloadOrder(), (std::vector<int>{1, 2, 3}));
    // The welcome screen's music preload comes before the map's sounds.
    const auto& events = engine::AudioEngine::getInstance()->events();
    // SetUp emptied the event log before the scene ran, so its front is the first sound request of
    // this screen. The emptiness check has to come first, as front() on an empty vector is
    // undefined.
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front().kind, engine::AudioEvent::Kind::PreloadMusic);
    // The defaults passed here (-1, and true below) are the opposite of what is expected, so a key
    // that was erased rather than reset fails as well.
    EXPECT_EQ(store->getIntegerForKey("starterpack_showed_count", -1), 0);
    EXPECT_EQ(store->getIntegerForKey("starterpack_wins_count", -1), 0);
    EXPECT_FALSE(store->getBoolForKey("achieve_sended", true));
    EXPECT_FALSE(loading->getChildByTag(LoadingScene::kCaptionTag)->isVisible());
    EXPECT_TRUE(loading->getPlayButton());
}

TEST_F(LoadingSceneTest, ADoublePressOfPlayDuringTheFadeShowsTheOneMapBuiltInAdvance) {
    HostJavaBridge* java = HostJavaBridge::install();
    // Past the one-second build, so the map already exists when Play is pressed; its pointer is
    // kept to prove that this very scene gets shown.
    runner.advance(1.1f);
    engine::Scene* map = loading->getMapScene();
    ASSERT_TRUE(map);
    // Drops the calls made while loading, so the screen count below covers only what follows the
    // press.
    java->clearCalls();
    loading->playClicked(nullptr);
    // A tenth of a second later the fade is still under way, so the second press reaches a screen
    // that is already leaving.
    runner.advance(0.1f);
    loading->playClicked(nullptr);
    runner.advance(1.f);
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), map);
    // The map was entered once: one fade, one entry.
    EXPECT_EQ(java->callsOf("plinkora/Analytics", "trackScreen").size(), 1u);
    // This fixture's TearDown leaves the Java bridge alone, so the test that installed one removes
    // it.
    JavaBridge::resetInstance();
    auto* layer = dynamic_cast<LevelsMapLayer*>(map->getChildren().front());
    ASSERT_TRUE(layer);
    EXPECT_FALSE(layer->isPopupOpen());
}

TEST_F(LoadingSceneTest, ASecondConnectPressWhileThePopupIsOpenIsIgnored) {
    runner.advance(1.1f);
    loading->connectFcebookButtonClicked(nullptr);
    BasePopUp* popup = loading->getConnectPopup();
    ASSERT_TRUE(popup);
    loading->connectFcebookButtonClicked(nullptr);
    // The same pointer means the second press neither replaced the popup nor stacked another one
    // that the screen now tracks.
    EXPECT_EQ(loading->getConnectPopup(), popup);
    popup->CloseWithPresetCallback();
    // Closing is a motion, so the screen is asked for its popup only after the motion has had a
    // second to end.
    runner.advance(1.f);
    EXPECT_EQ(loading->getConnectPopup(), nullptr);
}

// A popup opens over the screen as its buttons appear (the notice of a restored or unsaved store
// does): a tap in the moment it slides in, before it covers them, leaves the popup up, and the
// screen's buttons work again once it is closed.
TEST_F(LoadingSceneTest, PlayAndConnectWaitForThePopupOverTheScreen) {
    // One row per pairing of popup and button. Connect under the connect popup is left to the test
    // above, which presses through the handler.
    const struct Case {
        const char* what;
        bool connectPopup;  // else an error, as the store's notices are
        bool tapConnect;    // else Play
    } cases[] = {
        {"Play under an error", false, false},
        {"Connect under an error", false, true},
        {"Play under the connect popup", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The framework has already run SetUp once, so each row first undoes the previous start.
        // Over three rows that makes four SetUps and four TearDowns, the last TearDown being the
        // framework's own.
        TearDown();
        SetUp();
        runner.advance(1.1f);
        engine::Scene* screen = engine::Director::getInstance()->getRunningScene();
        BasePopUp* popup = nullptr;
        if (c.connectPopup) {
            loading->connectFcebookButtonClicked(nullptr);
            popup = loading->getConnectPopup();
        } else {
            popup = ErrorPopup::Create(loading, "Progress not saved", "text", [] {}, false, true);
            if (popup) popup->Open();
        }
        ASSERT_TRUE(popup);
        // Keeps the popup alive past its closing, because m_isOpen is still read after the screen
        // may have let go of it.
        const engine::RefPtr<BasePopUp> held(popup);
        // Only one frame, so the tap comes while the popup is still sliding in and the button
        // beneath is not yet covered.
        runner.step();
        ZerarozIvivirOdevIvod* button = c.tapConnect ? loading->getConnectButton() : loading->getPlayButton();
        runner.tap(centreOf(button));
        runner.advance(1.f);
        // An unchanged running scene shows that Play did not start the fade. The next two checks
        // show that the tap neither closed the popup nor, under an error, opened the connect
        // popup.
        ASSERT_EQ(engine::Director::getInstance()->getRunningScene(), screen);
        EXPECT_TRUE(popup->m_isOpen);
        EXPECT_EQ(loading->getConnectPopup() != nullptr, c.connectPopup);

        popup->CloseWithPresetCallback();
        runner.advance(1.f);
        ASSERT_FALSE(popup->m_isOpen);
        // Fetched before the tap, while the loading screen is still the one shown; it is what Play
        // must lead to.
        engine::Scene* map = loading->getMapScene();
        runner.tap(centreOf(button));
        runner.advance(1.f);
        if (c.tapConnect) {
            EXPECT_TRUE(loading->getConnectPopup());
        } else {
            EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), map);
        }
    }
}

TEST_F(LoadingSceneTest, TheConnectPopupsLoginButtonHoldsStillEvenWhenItsLayoutPulsesIt) {
    // The pack's layout, with the login button's pulse switched on, ahead of the pack.
    std::ifstream in(assetsFolder() + "/" + WelcomeScreen::kConnectLayout);
    std::string layout((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string name = "\"name\": \"fb_btn\",";
    // Without this check a missing name would make replace() throw std::out_of_range for npos,
    // rather than fail with a readable message.
    ASSERT_NE(layout.find(name), std::string::npos);
    // Turns "name": "fb_btn", into "name": "fb_btn", "idlePulse": true, and leaves the rest of the
    // layout as the pack has it.
    layout.replace(layout.find(name), name.size(), name + " \"idlePulse\": true,");
    // The temporary stream closes at the end of this statement, so the whole file is on disk
    // before the popup loads its layout.
    std::ofstream(pieceFolder.file(WelcomeScreen::kConnectLayout)) << layout;

    runner.advance(1.1f);
    loading->connectFcebookButtonClicked(nullptr);
    ASSERT_TRUE(loading->getConnectPopup());
    auto* login = dynamic_cast<engine::ui::Button*>(loading->getConnectPopup()->getChildByName("fb_btn"));
    ASSERT_TRUE(login);
    EXPECT_FALSE(login->isIdlePulseEnabled());
    // Looks again after three seconds, in case the pulse action is started later than the popup
    // itself.
    runner.advance(3.f);
    EXPECT_EQ(login->getActionByTag(engine::ui::Button::kIdlePulseTag), nullptr);
}

}  // namespace

namespace {

using engine::testing::TestHttpServer;

// The loading scene against a scripted Java side and a Graph API on 127.0.0.1.
class StartupLoginTest : public FrontendTest {
protected:
    void SetUp() override {
        FrontendTest::SetUp();
        RazuzezEvuder::resetInstance();
        java = HostJavaBridge::install();
        java->answer("plinkora/JubravaActivity", "HasInternetConnection", true);
        ServiceSettings::setGraphUrl(graph.url(""));
        // Each case asks the Graph API afresh.
        RequestWrapper::resetCache();
    }
    void TearDown() override {
        // Transfers still in flight are finished and given a frame to be taken in while the scene,
        // the settings and the Java side are all in place. Only then are these removed, the scene
        // first, since it uses the others.
        engine::HttpClient::getInstance()->waitForTransfers();
        runner.step();
        FrontendTest::TearDown();
        ServiceSettings::reset();
        RazuzezEvuder::resetInstance();
        JavaBridge::resetInstance();
    }
    size_t calls(const char* method) const { return java->callsOf("plinkora/Facebook", method).size(); }

    // Belongs to the fixture, so it serves every row of a table; a test changes the replies by
    // setting a new handler.
    TestHttpServer graph;
    HostJavaBridge* java = nullptr;
};

// At start-up a logged-in player's own info is asked for; a token error (codes 1-3) logs out, and
// an expired session (1) logs in again. A success, a failed request or a player not logged in
// changes nothing.
TEST_F(StartupLoginTest, TheLoginTableOverStatusAndInfoCode) {
    // One row gives the login state, the Graph API's reply and the number of Java Logout and Login
    // calls that must follow. An expired session expects 1 and 1, an invalid token 1 and 0.
    struct Case {
        const char* name;
        bool loggedIn;
        int status;
        const char* body;
        size_t logouts;
        size_t logins;
    };
    const Case cases[] = {
        {"not logged in", false, 200, R"({"id":"1001","first_name":"Ana"})", 0, 0},
        {"info answered (4)", true, 200, R"({"id":"1001","first_name":"Ana"})", 0, 0},
        {"session expired (1)", true, 400, R"({"error":{"code":190,"error_subcode":463}})", 1, 1},
        {"not logged in on the network (2)", true, 400, R"({"error":{"code":190,"error_subcode":458}})", 1, 0},
        {"token invalid (3)", true, 400, R"({"error":{"code":190,"error_subcode":467}})", 1, 0},
        {"another error (0)", true, 400, R"({"error":{"code":1,"error_subcode":1}})", 0, 0},
        {"no answer (0)", true, 500, "", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // Scripted before the scene is run, because the status and the token are asked for at
        // start-up.
        java->answer("plinkora/Facebook", "IsLoggedIn", c.loggedIn);
        java->answer("plinkora/Facebook", "GetAccessToken", std::string("token"));
        graph.setHandler([&c](const TestHttpServer::Request&) { return TestHttpServer::Reply(c.status, c.body); });
        engine::Director::getInstance()->runWithScene(LoadingScene::createScene());
        // Waiting and stepping take turns because a frame that takes in one answer may send the
        // next request. Thirty rounds leave room for such a chain without depending on real
        // network time.
        for (int frame = 0; frame < 30; ++frame) {
            engine::HttpClient::getInstance()->waitForTransfers();
            runner.step();
        }
        EXPECT_EQ(calls("Logout"), c.logouts);
        EXPECT_EQ(calls("Login"), c.logins);
    }
}

// The connect popup's login: a failed Java login or a failed first update with the game server shows
// "Failed to login" and stays; a login the server confirms goes on to the map, logged in.
TEST_F(StartupLoginTest, TheConnectPopupsLogin) {
    // Each row varies one link of the chain: the Java result, or the game server's first reply. In
    // the first row the server would confirm, so only the Java failure can keep the player off the
    // map.
    struct Case {
        const char* name;
        bool javaSuccess;
        const char* serverReply;  // the first update's answer
        bool toTheMap;
    };
    const Case cases[] = {
        {"the Java login fails", false, R"({"fbid":"1001","coins":80,"is_new":false,"legal":true})", false},
        {"the server refuses", true, R"({"error":"down"})", false},
        {"the server confirms", true, R"({"fbid":"1001","coins":80,"is_new":false,"legal":true})", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // Lives for one row only; the settings that point at it are reset at the end of the row,
        // before it is destroyed.
        FakeGameServer server;
        ServiceSettings::setGameServerUrl(server.baseUrl());
        ServiceSettings::setTokenKey(FakeGameServer::kTestKey);
        java->answer("plinkora/Facebook", "GetAccessToken", std::string("tok"));
        graph.setHandler([](const TestHttpServer::Request&) {
            return TestHttpServer::Reply(200, R"({"id":"1001","first_name":"Ana"})");
        });
        server.replyJson(c.serverReply);
        engine::Director::getInstance()->runWithScene(LoadingScene::createScene());
        runner.advance(1.1f);
        auto* loading = dynamic_cast<LoadingScene*>(engine::Director::getInstance()->getRunningScene()->getChildren().front());
        ASSERT_TRUE(loading);
        loading->connectFcebookButtonClicked(nullptr);
        runner.advance(1.f);
        loading->ConnectToFacebookClicked(nullptr, engine::ui::TouchEventType::Ended);
        EXPECT_FALSE(engine::EventDispatcher::getInstance().isEnabled()) << "dimmed while the login runs";
        // Reports the result from a second thread, as a Java callback may. The join makes sure
        // that the report is in before any frame runs, so the steps below are what act on it.
        std::thread javaThread([&c] { RazuzezEvuder::loginFinished(c.javaSuccess); });
        javaThread.join();
        for (int frame = 0; frame < 60; ++frame) {
            engine::HttpClient::getInstance()->waitForTransfers();
            runner.step();
        }
        EXPECT_TRUE(engine::EventDispatcher::getInstance().isEnabled());
        engine::Scene* running = engine::Director::getInstance()->getRunningScene();
        const bool onTheMap = dynamic_cast<LevelsMapLayer*>(running->getChildren().front()) != nullptr;
        EXPECT_EQ(onTheMap, c.toTheMap);
        // The user id is stored only for a confirmed login; after either failure it stays empty.
        EXPECT_EQ(FBUserDefault::getInstance()->getUserId(), c.toTheMap ? "1001" : "");
        // The loading pointer is used only in the rows where the screen stays, since on the way to
        // the map the scene that owns it is replaced.
        if (!c.toTheMap) {
            int errors = 0;
            // The comparison adds 1 for each child that is an error popup, so the check below also
            // catches the same failure being shown twice.
            for (engine::Node* child : loading->getChildren()) errors += dynamic_cast<ErrorPopup*>(child) != nullptr;
            EXPECT_EQ(errors, 1);
        }
        ServiceSettings::reset();
    }
}

// Token errors (codes 1-3) reach the loading screen as failures: the error shows, the screen stays.
TEST_F(StartupLoginTest, TokenErrorsOfTheLoginAreFailures) {
    for (fbEErrorCode code : {fbErrorSessionExpired, fbErrorNotLoggedIn, fbErrorTokenInvalid}) {
        SCOPED_TRACE(code);
        TearDown();
        SetUp();
        engine::Director::getInstance()->runWithScene(LoadingScene::createScene());
        runner.advance(1.1f);
        auto* loading = dynamic_cast<LoadingScene*>(engine::Director::getInstance()->getRunningScene()->getChildren().front());
        ASSERT_TRUE(loading);
        // Hands the code straight to the screen's result handler, with no Java login or request
        // before it, so just the handling of the code is tested.
        LoadingScene::FacebookLoginResult(code);
        runner.advance(1.f);
        int errors = 0;
        for (engine::Node* child : loading->getChildren()) errors += dynamic_cast<ErrorPopup*>(child) != nullptr;
        EXPECT_EQ(errors, 1);
        EXPECT_EQ(engine::Director::getInstance()->getRunningScene()->getChildren().front(), loading);
    }
}

class WorldGateTest : public FrontendTest {};

// From stored progress with the first world finished: loading, Play, then touches on the map. Level
// 93 stays locked until its world is open; a tap on it plays the world's comic, whose end opens it.
TEST_F(WorldGateTest, TheFirstLevelOfAnUnopenedWorldOpensThroughItsComicOnly) {
    finishLevels(92);
    engine::Director::getInstance()->runWithScene(LoadingScene::createScene());
    runner.advance(1.2f);
    auto* loading =
        dynamic_cast<LoadingScene*>(engine::Director::getInstance()->getRunningScene()->getChildren().front());
    ASSERT_TRUE(loading && loading->getPlayButton());
    runner.tap(centreOf(loading->getPlayButton()));
    runner.advance(1.f);
    engine::Scene* mapShown = engine::Director::getInstance()->getRunningScene();
    auto* map = dynamic_cast<LevelsMapLayer*>(mapShown->getChildren().front());
    ASSERT_TRUE(map);
    runner.advance(1.1f);  // the menus are back and the map takes touches

    // The buttons are counted from zero: index 92 is level 93, the first of the unopened world,
    // and index 91 is level 92.
    engine::Node* gate = map->getLevelButtons()[92];
    engine::Node* last = map->getLevelButtons()[91];
    BasePopUp* popup = map->getPrelevelPopup();
    // The hat stands on level 93, brought to the middle of the view.
    EXPECT_NEAR(LevelsMapLayerProbe(*map).getHat()->getPositionX(), gate->getPositionX(), gate->getBoundingBox().size.width);
    // Level 92 opens its popup as before.
    runner.tap(centreOf(last));
    runner.advance(1.f);
    ASSERT_TRUE(popup->m_isOpen);
    EXPECT_EQ(LevelsFactory::getInstance()->GetCurrentLevel(), 92);
    ASSERT_TRUE(popup->getCloseButton());
    runner.tap(centreOf(popup->getCloseButton()));
    runner.advance(1.5f);
    ASSERT_FALSE(popup->m_isOpen);

    runner.tap(centreOf(gate));
    runner.advance(1.f);
    // A second after the tap the comic runs in place of the map and the last opened world is still
    // 0: it is the comic's end, not its start, that opens the world.
    EXPECT_FALSE(popup->m_isOpen) << "level 93 opened before its world";
    EXPECT_NE(engine::Director::getInstance()->getRunningScene(), mapShown) << "the world's comic plays";
    EXPECT_EQ(LevelsFactory::getInstance()->GetLastOpenedWorld(), 0);
    // The comic's length is not fixed here, so the test polls for up to 20 seconds. Both
    // conditions must hold in the same frame: the same map scene is back, and the level popup has
    // opened without another tap.
    ASSERT_TRUE(runner.runUntil([&] { return engine::Director::getInstance()->getRunningScene() == mapShown &&
                                             popup->m_isOpen; }, 20.f));
    EXPECT_EQ(LevelsFactory::getInstance()->GetCurrentLevel(), 93);
    EXPECT_EQ(LevelsFactory::getInstance()->GetLastOpenedWorld(), 1);
}

}  // namespace
