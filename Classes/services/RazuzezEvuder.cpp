#include "services/RazuzezEvuder.h"

#include <algorithm>
#include <cstdlib>
#include <jni.h>
#include <map>
#include <utility>

#include "app/FBUserDefault.h"
#include "app/Singleton.h"
#include "engine/Dictionary.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/JniHelper.h"
#include "engine/LayerColor.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"
#include "engine/ProtectedStorage.h"
#include "engine/RefPtr.h"
#include "engine/String.h"
#include "engine/TextureCache.h"
#include "engine/UserDefault.h"
#include "services/Analytics.h"
#include "services/GameServerCodec.h"
#include "services/GraphRequests.h"
#include "services/JavaBridge.h"
#include "services/JavaHandoff.h"
#include "services/JsonConverter.h"
#include "services/RequestWrapper.h"
#include "services/ServiceSettings.h"
#include "services/Ulvaris.h"

namespace {
constexpr const char* kActivityClass = "plinkora/JubravaActivity";
constexpr const char* kFacebookClass = "plinkora/Facebook";
// Shared by fbLogin and fbCanLogin, so that the check looks up the very method the login calls.
constexpr const char* kLoginSignature = "(Ljava/lang/String;)V";

// Offline coins that an update on its way already carries, per store key, so that a second
// update sent before the first is answered does not carry them again.
std::map<std::string, int>& offlineInFlight() {
    // The key comes from getUserKey("offline_coins"), so the amounts of two users on one device
    // stay apart. A key not seen before reads as 0 through operator[].
    static std::map<std::string, int> inFlight;
    return inFlight;
}

// Carries the login result from the Java callback to CheckLoginChanged; true means signed in. The
// local static is built on first use, whichever side comes first.
JavaHandoff<bool>& loginAnswers() {
    static JavaHandoff<bool> answers;
    return answers;
}

// The same path for the app request: the flag tells success, the request holds the id and the
// recipients, and CheckReqChanged takes both together.
JavaHandoff<std::pair<bool, fbSSendRequest>>& requestAnswers() {
    static JavaHandoff<std::pair<bool, fbSSendRequest>> answers;
    return answers;
}

// Retained while it dims the scene, so the scene can never leave us a dangling layer.
engine::RefPtr<engine::LayerColor>& dimmingLayer() {
    static engine::RefPtr<engine::LayerColor> layer;
    return layer;
}

// The coins a first login adds to the player's new account.
constexpr int kNewPlayerPrize = 30;

RazuzezEvuder::CoinsListener& coinsListener() {
    static RazuzezEvuder::CoinsListener listener;
    return listener;
}
}  // namespace

void RazuzezEvuder::SetCoinsListener(CoinsListener listener) { coinsListener() = std::move(listener); }

RazuzezEvuder* RazuzezEvuder::getInstance() {
    return Singleton<RazuzezEvuder>::get([] { return new RazuzezEvuder(); });
}

// The statics cleared here are not members and outlive the instance. Without this a fresh one
// would start with coins still counted as in flight, old answers or a leftover dimming layer.
void RazuzezEvuder::resetInstance() {
    Singleton<RazuzezEvuder>::reset();
    offlineInFlight().clear();
    loginAnswers().clear();
    requestAnswers().clear();
    dimmingLayer() = nullptr;
}

bool RazuzezEvuder::buHasInternetConnection() const {
    return JavaBridge::getInstance()->callBool(kActivityClass, "HasInternetConnection", "()Z");
}

// Asked from Java on each call and not kept here. updateServer takes an empty result as no session
// and turns to storedToken().
std::string RazuzezEvuder::fbAccessToken() const {
    return JavaBridge::getInstance()->callString(kFacebookClass, "GetAccessToken", "()Ljava/lang/String;");
}

void RazuzezEvuder::rateUsClicked() const { JavaBridge::getInstance()->callVoid(kActivityClass, "rateUsClicked", "()V"); }

namespace {

bool isId(const std::string& id) { return GraphRequests::isUserId(id); }

// Sends one game server operation: the name picks the URL, and the JSON is packed by ZipData
// before it goes out as a POST. The callback gets the parsed reply and an error flag, which must
// be looked at before the reply is read.
void post(const char* operation, const std::string& json, RequestWrapper::JsonCallback callback) {
    RequestWrapper::sendRequestHandleJson(GameServerCodec::operationUrl(operation).c_str(), std::move(callback), false,
                                          engine::HttpRequest::Type::POST, GameServerCodec::ZipData(json), true);
}

}  // namespace

std::string RazuzezEvuder::Encrypt(const std::string& token) { return GameServerCodec::Encrypt(token); }

