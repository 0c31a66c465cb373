/*
 * Passes user, screen and event calls to Java methods of the same names, with a signature string
 * that must match the argument list. The Firebase overloads meet in an empty function, so those
 * events go no further.
 */
#include "services/Analytics.h"

#include <cstdlib>
#include <string>

#include "app/Singleton.h"
#include "engine/Dictionary.h"
#include "services/JsonConverter.h"
#include "services/JavaBridge.h"

namespace {
constexpr const char* kClass = "plinkora/Analytics";
}

Analytics* Analytics::getInstance() {
    return Singleton<Analytics>::get([] { return new Analytics(); });
}

void Analytics::resetInstance() { Singleton<Analytics>::reset(); }

void Analytics::setUser(const char* user) {
    JavaBridge::getInstance()->callVoid(kClass, "setUser", "(Ljava/lang/String;)V", {JavaBridge::text(user)});
}

void Analytics::trackScreen(const char* screen) {
    JavaBridge::getInstance()->callVoid(kClass, "trackScreen", "(Ljava/lang/String;)V", {JavaBridge::text(screen)});
}

void Analytics::trackEvent(const char* category, const char* action, const char* label, int value) {
    JavaBridge::getInstance()->callVoid(
        kClass, "trackEvent", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;I)V",
        {JavaBridge::text(category), JavaBridge::text(action), JavaBridge::text(label), value});
}

void Analytics::trackEvent(const char* category, const char* action, const char* label) {
    JavaBridge::getInstance()->callVoid(
        kClass, "trackEvent", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
        {JavaBridge::text(category), JavaBridge::text(action), JavaBridge::text(label)});
}

void Analytics::FirebaseEvent(const char*, const char*) {}

void Analytics::FirebaseEvent(const char* name, engine::Dictionary* parameters) {
    char* text = parameters ? JsonConverter::sharedConverter()->strFrom(parameters) : nullptr;
    // Copied before the converter's buffer is freed. Without parameters, or without text from the
    // converter, the event carries an empty JSON object; freeing null is harmless.
    const std::string json = text ? text : "{}";
    std::free(text);
    FirebaseEvent(name, json.c_str());
}
