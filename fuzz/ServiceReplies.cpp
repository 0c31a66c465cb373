/*
 * Runs the online services on fuzz input by handing RequestWrapper a function that returns
 * prepared replies. beginServicesInput installs this once, takes the call number from the input
 * and splits the rest into the reply list. Requests then walk that list through a shared index
 * until endServicesInput clears what the input left behind.
 */
#include "ServiceReplies.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "FuzzSupport.h"
#include "app/FBUserDefault.h"
#include "engine/UserDefault.h"
#include "services/HostJavaBridge.h"
#include "services/RazuzezEvuder.h"
#include "services/RequestWrapper.h"
#include "services/ServiceSettings.h"

namespace fuzz {
namespace {

std::vector<std::string> g_replies;
size_t g_next = 0;
HostJavaBridge* g_java = nullptr;

void setUpServices() {
    setUp();
    // The bridge pointer doubles as the mark that the set-up below has run.
    if (g_java) return;
    g_java = HostJavaBridge::install();
    g_java->answer("plinkora/Facebook", "GetAccessToken", JavaResult(std::string("EAABfuzzToken")));
    g_java->answer("plinkora/JubravaActivity", "HasInternetConnection", JavaResult(true));
    // Unroutable on purpose: nothing may reach a server.
    ServiceSettings::setGameServerUrl("http://127.0.0.1:9");
    ServiceSettings::setGraphUrl("http://127.0.0.1:9");
    ServiceSettings::setTokenKey("FuzzKey0123456Ab");
    FBUserDefault::getInstance()->setUser("1001");
    engine::UserDefault::getInstance()->setStringForKey(RazuzezEvuder::kLastUserKey, "1001");
    RequestWrapper::SetReplyAnswerForTesting([](const std::string&) -> std::optional<std::string> {
        if (g_replies.empty()) return std::string();
        // With two replies, the third request has index 2, which is cut to 1 and repeats the last
        // one.
        const std::string& reply = g_replies[std::min(g_next, g_replies.size() - 1)];
        ++g_next;
        return reply;
    });
}

void answerWith(const std::string& replies) {
    g_replies.clear();
    g_next = 0;
    size_t at = 0;
    for (size_t end; (end = replies.find('\0', at)) != std::string::npos; at = end + 1) {
        g_replies.push_back(replies.substr(at, end - at));
    }
    // The rest is added even when empty, so there is at least one reply: "a", NUL gives "a" and
    // "".
    g_replies.push_back(replies.substr(at));
}

}  // namespace

size_t beginServicesInput(const uint8_t* data, size_t size, size_t calls) {
    setUpServices();
    // Must come before the replies are read, because it moves data and size past the first byte.
    const size_t call = choose(data, size, calls);
    answerWith(text(data, size));
    return call;
}

void endServicesInput() {
    RequestWrapper::resetCache();
    g_java->clearCalls();
    endInput();
}

}  // namespace fuzz
