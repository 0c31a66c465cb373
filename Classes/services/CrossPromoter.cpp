/*
 * Calls the Java promotion bridge and turns the records it returns into C++ structs. A promotion
 * record holds texts and encoded images; the texts are copied, and the images are decoded, put in
 * the texture cache and wrapped in sprites. The promotion's name and unit stay in the struct
 * because the later reports send them back to Java. Callers therefore fill an ad through adForUnit
 * or gameResumed before they report on it.
 */
#include "services/CrossPromoter.h"

#include "app/Singleton.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/RefPtr.h"
#include "engine/TextureCache.h"
#include "services/JavaBridge.h"

namespace {

constexpr const char* kTag = "CrossPromoter";
constexpr const char* kClass = "com/quendor/crosspromotion/CrossPromotionBridge";
constexpr const char* kAdSignatureEnd = "Lcom/quendor/crosspromotion/PromotionalAd;";
constexpr const char* kTwoTexts = "(Ljava/lang/String;Ljava/lang/String;)";
constexpr const char* kString = "Ljava/lang/String;";

// The fields to read from a promotion object, with their JNI types; "[B" is a byte array. The
// names here must match the ones that textOf and spriteOf look up, since a mismatch there just
// yields an empty text or no sprite.
const std::vector<JavaField>& promotionFields() {
    static const std::vector<JavaField> fields = {{"promoName", kString}, {"link", kString},
                                                  {"ad", kString},        {"button", kString},
                                                  {"ad_image_arr", "[B"}, {"button_image_arr", "[B"}};
    return fields;
}

std::string textOf(const JavaRecord& record, const char* name) {
    auto it = record.find(name);
    if (it == record.end()) return std::string();
    // get_if gives null when the field holds another type, so a wrongly typed field reads as empty
    // instead of throwing.
    const std::string* text = std::get_if<std::string>(&it->second);
    return text ? *text : std::string();
}

// A sprite of the encoded image in the record's byte field, cached under the record's key field;
// null without bytes or when they are not an image.
engine::Sprite* spriteOf(const JavaRecord& record, const char* bytesField, const char* keyField) {
    auto it = record.find(bytesField);
    if (it == record.end()) return nullptr;
    const auto* bytes = std::get_if<std::vector<unsigned char>>(&it->second);
    if (!bytes) return nullptr;
    // adopt takes over the reference that `new` created, so the image is released on leaving,
    // whether or not the decoding worked.
    engine::RefPtr<engine::Image> image = engine::RefPtr<engine::Image>::adopt(new engine::Image());
    engine::Texture2D* texture = nullptr;
    if (image->initWithImageData(bytes->data(), bytes->size())) {
        texture = engine::TextureCache::getInstance()->addImage(image.get(), textOf(record, keyField));
    }
    return texture ? engine::Sprite::createWithTexture(texture) : nullptr;
}

void copyTexts(const JavaRecord& record, SPromotionalAd& ad) {
    ad.promoName = textOf(record, "promoName");
    engine::log(engine::LogLevel::Info, kTag, "promotion: %s", ad.promoName.c_str());
    ad.link = textOf(record, "link");
    engine::log(engine::LogLevel::Info, kTag, "link: %s", ad.link.c_str());
}

}  // namespace

CrossPromoter* CrossPromoter::getInstance() {
    return Singleton<CrossPromoter>::get([] { return new CrossPromoter(); });
}

void CrossPromoter::resetInstance() { Singleton<CrossPromoter>::reset(); }

bool CrossPromoter::hasAdForUnit(const char* unit) {
    return JavaBridge::getInstance()->callBool(kClass, "hasAdForUnit", "(Ljava/lang/String;)Z",
                                               {JavaBridge::text(unit)});
}

