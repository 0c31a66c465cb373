/*
 * Turns game data into request texts and server replies into records, keeping nothing between
 * calls. For an update the token goes through Encrypt first, its result is placed in the JSON
 * text, and ZipData then packs such a text into a request body. Replies come in as dictionaries,
 * and each reader tests the pointers it looked up before using them. Ids are tested with
 * GraphRequests::isUserId before they enter a record, which is what lets the request builders
 * write ids without escaping.
 */
#include "services/GameServerCodec.h"

#include <charconv>

#include "codes/CoinLimits.h"
#include "engine/Array.h"
#include "engine/Base64.h"
#include "engine/Bool.h"
#include "engine/ZipUtils.h"
#include "services/GraphRequests.h"
#include "services/JsonReply.h"
#include "services/ServiceSettings.h"
#include "services/Xxtea.h"

namespace {

constexpr const char* kServerPath = "/1.1/morvane/";

// A coin balance the wallet cannot hold (negative, or beyond it) counts as absent.
const JsonNumber* balance(engine::Dictionary* object, const char* key) {
    // The range is tested on the double, so a number too large for an int is judged by its real
    // size before m_intValue is used.
    const JsonNumber* coins = JsonReply::number(object, key);
    return coins && CoinBalanceFits(coins->m_doubleValue) ? coins : nullptr;
}

// JSON strings of ids that were checked to be digits: nothing in them needs escaping.
std::string quotedIds(const std::vector<std::string>& ids) {
    std::string out;
    // The separator depends on what is already written: ids 12 and 34 give "12","34", and no ids
    // give an empty text, which the callers' brackets turn into [].
    for (const std::string& id : ids) out += (out.empty() ? "\"" : ",\"") + id + "\"";
    return out;
}

}  // namespace

std::string GameServerCodec::operationUrl(const char* operation) {
    // The path already ends in a slash, so the operation is given without one: "updateUser" ends
    // the address as /1.1/morvane/updateUser.
    return ServiceSettings::gameServerUrl() + kServerPath + operation;
}

std::string GameServerCodec::Encrypt(const std::string& token) {
    const std::string& key = ServiceSettings::tokenKey();
    if (key.empty()) return "";
    const std::vector<unsigned char> sealed =
        xxtea_encrypt(reinterpret_cast<const unsigned char*>(token.data()), token.size(),
                      reinterpret_cast<const unsigned char*>(key.data()), key.size());
    // The sealed bytes can have any value, including zero and quotes; Base64 makes them text that
    // fits between JSON quotes unescaped.
    return engine::Base64::encode(sealed.data(), sealed.size());
}

std::string GameServerCodec::ZipData(const std::string& json) {
    const std::vector<unsigned char> packed = engine::ZipUtils::compress(json);
    return engine::Base64::encode(packed.data(), packed.size());
}

std::string GameServerCodec::updateUserJson(const std::string& sealedToken, const std::vector<buSLevelData>& rows,
                                            int resetCount, int coins) {
    // Rows are bare numbers, but "r" and "c_diff" are quoted. Level 5 with 3 stars and score 1200,
    // reset count 0 and 50 coins give "scores":[{"c":1200,"t":3,"l":5}],"r":"0","c_diff":"50".
    // levelsReply reads rows by the same three letters.
    std::string json = "{\"token\":\"" + sealedToken + "\",\"scores\":[";
    for (size_t i = 0; i < rows.size(); ++i) {
        if (i > 0) json += ",";
        json += "{\"c\":" + std::to_string(rows[i].score) + ",\"t\":" + std::to_string(rows[i].stars) +
                ",\"l\":" + std::to_string(rows[i].level) + "}";
    }
    return json + "],\"r\":\"" + std::to_string(resetCount) + "\",\"c_diff\":\"" + std::to_string(coins) + "\"}";
}

std::string GameServerCodec::levelStarsJson(const std::string& fbid) { return "{\"fbid\":\"" + fbid + "\"}"; }

std::string GameServerCodec::highScoresJson(int level, const std::vector<std::string>& ids) {
    return "{\"level\":" + std::to_string(level) + ",\"from\":0,\"to\":20,\"friends\":[" + quotedIds(ids) + "]}";
}

