/*
 * Launches the game or sends it to the background and back through runner, with scripted Java
 * answers, then checks the calls the Java side recorded and the state left in the layout, wallet
 * and boost store. Answers and stored keys have to be in place before the launch or return that
 * reads them. Some hooks are static and outlive a test, so the tests that check them detach them
 * first.
 */
#include <gtest/gtest.h>

#include "ServicesTest.h"
#include "TestImages.h"
#include "app/IPositioner.h"
#include "app/SharedMembers.h"
#include "app/shell/GameApplication.h"
#include "board/Boost.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/UserDefault.h"
#include "scenes/frontend/LevelsMapLayer.h"
#include "services/CrossPromoterScene.h"
#include "codes/EPurchaseProduct.h"
#include "services/InAppPurchases.h"
#include "services/Wallet.h"

namespace {

constexpr const char* kBridge = "com/quendor/crosspromotion/CrossPromotionBridge";

// What the application object asks of the Java side at launch and on return to the foreground.
class ApplicationServicesTest : public ServicesTest {
protected:
    // Puts a fresh map scene on screen, then goes through one background and foreground cycle. The
    // recorded calls are cleared just before the cycle, so a count of one afterwards belongs to
    // the return alone and not to the scene change.
    void returnToTheMap() {
        engine::Scene* map = engine::Scene::create();
        map->addChild(LevelsMapLayer::create());
        engine::Director::getInstance()->replaceScene(map);
        runner.step();
        SharedMembers::getInstance()->m_justLaunched = false;
        java->clearCalls();
        runner.enterBackground();
        runner.enterForeground();
        runner.step(3);
    }

    // Looks only at the running scene's first child. No running scene, or one without children,
    // counts as no promotion.
    bool promotionShowing() const {
        engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
        return scene && !scene->getChildren().empty() &&
               dynamic_cast<CrossPromoterScene*>(scene->getChildren().front());
    }

    GameApplication app;
};

TEST_F(ApplicationServicesTest, LaunchSetsTheStoredUserAndClearsNotifications) {
    // Stored before launch, since launch is what reads it and passes it on to setUser.
    engine::UserDefault::getInstance()->setStringForKey("last_logged_user", "42");
    ASSERT_TRUE(runner.launch());
    EXPECT_EQ(java->callsOf("plinkora/Analytics", "setUser"),
              (std::vector<JavaCall>{{"plinkora/Analytics", "setUser", "(Ljava/lang/String;)V", {std::string("42")}}}));
    EXPECT_EQ(java->callsOf("plinkora/Notifications", "ClearAllNotifications").size(), 1u);
}

TEST_F(ApplicationServicesTest, LaunchGivesTheLayoutTheBannersHeight) {
    java->answer("plinkora/JubravaActivity", "getBannerHeight", JavaResult(90));
    // The height source is static, so one set by an earlier launch could still be there. Detaching
    // it and seeing 0 first proves that the 90 below comes from this launch.
    IPositioner::SetBannerHeightSource(nullptr);
    EXPECT_EQ(IPositioner::BannerHeight(), 0);
    ASSERT_TRUE(runner.launch());
    EXPECT_EQ(IPositioner::BannerHeight(), 90);
}

TEST_F(ApplicationServicesTest, LaunchLetsABoostBoughtWithCoinsReachItsCount) {
    // Both hooks are detached for the same reason: the bomb can reach its stored count only if
    // this launch connects them again.
    Wallet::SetContentProvider(nullptr);
    InAppPurchases::SetBoostGrant(nullptr);
    ASSERT_TRUE(runner.launch());
    const int coins = Wallet::getInstance()->GetCoinsCount();
    Wallet::getInstance()->BuyProduct(ProductBomb, nullptr, "test");
    EXPECT_EQ(Wallet::getInstance()->GetCoinsCount(), coins - Wallet::getInstance()->GetProductPrice(ProductBomb));
    // A new Boost loaded from the store shows that the purchase was saved, not just held in
    // memory.
    Boost bombs(BoostBomb, nullptr, Boost::KeyFor(BoostBomb));
    ASSERT_TRUE(bombs.Load());
    EXPECT_EQ(bombs.GetCount(), 1);
}

TEST_F(ApplicationServicesTest, ReturnOnTheMapShowsTheResumedPromotion) {
    java->answer(kBridge, "gameResumed",
                 JavaRecord{{"promoName", std::string("Farm")},
                            {"link", std::string("market://farm")},
                            {"ad", std::string("farm_ad")},
                            {"ad_image_arr", engine::testing::TestImages::png(300, 200)}});
    returnToTheMap();
    EXPECT_EQ(java->callsOf("plinkora/Notifications", "ClearAllNotifications").size(), 1u);
    EXPECT_EQ(java->callsOf(kBridge, "gameResumed").size(), 1u);
    EXPECT_TRUE(promotionShowing());
    const auto shown = java->callsOf(kBridge, "adShown");
    ASSERT_EQ(shown.size(), 1u);
    // The promotion's name goes back with the word for the occasion, here the return from a pause.
    EXPECT_EQ(shown[0].args, (std::vector<JavaArg>{std::string("Farm"), std::string("paused")}));
}

TEST_F(ApplicationServicesTest, NoPromotionAfterAPurchaseOrWithoutOne) {
    returnToTheMap();
    EXPECT_FALSE(promotionShowing());
    // Now an ad is on offer, so the did_buy flag is what keeps it off the screen. In the first
    // half no ad had been scripted.
    java->answer(
        kBridge, "gameResumed",
        JavaRecord{{"ad", std::string("farm_ad")}, {"ad_image_arr", engine::testing::TestImages::png(30, 20)}});
    engine::UserDefault::getInstance()->setBoolForKey("did_buy", true);
    returnToTheMap();
    EXPECT_FALSE(promotionShowing());
    EXPECT_TRUE(java->callsOf(kBridge, "adShown").empty());
}

}  // namespace
