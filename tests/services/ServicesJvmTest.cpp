/*
 * Checks the native services against a real JVM: one test covers the calls going out to Java, the
 * other the data coming back. Outgoing calls are compared as text, since each stub records its
 * class, method and arguments and takeCalls returns what was recorded. For the way back, the test
 * first hands the Java side a promotion or an update, then asks CrossPromoter for it and compares
 * the filled structure. The two steps must run in that order, because the query returns what was
 * prepared before it.
 */
#include <gtest/gtest.h>

#include <functional>

#include "JvmTest.h"
#include "TestImages.h"
#include "services/Analytics.h"
#include "services/CrossPromoter.h"
#include "services/GameCenter.h"
#include "services/Notifications.h"

namespace {

class ServicesJvmTest : public JvmTest {};

TEST_F(ServicesJvmTest, EveryServiceCallReachesItsJavaStubWithItsArguments) {
    SPromotionalAd ad;
    ad.promoName = "Bubble Farm";
    ad.unit = "moregames";
    SVersionUpdateData update;
    // Each row pairs a call with the one line its stub must record: class, method, then the
    // arguments joined by bars. A null text leaves its place empty, so trackEvent("Map", "Tap",
    // nullptr) gives "Map|Tap|". Rows that capture by reference use ad and update from the test
    // body, which must therefore outlive the loop.
    const std::pair<std::function<void()>, std::string> cases[] = {
        {[] { Analytics::getInstance()->setUser("1234"); }, "Analytics.setUser 1234"},
        {[] { Analytics::getInstance()->trackScreen("level_7"); }, "Analytics.trackScreen level_7"},
        {[] { Analytics::getInstance()->trackEvent("Stats", "Won", "Moves", 12); },
         "Analytics.trackEvent Stats|Won|Moves|12"},
        {[] { Analytics::getInstance()->trackEvent("Map", "Tap", nullptr); }, "Analytics.trackEvent Map|Tap|"},
        {[] { Notifications::getInstance()->ClearAllNotifications(); }, "Notifications.ClearAllNotifications"},
        {[] { Notifications::getInstance()->ScheduleNotification(60, "Lives", "Full again"); },
         "Notifications.ScheduleNotification 60|Lives|Full again"},
        {[] { GameCenter::reportScore(900); }, "JubravaActivity.submitScore 900"},
        {[] { GameCenter::reportLevel(14); }, "JubravaActivity.submitLevel 14"},
        {[] { GameCenter::submitScoreForAchieve(3100); }, "JubravaActivity.submitScoreForAchieve 3100"},
        {[] { GameCenter::ShowLeaderBoards(); }, "JubravaActivity.showLeaderBoard"},
        {[] { GameCenter::ShowAchievements(); }, "JubravaActivity.showAchievements"},
        {[] { CrossPromoter::getInstance()->hasAdForUnit("starter"); }, "CrossPromotionBridge.hasAdForUnit starter"},
        {[&] { CrossPromoter::getInstance()->openLink(ad); }, "CrossPromotionBridge.openLink Bubble Farm|moregames"},
        {[&] { CrossPromoter::getInstance()->adShown(ad); }, "CrossPromotionBridge.adShown Bubble Farm|moregames"},
        {[] { CrossPromoter::getInstance()->adDissmissed(); }, "CrossPromotionBridge.adDissmissed"},
        {[&] { CrossPromoter::getInstance()->adClicked(ad); }, "CrossPromotionBridge.adClicked Bubble Farm|moregames"},
        {[&] { EXPECT_TRUE(CrossPromoter::getInstance()->showButtonAd(ad)); },
         "CrossPromotionBridge.showButtonAd Bubble Farm|moregames"},
        {[] { CrossPromoter::getInstance()->setPromotionalAdsEnabled(false); },
         "CrossPromotionBridge.setPromotionalAdsEnabled false"},
        {[] { EXPECT_FALSE(CrossPromoter::getInstance()->getPromotionalAdsEnabled()); },
         "CrossPromotionBridge.getPromotionalAdsEnabled"},
        {[] { CrossPromoter::getInstance()->extraDelay(); }, "CrossPromotionBridge.extraDelay"},
        {[&] { EXPECT_FALSE(CrossPromoter::getInstance()->getVersionUpdateData(update)); },
         "CrossPromotionBridge.getVersionUpdateData"},
    };
    for (const auto& [call, expected] : cases) {
        SCOPED_TRACE(expected);
        call();
        // Comparing with a list of exactly one entry also fails on a missing call, a second call
        // or an entry left over from an earlier row.
        EXPECT_EQ(takeCalls(), std::vector<std::string>{expected});
    }
}

TEST_F(ServicesJvmTest, PromotionFromJavaBecomesSpritesOfItsImages) {
    JNIEnv* env = TestJvm::env();
    // The signature must match the arguments after it in number, order and type: four strings,
    // then two byte arrays. The images differ in both format and size, 300x200 as PNG and 40x30 as
    // JPEG, so a swap of the two would show in the sprite sizes below.
    TestJvm::callVoid("com/quendor/crosspromotion/CrossPromotionBridge", "prepareAd",
                      "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;[B[B)V",
                      env->NewStringUTF("Farm"), env->NewStringUTF("market://farm"), env->NewStringUTF("farm_ad"),
                      env->NewStringUTF("farm_button"), TestJvm::bytes(engine::testing::TestImages::png(300, 200)),
                      TestJvm::bytes(engine::testing::TestImages::jpeg(40, 30)));
    SPromotionalAd ad;
    ASSERT_TRUE(CrossPromoter::getInstance()->adForUnit("moregames", true, ad));
    EXPECT_EQ(takeCalls(), std::vector<std::string>{"CrossPromotionBridge.adForUnit moregames|true"});
    EXPECT_EQ(ad.promoName, "Farm");
    EXPECT_EQ(ad.link, "market://farm");
    EXPECT_EQ(ad.unit, "moregames");
    // A fatal check, because the next line dereferences the sprite.
    ASSERT_TRUE(ad.adSprite);
    EXPECT_EQ(ad.adSprite->getContentSize(), engine::Size(300, 200));
    ASSERT_TRUE(ad.buttonSprite);
    EXPECT_EQ(ad.buttonSprite->getContentSize(), engine::Size(40, 30));

    // The star in the description takes three bytes in UTF-8, which shows that text beyond ASCII
    // survives the trip. The null link must come back as an empty string.
    TestJvm::callVoid("com/quendor/crosspromotion/CrossPromotionBridge", "prepareUpdate",
                      "(Ljava/lang/String;Ljava/lang/String;Z)V", env->NewStringUTF("Version 2 \xE2\x98\x85"), nullptr,
                      JNI_TRUE);
    SVersionUpdateData update;
    ASSERT_TRUE(CrossPromoter::getInstance()->getVersionUpdateData(update));
    EXPECT_EQ(update.description, "Version 2 \xE2\x98\x85");
    EXPECT_EQ(update.link, "");
    EXPECT_TRUE(update.force);
}

}  // namespace
