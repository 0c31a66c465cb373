#pragma once
// Where the online services go and the secret they share with the game server. Read from the
// environment when first asked: BUBBLES_GAME_SERVER_URL (the game server's base address),
// BUBBLES_GAME_SERVER_KEY (the 16-character token key; there is no built-in key, and without one
// no request that carries the token is sent), BUBBLES_GRAPH_URL (the Graph API's base address) and
// BUBBLES_SHARE_PICTURE_URL (the picture of a shared result; none by default) and BUBBLES_WEB_URL (the
// host of the privacy-policy and terms pages; the game server's address by default).
#include <string>

class ServiceSettings {
public:
    static constexpr const char* kDefaultGameServerUrl = "http://127.0.0.1";
    static constexpr const char* kDefaultGraphUrl = "https://graph.facebook.com";

    static const std::string& gameServerUrl();
    static const std::string& tokenKey();
    static const std::string& graphUrl();
    static const std::string& sharePictureUrl();
    // Without a trailing slash, so that a page's path follows it.
    static const std::string& webPagesUrl();

    static void setGameServerUrl(std::string url);
    static void setTokenKey(std::string key);
    static void setGraphUrl(std::string url);
    static void setWebPagesUrl(std::string url);
    // Tests: forget what was set; the environment is read again.
    static void reset();
};
