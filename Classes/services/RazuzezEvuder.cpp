#include "services/RazuzezEvuder.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <map>

#include "app/FBUserDefault.h"
#include "engine/Array.h"
#include "engine/Base64.h"
#include "engine/Bool.h"
#include "engine/Dictionary.h"
#include "engine/ProtectedStorage.h"
#include "engine/RefPtr.h"
#include "engine/String.h"
#include "engine/TextureCache.h"
#include "engine/UserDefault.h"
#include "engine/ZipUtils.h"
#include "services/JavaBridge.h"
#include "services/JsonNumber.h"
#include "services/RequestWrapper.h"
#include "services/ServiceSettings.h"
#include "services/Wallet.h"
#include "services/Xxtea.h"

namespace {
constexpr const char* kActivityClass = "plinkora/JubravaActivity";
constexpr const char* kFacebookClass = "plinkora/Facebook";

// Offline coins that an update on its way already carries, per store key, so that a second
// update sent before the first is answered does not carry them again.
std::map<std::string, int>& offlineInFlight() {
    static std::map<std::string, int> inFlight;
    return inFlight;
}

engine::RefPtr<RazuzezEvuder>& shared() {
    static engine::RefPtr<RazuzezEvuder> instance;
    return instance;
}
}  // namespace

RazuzezEvuder* RazuzezEvuder::getInstance() {
    if (!shared()) {
        auto* client = new RazuzezEvuder();
        shared() = client;
        client->release();
    }
    return shared().get();
}

void RazuzezEvuder::resetInstance() {
    shared().reset();
    offlineInFlight().clear();
}


bool RazuzezEvuder::buHasInternetConnection() const {
    return JavaBridge::getInstance()->callBool(kActivityClass, "HasInternetConnection", "()Z");
}

std::string RazuzezEvuder::fbAccessToken() const {
    return JavaBridge::getInstance()->callString(kFacebookClass, "GetAccessToken", "()Ljava/lang/String;");
}

void RazuzezEvuder::rateUsClicked() const { JavaBridge::getInstance()->callVoid(kActivityClass, "rateUsClicked", "()V"); }

namespace {

constexpr const char* kServerPath = "/1.1/morvane/";
constexpr size_t kMaxIdLength = 32;

std::string operationUrl(const char* operation) { return ServiceSettings::gameServerUrl() + kServerPath + operation; }

bool isId(const std::string& id) {
    return !id.empty() && id.size() <= kMaxIdLength &&
           std::all_of(id.begin(), id.end(), [](char c) { return c >= '0' && c <= '9'; });
}

template <typename T>
T* member(engine::Dictionary* object, const char* key) {
    return object ? dynamic_cast<T*>(object->objectForKey(key)) : nullptr;
}

const JsonNumber* number(engine::Dictionary* object, const char* key) { return member<JsonNumber>(object, key); }

void post(const char* operation, const std::string& json, RequestWrapper::JsonCallback callback) {
    RequestWrapper::sendRequestHandleJson(operationUrl(operation).c_str(), std::move(callback), false,
                                          engine::HttpRequest::Type::POST, RazuzezEvuder::ZipData(json), true);
}

}  // namespace

std::string RazuzezEvuder::Encrypt(const std::string& token) {
    const std::string& key = ServiceSettings::tokenKey();
    if (key.empty()) return "";
    const std::vector<unsigned char> sealed =
        xxtea_encrypt(reinterpret_cast<const unsigned char*>(token.data()), token.size(),
                      reinterpret_cast<const unsigned char*>(key.data()), key.size());
    return engine::Base64::encode(sealed.data(), sealed.size());
}

std::string RazuzezEvuder::ZipData(const std::string& json) {
    const std::vector<unsigned char> packed = engine::ZipUtils::compress(json);
    return engine::Base64::encode(packed.data(), packed.size());
}

