/*
 * Holds the one bridge that services call and turns back-end results into plain C++ values. Each
 * typed helper packs its arguments into a JavaCall, hands it to the virtual call and reads the
 * expected type out of the variant.
 */
#include "services/JavaBridge.h"

#include "app/Singleton.h"
#include "services/HostJavaBridge.h"

namespace {

template <typename T>
T resultAs(const std::optional<JavaResult>& result, T fallback) {
    // Both an absent result and one of another type give the fallback: an int scripted for a
    // callBool reads as false, where std::get would throw.
    if (result) {
        if (const T* value = std::get_if<T>(&*result)) return *value;
    }
    return fallback;
}

}  // namespace

// The host back-end until the app installs the JNI one.
JavaBridge* JavaBridge::getInstance() {
    return Singleton<JavaBridge>::get([] { return new HostJavaBridge(); });
}

void JavaBridge::setInstance(std::unique_ptr<JavaBridge> bridge) {
    // A null bridge leaves the current one in place.
    if (!bridge) return;
    // The old bridge is dropped first so that get runs the factory, which passes ownership on
    // through release.
    Singleton<JavaBridge>::reset();
    Singleton<JavaBridge>::get([&bridge] { return bridge.release(); });
}

void JavaBridge::resetInstance() { Singleton<JavaBridge>::reset(); }

bool JavaBridge::callVoid(const char* className, const char* method, const char* signature, std::vector<JavaArg> args) {
    // A void method's result holds std::monostate, which still counts as a value and so gives
    // true.
    return call({className, method, signature, std::move(args)}, {}).has_value();
}

bool JavaBridge::callBool(const char* className, const char* method, const char* signature, std::vector<JavaArg> args) {
    return resultAs<bool>(call({className, method, signature, std::move(args)}, {}), false);
}

int JavaBridge::callInt(const char* className, const char* method, const char* signature, std::vector<JavaArg> args) {
    return resultAs<int>(call({className, method, signature, std::move(args)}, {}), 0);
}

std::string JavaBridge::callString(const char* className, const char* method, const char* signature,
                                   std::vector<JavaArg> args) {
    return resultAs<std::string>(call({className, method, signature, std::move(args)}, {}), std::string());
}

std::optional<JavaRecord> JavaBridge::callObject(const char* className, const char* method, const char* signature,
                                                 std::vector<JavaArg> args, const std::vector<JavaField>& fields) {
    std::optional<JavaResult> result = call({className, method, signature, std::move(args)}, fields);
    if (result) {
        if (JavaRecord* record = std::get_if<JavaRecord>(&*result)) return std::move(*record);
    }
    return std::nullopt;
}
