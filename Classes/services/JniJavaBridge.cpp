/*
 * Runs a JavaCall through JNI: the signature is split into parameter types, the static method is
 * looked up, the arguments become jvalues, and the JNI function that fits the return type is
 * called. This happens inside a local frame that is popped at the end, so results are copied into
 * C++ values before that. The load hook stores the VM and then installs this back-end as the
 * bridge.
 */
#include "services/JniJavaBridge.h"

#include <jni.h>

#include "engine/JniHelper.h"
#include "engine/Log.h"

using engine::JniHelper;

namespace {

constexpr const char* kTag = "JavaBridge";
// The number of local references asked for per call; the class, text arguments, the returned
// object and its object fields all draw on it.
constexpr jint kLocalFrame = 32;
constexpr const char* kString = "Ljava/lang/String;";

// The parameter types of a signature, one JNI type text each; empty on a malformed signature.
std::optional<std::vector<std::string>> parameters(const std::string& signature) {
    if (signature.empty() || signature[0] != '(') return std::nullopt;
    std::vector<std::string> out;
    size_t i = 1;
    while (i < signature.size() && signature[i] != ')') {
        // Array marks belong to the type after them, so "(I[BLjava/lang/String;)V" splits into
        // "I", "[B" and "Ljava/lang/String;".
        size_t end = i;
        while (end < signature.size() && signature[end] == '[') ++end;
        if (end >= signature.size()) return std::nullopt;
        if (signature[end] == 'L') {
            end = signature.find(';', end);
            if (end == std::string::npos) return std::nullopt;
        }
        out.push_back(signature.substr(i, end - i + 1));
        i = end + 1;
    }
    // The text ended before a ')' was found. "()V" passes with an empty list, which differs from
    // nullopt.
    if (i >= signature.size()) return std::nullopt;
    return out;
}

// Type and argument must match exactly: an int for a "Z" is refused, and so is any argument for a
// type not handled here, such as "J". On false the values may be partly filled and must not be
// used.
bool convertArgs(JNIEnv* env, const std::vector<std::string>& types, const std::vector<JavaArg>& args,
                 std::vector<jvalue>* values) {
    if (types.size() != args.size()) return false;
    for (size_t i = 0; i < args.size(); ++i) {
        jvalue value{};
        if (types[i] == "Z" && std::holds_alternative<bool>(args[i])) {
            value.z = std::get<bool>(args[i]) ? JNI_TRUE : JNI_FALSE;
        } else if (types[i] == "I" && std::holds_alternative<int>(args[i])) {
            value.i = std::get<int>(args[i]);
        } else if (types[i] == kString && std::holds_alternative<std::string>(args[i])) {
            value.l = JniHelper::newString(env, std::get<std::string>(args[i]));
            // The exception is cleared first, so it does not stay pending when the null string
            // makes this return.
            if (JniHelper::clearException(env) || !value.l) return false;
        } else {
            return false;
        }
        values->push_back(value);
    }
    return true;
}

JavaFieldValue readField(JNIEnv* env, jobject object, jclass type, const JavaField& field) {
    jfieldID id = env->GetFieldID(type, field.name.c_str(), field.signature.c_str());
    // GetFieldID throws when the field does not exist; cleared here, the error costs this one
    // field and the rest of the record can still be read.
    if (JniHelper::clearException(env) || !id) {
        engine::log(engine::LogLevel::Warning, kTag, "Java field %s %s not found", field.name.c_str(),
                    field.signature.c_str());
        return {};
    }
    if (field.signature == "Z") return env->GetBooleanField(object, id) != JNI_FALSE;
    if (field.signature == "I") return static_cast<int>(env->GetIntField(object, id));
    if (field.signature == kString) {
        return JniHelper::toStdString(env, static_cast<jstring>(env->GetObjectField(object, id)));
    }
    if (field.signature == "[B") {
        auto array = static_cast<jbyteArray>(env->GetObjectField(object, id));
        if (!array) return {};
        // The bytes are copied out, so the value stays valid after the local frame and its array
        // reference are gone.
        std::vector<unsigned char> bytes(static_cast<size_t>(env->GetArrayLength(array)));
        env->GetByteArrayRegion(array, 0, static_cast<jsize>(bytes.size()), reinterpret_cast<jbyte*>(bytes.data()));
        if (JniHelper::clearException(env)) return {};
        return bytes;
    }
    return {};
}

// `returned` must not be empty, as its first character is read, and must come from the signature
// used for the lookup, because JNI needs the call function to fit the method's return type.
std::optional<JavaResult> invoke(const JniHelper::StaticMethod& info, const JavaCall& call, const std::string& returned,
                                 const std::vector<jvalue>& values, const std::vector<JavaField>& fields) {
    JNIEnv* env = info.env;
    const jvalue* args = values.data();
    std::optional<JavaResult> result;
    // A return type without a branch, such as "J" or an array, calls nothing and gives no result.
    if (returned == "V") {
        env->CallStaticVoidMethodA(info.classID, info.methodID, args);
        result = JavaResult();
    } else if (returned == "Z") {
        result = JavaResult(env->CallStaticBooleanMethodA(info.classID, info.methodID, args) != JNI_FALSE);
    } else if (returned == "I") {
        result = JavaResult(static_cast<int>(env->CallStaticIntMethodA(info.classID, info.methodID, args)));
    } else if (returned == kString) {
        auto text = static_cast<jstring>(env->CallStaticObjectMethodA(info.classID, info.methodID, args));
        // ExceptionCheck only looks: the text is left unread after a throw, and the exception
        // stays for the shared clearing below.
        if (!env->ExceptionCheck()) result = JavaResult(JniHelper::toStdString(env, text));
    } else if (returned[0] == 'L') {
        jobject object = env->CallStaticObjectMethodA(info.classID, info.methodID, args);
        // A null object leaves the result empty, which callers see as no object.
        if (!env->ExceptionCheck() && object) {
            jclass type = env->GetObjectClass(object);
            JavaRecord record;
            for (const JavaField& field : fields) record[field.name] = readField(env, object, type, field);
            result = JavaResult(std::move(record));
        }
    }
    // Checked after every branch, because a boolean or int call that threw has already stored a
    // meaningless value, which this return discards.
    if (JniHelper::clearException(env)) {
        engine::log(engine::LogLevel::Warning, kTag, "%s.%s threw", call.className.c_str(), call.method.c_str());
        return std::nullopt;
    }
    return result;
}

}  // namespace

