#pragma once
// The Java VM the app runs in, and the lookups and conversions every call into Java needs. The
// platform's load hook hands over the VM; without one (desktop runs) every lookup fails.
#include <jni.h>

#include <string>

namespace engine {

class JniHelper {
public:
    struct StaticMethod {
        JNIEnv* env = nullptr;
        jclass classID = nullptr;  // a local reference the caller deletes
        jmethodID methodID = nullptr;
    };

    static void setJavaVM(JavaVM* vm);
    static JavaVM* getJavaVM();
    // Keeps the class loader of `className`, found from a Java thread (the load hook's): threads
    // that native code attached see only the system classes through FindClass, so later lookups go
    // through this loader. False (and lookups keep using FindClass) when the class is missing.
    static bool setClassLoaderFrom(JNIEnv* env, const char* className);
    // The calling thread's environment; a thread not yet known to the VM is attached (and detached
    // when it ends). Null without a VM.
    static JNIEnv* getEnv();

    // False when the class or the static method is missing; the exception such a miss raises is cleared.
    static bool getStaticMethodInfo(StaticMethod& info, const char* className, const char* methodName,
                                    const char* signature);
    // Clears a pending exception; true when there was one.
    static bool clearException(JNIEnv* env);

    // UTF-8 to a new Java string (by UTF-16, so any code point survives); a local reference.
    static jstring newString(JNIEnv* env, const std::string& text);
    // A Java string as UTF-8; a null string is the empty text.
    static std::string toStdString(JNIEnv* env, jstring text);
};

}  // namespace engine