std::string RazuzezEvuder::ZipData(const std::string& json) { return GameServerCodec::ZipData(json); }

// Moves a token found in the plain store to the protected one and returns the protected copy. With
// nothing in either place the result is empty, as legacy defaults to empty text.
std::string RazuzezEvuder::storedToken() {
    engine::ProtectedStorage* secrets = engine::ProtectedStorage::getInstance();
    engine::UserDefault* store = engine::UserDefault::getInstance();
    const std::string legacy = store->getStringForKey(kLastTokenKey, "");
    // The plain copy goes only once the protected one is safely written.
    if (!legacy.empty() && secrets->store(kLastTokenKey, legacy)) {
        store->deleteValueForKey(kLastTokenKey);
        store->flush();
    }
    // If the protected write failed and read() finds nothing, the plain value still serves, so a
    // failed move does not cost the player the token.
    return secrets->read(kLastTokenKey).value_or(legacy);
}

// Passes no expected user, so the reply is accepted whichever player it names; the login path
// calls updateServer directly with an id.
void RazuzezEvuder::buUpdateServerData(const std::vector<buSLevelData>& rows, const int& resetCount,
                                       const int& coinDiff, const UpdateCallback& callback) {
    updateServer(rows, resetCount, coinDiff, "", callback);
}

void RazuzezEvuder::updateServer(const std::vector<buSLevelData>& rows, int resetCount, int coinDiff,
                                 const std::string& expectedUser, const UpdateCallback& callback) {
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
    const std::string json = GameServerCodec::updateUserJson(sealed, rows, resetCount, coinDiff + offline);
    post("updateUser", json, [callback, token, offline, offlineKey, expectedUser](engine::Dictionary* reply, bool isError) {
        int& inFlight = offlineInFlight()[offlineKey];
        inFlight = std::max(0, inFlight - offline);
        const std::optional<buUpdateData> reading = isError ? std::nullopt : GameServerCodec::updateReply(reply);
        // A reply naming another player than the one expected is not taken: no user, coins or token.
        if (!reading || (!expectedUser.empty() && reading->fbid != expectedUser)) {
            if (callback) callback(buUpdateData{}, fbErrorFailed);
            return;
        }
        const buUpdateData& data = *reading;
        engine::UserDefault* store = engine::UserDefault::getInstance();
        if (!data.isNew && store->getStringForKey(kLastUserKey, "") == data.fbid) {
            FBUserDefault* users = FBUserDefault::getInstance();
            if (data.legal && users->getUserKey("offline_coins") == offlineKey) {
                // Only what this update carried is settled; coins found meanwhile wait for the next.
                users->setIntegerForKey("offline_coins",
                                        std::max(0, users->getIntegerForKey("offline_coins", 0) - offline));
            }
            if (coinsListener().confirmed) coinsListener().confirmed(data.coins);
        }
        store->setStringForKey(kLastUserKey, data.fbid);
        engine::ProtectedStorage::getInstance()->store(kLastTokenKey, token);
        store->flush();
        if (callback) callback(data, fbErrorSuccess);
    });
}

// Fetches the level stars of the user held by FBUserDefault. If that id is not valid the callback
// runs at once with empty data; a reply that levelsReply cannot read counts as failed as well.
void RazuzezEvuder::buGetServersData(const LevelsCallback& callback) {
    const std::string fbid = FBUserDefault::getInstance()->getUserId();
    if (!isId(fbid)) {
        if (callback) callback(buSMyLevelsData{}, fbErrorFailed);
        return;
    }
    post("getListLevelStars", GameServerCodec::levelStarsJson(fbid), [callback](engine::Dictionary* reply, bool isError) {
        const std::optional<buSMyLevelsData> levels = isError ? std::nullopt : GameServerCodec::levelsReply(reply);
        if (callback) callback(levels.value_or(buSMyLevelsData{}), levels ? fbErrorSuccess : fbErrorFailed);
    });
}

// A failed request passes 0, so a caller must treat 0 as no known time.
void RazuzezEvuder::buGetServerTime(const std::function<void(uint64_t)>& callback) {
    RequestWrapper::sendRequestHandleJson(
        GameServerCodec::operationUrl("getTime").c_str(),
        [callback](engine::Dictionary* reply, bool isError) {
            if (callback) callback(isError ? 0 : GameServerCodec::timeReply(reply));
        },
        false, engine::HttpRequest::Type::GET, "", false);
}

