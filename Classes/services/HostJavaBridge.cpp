/*
 * Looks each call up under a "class.method" key: a key marked missing gives nothing and is not
 * recorded, a scripted key gives its stored answer, and the rest get a default read from the
 * signature's return type. The key leaves out the signature, so overloads of a method share one
 * answer and one missing mark.
 */
#include "services/HostJavaBridge.h"

namespace {

std::string keyOf(const std::string& className, const std::string& method) { return className + "." + method; }

// The default of the signature's return type.
std::optional<JavaResult> defaultFor(const std::string& signature) {
    // "(I)Z" leaves "Z". Without a ')' find gives npos, npos + 1 wraps to 0, and the whole text
    // counts as the return type.
    const std::string returned = signature.substr(signature.find(')') + 1);
    if (returned == "Z") return JavaResult(false);
    if (returned == "I") return JavaResult(0);
    if (returned == "Ljava/lang/String;") return JavaResult(std::string());
    if (!returned.empty() && (returned[0] == 'L' || returned[0] == '[')) return std::nullopt;  // null object
    return JavaResult();
}

}  // namespace

HostJavaBridge* HostJavaBridge::install() {
    auto bridge = std::make_unique<HostJavaBridge>();
    // Taken before the move below, which leaves the unique_ptr empty.
    HostJavaBridge* host = bridge.get();
    JavaBridge::setInstance(std::move(bridge));
    return host;
}

std::optional<JavaResult> HostJavaBridge::call(const JavaCall& call, const std::vector<JavaField>&) {
    const std::string key = keyOf(call.className, call.method);
    if (_missing.count(key)) return std::nullopt;
    _calls.push_back(call);
    if (auto it = _answers.find(key); it != _answers.end()) return it->second;
    return defaultFor(call.signature);
}

bool HostJavaBridge::hasMethod(const std::string& className, const std::string& method, const std::string&) {
    return _missing.count(keyOf(className, method)) == 0;
}

void HostJavaBridge::answer(const std::string& className, const std::string& method, JavaResult result) {
    _answers[keyOf(className, method)] = std::move(result);
}

void HostJavaBridge::removeMethod(const std::string& className, const std::string& method) {
    _missing.insert(keyOf(className, method));
}

std::vector<JavaCall> HostJavaBridge::callsOf(const std::string& className, const std::string& method) const {
    std::vector<JavaCall> out;
    for (const JavaCall& call : _calls)
        if (call.className == className && call.method == method) out.push_back(call);
    return out;
}
