#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "JvmTest.h"
#include "services/RazuzezEvuder.h"

namespace {

class SocialClientJvmTest : public JvmTest {};

TEST_F(SocialClientJvmTest, LoginReachesJavaAndItsAnswerComesBackByTheFrameCheck) {
    RazuzezEvuder* client = RazuzezEvuder::getInstance();
    std::vector<fbEErrorCode> codes;
    client->fbLogin("user_friends, public_profile", [&](const fbEErrorCode& code) { codes.push_back(code); });
    TestJvm::callVoid("plinkora/Facebook", "answerLogin", "(Z)V", JNI_TRUE);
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
    const jchar units[] = {'t', 0xD83C, 0xDF88, 'k'};  // with a character outside the basic plane
    jstring token = env->NewString(units, 4);
    TestJvm::callVoid("plinkora/Facebook", "setToken", "(Ljava/lang/String;)V", token);
    env->DeleteLocalRef(token);
    EXPECT_EQ(client->fbAccessToken(), "t\xF0\x9F\x8E\x88k");
    EXPECT_TRUE(client->GetNotifiedRequestIds().empty());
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
    ASSERT_EQ(codes, (std::vector<fbEErrorCode>{fbErrorSuccess, fbErrorSuccess, fbErrorFailed}));
    EXPECT_EQ(sent[0].requestId, "555");
    EXPECT_EQ(sent[0].recipientIds, (std::vector<std::string>{"2002", "3003"}));
    EXPECT_TRUE(sent[1].recipientIds.empty());
    EXPECT_EQ(takeCalls().at(0), "Facebook.SendRequest T|M|life|send|||[2002]|[]");
}

}  // namespace
