#pragma once
// The Java VM of a test process: started on first use, in-process, with -Xcheck:jni and the Java
// stand-ins for the app's classes on its class path (compiled by the build). It lives until the
// process ends, as a VM cannot be started twice in one process.
#include <jni.h>

#include <string>
#include <vector>

class TestJvm {
public:
    // The calling thread's environment; starts the VM on first use.
    static JNIEnv* env();
    // A static void method of a stand-in class (test controls); fails the test on a miss or a throw.
    static void callVoid(const char* className, const char* method, const char* signature, ...);
    // A new byte array (local reference).
    static jbyteArray bytes(const std::vector<unsigned char>& data);
    // The calls the stand-ins recorded since the last take, as "Class.method arguments".
    static std::vector<std::string> takeCalls();
};
