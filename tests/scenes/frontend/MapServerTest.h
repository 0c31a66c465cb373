#pragma once
// The running map against the local fake game server (which also answers the Graph requests) and
// the recording Java side: a returning player "1001", online, with a token.
#include <string>
#include <vector>

#include "scenes/frontend/LevelsMapLayerProbe.h"
#include "FrontendTest.h"
#include "app/FBUserDefault.h"
#include "engine/HttpClient.h"
#include "engine/UserDefault.h"
#include "scenes/frontend/LevelsMapLayer.h"
#include "services/FakeGameServer.h"
#include "services/HostJavaBridge.h"
#include "services/RazuzezEvuder.h"
#include "services/RequestWrapper.h"
#include "services/ServiceSettings.h"
#include "ui/ErrorPopup.h"

// A "getListLevelStars" reply.
inline std::string levelsReply(int reset, const std::string& scores, const std::string& coin = "30") {
    return R"({"data":{"r":)" + std::to_string(reset) + R"(,"coin":)" + coin + R"(,"score":[)" + scores + "]}}";
}

// The map entered by a returning player "1001" against the local fake game server.
class MapServerTest : public FrontendTest {
protected:
    void SetUp() override {
        FrontendTest::SetUp();
        RazuzezEvuder::resetInstance();
        java = HostJavaBridge::install();
        java->answer("plinkora/JubravaActivity", "HasInternetConnection", JavaResult(true));
        java->answer("plinkora/Facebook", "GetAccessToken", JavaResult(std::string("EAABsecretToken42")));
        RequestWrapper::resetCache();
        ServiceSettings::setGameServerUrl(server.baseUrl());
        ServiceSettings::setGraphUrl(server.baseUrl());
        ServiceSettings::setTokenKey(FakeGameServer::kTestKey);
        FBUserDefault::getInstance()->setUser("1001");
        engine::UserDefault::getInstance()->setStringForKey(RazuzezEvuder::kLastUserKey, "1001");
        FBUserDefault::getInstance()->setIntegerForKey("coins", 30);
        // Pictures wait for answerPictures: a picture sprite takes an answer only once it is placed.
        RazuzezEvuder::getInstance()->SetPictureAnswerForTesting(
            [this](const std::string& id, const RazuzezEvuder::SpriteCallback& callback) {
                pictures.push_back(id);
                pendingPictures.push_back(callback);
            });
    }
    void TearDown() override {
        server.server.releaseReplies();
        engine::HttpClient::getInstance()->waitForTransfers();
        FrontendTest::TearDown();
        RazuzezEvuder::resetInstance();
        JavaBridge::resetInstance();
        ServiceSettings::setTokenKey("");
        ServiceSettings::reset();
        RequestWrapper::resetCache();
    }
    void deliver() {
        for (int i = 0; i < 3; ++i) {
            engine::HttpClient::getInstance()->waitForTransfers();
            runner.step();
        }
    }
    void loggedIn(bool in) { java->answer("plinkora/Facebook", "IsLoggedIn", JavaResult(in)); }
    // Every picture asked for so far fails to download, which still counts as its arrival.
    void answerPictures() {
        std::vector<RazuzezEvuder::SpriteCallback> pending;
        pending.swap(pendingPictures);
        for (const auto& callback : pending) callback(nullptr);
    }
    std::vector<std::string> operations() const {
        std::vector<std::string> paths;
        for (const FakeGameServer::Received& r : server.received()) paths.push_back(r.path.substr(r.path.rfind('/') + 1));
        return paths;
    }

    // Whether the map's buttons show stars for a level index.
    static bool showsStars(const LevelsMapLayer* map, int index) {
        for (engine::Node* star : LevelsMapLayerProbe(*map).getStarBatch()->getChildren()) {
            if ((star->getTag() - LevelsMapLayer::kStarTagBase) / 10 == index) return true;
        }
        return false;
    }

    // The error popup open on a screen, if any.
    static ErrorPopup* openError(engine::Node* screen) {
        for (engine::Node* child : screen->getChildren()) {
            auto* error = dynamic_cast<ErrorPopup*>(child);
            if (error && error->m_isOpen) return error;
        }
        return nullptr;
    }

    FakeGameServer server;
    HostJavaBridge* java = nullptr;
    // The ids of the pictures asked for, in order.
    std::vector<std::string> pictures;
    std::vector<RazuzezEvuder::SpriteCallback> pendingPictures;
};

