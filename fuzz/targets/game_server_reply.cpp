// Game-server replies: the first byte picks the call, the rest are its replies. Each call answers
// its callback exactly once, whatever the server sends.
#include <cstdlib>

#include "ServiceReplies.h"
#include "services/RazuzezEvuder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const size_t call = fuzz::beginServicesInput(data, size, 5);
    RazuzezEvuder* client = RazuzezEvuder::getInstance();
    int answers = 0;
    switch (call) {
        case 0:
            client->buUpdateServerData({{3, 2, 1500}}, 1, 10,
                                       [&answers](const buUpdateData&, const fbEErrorCode&) { ++answers; });
            break;
        case 1:
            client->buGetServersData([&answers](const buSMyLevelsData&, const fbEErrorCode&) { ++answers; });
            break;
        case 2:
            client->buGetServerTime([&answers](uint64_t) { ++answers; });
            break;
        case 3:
            client->buGetFriendsHighScores(5, [&answers](const std::vector<buSFriendsScoreForLevel>&) { ++answers; });
            break;
        default:
            client->buGetFriendsLevels([&answers](const std::vector<buSFriendsLevels>&) { ++answers; });
            break;
    }
    if (answers != 1) std::abort();
    fuzz::endServicesInput();
    return 0;
}
