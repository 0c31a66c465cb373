// Graph replies: the first byte picks the call, the rest are its replies. Each call answers its
// callback exactly once, whatever the server sends.
#include <cstdlib>

#include "ServiceReplies.h"
#include "services/RazuzezEvuder.h"

// Counts the callback's runs in a local that the lambdas hold by reference, so an answer has to
// arrive before the count is checked, and none or two abort the run.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Six matches the branches below: cases 0 to 4 and the default.
    const size_t call = fuzz::beginServicesInput(data, size, 6);
    RazuzezEvuder* client = RazuzezEvuder::getInstance();
    int answers = 0;
    // Shared by the calls whose callback takes just an error code; an error counts as an answer
    // too.
    auto done = [&answers](const fbEErrorCode&) { ++answers; };
    switch (call) {
        case 0:
            client->fbGetMyBasicUserInfo([&answers](const fbSBasicUserInfo&, const fbEErrorCode&) { ++answers; });
            break;
        case 1:
            client->fbGetPlayingFriends([&answers](const std::vector<fbSFriendsList>&) { ++answers; });
            break;
        case 2:
            client->fbGetRequests([&answers](const std::vector<fbSRequest>&, const fbEErrorCode&) { ++answers; });
            break;
        case 3:
            client->fbDeleteRequest("123", done);
            break;
        case 4:
            client->fbUploadFeed({"https://example.org/", "", "name", "caption", "description", "message"}, done);
            break;
        default:
            client->fbDeleteBatchRequest({"123", "456"}, done);
            break;
    }
    // Checked before the services input is ended, so an answer during that step would not count.
    if (answers != 1) std::abort();
    fuzz::endServicesInput();
    return 0;
}