std::string RazuzezEvuder::storedToken() {
    engine::ProtectedStorage* secrets = engine::ProtectedStorage::getInstance();
    engine::UserDefault* store = engine::UserDefault::getInstance();
    const std::string legacy = store->getStringForKey(kLastTokenKey, "");
    // The plain copy goes only once the protected one is safely written.
    if (!legacy.empty() && secrets->store(kLastTokenKey, legacy)) {
        store->deleteValueForKey(kLastTokenKey);
        store->flush();
    }
    return secrets->read(kLastTokenKey).value_or(legacy);
}

std::string RazuzezEvuder::updateUserJson(const std::string& sealedToken, const std::vector<buSLevelData>& rows,
                                          int resetCount, int coins) {
    std::string json = "{\"token\":\"" + sealedToken + "\",\"scores\":[";
    for (size_t i = 0; i < rows.size(); ++i) {
        if (i > 0) json += ",";
        json += "{\"c\":" + std::to_string(rows[i].score) + ",\"t\":" + std::to_string(rows[i].stars) +
                ",\"l\":" + std::to_string(rows[i].level) + "}";
    }
    return json + "],\"r\":\"" + std::to_string(resetCount) + "\",\"c_diff\":\"" + std::to_string(coins) + "\"}";
}

void RazuzezEvuder::buUpdateServerData(const std::vector<buSLevelData>& rows, const int& resetCount,
                                       const int& coinDiff, const UpdateCallback& callback) {
    std::string token = fbAccessToken();
    if (token.empty()) token = storedToken();
    const std::string sealed = token.empty() ? "" : Encrypt(token);
    if (sealed.empty()) {
        if (callback) callback(buUpdateData{}, fbErrorFailed);
        return;
    }
    // Offline coins belong to the user the per-user store holds; they travel with one update at a time.
    FBUserDefault* users = FBUserDefault::getInstance();
    const std::string offlineKey = users->getUserKey("offline_coins");
    int offline = 0;
    if (!users->getUserId().empty()) {
        offline = std::max(0, users->getIntegerForKey("offline_coins", 0) - offlineInFlight()[offlineKey]);
        offlineInFlight()[offlineKey] += offline;
    }
    post("updateUser", updateUserJson(sealed, rows, resetCount, coinDiff + offline), [callback, token, offline, offlineKey](engine::Dictionary* reply, bool isError) {
        int& inFlight = offlineInFlight()[offlineKey];
        inFlight = std::max(0, inFlight - offline);
        const engine::String* fbid = member<engine::String>(reply, "fbid");
        const JsonNumber* coins = number(reply, "coins");
        // Without the user and the balance the reply cannot be applied; taking it would zero the coins.
        if (isError || !fbid || !coins || !isId(fbid->getString())) {
            if (callback) callback(buUpdateData{}, fbErrorFailed);
            return;
        }
        buUpdateData data;
        data.fbid = fbid->getString();
        data.coins = coins->m_intValue;
        const engine::Bool* isNew = member<engine::Bool>(reply, "is_new");
        const engine::Bool* legal = member<engine::Bool>(reply, "legal");
        data.isNew = isNew && isNew->getValue();
        data.legal = legal && legal->getValue();
        engine::UserDefault* store = engine::UserDefault::getInstance();
        if (!data.isNew && store->getStringForKey(kLastUserKey, "") == data.fbid) {
            FBUserDefault* users = FBUserDefault::getInstance();
            if (data.legal && users->getUserKey("offline_coins") == offlineKey) {
                // Only what this update carried is settled; coins found meanwhile wait for the next.
                users->setIntegerForKey("offline_coins",
                                        std::max(0, users->getIntegerForKey("offline_coins", 0) - offline));
            }
            Wallet::getInstance()->SetCoinsCount(data.coins);
        }
        store->setStringForKey(kLastUserKey, data.fbid);
        engine::ProtectedStorage::getInstance()->store(kLastTokenKey, token);
        store->flush();
        if (callback) callback(data, fbErrorSuccess);
    });
}

