/*
 * Holds the service settings in one record that is filled on demand: a getter fills its empty slot
 * from an environment variable or a default, and later calls return the stored text. A setter
 * fills the slot directly, so the environment is not consulted for it until reset() empties the
 * record.
 */
#include "services/ServiceSettings.h"

#include <cstdlib>
#include <optional>

namespace {

struct Values {
    std::optional<std::string> gameServerUrl;
    std::optional<std::string> tokenKey;
    std::optional<std::string> graphUrl;
    std::optional<std::string> sharePictureUrl;
    std::optional<std::string> webPagesUrl;
};

Values& values() {
    static Values settings;
    return settings;
}

const std::string& fromEnvironment(std::optional<std::string>& slot, const char* name, const char* fallback) {
    if (!slot) {
        const char* value = std::getenv(name);
        // A variable that exists but is empty counts as unset. A slot given empty text by a setter
        // counts as filled and stays empty.
        slot = value && *value ? value : fallback;
    }
    return *slot;
}

}  // namespace

const std::string& ServiceSettings::gameServerUrl() {
    return fromEnvironment(values().gameServerUrl, "BUBBLES_GAME_SERVER_URL", kDefaultGameServerUrl);
}

const std::string& ServiceSettings::tokenKey() {
    return fromEnvironment(values().tokenKey, "BUBBLES_GAME_SERVER_KEY", "");
}

const std::string& ServiceSettings::graphUrl() {
    return fromEnvironment(values().graphUrl, "BUBBLES_GRAPH_URL", kDefaultGraphUrl);
}

const std::string& ServiceSettings::sharePictureUrl() {
    return fromEnvironment(values().sharePictureUrl, "BUBBLES_SHARE_PICTURE_URL", "");
}

const std::string& ServiceSettings::webPagesUrl() {
    std::optional<std::string>& slot = values().webPagesUrl;
    if (!slot) {
        const char* value = std::getenv("BUBBLES_WEB_URL");
        // The game server's address is copied at the first call, so a later setGameServerUrl()
        // does not change the pages' address.
        std::string url = value && *value ? value : gameServerUrl();
        while (!url.empty() && url.back() == '/') url.pop_back();
        slot = std::move(url);
    }
    return *slot;
}

void ServiceSettings::setGameServerUrl(std::string url) { values().gameServerUrl = std::move(url); }

void ServiceSettings::setTokenKey(std::string key) { values().tokenKey = std::move(key); }

void ServiceSettings::setGraphUrl(std::string url) { values().graphUrl = std::move(url); }

void ServiceSettings::setWebPagesUrl(std::string url) {
    while (!url.empty() && url.back() == '/') url.pop_back();
    values().webPagesUrl = std::move(url);
}

// Destroys the stored strings, so references obtained from the getters earlier must not be used
// afterwards.
void ServiceSettings::reset() { values() = Values{}; }