// The literal "me" stands for the owner of the token and skips the id check; other ids must pass
// isId before they become part of the URL path.
void RazuzezEvuder::fbGetBasicUserInfo(const std::string& id, const UserInfoCallback& callback) {
    if (id != "me" && !isId(id)) {
        if (callback) callback(fbSBasicUserInfo{}, fbErrorFailed);
        return;
    }
    RequestWrapper::sendRequestHandleJson(
        GraphRequests::url("/" + id + "?", fbAccessToken()).c_str(),
        [callback](engine::Dictionary* reply, bool isError) {
            if (isError) {
                // With plain fbErrorFailed the stored token stays. With another code it is erased,
                // and updateServer then has only the token from Java to work with.
                const fbEErrorCode code = GraphRequests::errorCode(reply);
                // A token the network refuses must not be sent again.
                if (code != fbErrorFailed) engine::ProtectedStorage::getInstance()->erase(kLastTokenKey);
                if (callback) callback(fbSBasicUserInfo{}, code);
                return;
            }
            if (callback) callback(GraphRequests::userInfo(reply), fbErrorSuccess);
        },
        true, engine::HttpRequest::Type::GET, "", false);
}

void RazuzezEvuder::fbGetMyBasicUserInfo(const UserInfoCallback& callback) { fbGetBasicUserInfo("me", callback); }

// A failed request yields an empty list, the same as having no friends who play. The two methods
// below that build on it therefore end their chain on an empty list.
void RazuzezEvuder::fbGetPlayingFriends(const FriendsCallback& callback) {
    RequestWrapper::sendRequestHandleJson(
        GraphRequests::url("/v2.2/me/friends?", fbAccessToken()).c_str(),
        [callback](engine::Dictionary* reply, bool isError) {
            if (callback) callback(isError ? std::vector<fbSFriendsList>{} : GraphRequests::playingFriends(reply));
        },
        true, engine::HttpRequest::Type::GET, "", false);
}

void RazuzezEvuder::fbGetFriends(const FriendsCallback&) {
    RequestWrapper::sendRequestHandleJson(GraphRequests::url("/v2.0/me/invitable_friends?", fbAccessToken()).c_str(),
                                          [](engine::Dictionary*, bool) {}, true, engine::HttpRequest::Type::GET, "",
                                          false);
}

// Makes three requests in a row: own id, friends who play, then one score query for all the ids.
// Each step starts in the callback of the one before, and a chain that ends early still calls
// back, with an empty list.
void RazuzezEvuder::buGetFriendsHighScores(
    int level, const std::function<void(const std::vector<buSFriendsScoreForLevel>&)>& callback) {
    using Scores = std::vector<buSFriendsScoreForLevel>;
    fbGetMyBasicUserInfo([level, callback](const fbSBasicUserInfo& me, const fbEErrorCode& code) {
        if (code == fbErrorFailed) {
            if (callback) callback(Scores{});
            return;
        }
        // Copied because the info is only lent for the time of this callback, while the id is
        // needed after the next reply.
        const std::string myId = me.id;
        RazuzezEvuder::getInstance()->fbGetPlayingFriends([level, callback, myId](const std::vector<fbSFriendsList>& friends) {
            if (friends.empty()) {
                if (callback) callback(Scores{});
                return;
            }
            std::vector<std::string> ids;
            // The player's own id joins the friends' ids, so one query brings back scores for
            // both.
            if (isId(myId)) ids.push_back(myId);
            for (const fbSFriendsList& entry : friends) ids.push_back(entry.id);
            post("getListHighScores", GameServerCodec::highScoresJson(level, ids),
                 [callback](engine::Dictionary* reply, bool isError) {
                     if (callback) callback(isError ? Scores{} : GameServerCodec::highScoresReply(reply));
                 });
        });
    });
}

// Chains two requests, friends and then their levels. Unlike the high scores, the query leaves the
// player's own id out, so the basic info request is not needed.
void RazuzezEvuder::buGetFriendsLevels(const std::function<void(const std::vector<buSFriendsLevels>&)>& callback) {
    using Levels = std::vector<buSFriendsLevels>;
    fbGetPlayingFriends([callback](const std::vector<fbSFriendsList>& friends) {
        if (friends.empty()) {
            if (callback) callback(Levels{});
            return;
        }
        std::vector<std::string> ids;
        for (const fbSFriendsList& entry : friends) ids.push_back(entry.id);
        post("getListCurrentLevel", GameServerCodec::currentLevelsJson(ids),
             [callback](engine::Dictionary* reply, bool isError) {
                 if (callback) callback(isError ? Levels{} : GameServerCodec::currentLevelsReply(reply));
             });
    });
}

