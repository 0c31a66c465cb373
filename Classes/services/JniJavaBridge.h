#pragma once
// The Java side inside the app: static calls through JNI on the VM that the load hook handed over.
// Arguments must match the signature's parameters (boolean, int, java.lang.String); a mismatch is
// refused before anything is called. Local references are released in every case, and an
// exception thrown by Java is cleared and gives the default.
#include "services/JavaBridge.h"

class JniJavaBridge : public JavaBridge {
public:
    std::optional<JavaResult> call(const JavaCall& call, const std::vector<JavaField>& fields) override;
    bool hasMethod(const std::string& className, const std::string& method, const std::string& signature) override;
};
