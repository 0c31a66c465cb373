/*
 * Gives native code a JNI environment on its current thread, finds Java classes and static
 * methods, and converts strings in both directions. `setJavaVM` has to come first, as `getEnv`
 * returns null until then. `setClassLoaderFrom` keeps a class loader for later lookups, because
 * FindClass on a natively attached thread sees only system classes. Lookups clear a pending Java
 * exception before going on, since few JNI calls are allowed while one is pending.
 */
#include "engine/JniHelper.h"

#include <pthread.h>

#include <atomic>
#include <mutex>

#include "engine/Log.h"
#include "engine/Utf8.h"

namespace engine {
namespace {

constexpr const char* kTag = "JniHelper";

std::atomic<JavaVM*> g_vm{nullptr};
// Global references, set once by the load hook.
jobject g_classLoader = nullptr;
// Set together with `g_classLoader` and used only when that is non-null.
jmethodID g_loadClass = nullptr;
pthread_key_t g_detachKey;
std::once_flag g_keyOnce;

// Runs at thread exit for threads whose key holds a value, which are those `getEnv` attached. An
// attached thread has to detach before it ends.
void detachThread(void*) {
    if (JavaVM* vm = g_vm.load()) vm->DetachCurrentThread();
}

// A local reference to the class, through the kept loader when there is one; null on a miss.
jclass findClass(JNIEnv* env, const char* className) {
    if (!g_classLoader) return env->FindClass(className);
    // loadClass wants dots where FindClass wants slashes: "java/lang/String" becomes
    // "java.lang.String".
    std::string dotted = className;
    for (char& c : dotted) {
        if (c == '/') c = '.';
    }
    jstring name = env->NewStringUTF(dotted.c_str());
    // A miss throws, so the caller must clear the exception. Deleting a local reference is allowed
    // while it is pending.
    auto found = static_cast<jclass>(env->CallObjectMethod(g_classLoader, g_loadClass, name));
    env->DeleteLocalRef(name);
    return found;
}

}  // namespace

void JniHelper::setJavaVM(JavaVM* vm) {
    // The key exists before the VM is published, because `getEnv` may use it as soon as it sees a
    // VM.
    std::call_once(g_keyOnce, [] { pthread_key_create(&g_detachKey, detachThread); });
    g_vm = vm;
}

JavaVM* JniHelper::getJavaVM() { return g_vm.load(); }

JNIEnv* JniHelper::getEnv() {
    JavaVM* vm = g_vm.load();
    if (!vm) return nullptr;
    JNIEnv* env = nullptr;
    const jint state = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    // The key is left alone here, so a thread that Java itself attached is not detached by this
    // code.
    if (state == JNI_OK) return env;
    if (state != JNI_EDETACHED) {
        log(LogLevel::Error, kTag, "no Java environment (%d)", static_cast<int>(state));
        return nullptr;
    }
    if (vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) {
        log(LogLevel::Error, kTag, "could not attach the thread to the Java VM");
        return nullptr;
    }
    // The value only has to be non-null, so that the key's destructor runs when the thread ends.
    pthread_setspecific(g_detachKey, env);
    return env;
}

bool JniHelper::setClassLoaderFrom(JNIEnv* env, const char* className) {
    // Must run where FindClass can see the class, such as in the load hook or in a call from Java.
    jclass anchor = env->FindClass(className);
    if (clearException(env) || !anchor) return false;
    // The anchor is itself a java.lang.Class object, so its class is where getClassLoader is
    // declared.
    jclass classClass = env->GetObjectClass(anchor);
    jmethodID getClassLoader = env->GetMethodID(classClass, "getClassLoader", "()Ljava/lang/ClassLoader;");
    jobject loader = nullptr;
    // `clearException` stands first in each of these tests so that it runs even when the pointer
    // is null.
    if (!clearException(env) && getClassLoader) loader = env->CallObjectMethod(anchor, getClassLoader);
    jclass loaderClass = nullptr;
    jmethodID loadClass = nullptr;
    if (!clearException(env) && loader) {
        loaderClass = env->FindClass("java/lang/ClassLoader");
        if (!clearException(env) && loaderClass)
            loadClass = env->GetMethodID(loaderClass, "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;");
    }
    const bool found = !clearException(env) && loader && loadClass;
    if (found) {
        if (g_classLoader) env->DeleteGlobalRef(g_classLoader);
        // A local reference would end with this call and is tied to this thread; the global one
        // serves every thread.
        g_classLoader = env->NewGlobalRef(loader);
        g_loadClass = loadClass;
    }
    // Frees the local references whether or not a loader was found, as a long-lived native thread
    // would otherwise pile them up.
    for (jobject local :
         {static_cast<jobject>(anchor), static_cast<jobject>(classClass), loader, static_cast<jobject>(loaderClass)}) {
        if (local) env->DeleteLocalRef(local);
    }
    return found;
}

bool JniHelper::clearException(JNIEnv* env) {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionClear();
    return true;
}

bool JniHelper::getStaticMethodInfo(StaticMethod& info, const char* className, const char* methodName,
                                    const char* signature) {
    // Emptied first, so a failed lookup leaves no old IDs behind.
    info = StaticMethod{};
    JNIEnv* env = getEnv();
    if (!env || !className || !methodName || !signature) return false;
    jclass classID = findClass(env, className);
    if (clearException(env) || !classID) {
        log(LogLevel::Warning, kTag, "Java class %s not found", className);
        return false;
    }
    jmethodID methodID = env->GetStaticMethodID(classID, methodName, signature);
    if (clearException(env) || !methodID) {
        log(LogLevel::Warning, kTag, "Java method %s.%s%s not found", className, methodName, signature);
        env->DeleteLocalRef(classID);
        return false;
    }
    // The class is a local reference now held by the caller: it is valid on this thread only and
    // is the caller's to delete.
    info = StaticMethod{env, classID, methodID};
    return true;
}

jstring JniHelper::newString(JNIEnv* env, const std::string& text) {
    // NewStringUTF expects modified UTF-8, which differs for characters beyond U+FFFF. In UTF-16
    // such a character is two units, and the length passed counts units.
    const std::u16string units = Utf8::toUtf16(text);
    return env->NewString(reinterpret_cast<const jchar*>(units.data()), static_cast<jsize>(units.size()));
}

std::string JniHelper::toStdString(JNIEnv* env, jstring text) {
    if (!text) return std::string();
    const jsize length = env->GetStringLength(text);
    std::u16string units(static_cast<size_t>(length), u'\0');
    env->GetStringRegion(text, 0, length, reinterpret_cast<jchar*>(units.data()));
    if (clearException(env)) return std::string();
    return Utf8::fromUtf16(units);
}

}  // namespace engine
