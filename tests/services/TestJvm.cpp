/*
 * Starts one Java VM inside the test process and gives tests small helpers for calling into it.
 * Every helper gets its environment from env(), whose first call creates the VM and hands it to
 * JniHelper before any class is looked up. Java exceptions raised in callVoid and takeCalls are
 * cleared and turned into test failures.
 */
#include "TestJvm.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdlib>

#include "engine/JniHelper.h"

namespace {

JavaVM* startVm() {
    // The VM option keeps a bare pointer into this string, so it must stay alive through
    // JNI_CreateJavaVM.
    static const std::string classPath = std::string("-Djava.class.path=") + BUBBLES_JAVA_TEST_CLASSES;
    JavaVMOption options[] = {
        {const_cast<char*>(classPath.c_str()), nullptr},
        {const_cast<char*>("-Xcheck:jni"), nullptr},
        // The VM leaves the process's signals alone (sanitizers and the test runner keep theirs).
        {const_cast<char*>("-Xrs"), nullptr},
    };
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = static_cast<jint>(std::size(options));
    args.options = options;
    // An option the VM does not know makes the start fail instead of being skipped.
    args.ignoreUnrecognized = JNI_FALSE;
    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
    // Aborts because no helper can work without a VM.
    if (JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &args) != JNI_OK) {
        ADD_FAILURE() << "could not start the Java VM";
        std::abort();
    }
    engine::JniHelper::setJavaVM(vm);
    return vm;
}

}  // namespace

JNIEnv* TestJvm::env() {
    // The static initialiser runs startVm once. GetEnv does not attach threads: a caller that is
    // not attached to the VM gets null.
    static JavaVM* vm = startVm();
    JNIEnv* env = nullptr;
    vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_8);
    return env;
}

void TestJvm::callVoid(const char* className, const char* method, const char* signature, ...) {
    JNIEnv* jni = env();
    engine::JniHelper::StaticMethod info;
    ASSERT_TRUE(engine::JniHelper::getStaticMethodInfo(info, className, method, signature)) << className << method;
    va_list args;
    va_start(args, signature);
    jni->CallStaticVoidMethodV(info.classID, info.methodID, args);
    va_end(args);
    // Cleared before anything else, so that a pending exception cannot disturb later JNI calls on
    // this thread.
    const bool threw = engine::JniHelper::clearException(jni);
    jni->DeleteLocalRef(info.classID);
    EXPECT_FALSE(threw) << className << "." << method << " threw";
}

jbyteArray TestJvm::bytes(const std::vector<unsigned char>& data) {
    JNIEnv* jni = env();
    jbyteArray array = jni->NewByteArray(static_cast<jsize>(data.size()));
    jni->SetByteArrayRegion(array, 0, static_cast<jsize>(data.size()), reinterpret_cast<const jbyte*>(data.data()));
    return array;
}

std::vector<std::string> TestJvm::takeCalls() {
    JNIEnv* jni = env();
    std::vector<std::string> out;
    jclass calls = jni->FindClass("bubbles/testing/Calls");
    jmethodID take = jni->GetStaticMethodID(calls, "take", "()[Ljava/lang/String;");
    auto lines = static_cast<jobjectArray>(jni->CallStaticObjectMethod(calls, take));
    if (engine::JniHelper::clearException(jni) || !lines) {
        ADD_FAILURE() << "Calls.take failed";
        return out;
    }
    for (jsize i = 0; i < jni->GetArrayLength(lines); ++i) {
        auto line = static_cast<jstring>(jni->GetObjectArrayElement(lines, i));
        out.push_back(engine::JniHelper::toStdString(jni, line));
        // Released on each round, otherwise a long list would pile up local references until
        // control returns to Java.
        jni->DeleteLocalRef(line);
    }
    jni->DeleteLocalRef(lines);
    jni->DeleteLocalRef(calls);
    return out;
}

// The VM keeps its own allocations until the process ends; they are not the program's leaks.
extern "C" const char* __lsan_default_suppressions() { return "leak:libjvm.so\nleak:libjava.so\nleak:libjli.so\n"; }
