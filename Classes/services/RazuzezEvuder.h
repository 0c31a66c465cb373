#pragma once
// The client of the social network and the game server. The internet check, the access token and
// the rating call ask the app's Java side. The game server's wire format is GameServerCodec's, the
// Graph requests' texts and replies GraphRequests'; this class sends, waits and applies.
// Game-server requests are JSON, compressed and Base64-encoded, with the access token encrypted
// under the token key (ServiceSettings). Each callback runs once, on the main thread. The token of
// the last successful update is kept in protected storage only.
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <string>
#include <vector>

#include "engine/Image.h"
#include "engine/Ref.h"
#include "engine/Sprite.h"
#include "services/buSFriendsLevels.h"
#include "services/buSGraphActionStory.h"
#include "services/buSFriendsScoreForLevel.h"
#include "services/buSLevelData.h"
#include "services/buSMyLevelsData.h"
#include "services/buUpdateData.h"
#include "services/fbEErrorCode.h"
#include "services/fbELoginStatus.h"
#include "services/fbERequestFilter.h"
#include "services/fbERequestType.h"
#include "services/fbEProfileImageType.h"
#include "services/fbSBasicUserInfo.h"
#include "services/fbSFeedData.h"
#include "services/fbSFriendsList.h"
#include "services/fbSRequest.h"
#include "services/fbSSendRequest.h"

class RazuzezEvuder : public engine::Ref {
public:
    using SpriteCallback = std::function<void(engine::Sprite*)>;
    using ImageCallback = std::function<void(engine::Image*)>;
    // Pictures are bounded in size; anything larger, or bytes that are not an image, give null.
    static constexpr int kMaxPictureSide = 4096;
    // Answers picture requests in place of the network (tests): called with the id or URL and the
    // callback, which it may call at once, later, or never.
    using PictureAnswer = std::function<void(const std::string& id, const SpriteCallback& callback)>;
    using ImageAnswer = std::function<void(const std::string& url, const ImageCallback& callback)>;

    static RazuzezEvuder* getInstance();
    static void resetInstance();

    // A sprite of the user's picture (numeric id or "me"), or null; the player's own is fetched once
    // per process. An id that is empty or not numeric answers null at once.
    void fbGetFriendProfileImage(const std::string& id, const fbEProfileImageType& type,
                                 const SpriteCallback& callback);
    void fbGetMyProfileImage(const fbEProfileImageType& type, const SpriteCallback& callback);
    // The image at an http or https URL, or null (other schemes are refused). The image lives until
    // the callback returns.
    void buGetImageFromUrl(const std::string& url, const ImageCallback& callback);

    using LoginCallback = std::function<void(const fbEErrorCode&)>;
    using StatusCallback = std::function<void(const fbELoginStatus&)>;
    using SendRequestCallback = std::function<void(const fbSSendRequest&, const fbEErrorCode&)>;
    // A Java dialog (login, app request) that has not answered after this long has failed.
    static constexpr float kJavaAnswerTimeout = 120.f;

    // The Java login, then the player's own id from Graph, then the first update with the game
    // server, which must answer with that id, then the switch of the per-user store to the user and
    // the coin hand-over. 4 when all of it succeeded, else 0.
    void fbLoginWrapper(const char* permissions, const LoginCallback& callback);
    // The Java login only; the scene is dimmed until it answers. A platform without the login
    // method fails on the next frame.
    void fbLogin(const char* permissions, const LoginCallback& callback);
    void CheckLoginChanged(float dt);
    // Whether a login can start now: the device is online and the platform has the social
    // network's login. The screens ask first and say "No internet connection" at once otherwise,
    // so that no screen waits for an answer that cannot come.
    bool fbCanLogin() const;
    // The way out of a dimmed screen (Back): a pending login or app request fails now, as if Java
    // had refused, and the scene is undimmed in any case.
    void CancelPendingDialogs();
    // Forgets the stored token and, once Java has logged out, the per-user store's user; no
    // callback when Java cannot log out.
    void fbLogout(const LoginCallback& callback);
    // Offline: not logged in, without asking Java. No callback when Java cannot tell.
    void fbIsLoggedIn(const StatusCallback& callback);
    void fbShare(const char* title, const char* description, const char* pictureUrl, const buSGraphActionStory& story);
    void fbOpenShareDialog(const char* name, const char* caption, const char* description, const char* link,
                           const char* picture, const LoginCallback& callback);
    void fbInviteFriends(const char* title, const char* message, const LoginCallback& callback);
    void fbSendRequestToFriends(const char* title, const char* message, const char* data, const fbERequestType& type,
                                const char* objectId, const fbERequestFilter& filter,
                                const std::vector<fbSFriendsList>& to, const std::vector<fbSFriendsList>& suggested,
                                const SendRequestCallback& callback);
    void CheckReqChanged(float dt);
    // The request ids the app was opened with; ids that are not numeric are left out.
    std::vector<std::string> GetNotifiedRequestIds() const;
    // Dims the running scene and turns input off (false), or undoes both (true). While dimmed,
    // Back still reaches CancelPendingDialogs.
    void SetRunningSceneEnabled(bool enabled);
    bool getIsBindDone() const { return true; }
    void forceBind() {}