std::optional<JavaResult> JniJavaBridge::call(const JavaCall& call, const std::vector<JavaField>& fields) {
    JNIEnv* env = JniHelper::getEnv();
    if (!env) return std::nullopt;
    const auto types = parameters(call.signature);
    const std::string returned = call.signature.substr(call.signature.find(')') + 1);
    if (!types || returned.empty()) {
        engine::log(engine::LogLevel::Error, kTag, "malformed signature %s", call.signature.c_str());
        return std::nullopt;
    }
    // When the push fails there is no frame to pop, so returning here is right. Once it succeeds,
    // every path has to reach PopLocalFrame below.
    if (env->PushLocalFrame(kLocalFrame) != JNI_OK) {
        JniHelper::clearException(env);
        return std::nullopt;
    }
    std::optional<JavaResult> result;
    JniHelper::StaticMethod info;
    std::vector<jvalue> values;
    if (!JniHelper::getStaticMethodInfo(info, call.className.c_str(), call.method.c_str(), call.signature.c_str())) {
        // The lookup logged the miss.
    } else if (!convertArgs(env, *types, call.args, &values)) {
        engine::log(engine::LogLevel::Error, kTag, "arguments do not match %s.%s%s", call.className.c_str(),
                    call.method.c_str(), call.signature.c_str());
    } else {
        result = invoke(info, call, returned, values, fields);
    }
    // Releases all local references made since the push; null means that none is carried over to
    // the outer frame.
    env->PopLocalFrame(nullptr);
    return result;
}

bool JniJavaBridge::hasMethod(const std::string& className, const std::string& method, const std::string& signature) {
    JniHelper::StaticMethod info;
    if (!JniHelper::getStaticMethodInfo(info, className.c_str(), method.c_str(), signature.c_str())) return false;
    // No local frame is pushed here, so the class reference from the lookup is deleted by hand.
    info.env->DeleteLocalRef(info.classID);
    return true;
}

// The app's Java side loads this library with System.loadLibrary("bubbles"); linked into a
// program, the JDK finds it through JNI_OnLoad_bubbles instead. Either way the VM and the app's
// class loader are kept, and calls go to Java from then on.
namespace {
jint onLoad(JavaVM* vm) {
    // The VM has to be stored before getEnv can use it, and the class loader is set before the
    // bridge that looks classes up is installed.
    JniHelper::setJavaVM(vm);
    if (JNIEnv* env = JniHelper::getEnv()) JniHelper::setClassLoaderFrom(env, "plinkora/JubravaActivity");
    JavaBridge::setInstance(std::make_unique<JniJavaBridge>());
    // The VM refuses to load a library that returns a JNI version it does not support.
    return JNI_VERSION_1_8;
}
}  // namespace

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) { return onLoad(vm); }
extern "C" JNIEXPORT jint JNICALL JNI_OnLoad_bubbles(JavaVM* vm, void*) { return onLoad(vm); }
