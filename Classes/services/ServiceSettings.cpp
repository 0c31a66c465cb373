#include "services/ServiceSettings.h"

#include <cstdlib>
#include <optional>

namespace {

struct Values {
    std::optional<std::string> gameServerUrl;
    std::optional<std::string> tokenKey;
    std::optional<std::string> graphUrl;
    std::optional<std::string> sharePictureUrl;
};

Values& values() {
    static Values settings;
    return settings;
}

const std::string& fromEnvironment(std::optional<std::string>& slot, const char* name, const char* fallback) {
    if (!slot) {
        const char* value = std::getenv(name);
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

void ServiceSettings::setGameServerUrl(std::string url) { values().gameServerUrl = std::move(url); }

void ServiceSettings::setTokenKey(std::string key) { values().tokenKey = std::move(key); }

void ServiceSettings::setGraphUrl(std::string url) { values().graphUrl = std::move(url); }

void ServiceSettings::reset() { values() = Values{}; }