    // Java threads: the login and the app request have answered.
    static void loginFinished(bool success);
    static void requestFinished(bool success, fbSSendRequest request);

    // False when the Java side cannot tell.
    bool buHasInternetConnection() const;
    // The empty text when there is none.
    std::string fbAccessToken() const;
    void rateUsClicked() const;

    static constexpr const char* kLastUserKey = "last_logged_user";
    static constexpr const char* kLastTokenKey = "last_logged_token";
    using UpdateCallback = std::function<void(const buUpdateData&, const fbEErrorCode&)>;
    using LevelsCallback = std::function<void(const buSMyLevelsData&, const fbEErrorCode&)>;

    // Uploads level results and a coin difference, plus the current user's offline coins not yet
    // carried by another update. No token (or no token key): (empty, 0) and nothing is sent.
    void buUpdateServerData(const std::vector<buSLevelData>& rows, const int& resetCount, const int& coinDiff,
                            const UpdateCallback& callback);
    // The current user's levels, reset count and coins; no user: (empty, 0) and nothing is sent.
    void buGetServersData(const LevelsCallback& callback);
    // The scores of the player and the playing friends for a level, in the server's order; empty on
    // any failure.
    void buGetFriendsHighScores(int level, const std::function<void(const std::vector<buSFriendsScoreForLevel>&)>& callback);
    // The playing friends' current levels; empty on any failure or without friends.
    void buGetFriendsLevels(const std::function<void(const std::vector<buSFriendsLevels>&)>& callback);
    // 0 on any failure.
    void buGetServerTime(const std::function<void(uint64_t)>& callback);

    using UserInfoCallback = std::function<void(const fbSBasicUserInfo&, const fbEErrorCode&)>;
    using FriendsCallback = std::function<void(const std::vector<fbSFriendsList>&)>;
    // Graph requests (base address: ServiceSettings), answered from the reply cache when they can be.
    // `id` is a numeric user id or "me"; any other id fails at once (code 0).
    void fbGetBasicUserInfo(const std::string& id, const UserInfoCallback& callback);
    void fbGetMyBasicUserInfo(const UserInfoCallback& callback);
    // The first page of the friends who play; friends without an id are left out.
    void fbGetPlayingFriends(const FriendsCallback& callback);
    // Asks for the invitable friends; nothing reads the answer, so the callback is never called.
    void fbGetFriends(const FriendsCallback& callback);

    using RequestsCallback = std::function<void(const std::vector<fbSRequest>&, const fbEErrorCode&)>;
    using DoneCallback = std::function<void(const fbEErrorCode&)>;
    void fbGetRequests(const RequestsCallback& callback);
    // 4 only when the network confirmed; a failed transfer or an empty reply is 0.
    void fbUploadFeed(const fbSFeedData& feed, const DoneCallback& callback);
    void fbDeleteRequest(const std::string& id, const DoneCallback& callback);
    // Ids that are not request ids (GraphRequests::isRequestId) are left out of the batch.
    void fbDeleteBatchRequest(const std::vector<std::string>& ids, const DoneCallback& callback);
    // The two encodings of the wire format (GameServerCodec, which also builds the bodies and reads
    // the replies): the sealed token, and a request body.
    static std::string Encrypt(const std::string& token);
    static std::string ZipData(const std::string& json);
    // The token of the last successful update; one left in the plain store by an earlier version is
    // moved to protected storage first.
    static std::string storedToken();
    // Hears what the game server says of the player's coins (the wallet takes it): the shell
    // registers it at launch, so that the client does not include the wallet that calls it.
    struct CoinsListener {
        // The balance the server confirms for the player on an update or a login.
        std::function<void(int coins)> confirmed;
        // A first login: the coins so far, plus `prize`, go to the player's new account.
        std::function<void(int prize)> newPlayer;
    };
    static void SetCoinsListener(CoinsListener listener);

    void SetPictureAnswerForTesting(PictureAnswer answer) { m_pictureAnswer = std::move(answer); }
    void SetImageAnswerForTesting(ImageAnswer answer) { m_imageAnswer = std::move(answer); }

private:
    RazuzezEvuder() = default;
    void stopLoginCheck();
    // Ends the login's wait: the callback with 4 for a success, 0 otherwise, then the undim.
    void finishLogin(bool success);
    void finishRequest(const std::optional<std::pair<bool, fbSSendRequest>>& answer);
    // buUpdateServerData; with an expected user, a reply for any other user fails and changes nothing.
    void updateServer(const std::vector<buSLevelData>& rows, int resetCount, int coinDiff,
                      const std::string& expectedUser, const UpdateCallback& callback);
    void stopRequestCheck();

    LoginCallback m_loginCallback;
    SendRequestCallback m_requestCallback;
    float m_loginWaited = 0.f;
    float m_requestWaited = 0.f;

    PictureAnswer m_pictureAnswer;
    ImageAnswer m_imageAnswer;
};
