/*
 * Checks what the analytics wrapper passes to Java: class, method, signature and arguments,
 * compared with the fake's call log.
 */
#include <gtest/gtest.h>

#include "ServicesTest.h"
#include "services/Analytics.h"

namespace {

class AnalyticsTest : public ServicesTest {};

TEST_F(AnalyticsTest, CallsCarryTheJavaSignaturesAndNullTextsBecomeEmpty) {
    Analytics::getInstance()->setUser(nullptr);
    Analytics::getInstance()->trackEvent("Stats", "Lost", "Score", -1);
    // Without a number the call takes a shorter signature, with no trailing int. The -1 above is
    // passed on as an ordinary value and does not mean "no number".
    Analytics::getInstance()->trackEvent("Stats", "Lost", "Score");
    const std::vector<JavaCall> expected = {
        {"plinkora/Analytics", "setUser", "(Ljava/lang/String;)V", {std::string()}},
        {"plinkora/Analytics",
         "trackEvent",
         "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;I)V",
         {std::string("Stats"), std::string("Lost"), std::string("Score"), -1}},
        {"plinkora/Analytics",
         "trackEvent",
         "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
         {std::string("Stats"), std::string("Lost"), std::string("Score")}},
    };
    EXPECT_EQ(java->calls(), expected);
}

TEST_F(AnalyticsTest, FirebaseEventsGoNowhereAndAMissingJavaClassIsHarmless) {
    Analytics::getInstance()->FirebaseEvent("level_start", "{\"level\":3}");
    EXPECT_TRUE(java->calls().empty());
    // Once the method is removed, a call to it returns normally and leaves nothing in the log.
    java->removeMethod("plinkora/Analytics", "trackScreen");
    Analytics::getInstance()->trackScreen("map");
    EXPECT_TRUE(java->calls().empty());
}

}  // namespace
