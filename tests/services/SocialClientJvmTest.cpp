/*
 * Runs the social client against Java stubs in a real JVM, to check what crosses the border in
 * both directions. A test starts a call on the client, tells the stub how to answer, then steps
 * the runner, because an answer from Java is only stored until a frame picks it up. The texts are
 * built from UTF-16 units where their encoding matters, and results are compared as UTF-8 bytes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "JvmTest.h"
#include "services/RazuzezEvuder.h"

// Declared here so that a test can call the native entry point directly with an array it built
// itself. The name has C linkage and carries no parameter types, so the linker would not notice if
// this declaration and the definition drifted apart.
extern "C" JNIEXPORT void JNICALL Java_plinkora_Facebook_callBackFBRequestSuccess(JNIEnv*, jclass, jstring,
                                                                                  jobjectArray);

namespace {

class SocialClientJvmTest : public JvmTest {};

TEST_F(SocialClientJvmTest, LoginReachesJavaAndItsAnswerComesBackByTheFrameCheck) {
    RazuzezEvuder* client = RazuzezEvuder::getInstance();
    std::vector<fbEErrorCode> codes;
    client->fbLogin("user_friends, public_profile", [&](const fbEErrorCode& code) { codes.push_back(code); });
    TestJvm::callVoid("plinkora/Facebook", "answerLogin", "(Z)V", JNI_TRUE);
    // Java has already answered, yet the callback must wait for the next frame.
    EXPECT_TRUE(codes.empty());
    runner.step();
    client->fbLogin("p", [&](const fbEErrorCode& code) { codes.push_back(code); });
    TestJvm::callVoid("plinkora/Facebook", "answerLogin", "(Z)V", JNI_FALSE);
    runner.step();
    EXPECT_EQ(codes, (std::vector<fbEErrorCode>{fbErrorSuccess, fbErrorFailed}));
    EXPECT_EQ(takeCalls(),
              (std::vector<std::string>{"Facebook.Login user_friends, public_profile", "Facebook.Login p"}));
}

TEST_F(SocialClientJvmTest, ANullTokenIsEmptyAndAnExoticOneArrivesWhole) {
    RazuzezEvuder* client = RazuzezEvuder::getInstance();
    EXPECT_EQ(client->fbAccessToken(), "");
    JNIEnv* env = TestJvm::env();
    // The pair D83C DF88 stands for one character, U+1F388, so the four units become six UTF-8
    // bytes: one for t, four for the character, one for k. NewString takes the units as they are,
    // while NewStringUTF expects JNI's modified UTF-8, which writes such a character differently.
    const jchar units[] = {'t', 0xD83C, 0xDF88, 'k'};  // with a character outside the basic plane
    jstring token = env->NewString(units, 4);
    TestJvm::callVoid("plinkora/Facebook", "setToken", "(Ljava/lang/String;)V", token);
    env->DeleteLocalRef(token);
    EXPECT_EQ(client->fbAccessToken(), "t\xF0\x9F\x8E\x88k");
    EXPECT_TRUE(client->GetNotifiedRequestIds().empty());
    // Leaves the stub without a token again, the state in which this test's first check expects an
    // empty text.
    TestJvm::callVoid("plinkora/Facebook", "setToken", "(Ljava/lang/String;)V", nullptr);
}

TEST_F(SocialClientJvmTest, ARequestsRecipientsArriveInOrderAndNullsAreLeftOut) {
    RazuzezEvuder* client = RazuzezEvuder::getInstance();
    std::vector<fbSSendRequest> sent;
    std::vector<fbEErrorCode> codes;
    auto record = [&](const fbSSendRequest& request, const fbEErrorCode& code) {
        sent.push_back(request);
        codes.push_back(code);
    };
    client->fbSendRequestToFriends("T", "M", "life", fbRequestSend, "", fbRequestFilterNone, {{"2002", "Bo"}}, {},
                                   record);
    JNIEnv* env = TestJvm::env();
    jstring id = env->NewStringUTF("555");
    TestJvm::callVoid("plinkora/Facebook", "answerRequest", "(Ljava/lang/String;Z)V", id, JNI_TRUE);
    runner.step();
    client->fbSendRequestToFriends("T", "M", "life", fbRequestSend, "", fbRequestFilterNone, {}, {}, record);
    TestJvm::callVoid("plinkora/Facebook", "answerRequest", "(Ljava/lang/String;Z)V", id, JNI_FALSE);
    runner.step();
    client->fbSendRequestToFriends("T", "M", "life", fbRequestSend, "", fbRequestFilterNone, {}, {}, record);
    TestJvm::callVoid("plinkora/Facebook", "failRequest", "()V");
    runner.step();
    env->DeleteLocalRef(id);
    // The second request ends in success too: passing false to answerRequest only leaves the
    // recipient list empty, and it takes failRequest to fail one.
    ASSERT_EQ(codes, (std::vector<fbEErrorCode>{fbErrorSuccess, fbErrorSuccess, fbErrorFailed}));
    EXPECT_EQ(sent[0].requestId, "555");
    // The request named only 2002, so 3003 shows that the recipients are taken from Java's answer
    // and not from the list that was sent.
    EXPECT_EQ(sent[0].recipientIds, (std::vector<std::string>{"2002", "3003"}));
    EXPECT_TRUE(sent[1].recipientIds.empty());
    // The two empty places after "send" are the empty data text and the filter, which is an empty
    // text for fbRequestFilterNone.
    EXPECT_EQ(takeCalls().at(0), "Facebook.SendRequest T|M|life|send|||[2002]|[]");
}

// A lone surrogate (half of a pair) is what a broken Java text can hold: it must arrive as U+FFFD,
// never as bytes that are not UTF-8, and an id holding one is no id.
TEST_F(SocialClientJvmTest, ALoneSurrogateArrivesAsTheReplacementCharacter) {
    RazuzezEvuder* client = RazuzezEvuder::getInstance();
    JNIEnv* env = TestJvm::env();
    // D83C opens a pair, but k follows instead of the second half.
    const jchar lone[] = {'t', 0xD83C, 'k'};
    jstring token = env->NewString(lone, 3);
    TestJvm::callVoid("plinkora/Facebook", "setToken", "(Ljava/lang/String;)V", token);
    env->DeleteLocalRef(token);
    EXPECT_EQ(client->fbAccessToken(), "t\xEF\xBF\xBDk");
    TestJvm::callVoid("plinkora/Facebook", "setToken", "(Ljava/lang/String;)V", nullptr);

    std::vector<fbSSendRequest> sent;
    client->fbSendRequestToFriends("T", "M", "life", fbRequestSend, "", fbRequestFilterNone, {}, {},
                                   [&](const fbSSendRequest& request, const fbEErrorCode&) { sent.push_back(request); });
    // This time it is a second half with no first half before it. The broken id sits in the middle
    // of the array, so the ids on both sides of it must still arrive, in order.
    const jchar brokenId[] = {'3', '0', 0xDC00, '3'};
    jstring ids[] = {env->NewStringUTF("2002"), env->NewString(brokenId, 4), env->NewStringUTF("5005")};
    jobjectArray recipients = env->NewObjectArray(3, env->FindClass("java/lang/String"), nullptr);
    for (jsize i = 0; i < 3; ++i) env->SetObjectArrayElement(recipients, i, ids[i]);
    jstring requestId = env->NewStringUTF("777");
    Java_plinkora_Facebook_callBackFBRequestSuccess(env, nullptr, requestId, recipients);
    runner.step();
    for (jstring id : ids) env->DeleteLocalRef(id);
    env->DeleteLocalRef(recipients);
    env->DeleteLocalRef(requestId);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].requestId, "777");
    EXPECT_EQ(sent[0].recipientIds, (std::vector<std::string>{"2002", "5005"}));
    takeCalls();
}

}  // namespace
