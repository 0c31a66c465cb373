#pragma once
// The Java side for desktop runs and tests: every call is recorded, and answers come from a script.
// A method that has no scripted answer is present and returns its type's default (no object for
// object-returning methods); one marked missing behaves as a failed lookup.
#include <set>
#include <string>
#include <vector>

#include "services/JavaBridge.h"

class HostJavaBridge : public JavaBridge {
public:
    // Installs a fresh host back-end as the bridge and returns it (owned by the bridge).
    static HostJavaBridge* install();

    std::optional<JavaResult> call(const JavaCall& call, const std::vector<JavaField>& fields) override;
    // Every method is there but the ones marked missing.
    bool hasMethod(const std::string& className, const std::string& method, const std::string& signature) override;

    void answer(const std::string& className, const std::string& method, JavaResult result);
    void removeMethod(const std::string& className, const std::string& method);

    // Every call that reached a present method, in order.
    const std::vector<JavaCall>& calls() const { return _calls; }
    // The calls of one method.
    std::vector<JavaCall> callsOf(const std::string& className, const std::string& method) const;
    void clearCalls() { _calls.clear(); }

private:
    std::map<std::string, JavaResult> _answers;
    std::set<std::string> _missing;
    std::vector<JavaCall> _calls;
};
