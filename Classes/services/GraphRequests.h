#pragma once
// The social network's Graph requests as text: addresses with the access token as a query value,
// form bodies, and the reading of Graph replies into the records and result codes. No state; the
// client (RazuzezEvuder) sends and calls back.
#include <cstddef>
#include <string>
#include <vector>

#include "engine/Dictionary.h"
#include "services/fbEErrorCode.h"
#include "services/fbEProfileImageType.h"
#include "services/fbSBasicUserInfo.h"
#include "services/fbSFeedData.h"
#include "services/fbSFriendsList.h"
#include "services/fbSRequest.h"

class GraphRequests {
public:
    // A user id the client may put into an address or a body: 1 to 32 decimal digits.
    static bool isUserId(const std::string& id);
    // A request's id: its number, or that number, "_" and the recipient's id, as the network
    // gives the requests a player received.
    static bool isRequestId(const std::string& id);
    // URL-safe characters pass, anything else is percent-encoded.
    static std::string queryValue(const std::string& text);
    // The Graph address of a path (which starts with "/" and ends with "?" or "&"), with the token.
    static std::string url(const std::string& path, const std::string& token);
    // A user's picture ("me" or a checked id); only the player's own carries the token.
    static std::string pictureUrl(const std::string& id, fbEProfileImageType type, const std::string& token);
    // The form body of a feed post.
    static std::string feedBody(const fbSFeedData& feed);
    // The form body deleting the requests of these ids in one batch; ids that are not request ids are left out.
    static std::string batchDeleteBody(const std::vector<std::string>& ids, const std::string& token);

    // The code of an error reply: the token errors by their subcode, anything else a failure.
    static fbEErrorCode errorCode(engine::Dictionary* reply);
    static fbSBasicUserInfo userInfo(engine::Dictionary* reply);
    // Friends without a usable id are left out: they cannot be asked about or shown.
    static std::vector<fbSFriendsList> playingFriends(engine::Dictionary* reply);
    // Requests lacking an id or a sender, or with an object without an id, are left out.
    static std::vector<fbSRequest> requests(engine::Dictionary* reply);
    // The first name of a sender: up to the first space, at most `limit` characters, never cutting
    // a UTF-8 character apart.
    static std::string firstNameOf(const std::string& name, size_t limit);
};
