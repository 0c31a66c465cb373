/*
 * Calls Java through the real JNI back-end on a test VM whose classes record what reaches them.
 * Each test sends calls through the JavaBridge interface and compares the return value with the
 * recording, which takeCalls returns and empties. Misses, throws and refused arguments all end in
 * a default value, and the VM must be left without a pending exception so that the next call can
 * work.
 */
#include <gtest/gtest.h>

#include <thread>

#include "JvmTest.h"
#include "engine/JniHelper.h"
#include "services/GooglePlayServices.h"
#include "services/JniJavaBridge.h"

namespace {

class JniJavaBridgeTest : public JvmTest {
protected:
    // JvmTest::SetUp has installed the JNI back-end as the instance by the time this is called.
    JavaBridge* bridge() { return JavaBridge::getInstance(); }
};

TEST_F(JniJavaBridgeTest, TextsTravelBothWaysBeyondPlainAscii) {
    // JNI's own string functions use modified UTF-8, which differs from the standard form for NUL
    // and for four-byte characters such as the balloon. The explicit length 10 (3 + 1 + 6) keeps
    // the part after the NUL.
    const std::string texts[] = {"plain", "", "na\xC3\xAFve \xE2\x82\xAC", "balloon \xF0\x9F\x8E\x88 end",
                                 std::string("nul\0inside", 10)};
    for (const std::string& text : texts) {
        EXPECT_TRUE(bridge()->callVoid("plinkora/Analytics", "setUser", "(Ljava/lang/String;)V", {text}));
        EXPECT_EQ(takeCalls(), std::vector<std::string>{"Analytics.setUser " + text});
    }
}

TEST_F(JniJavaBridgeTest, MalformedUtf8ArrivesAsReplacementCharacters) {
    // The lone FF and the C3 without its second byte each become U+FFFD, written EF BF BD. The
    // literal is split because "\xFFb" would be read as one longer hex escape.
    bridge()->callVoid("plinkora/Analytics", "setUser", "(Ljava/lang/String;)V",
                       {std::string("a\xFF"
                                    "b\xC3")});
    EXPECT_EQ(takeCalls(), std::vector<std::string>{"Analytics.setUser a\xEF\xBF\xBD"
                                                    "b\xEF\xBF\xBD"});
}

// Each kind of return value has its default: false, 0 or an empty string. An unknown class, an
// unknown method, a signature that does not fit and a failing Java method all end there.
TEST_F(JniJavaBridgeTest, MissesAndThrowsGiveTheDefaultAndLeaveNoPendingException) {
    EXPECT_FALSE(bridge()->callVoid("plinkora/NoSuchClass", "x", "()V"));
    EXPECT_FALSE(bridge()->callVoid("plinkora/Analytics", "noSuchMethod", "()V"));
    EXPECT_FALSE(bridge()->callVoid("plinkora/Analytics", "setUser", "(I)V", {1}));  // wrong signature
    EXPECT_FALSE(bridge()->callBool("bubbles/testing/Calls", "fail", "()Z"));
    EXPECT_EQ(bridge()->callInt("plinkora/Analytics", "missing", "()I"), 0);
    EXPECT_EQ(bridge()->callString("bubbles/testing/Calls", "nothing", "()Ljava/lang/String;"), "");
    // JNI forbids most calls while an exception is pending, so a leftover one would break whatever
    // came next. The call after this check shows that the bridge still works.
    EXPECT_FALSE(TestJvm::env()->ExceptionCheck());
    EXPECT_TRUE(bridge()->callVoid("plinkora/Analytics", "trackScreen", "(Ljava/lang/String;)V", {std::string("map")}));
    EXPECT_EQ(takeCalls(), std::vector<std::string>{"Analytics.trackScreen map"});
}

// An int where a String is declared, a missing argument and a signature without its closing
// parenthesis are each turned down before Java is reached. JNI does not check arguments against
// the signature itself, so passing them on would be undefined behaviour.
TEST_F(JniJavaBridgeTest, ArgumentsThatDoNotMatchTheSignatureAreRefusedUncalled) {
    EXPECT_FALSE(bridge()->callVoid("plinkora/Analytics", "setUser", "(Ljava/lang/String;)V", {5}));
    EXPECT_FALSE(bridge()->callVoid("plinkora/Analytics", "setUser", "(Ljava/lang/String;)V", {}));
    EXPECT_FALSE(bridge()->callVoid("plinkora/Analytics", "setUser", "(Ljava/lang/String;", {std::string("x")}));
    EXPECT_TRUE(takeCalls().empty());
}

TEST_F(JniJavaBridgeTest, ManyCallsLeaveNoLocalReferencesBehind) {
    // -Xcheck:jni warns, and a leak of one reference per call would overflow the local frame.
    for (int i = 0; i < 1000; ++i) {
        // Each call needs three Java strings, so keeping them would pile up 3000 references over
        // the loop.
        bridge()->callVoid("plinkora/Analytics", "trackEvent",
                           "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;I)V",
                           {std::string("c"), std::string("a"), std::string("l"), i});
    }
    EXPECT_EQ(takeCalls().size(), 1000u);
    EXPECT_EQ(TestJvm::env()->EnsureLocalCapacity(1000), JNI_OK);
}

TEST_F(JniJavaBridgeTest, ObjectFieldsAreReadAndNullsBecomeDefaults) {
    TestJvm::callVoid("com/quendor/crosspromotion/CrossPromotionBridge", "prepareAd",
                      "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;[B[B)V", nullptr,
                      TestJvm::env()->NewStringUTF("https://x"), nullptr, nullptr, TestJvm::bytes({1, 2, 3}), nullptr);
    // The fields are read by name and type from the returned object. A null String becomes an
    // empty text, while a null byte array and a field that does not exist become monostate, so a
    // caller has to test for that before taking the bytes.
    const auto record = bridge()->callObject("com/quendor/crosspromotion/CrossPromotionBridge", "gameResumed",
                                             "(Z)Lcom/quendor/crosspromotion/PromotionalAd;", {true},
                                             {{"promoName", "Ljava/lang/String;"},
                                              {"link", "Ljava/lang/String;"},
                                              {"ad_image_arr", "[B"},
                                              {"button_image_arr", "[B"},
                                              {"noSuchField", "I"}});
    ASSERT_TRUE(record);
    EXPECT_EQ(std::get<std::string>(record->at("promoName")), "");
    EXPECT_EQ(std::get<std::string>(record->at("link")), "https://x");
    EXPECT_EQ(std::get<std::vector<unsigned char>>(record->at("ad_image_arr")), (std::vector<unsigned char>{1, 2, 3}));
    EXPECT_TRUE(std::holds_alternative<std::monostate>(record->at("button_image_arr")));
    EXPECT_TRUE(std::holds_alternative<std::monostate>(record->at("noSuchField")));
    // Looking up noSuchField raises a Java error, which the bridge must have cleared.
    EXPECT_FALSE(TestJvm::env()->ExceptionCheck());
}

// On a thread attached from native code, FindClass uses the system class loader, which on Android
// does not know the app's classes. The loader is therefore taken from an app class beforehand and
// used for later lookups.
TEST_F(JniJavaBridgeTest, LookupsGoThroughTheAppsClassLoaderAlsoFromAttachedThreads) {
    JNIEnv* env = TestJvm::env();
    // A failed attempt reports false and must not leave the lookup's exception behind.
    EXPECT_FALSE(engine::JniHelper::setClassLoaderFrom(env, "plinkora/NoSuchActivity"));
    EXPECT_FALSE(env->ExceptionCheck());
    ASSERT_TRUE(engine::JniHelper::setClassLoaderFrom(env, "plinkora/JubravaActivity"));
    // Both flags start opposite to what is expected, so a thread that never set them would fail
    // the test.
    bool reached = false;
    bool missed = true;
    std::thread native([&] {
        reached = bridge()->callVoid("plinkora/JubravaActivity", "submitLevel", "(I)V", {9});
        missed = bridge()->callVoid("plinkora/NoSuchClass", "x", "()V");
    });
    native.join();
    EXPECT_TRUE(reached);
    EXPECT_FALSE(missed);
    EXPECT_EQ(takeCalls(), std::vector<std::string>{"JubravaActivity.submitLevel 9"});
}

TEST_F(JniJavaBridgeTest, NullObjectGivesNoRecord) {
    EXPECT_FALSE(bridge()->callObject("com/quendor/crosspromotion/CrossPromotionBridge", "getVersionUpdateData",
                                      "()Lcom/quendor/crosspromotion/VersionUpdateData;", {}, {}));
    // The recording shows that the method did run, so the missing record comes from its null
    // result and not from a failed lookup.
    EXPECT_EQ(takeCalls(), std::vector<std::string>{"CrossPromotionBridge.getVersionUpdateData"});
}

}  // namespace
