/*
 * Builds Graph addresses and form bodies as text, and reads parsed replies into records. Text from
 * outside is made harmless to the format in one of two ways: ids are tested to be digits and then
 * inserted as they are, while free text and tokens are escaped through queryValue or jsonEscaped.
 * The reply readers fetch members through JsonReply; the list readers skip unusable elements and
 * keep the rest.
 */
#include "services/GraphRequests.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "services/JsonReply.h"
#include "services/ServiceSettings.h"

namespace {

// Applies to each half of a two-part request id, so such an id can be up to 65 characters long:
// 32, the underscore and 32.
constexpr size_t kMaxIdLength = 32;
constexpr size_t kFirstNameLength = 10;

std::string jsonEscaped(const std::string& text) {
    std::string out;
    // Unsigned, so bytes of 0x80 and above are not mistaken for control characters; UTF-8 text
    // passes through unchanged.
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

const char* typeText(fbEProfileImageType type) {
    switch (type) {
        case fbProfileImageSquare: return "square";
        case fbProfileImageSmall: return "small";
        case fbProfileImageNormal: return "normal";
        case fbProfileImageLarge: return "large";
    }
    // Reached only by a value outside the enum; the address then carries an empty type.
    return "";
}

fbERequestType requestType(const std::string& kind) {
    if (kind == "askfor") return fbRequestAskFor;
    if (kind == "turn") return fbRequestTurn;
    if (kind == "send") return fbRequestSend;
    // An unknown kind is kept under its own code, so the request still reaches the caller.
    return fbRequestOther;
}

}  // namespace

bool GraphRequests::isUserId(const std::string& id) {
    return !id.empty() && id.size() <= kMaxIdLength &&
           std::all_of(id.begin(), id.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool GraphRequests::isRequestId(const std::string& id) {
    const size_t cut = id.find('_');
    if (cut == std::string::npos) return isUserId(id);
    // Cuts at the first underscore and tests both halves: "12_34" passes, "_34" fails on its empty
    // half, and "1_2_3" fails because "2_3" is not all digits.
    return isUserId(id.substr(0, cut)) && isUserId(id.substr(cut + 1));
}

std::string GraphRequests::queryValue(const std::string& text) {
    static const char* const kHex = "0123456789ABCDEF";
    std::string out;
    // The unsigned type matters twice: isalnum is undefined for negative values, and c >> 4 must
    // stay within the 16 hex digits.
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            // High half first, then low: a space (0x20) becomes %20, and a two-byte UTF-8
            // character becomes two such groups.
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

// The base, "/", then the path (which starts with its own "/").
std::string GraphRequests::url(const std::string& path, const std::string& token) {
    return ServiceSettings::graphUrl() + "/" + path + "access_token=" + queryValue(token);
}

std::string GraphRequests::pictureUrl(const std::string& id, fbEProfileImageType type, const std::string& token) {
    // The double slash gives the same form as url(), where the base's slash meets the one that
    // starts the path.
    std::string address = ServiceSettings::graphUrl() + "//" + id + "/picture?type=" + typeText(type);
    if (id == "me") address += "&access_token=" + queryValue(token);
    return address;
}

std::string GraphRequests::feedBody(const fbSFeedData& feed) {
    return "caption=" + queryValue(feed.caption) + "&message=" + queryValue(feed.message) +
           "&description=" + queryValue(feed.description) + "&name=" + queryValue(feed.name) +
           "&picture=" + queryValue(feed.picture) + "&link=" + queryValue(feed.link);
}

std::string GraphRequests::batchDeleteBody(const std::vector<std::string>& ids, const std::string& token) {
    std::string items;
    for (const std::string& id : ids) {
        if (!isRequestId(id)) continue;
        // The comma depends on items already written, not on the position in ids, so a skipped id
        // leaves no stray comma. If none is usable, the batch is an empty array.
        if (!items.empty()) items += ",";
        items += "{\"method\":\"DELETE\",\"relative_url\":\"" + id + "?access_token=" + jsonEscaped(token) + "\"}";
    }
    // The token inside the batch is encoded twice: first escaped as JSON in its item, then
    // percent-encoded here with the whole array.
    return "access_token=" + queryValue(token) + "&batch=" + queryValue("[" + items + "]");
}

fbEErrorCode GraphRequests::errorCode(engine::Dictionary* reply) {
    const JsonNumber* subcode = JsonReply::number(JsonReply::member<engine::Dictionary>(reply, "error"), "error_subcode");
    if (!subcode) return fbErrorFailed;
    // A missing subcode has already returned the general failure, and an unlisted one ends there
    // too, so callers get a code for any reply.
    switch (subcode->m_intValue) {
        case 463: return fbErrorSessionExpired;
        case 458: return fbErrorNotLoggedIn;
        case 467: return fbErrorTokenInvalid;
        default: return fbErrorFailed;
    }
}

fbSBasicUserInfo GraphRequests::userInfo(engine::Dictionary* reply) {
    fbSBasicUserInfo info;
    info.id = JsonReply::text(reply, "id");
    info.firstName = JsonReply::text(reply, "first_name");
    info.lastName = JsonReply::text(reply, "last_name");
    info.locale = JsonReply::text(reply, "locale");
    info.name = JsonReply::text(reply, "name");
    info.username = JsonReply::text(reply, "username");
    const std::string gender = JsonReply::text(reply, "gender");
    // 0 is male, 1 is female, and 2 covers any other text.
    info.gender = gender == "male" ? 0 : gender == "female" ? 1 : 2;
    return info;
}

std::vector<fbSFriendsList> GraphRequests::playingFriends(engine::Dictionary* reply) {
    std::vector<fbSFriendsList> friends;
    JsonReply::eachObject(reply, "data", [&friends](engine::Dictionary* element) {
        fbSFriendsList entry{JsonReply::text(element, "id"), JsonReply::text(element, "name")};
        if (isUserId(entry.id)) friends.push_back(std::move(entry));
    });
    return friends;
}

std::vector<fbSRequest> GraphRequests::requests(engine::Dictionary* reply) {
    std::vector<fbSRequest> requests;
    JsonReply::eachObject(reply, "data", [&requests](engine::Dictionary* element) {
        const engine::String* id = JsonReply::member<engine::String>(element, "id");
        auto* from = JsonReply::member<engine::Dictionary>(element, "from");
        auto* object = JsonReply::member<engine::Dictionary>(element, "object");
        // An absent object is allowed, but one that is present must have a string id. The raw
        // lookup is needed to tell these cases apart, because a member of the wrong kind must also
        // drop the request.
        if (!id || !from || (element->objectForKey("object") && !JsonReply::member<engine::String>(object, "id"))) {
            return;
        }
        fbSRequest request;
        request.id = id->getString();
        auto* to = JsonReply::member<engine::Dictionary>(element, "to");
        request.toId = JsonReply::text(to, "id");
        request.toName = JsonReply::text(to, "name");
        request.fromId = JsonReply::text(from, "id");
        // The sender's name is shortened to its first word, at most ten characters; the
        // recipient's name above is kept whole.
        request.fromFirstName = firstNameOf(JsonReply::text(from, "name"), kFirstNameLength);
        request.data = JsonReply::text(element, "data");
        request.objectId = JsonReply::text(object, "id");
        request.actionType = requestType(JsonReply::text(element, "action_type"));
        requests.push_back(std::move(request));
    });
    return requests;
}

std::string GraphRequests::firstNameOf(const std::string& name, size_t limit) {
    size_t end = 0;
    size_t characters = 0;
    while (end < name.size() && name[end] != ' ' && characters < limit) {
        // Steps over one whole character: the lead byte, then continuation bytes, which have the
        // top bits 10. With "Zoë Smith" and limit 10, end moves 1, 2, 4 and stops at the space,
        // giving "Zoë"; with limit 2 the result is "Zo". A name starting with a space gives an
        // empty text.
        size_t next = end + 1;
        while (next < name.size() && (static_cast<unsigned char>(name[next]) & 0xC0) == 0x80) ++next;
        end = next;
        ++characters;
    }
    return name.substr(0, end);
}
