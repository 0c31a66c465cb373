#pragma once
// The game server's wire format: the request bodies (JSON with the exact texts the server expects,
// compressed and Base64-encoded, the access token sealed with XXTEA) and the reading of its replies
// into the records. Every reply member is used only when present and of its kind; what the reader
// cannot use is left at the record's default, or refuses the whole reply where the client must not
// act on it. No state; the client (RazuzezEvuder) sends and applies.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/Dictionary.h"
#include "services/buSFriendsLevels.h"
#include "services/buSFriendsScoreForLevel.h"
#include "services/buSLevelData.h"
#include "services/buSMyLevelsData.h"
#include "services/buUpdateData.h"

class GameServerCodec {
public:
    // The address of an operation ("updateUser", ...) under the configured server.
    static std::string operationUrl(const char* operation);

    // The token, encrypted under the token key and Base64-encoded; empty without a key.
    static std::string Encrypt(const std::string& token);
    // A request body: the JSON text compressed as a zlib stream and Base64-encoded.
    static std::string ZipData(const std::string& json);

    // The JSON texts of the requests; ids must already be checked (digits only, nothing to escape),
    // the token already sealed (Base64 text).
    static std::string updateUserJson(const std::string& sealedToken, const std::vector<buSLevelData>& rows,
                                      int resetCount, int coins);
    static std::string levelStarsJson(const std::string& fbid);
    static std::string highScoresJson(int level, const std::vector<std::string>& ids);
    static std::string currentLevelsJson(const std::vector<std::string>& ids);

    // An update reply that can be applied: a usable user id and a balance the wallet can hold.
    // Nothing without them, since taking such a reply would set the wrong user or coins.
    static std::optional<buUpdateData> updateReply(engine::Dictionary* reply);
    // Nothing when the reply has no "data" object (that is not an empty account); rows lacking a
    // number are left out, and a balance the wallet cannot hold counts as absent.
    static std::optional<buSMyLevelsData> levelsReply(engine::Dictionary* reply);
    // Rows whose id is not a user id (digits only) are left out: the id goes on into picture and
    // Graph requests and into the picture cache's keys.
    static std::vector<buSFriendsScoreForLevel> highScoresReply(engine::Dictionary* reply);
    static std::vector<buSFriendsLevels> currentLevelsReply(engine::Dictionary* reply);
    // The "time" text's digits; 0 when it is missing or does not read whole.
    static uint64_t timeReply(engine::Dictionary* reply);
};