std::string GameServerCodec::currentLevelsJson(const std::vector<std::string>& ids) {
    return "{\"fbid\":[" + quotedIds(ids) + "]}";
}

std::optional<buUpdateData> GameServerCodec::updateReply(engine::Dictionary* reply) {
    const engine::String* fbid = JsonReply::member<engine::String>(reply, "fbid");
    const JsonNumber* coins = balance(reply, "coins");
    // The pointer is tested and not the amount, so a balance of 0 is still a usable reply.
    if (!fbid || !coins || !GraphRequests::isUserId(fbid->getString())) return std::nullopt;
    buUpdateData data;
    data.fbid = fbid->getString();
    data.coins = coins->m_intValue;
    const engine::Bool* isNew = JsonReply::member<engine::Bool>(reply, "is_new");
    const engine::Bool* legal = JsonReply::member<engine::Bool>(reply, "legal");
    // A missing flag reads as false, so a reply without "legal" counts as not legal.
    data.isNew = isNew && isNew->getValue();
    data.legal = legal && legal->getValue();
    return data;
}

std::optional<buSMyLevelsData> GameServerCodec::levelsReply(engine::Dictionary* reply) {
    engine::Dictionary* data = JsonReply::member<engine::Dictionary>(reply, "data");
    if (!data) return std::nullopt;
    buSMyLevelsData levels;
    if (const JsonNumber* r = JsonReply::number(data, "r")) levels.resetCount = r->m_intValue;
    if (const JsonNumber* coin = balance(data, "coin")) {
        levels.coins = coin->m_intValue;
        // Lets the caller tell a balance of 0 from a reply that gave no usable balance.
        levels.hasCoins = true;
    }
    const engine::Array* scores = JsonReply::member<engine::Array>(data, "score");
    // Without a "score" array the loop does not run, and the result holds no levels but is still a
    // valid reply.
    for (size_t i = 0; scores && i < scores->count(); ++i) {
        auto* row = dynamic_cast<engine::Dictionary*>(scores->getObjectAtIndex(i));
        const JsonNumber* level = JsonReply::number(row, "l");
        const JsonNumber* stars = JsonReply::number(row, "t");
        const JsonNumber* score = JsonReply::number(row, "c");
        // The braces fill the row by position, so level, stars, score must stay in the order of
        // the record's fields.
        if (level && stars && score) levels.levels.push_back({level->m_intValue, stars->m_intValue, score->m_intValue});
    }
    return levels;
}

std::vector<buSFriendsScoreForLevel> GameServerCodec::highScoresReply(engine::Dictionary* reply) {
    std::vector<buSFriendsScoreForLevel> scores;
    JsonReply::eachObject(reply, "data", [&scores](engine::Dictionary* element) {
        const engine::String* fbid = JsonReply::member<engine::String>(element, "fbid");
        const engine::String* name = JsonReply::member<engine::String>(element, "name");
        const JsonNumber* score = JsonReply::number(element, "score");
        // One bad row costs only itself: an id such as "12a" drops this row and the others are
        // kept.
        if (fbid && name && score && GraphRequests::isUserId(fbid->getString())) {
            scores.push_back({fbid->getString(), name->getString(), score->m_intValue});
        }
    });
    return scores;
}

std::vector<buSFriendsLevels> GameServerCodec::currentLevelsReply(engine::Dictionary* reply) {
    std::vector<buSFriendsLevels> levels;
    JsonReply::eachObject(reply, "data", [&levels](engine::Dictionary* element) {
        const engine::String* fbid = JsonReply::member<engine::String>(element, "fbid");
        const JsonNumber* level = JsonReply::number(element, "level");
        if (fbid && level && GraphRequests::isUserId(fbid->getString())) {
            levels.push_back({fbid->getString(), level->m_intValue});
        }
    });
    return levels;
}

uint64_t GameServerCodec::timeReply(engine::Dictionary* reply) {
    const engine::String* text = JsonReply::member<engine::String>(reply, "time");
    if (!text) return 0;
    const std::string& digits = text->getString();
    uint64_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // The number must use up the whole text. "1700" gives 1700, while "17x" stops early, and an
    // empty text, a minus sign or a value beyond 64 bits fails; all of these give 0, so a caller
    // must take 0 as no time.
    return error == std::errc() && end == digits.data() + digits.size() ? value : 0;
}