void RazuzezEvuder::buGetServersData(const LevelsCallback& callback) {
    const std::string fbid = FBUserDefault::getInstance()->getUserId();
    if (!isId(fbid)) {
        if (callback) callback(buSMyLevelsData{}, fbErrorFailed);
        return;
    }
    post("getListLevelStars", "{\"fbid\":\"" + fbid + "\"}", [callback](engine::Dictionary* reply, bool isError) {
        engine::Dictionary* data = member<engine::Dictionary>(reply, "data");
        // A reply without its data is not an empty account.
        if (isError || !data) {
            if (callback) callback(buSMyLevelsData{}, fbErrorFailed);
            return;
        }
        buSMyLevelsData levels;
        if (const JsonNumber* r = number(data, "r")) levels.resetCount = r->m_intValue;
        if (const JsonNumber* coin = number(data, "coin")) levels.coins = coin->m_intValue;
        if (const engine::Array* scores = member<engine::Array>(data, "score")) {
            for (size_t i = 0; i < scores->count(); ++i) {
                auto* row = dynamic_cast<engine::Dictionary*>(scores->getObjectAtIndex(i));
                const JsonNumber* level = number(row, "l");
                const JsonNumber* stars = number(row, "t");
                const JsonNumber* score = number(row, "c");
                if (level && stars && score) {
                    levels.levels.push_back({level->m_intValue, stars->m_intValue, score->m_intValue});
                }
            }
        }
        if (callback) callback(levels, fbErrorSuccess);
    });
}

void RazuzezEvuder::buGetServerTime(const std::function<void(uint64_t)>& callback) {
    RequestWrapper::sendRequestHandleJson(
        operationUrl("getTime").c_str(),
        [callback](engine::Dictionary* reply, bool isError) {
            uint64_t time = 0;
            const engine::String* text = isError ? nullptr : member<engine::String>(reply, "time");
            if (text) {
                const std::string& digits = text->getString();
                uint64_t value = 0;
                const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
                if (error == std::errc() && end == digits.data() + digits.size()) time = value;
            }
            if (callback) callback(time);
        },
        false, engine::HttpRequest::Type::GET, "", false);
}