namespace {

// A raw Graph reply: only a completed transfer with a body that is not an error counts.
RequestWrapper::Callback doneWhenConfirmed(const RazuzezEvuder::DoneCallback& callback) {
    return [callback](const std::string& body, bool isError) {
        if (callback) callback(!isError && !body.empty() ? fbErrorSuccess : fbErrorFailed);
    };
}

}  // namespace

void RazuzezEvuder::fbGetRequests(const RequestsCallback& callback) {
    RequestWrapper::sendRequestHandleJson(
        GraphRequests::url("/me/apprequests?fields=id,to,data,from,action_type,object.id&", fbAccessToken()).c_str(),
        [callback](engine::Dictionary* reply, bool isError) {
            if (callback) callback(isError ? std::vector<fbSRequest>{} : GraphRequests::requests(reply),
                                   isError ? fbErrorFailed : fbErrorSuccess);
        },
        false, engine::HttpRequest::Type::GET, "", false);
}

void RazuzezEvuder::fbUploadFeed(const fbSFeedData& feed, const DoneCallback& callback) {
    const std::string body = GraphRequests::feedBody(feed);
    RequestWrapper::sendRequest(GraphRequests::url("/me/feed?", fbAccessToken()).c_str(), doneWhenConfirmed(callback), false,
                                engine::HttpRequest::Type::POST, body, false);
}

// The id becomes part of a DELETE path, so it must pass isRequestId first. Success needs the body
// to be exactly "true"; a completed transfer with another body is reported as failed.
void RazuzezEvuder::fbDeleteRequest(const std::string& id, const DoneCallback& callback) {
    if (!GraphRequests::isRequestId(id)) {
        if (callback) callback(fbErrorFailed);
        return;
    }
    RequestWrapper::sendRequest(
        GraphRequests::url("/" + id + "?", fbAccessToken()).c_str(),
        [callback](const std::string& body, bool isError) {
            if (callback) callback(!isError && body == "true" ? fbErrorSuccess : fbErrorFailed);
        },
        false, engine::HttpRequest::Type::DELETE, "", false);
}

// Deletes several requests with one POST to the Graph root; here the token is handed to the body
// builder and not to the URL. Success tells that the batch was answered, not that each id was
// deleted.
void RazuzezEvuder::fbDeleteBatchRequest(const std::vector<std::string>& ids, const DoneCallback& callback) {
    const std::string body = GraphRequests::batchDeleteBody(ids, fbAccessToken());
    RequestWrapper::sendRequest((ServiceSettings::graphUrl() + "/").c_str(), doneWhenConfirmed(callback), false,
                                engine::HttpRequest::Type::POST, body, false);
}

namespace {

// A decoded picture of bounded size, or null.
engine::RefPtr<engine::Image> pictureOf(const std::string& bytes) {
    // adopt takes over the reference that new created, so the image is released when the early
    // return drops the pointer.
    engine::RefPtr<engine::Image> image = engine::RefPtr<engine::Image>::adopt(new engine::Image());
    // The empty check comes first, so the decoder is not given an empty buffer. Width and height
    // are read only after decoding, which is why the size limit comes last.
    if (bytes.empty() || !image->initWithImageData(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()) ||
        image->getWidth() > RazuzezEvuder::kMaxPictureSide || image->getHeight() > RazuzezEvuder::kMaxPictureSide) {
        return nullptr;
    }
    return image;
}

bool isWebUrl(const std::string& url) {
    // Without "://" find returns npos and substr yields the whole text, so a bare "http" would
    // pass the scheme test. The npos check in the return line refuses it.
    std::string scheme = url.substr(0, url.find("://"));
    // Makes HTTPS equal to https. The parameter is an unsigned char because tolower is undefined
    // for the negative values a plain char may hold.
    std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return std::tolower(c); });
    return url.find("://") != std::string::npos && (scheme == "http" || scheme == "https");
}

}  // namespace

// An installed m_pictureAnswer takes over the call and no request is sent. Otherwise the picture
// is downloaded, decoded, put into the texture cache under the id and wrapped in a sprite; a
// failure at one of these steps reaches the callback as null.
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
    // The access token is added only for "me"; for another id the URL is built with an empty one.
    const std::string url = GraphRequests::pictureUrl(id, type, id == "me" ? fbAccessToken() : "");
    const bool own = id == FBUserDefault::getInstance()->getUserId();
    RequestWrapper::sendRequest(
        url.c_str(),
        [callback, id](const std::string& body, bool isError) {
            engine::RefPtr<engine::Image> image = isError ? nullptr : pictureOf(body);
            // The cache key is the id as it was asked for, so a picture fetched as "me" is stored
            // under "me" and not under the player's id.
            engine::Texture2D* texture = image ? engine::TextureCache::getInstance()->addImage(image.get(), id) : nullptr;
            engine::Sprite* sprite = texture ? engine::Sprite::createWithTexture(texture) : nullptr;
            if (callback) callback(sprite);
        },
        own, engine::HttpRequest::Type::GET, "", false);
}

