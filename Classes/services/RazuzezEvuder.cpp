#include "services/RazuzezEvuder.h"

#include <algorithm>
#include <charconv>
#include <map>

#include "app/FBUserDefault.h"
#include "engine/Array.h"
#include "engine/Base64.h"
#include "engine/Bool.h"
#include "engine/Dictionary.h"
#include "engine/ProtectedStorage.h"
#include "engine/RefPtr.h"
#include "engine/String.h"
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

void RazuzezEvuder::fbGetFriendProfileImage(const std::string& id, const fbEProfileImageType&,
                                            const SpriteCallback& callback) {
    if (m_pictureAnswer) m_pictureAnswer(id, callback);
}

void RazuzezEvuder::buGetImageFromUrl(const std::string& url, const ImageCallback& callback) {
    if (m_imageAnswer) m_imageAnswer(url, callback);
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