namespace {

// The query value of the token: URL-safe characters pass, anything else is percent-encoded.
std::string queryValue(const std::string& text) {
    static const char* const kHex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

// The Graph address of a path: the base, "/", then the path (which starts with its own "/").
std::string graphUrl(const std::string& path, const std::string& token) {
    return ServiceSettings::graphUrl() + "/" + path + "access_token=" + queryValue(token);
}

std::string textOf(engine::Dictionary* object, const char* key) {
    const engine::String* text = member<engine::String>(object, key);
    return text ? text->getString() : "";
}

fbEErrorCode graphErrorCode(engine::Dictionary* reply) {
    const JsonNumber* subcode = number(member<engine::Dictionary>(reply, "error"), "error_subcode");
    if (!subcode) return fbErrorFailed;
    switch (subcode->m_intValue) {
        case 463: return fbErrorSessionExpired;
        case 458: return fbErrorNotLoggedIn;
        case 467: return fbErrorTokenInvalid;
        default: return fbErrorFailed;
    }
}

// JSON strings of ids that were checked to be digits: nothing in them needs escaping.
std::string quotedIds(const std::vector<std::string>& ids) {
    std::string out;
    for (const std::string& id : ids) out += (out.empty() ? "\"" : ",\"") + id + "\"";
    return out;
}

}  // namespace

void RazuzezEvuder::fbGetBasicUserInfo(const std::string& id, const UserInfoCallback& callback) {
    if (id != "me" && !isId(id)) {
        if (callback) callback(fbSBasicUserInfo{}, fbErrorFailed);
        return;
    }
    RequestWrapper::sendRequestHandleJson(
        graphUrl("/" + id + "?", fbAccessToken()).c_str(),
        [callback](engine::Dictionary* reply, bool isError) {
            if (isError) {
                const fbEErrorCode code = graphErrorCode(reply);
                // A token the network refuses must not be sent again.
                if (code != fbErrorFailed) engine::ProtectedStorage::getInstance()->erase(kLastTokenKey);
                if (callback) callback(fbSBasicUserInfo{}, code);
                return;
            }
            fbSBasicUserInfo info;
            info.id = textOf(reply, "id");
            info.firstName = textOf(reply, "first_name");
            info.lastName = textOf(reply, "last_name");
            info.locale = textOf(reply, "locale");
            info.name = textOf(reply, "name");
            info.username = textOf(reply, "username");
            const std::string gender = textOf(reply, "gender");
            info.gender = gender == "male" ? 0 : gender == "female" ? 1 : 2;
            if (callback) callback(info, fbErrorSuccess);
        },
        true, engine::HttpRequest::Type::GET, "", false);
}

void RazuzezEvuder::fbGetMyBasicUserInfo(const UserInfoCallback& callback) { fbGetBasicUserInfo("me", callback); }

void RazuzezEvuder::fbGetPlayingFriends(const FriendsCallback& callback) {
    RequestWrapper::sendRequestHandleJson(
        graphUrl("/v2.2/me/friends?", fbAccessToken()).c_str(),
        [callback](engine::Dictionary* reply, bool isError) {
            std::vector<fbSFriendsList> friends;
            const engine::Array* data = isError ? nullptr : member<engine::Array>(reply, "data");
            for (size_t i = 0; data && i < data->count(); ++i) {
                auto* element = dynamic_cast<engine::Dictionary*>(data->getObjectAtIndex(i));
                fbSFriendsList friendEntry{textOf(element, "id"), textOf(element, "name")};
                // A friend without a usable id cannot be asked about or shown.
                if (isId(friendEntry.id)) friends.push_back(std::move(friendEntry));
            }
            if (callback) callback(friends);
        },
        true, engine::HttpRequest::Type::GET, "", false);
}

void RazuzezEvuder::buGetFriendsHighScores(
    int level, const std::function<void(const std::vector<buSFriendsScoreForLevel>&)>& callback) {
    using Scores = std::vector<buSFriendsScoreForLevel>;
    fbGetMyBasicUserInfo([level, callback](const fbSBasicUserInfo& me, const fbEErrorCode& code) {
        if (code == fbErrorFailed) {
            if (callback) callback(Scores{});
            return;
        }
        const std::string myId = me.id;
        RazuzezEvuder::getInstance()->fbGetPlayingFriends([level, callback, myId](const std::vector<fbSFriendsList>& friends) {
            if (friends.empty()) {
                if (callback) callback(Scores{});
                return;
            }
            std::vector<std::string> ids;
            if (isId(myId)) ids.push_back(myId);
            for (const fbSFriendsList& entry : friends) ids.push_back(entry.id);
            const std::string json = "{\"level\":" + std::to_string(level) + ",\"from\":0,\"to\":20,\"friends\":[" +
                                     quotedIds(ids) + "]}";
            post("getListHighScores", json, [callback](engine::Dictionary* reply, bool isError) {
                Scores scores;
                const engine::Array* data = isError ? nullptr : member<engine::Array>(reply, "data");
                for (size_t i = 0; data && i < data->count(); ++i) {
                    auto* element = dynamic_cast<engine::Dictionary*>(data->getObjectAtIndex(i));
                    const engine::String* fbid = member<engine::String>(element, "fbid");
                    const engine::String* name = member<engine::String>(element, "name");
                    const JsonNumber* score = number(element, "score");
                    if (fbid && name && score) scores.push_back({fbid->getString(), name->getString(), score->m_intValue});
                }
                if (callback) callback(scores);
            });
        });
    });
}

void RazuzezEvuder::buGetFriendsLevels(const std::function<void(const std::vector<buSFriendsLevels>&)>& callback) {
    using Levels = std::vector<buSFriendsLevels>;
    fbGetPlayingFriends([callback](const std::vector<fbSFriendsList>& friends) {
        if (friends.empty()) {
            if (callback) callback(Levels{});
            return;
        }
        std::vector<std::string> ids;
        for (const fbSFriendsList& entry : friends) ids.push_back(entry.id);
        post("getListCurrentLevel", "{\"fbid\":[" + quotedIds(ids) + "]}",
             [callback](engine::Dictionary* reply, bool isError) {
                 Levels levels;
                 const engine::Array* data = isError ? nullptr : member<engine::Array>(reply, "data");
                 for (size_t i = 0; data && i < data->count(); ++i) {
                     auto* element = dynamic_cast<engine::Dictionary*>(data->getObjectAtIndex(i));
                     const engine::String* fbid = member<engine::String>(element, "fbid");
                     const JsonNumber* level = number(element, "level");
                     if (fbid && level) levels.push_back({fbid->getString(), level->m_intValue});
                 }
                 if (callback) callback(levels);
             });
    });
}

namespace {

constexpr size_t kFirstNameLength = 10;

std::string jsonEscaped(const std::string& text) {
    std::string out;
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

fbERequestType requestType(const std::string& kind) {
    if (kind == "askfor") return fbRequestAskFor;
    if (kind == "turn") return fbRequestTurn;
    if (kind == "send") return fbRequestSend;
    return fbRequestOther;
}

// A raw Graph reply: only a completed transfer with a body that is not an error counts.
RequestWrapper::Callback doneWhenConfirmed(const RazuzezEvuder::DoneCallback& callback) {
    return [callback](const std::string& body, bool isError) {
        if (callback) callback(!isError && !body.empty() ? fbErrorSuccess : fbErrorFailed);
    };
}

}  // namespace

std::string RazuzezEvuder::firstNameOf(const std::string& name, size_t limit) {
    size_t end = 0;
    size_t characters = 0;
    while (end < name.size() && name[end] != ' ' && characters < limit) {
        size_t next = end + 1;
        while (next < name.size() && (static_cast<unsigned char>(name[next]) & 0xC0) == 0x80) ++next;
        end = next;
        ++characters;
    }
    return name.substr(0, end);
}

void RazuzezEvuder::fbGetRequests(const RequestsCallback& callback) {
    RequestWrapper::sendRequestHandleJson(
        graphUrl("/me/apprequests?fields=id,to,data,from,action_type,object.id&", fbAccessToken()).c_str(),
        [callback](engine::Dictionary* reply, bool isError) {
            std::vector<fbSRequest> requests;
            if (isError) {
                if (callback) callback(requests, fbErrorFailed);
                return;
            }
            const engine::Array* data = member<engine::Array>(reply, "data");
            for (size_t i = 0; data && i < data->count(); ++i) {
                auto* element = dynamic_cast<engine::Dictionary*>(data->getObjectAtIndex(i));
                const engine::String* id = member<engine::String>(element, "id");
                auto* from = member<engine::Dictionary>(element, "from");
                auto* object = member<engine::Dictionary>(element, "object");
                if (!id || !from || (element->objectForKey("object") && !member<engine::String>(object, "id"))) {
                    continue;
                }
                fbSRequest request;
                request.id = id->getString();
                auto* to = member<engine::Dictionary>(element, "to");
                request.toId = textOf(to, "id");
                request.toName = textOf(to, "name");
                request.fromId = textOf(from, "id");
                request.fromFirstName = firstNameOf(textOf(from, "name"), kFirstNameLength);
                request.data = textOf(element, "data");
                request.objectId = textOf(object, "id");
                request.actionType = requestType(textOf(element, "action_type"));
                requests.push_back(std::move(request));
            }
            if (callback) callback(requests, fbErrorSuccess);
        },
        false, engine::HttpRequest::Type::GET, "", false);
}

void RazuzezEvuder::fbUploadFeed(const fbSFeedData& feed, const DoneCallback& callback) {
    const std::string body = "caption=" + queryValue(feed.caption) + "&message=" + queryValue(feed.message) +
                             "&description=" + queryValue(feed.description) + "&name=" + queryValue(feed.name) +
                             "&picture=" + queryValue(feed.picture) + "&link=" + queryValue(feed.link);
    RequestWrapper::sendRequest(graphUrl("/me/feed?", fbAccessToken()).c_str(), doneWhenConfirmed(callback), false,
                                engine::HttpRequest::Type::POST, body, false);
}

void RazuzezEvuder::fbDeleteRequest(const std::string& id, const DoneCallback& callback) {
    if (!isId(id)) {
        if (callback) callback(fbErrorFailed);
        return;
    }
    RequestWrapper::sendRequest(
        graphUrl("/" + id + "?", fbAccessToken()).c_str(),
        [callback](const std::string& body, bool isError) {
            if (callback) callback(!isError && body == "true" ? fbErrorSuccess : fbErrorFailed);
        },
        false, engine::HttpRequest::Type::DELETE, "", false);
}

void RazuzezEvuder::fbDeleteBatchRequest(const std::vector<std::string>& ids, const DoneCallback& callback) {
    const std::string token = fbAccessToken();
    std::string items;
    for (const std::string& id : ids) {
        if (!isId(id)) continue;
        if (!items.empty()) items += ",";
        items += "{\"method\":\"DELETE\",\"relative_url\":\"" + id + "?access_token=" + jsonEscaped(token) + "\"}";
    }
    const std::string body = "access_token=" + queryValue(token) + "&batch=" + queryValue("[" + items + "]");
    RequestWrapper::sendRequest((ServiceSettings::graphUrl() + "/").c_str(), doneWhenConfirmed(callback), false,
                                engine::HttpRequest::Type::POST, body, false);
}

namespace {

const char* typeText(fbEProfileImageType type) {
    switch (type) {
        case fbProfileImageSquare: return "square";
        case fbProfileImageSmall: return "small";
        case fbProfileImageNormal: return "normal";
        case fbProfileImageLarge: return "large";
    }
    return "";
}

// A decoded picture of bounded size, or null.
engine::RefPtr<engine::Image> pictureOf(const std::string& bytes) {
    auto* raw = new engine::Image();
    engine::RefPtr<engine::Image> image(raw);
    raw->release();
    if (bytes.empty() || !image->initWithImageData(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()) ||
        image->getWidth() > RazuzezEvuder::kMaxPictureSide || image->getHeight() > RazuzezEvuder::kMaxPictureSide) {
        return nullptr;
    }
    return image;
}

bool isWebUrl(const std::string& url) {
    std::string scheme = url.substr(0, url.find("://"));
    std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return std::tolower(c); });
    return url.find("://") != std::string::npos && (scheme == "http" || scheme == "https");
}

}  // namespace