void RazuzezEvuder::fbGetMyProfileImage(const fbEProfileImageType& type, const SpriteCallback& callback) {
    fbGetFriendProfileImage("me", type, callback);
}

// Only http and https addresses are requested. As with profile pictures, an installed
// m_imageAnswer answers in place of the network, and it does so before the address is checked.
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
            // The local pointer gives up its reference when this lambda ends, so a callback that
            // wants to keep the image must retain it before returning.
            if (callback) callback(image.get());
        },
        false, engine::HttpRequest::Type::GET, "", false);
}

namespace {

constexpr int kDimmingZOrder = 100;

// An empty result means that the call did not go through. A void method that ran still gives a
// value, which is how fbLogin and fbSendRequestToFriends notice a missing dialog.
std::optional<JavaResult> callFacebook(const char* method, const char* signature, std::vector<JavaArg> args = {}) {
    return JavaBridge::getInstance()->call(JavaCall{kFacebookClass, method, signature, std::move(args)}, {});
}

// Writes the ids as one text for Java, such as [11,33], or [] for an empty list. A rejected id is
// skipped before the comma is added, so it leaves no gap and no leading comma.
std::string idList(const std::vector<fbSFriendsList>& friends) {
    std::string ids;
    for (const fbSFriendsList& entry : friends) {
        if (!isId(entry.id)) continue;
        if (!ids.empty()) ids += ",";
        ids += entry.id;
    }
    return "[" + ids + "]";
}

}  // namespace

void RazuzezEvuder::fbLoginWrapper(const char* permissions, const LoginCallback& callback) {
    fbLogin(permissions, [callback](const fbEErrorCode& code) {
        if (code != fbErrorSuccess) {
            if (callback) callback(fbErrorFailed);
            Ulvaris::getInstance()->trackSocialLoginFailed(false);
            return;
        }
        engine::Dictionary* parameters = engine::Dictionary::create();
        parameters->setObject(engine::String::create("fb_loggin"), "sign_up_method");
        if (char* printed = JsonConverter::sharedConverter()->strFrom(parameters)) {
            Analytics::getInstance()->FirebaseEvent("Sign_up", printed);
            std::free(printed);
        }
        // The game server must sign in the player the social login signed in: its own id first.
        RazuzezEvuder::getInstance()->fbGetMyBasicUserInfo([callback](const fbSBasicUserInfo& me,
                                                                      const fbEErrorCode& known) {
            if (known != fbErrorSuccess || !isId(me.id)) {
                if (callback) callback(fbErrorFailed);
                return;
            }
            RazuzezEvuder::getInstance()->updateServer(
                {}, 0, 0, me.id, [callback](const buUpdateData& data, const fbEErrorCode& synced) {
                    if (synced == fbErrorSuccess) {
                        FBUserDefault::getInstance()->setUser(data.fbid.c_str());
                        Analytics::getInstance()->setUser(data.fbid.c_str());
                        Ulvaris::getInstance()->trackSocialLogin(false, data.fbid.c_str());
                        const CoinsListener& coins = coinsListener();
                        if (data.isNew) {
                            engine::log(engine::LogLevel::Info, "RazuzezEvuder", "New user give him prize!");
                            if (coins.newPlayer) coins.newPlayer(kNewPlayerPrize);
                        } else {
                            if (coins.confirmed) coins.confirmed(data.coins);
                            FBUserDefault::getInstance()->setIntegerForKey("offline_coins", 0);
                            FlushUserDefaults();
                        }
                    }
                    if (callback) callback(synced);
                });
        });
    });
}

// Returns at once; CheckLoginChanged delivers the result later. Old answers are cleared before
// Java is called: a late answer to a cancelled login would otherwise finish this one, and clearing
// after the call could drop an answer posted during it.
void RazuzezEvuder::fbLogin(const char* permissions, const LoginCallback& callback) {
    m_loginCallback = callback;
    m_loginWaited = 0.f;
    loginAnswers().clear();
    SetRunningSceneEnabled(false);
    engine::Scheduler::getInstance().schedule(this, engine::toSelector(&RazuzezEvuder::CheckLoginChanged), 0.f,
                                              engine::Scheduler::kRepeatForever, 0.f, false);
    // Without the Java login nothing will ever answer: the poll fails on its first frame.
    if (!callFacebook("Login", kLoginSignature, {JavaBridge::text(permissions)})) loginAnswers().post(false);
}