bool CrossPromoter::adForUnit(const char* unit, bool flag, SPromotionalAd& ad) {
    // Gives "(Ljava/lang/String;Z)Lcom/quendor/crosspromotion/PromotionalAd;", a text and a
    // boolean in, a promotion object out.
    const std::string signature = std::string("(Ljava/lang/String;Z)") + kAdSignatureEnd;
    const std::optional<JavaRecord> record = JavaBridge::getInstance()->callObject(
        kClass, "adForUnit", signature.c_str(), {JavaBridge::text(unit), flag}, promotionFields());
    if (!record) {
        // Without a record the sprites are dropped, but the texts and the unit keep their earlier
        // values, so the result is what tells the caller that there is no promotion.
        ad.adSprite.reset();
        ad.buttonSprite.reset();
        return false;
    }
    copyTexts(*record, ad);
    ad.adSprite = spriteOf(*record, "ad_image_arr", "ad");
    // Kept for the later reports. A null unit becomes an empty text because a std::string cannot
    // be built from null.
    ad.unit = unit ? unit : "";
    ad.buttonSprite = spriteOf(*record, "button_image_arr", "button");
    // The button picture is optional: a promotion without one still counts.
    return ad.adSprite.get() != nullptr;
}

bool CrossPromoter::gameResumed(bool flag, SPromotionalAd& ad) {
    const std::string signature = std::string("(Z)") + kAdSignatureEnd;
    const std::optional<JavaRecord> record =
        JavaBridge::getInstance()->callObject(kClass, "gameResumed", signature.c_str(), {flag}, promotionFields());
    if (record) {
        copyTexts(*record, ad);
        ad.adSprite = spriteOf(*record, "ad_image_arr", "ad");
    } else {
        ad.adSprite.reset();
    }
    // Set with or without a record, so that reports on this ad name the pause as their unit. The
    // button sprite is left as it was.
    ad.unit = "paused";
    return ad.adSprite.get() != nullptr;
}

// Shared by the reports that return nothing: `method` must be a Java method taking two texts, the
// promotion's name and its unit, in that order. showButtonAd sends the same pair but needs an
// answer, so it builds its own signature ending in Z.
void CrossPromoter::report(const char* method, const SPromotionalAd& ad) {
    const std::string signature = std::string(kTwoTexts) + "V";
    JavaBridge::getInstance()->callVoid(kClass, method, signature.c_str(), {ad.promoName, ad.unit});
}

void CrossPromoter::openLink(const SPromotionalAd& ad) { report("openLink", ad); }

void CrossPromoter::adShown(const SPromotionalAd& ad) { report("adShown", ad); }

void CrossPromoter::adDissmissed() { JavaBridge::getInstance()->callVoid(kClass, "adDissmissed", "()V"); }

void CrossPromoter::adClicked(const SPromotionalAd& ad) { report("adClicked", ad); }

bool CrossPromoter::showButtonAd(const SPromotionalAd& ad) {
    const std::string signature = std::string(kTwoTexts) + "Z";
    return JavaBridge::getInstance()->callBool(kClass, "showButtonAd", signature.c_str(), {ad.promoName, ad.unit});
}

void CrossPromoter::setPromotionalAdsEnabled(bool enabled) {
    JavaBridge::getInstance()->callVoid(kClass, "setPromotionalAdsEnabled", "(Z)V", {enabled});
}

bool CrossPromoter::getPromotionalAdsEnabled() {
    return JavaBridge::getInstance()->callBool(kClass, "getPromotionalAdsEnabled", "()Z");
}

void CrossPromoter::extraDelay() { JavaBridge::getInstance()->callVoid(kClass, "extraDelay", "()V"); }

bool CrossPromoter::getVersionUpdateData(SVersionUpdateData& data) {
    const std::optional<JavaRecord> record = JavaBridge::getInstance()->callObject(
        kClass, "getVersionUpdateData", "()Lcom/quendor/crosspromotion/VersionUpdateData;", {},
        {{"description", kString}, {"link", kString}, {"force", "Z"}});
    // Returns before any write, so the caller's data is unchanged when Java gives none.
    if (!record) return false;
    data.description = textOf(*record, "description");
    data.link = textOf(*record, "link");
    auto force = record->find("force");
    // The order of the tests matters: the iterator is checked before it is read, and the type
    // before std::get, which throws on a mismatch. A missing or wrongly typed field means the
    // update is not forced.
    data.force = force != record->end() && std::holds_alternative<bool>(force->second) && std::get<bool>(force->second);
    return true;
}