void RazuzezEvuder::fbGetFriendProfileImage(const std::string& id, const fbEProfileImageType& type,
                                            const SpriteCallback& callback) {
    if (m_pictureAnswer) {
        m_pictureAnswer(id, callback);
        return;
    }
    if (id != "me" && !isId(id)) {
        if (callback) callback(nullptr);
        return;
    }
    std::string url = ServiceSettings::graphUrl() + "//" + id + "/picture?type=" + typeText(type);
    if (id == "me") url += "&access_token=" + queryValue(fbAccessToken());
    const bool own = id == FBUserDefault::getInstance()->getUserId();
    RequestWrapper::sendRequest(
        url.c_str(),
        [callback, id](const std::string& body, bool isError) {
            engine::RefPtr<engine::Image> image = isError ? nullptr : pictureOf(body);
            engine::Texture2D* texture = image ? engine::TextureCache::getInstance()->addImage(image.get(), id) : nullptr;
            engine::Sprite* sprite = texture ? engine::Sprite::createWithTexture(texture) : nullptr;
            if (callback) callback(sprite);
        },
        own, engine::HttpRequest::Type::GET, "", false);
}

void RazuzezEvuder::fbGetMyProfileImage(const fbEProfileImageType& type, const SpriteCallback& callback) {
    fbGetFriendProfileImage("me", type, callback);
}

void RazuzezEvuder::buGetImageFromUrl(const std::string& url, const ImageCallback& callback) {
    if (m_imageAnswer) {
        m_imageAnswer(url, callback);
        return;
    }
    if (!isWebUrl(url)) {
        if (callback) callback(nullptr);
        return;
    }
    RequestWrapper::sendRequest(
        url.c_str(),
        [callback](const std::string& body, bool isError) {
            engine::RefPtr<engine::Image> image = isError ? nullptr : pictureOf(body);
            if (callback) callback(image.get());
        },
        false, engine::HttpRequest::Type::GET, "", false);
}