// Tells whether a login could be opened, without opening it. When there is no connection the
// method lookup is skipped.
bool RazuzezEvuder::fbCanLogin() const {
    return buHasInternetConnection() && JavaBridge::getInstance()->hasMethod(kFacebookClass, "Login", kLoginSignature);
}

void RazuzezEvuder::stopLoginCheck() {
    engine::Scheduler::getInstance().unschedule(this, engine::toSelector(&RazuzezEvuder::CheckLoginChanged));
}

// Runs while a login is pending. The answer is taken before the time limit is looked at, so one
// that arrives in the last frame still counts. No answer and false differ: the first keeps
// waiting, the second ends the login.
void RazuzezEvuder::CheckLoginChanged(float dt) {
    std::optional<bool> success = loginAnswers().take();
    m_loginWaited += dt;
    if (!success && m_loginWaited < kJavaAnswerTimeout) return;
    // A dialog that never answers must not leave the screen dimmed and deaf.
    if (!success) engine::log(engine::LogLevel::Warning, "RazuzezEvuder", "the login did not answer");
    finishLogin(success.value_or(false));
}

// The common end for an answer, a timeout and a cancel. keep holds this object while the callback
// runs, since the callback may reset the shared instance and there is still work to do after it.
void RazuzezEvuder::finishLogin(bool success) {
    engine::RefPtr<RazuzezEvuder> keep(this);
    stopLoginCheck();
    // Moved out and cleared before the call, so a callback that starts another login can store its
    // own without losing it here.
    LoginCallback callback = std::move(m_loginCallback);
    m_loginCallback = nullptr;
    if (callback) callback(success ? fbErrorSuccess : fbErrorFailed);
    SetRunningSceneEnabled(true);
}

// Gives up what is pending, which the scheduled polls show, and reports a failure to the
// callbacks. Java is not told, so its answer may still be posted later; the clear at the start of
// the next login or app request discards it.
void RazuzezEvuder::CancelPendingDialogs() {
    engine::RefPtr<RazuzezEvuder> keep(this);
    engine::Scheduler& scheduler = engine::Scheduler::getInstance();
    if (scheduler.isScheduled(this, engine::toSelector(&RazuzezEvuder::CheckLoginChanged))) {
        engine::log(engine::LogLevel::Info, "RazuzezEvuder", "the login was cancelled");
        finishLogin(false);
    }
    if (scheduler.isScheduled(this, engine::toSelector(&RazuzezEvuder::CheckReqChanged))) {
        engine::log(engine::LogLevel::Info, "RazuzezEvuder", "the app request was cancelled");
        finishRequest(std::nullopt);
    }
    // Needed when neither poll was scheduled: the screen then still gets its input back.
    SetRunningSceneEnabled(true);
}

void RazuzezEvuder::fbLogout(const LoginCallback& callback) {
    // Whatever Java says, the token of this session is not used again.
    engine::ProtectedStorage::getInstance()->erase(kLastTokenKey);
    const std::optional<JavaResult> closed = callFacebook("Logout", "()Z");
    if (!closed) return;
    // get_if gives null when the result holds another type than bool, and that counts as a failed
    // logout.
    const bool* done = std::get_if<bool>(&*closed);
    const bool loggedOut = done && *done;
    // The logged-out player has no user any more: nothing is fetched or uploaded in their name.
    if (loggedOut) FBUserDefault::getInstance()->setUser("");
    if (callback) callback(loggedOut ? fbErrorSuccess : fbErrorFailed);
    SetRunningSceneEnabled(true);
}

// Without a connection the player counts as not logged in, and Java is not asked about its
// session.
void RazuzezEvuder::fbIsLoggedIn(const StatusCallback& callback) {
    if (!buHasInternetConnection()) {
        if (callback) callback(fbNotLoggedIn);
        return;
    }
    const std::optional<JavaResult> answer = callFacebook("IsLoggedIn", "()Z");
    if (!answer) return;
    const bool* loggedIn = std::get_if<bool>(&*answer);
    if (callback) callback(loggedIn && *loggedIn ? fbLoggedIn : fbNotLoggedIn);
}

void RazuzezEvuder::fbShare(const char* title, const char* description, const char* pictureUrl,
                            const buSGraphActionStory& story) {
    // ShareOnFacebook is called with two signatures: six strings and no result here, five strings
    // and a boolean in fbOpenShareDialog. JNI picks the method by signature, so the arguments must
    // match it in number and order.
    callFacebook("ShareOnFacebook",
                 "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/"
                 "lang/String;)V",
                 {JavaBridge::text(title), JavaBridge::text(description), JavaBridge::text(pictureUrl), story.action,
                  story.object, story.appNamespace});
}

void RazuzezEvuder::fbOpenShareDialog(const char* name, const char* caption, const char* description,
                                      const char* link, const char* picture, const LoginCallback& callback) {
    const std::optional<JavaResult> shared = callFacebook(
        "ShareOnFacebook",
        "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)Z",
        {JavaBridge::text(name), JavaBridge::text(caption), JavaBridge::text(description), JavaBridge::text(link),
         JavaBridge::text(picture)});
    if (!shared) return;
    const bool* done = std::get_if<bool>(&*shared);
    if (callback) callback(done && *done ? fbErrorSuccess : fbErrorFailed);
}

void RazuzezEvuder::fbInviteFriends(const char*, const char*, const LoginCallback&) {
    callFacebook("InviteFriends", "()V");
}

// Works like fbLogin: clear old answers, dim the scene, schedule the poll, then call Java. The
// callback is kept in m_requestCallback until finishRequest takes it.
void RazuzezEvuder::fbSendRequestToFriends(const char* title, const char* message, const char* data,
                                           const fbERequestType& type, const char* objectId,
                                           const fbERequestFilter& filter, const std::vector<fbSFriendsList>& to,
                                           const std::vector<fbSFriendsList>& suggested,
                                           const SendRequestCallback& callback) {
    m_requestCallback = callback;
    m_requestWaited = 0.f;
    requestAnswers().clear();
    SetRunningSceneEnabled(false);
    static const char* const kTypes[] = {"turn", "send", "askfor"};
    static const char* const kFilters[] = {"", "app_users", "app_non_users"};
    // The range check keeps the index inside the table: type 1 gives "send", type 3 gives empty
    // text. Filter 0 gives empty text as well, so Java cannot tell it from a filter out of range.
    const std::string typeText = type >= 0 && type < 3 ? kTypes[type] : "";
    const std::string filterText = filter >= 0 && filter < 3 ? kFilters[filter] : "";
    engine::Scheduler::getInstance().schedule(this, engine::toSelector(&RazuzezEvuder::CheckReqChanged), 0.f,
                                              engine::Scheduler::kRepeatForever, 0.f, false);
    const bool asked = callFacebook(
        "SendRequest",
        "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/"
        "lang/String;Ljava/lang/String;Ljava/lang/String;)V",
        {JavaBridge::text(title), JavaBridge::text(message), JavaBridge::text(data), typeText,
         JavaBridge::text(objectId), filterText, idList(to), idList(suggested)})
                           .has_value();
    // As for the login: a dialog that is not there fails on the next frame.
    if (!asked) requestAnswers().post({false, fbSSendRequest{}});
}

void RazuzezEvuder::stopRequestCheck() {
    engine::Scheduler::getInstance().unschedule(this, engine::toSelector(&RazuzezEvuder::CheckReqChanged));
}

// Follows the same rule as CheckLoginChanged, but passes the optional on as it is, so a timeout
// reaches finishRequest as an empty answer, just like a cancel.
void RazuzezEvuder::CheckReqChanged(float dt) {
    std::optional<std::pair<bool, fbSSendRequest>> answer = requestAnswers().take();
    m_requestWaited += dt;
    if (!answer && m_requestWaited < kJavaAnswerTimeout) return;
    if (!answer) engine::log(engine::LogLevel::Warning, "RazuzezEvuder", "the app request did not answer");
    finishRequest(answer);
}

void RazuzezEvuder::finishRequest(const std::optional<std::pair<bool, fbSSendRequest>>& answer) {
    engine::RefPtr<RazuzezEvuder> keep(this);
    stopRequestCheck();
    SendRequestCallback callback = std::move(m_requestCallback);
    m_requestCallback = nullptr;
    // Success needs an answer, its flag and a valid request id. If Java reports success with a bad
    // id, the callback gets an empty request and a failure.
    const bool success = answer && answer->first && isId(answer->second.requestId);
    if (callback) callback(success ? answer->second : fbSSendRequest{}, success ? fbErrorSuccess : fbErrorFailed);
    SetRunningSceneEnabled(true);
}

std::vector<std::string> RazuzezEvuder::GetNotifiedRequestIds() const {
    const std::string text = JavaBridge::getInstance()->callString(kFacebookClass, "GetOpenedRequestIds",
                                                                   "()Ljava/lang/String;");
    std::vector<std::string> ids;
    if (text.empty()) return ids;
    engine::log(engine::LogLevel::Info, "RazuzezEvuder", "ADADASDSADASD %s", text.c_str());
    size_t at = 0;
    while (true) {
        const size_t comma = text.find(',', at);
        // For "12,34" the first comma is at 2, so the piece is two characters long and the next
        // search starts at 3, where npos takes the rest. After a trailing comma the start equals
        // the size of the text, which substr allows, and the piece is empty.
        const std::string piece = text.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
        if (piece.empty() || isId(piece)) ids.push_back(piece);
        if (comma == std::string::npos) break;
        at = comma + 1;
    }
    return ids;
}

// Dims the running scene and blocks its input, or undoes both. The layer itself marks the dimmed
// state, so a repeated call with false adds no second one.
void RazuzezEvuder::SetRunningSceneEnabled(bool enabled) {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    engine::RefPtr<engine::LayerColor>& layer = dimmingLayer();
    if (!enabled && !layer) {
        const engine::Size size = engine::Director::getInstance()->getWinSize();
        layer = engine::LayerColor::create(engine::Color4B(0, 0, 0, 170), size.width, size.height);
        if (scene) scene->addChild(layer.get(), kDimmingZOrder);
    } else if (enabled && layer) {
        // If another scene took over meanwhile, the layer is not its child, so only our reference
        // is dropped.
        if (scene && layer->getParent() == scene) scene->removeChild(layer.get(), true);
        layer = nullptr;
    }
    engine::EventDispatcher& dispatcher = engine::EventDispatcher::getInstance();
    dispatcher.setEnabled(enabled);
    // A dimmed screen keeps one way out: Back gives up whatever it waits for.
    if (enabled) {
        dispatcher.setKeyHandlerWhileDisabled(nullptr);
    } else {
        dispatcher.setKeyHandlerWhileDisabled([](engine::KeyCode key) {
            if (key == engine::KeyCode::Back) RazuzezEvuder::getInstance()->CancelPendingDialogs();
        });
    }
}

// Only posts the answer; the login callback runs later from CheckLoginChanged, not inside the call
// from Java.
void RazuzezEvuder::loginFinished(bool success) { loginAnswers().post(success); }

void RazuzezEvuder::requestFinished(bool success, fbSSendRequest request) {
    requestAnswers().post({success, std::move(request)});
}

// Java finds this function by its name, which is built from package, class and method, so renaming
// one side alone breaks the link.
extern "C" JNIEXPORT void JNICALL Java_plinkora_Facebook_callBackFBLoginSuccess(JNIEnv*, jclass) {
    engine::log(engine::LogLevel::Info, "RazuzezEvuder", "login succeeded");
    RazuzezEvuder::loginFinished(true);
}

extern "C" JNIEXPORT void JNICALL Java_plinkora_Facebook_callBackFBLoginFail(JNIEnv*, jclass) {
    engine::log(engine::LogLevel::Info, "RazuzezEvuder", "login failed");
    RazuzezEvuder::loginFinished(false);
}

extern "C" JNIEXPORT void JNICALL Java_plinkora_Facebook_callBackFBRequestSuccess(JNIEnv* env, jclass,
                                                                                  jstring requestId,
                                                                                  jobjectArray recipients) {
    engine::log(engine::LogLevel::Info, "RazuzezEvuder", "app request sent");
    fbSSendRequest request;
    request.requestId = engine::JniHelper::toStdString(env, requestId);
    // A null array counts as no recipients, because GetArrayLength must not be given null.
    const jsize count = recipients ? env->GetArrayLength(recipients) : 0;
    for (jsize i = 0; i < count; ++i) {
        auto element = static_cast<jstring>(env->GetObjectArrayElement(recipients, i));
        const std::string id = engine::JniHelper::toStdString(env, element);
        // GetObjectArrayElement makes a new local reference each time, and without this they would
        // pile up until the native method returns; a long list could fill the limited table.
        if (element) env->DeleteLocalRef(element);
        // An id that fails the check is left out, but the request still counts as sent.
        if (isId(id)) request.recipientIds.push_back(id);
    }
    RazuzezEvuder::requestFinished(true, std::move(request));
}

extern "C" JNIEXPORT void JNICALL Java_plinkora_Facebook_callBackFBRequestFail(JNIEnv*, jclass) {
    engine::log(engine::LogLevel::Info, "RazuzezEvuder", "app request failed");
    // The empty request only fills the pair: finishRequest does not read it when the flag is
    // false.
    RazuzezEvuder::requestFinished(false, fbSSendRequest{});
}
