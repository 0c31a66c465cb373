#pragma once
// Every call into the app's Java side goes through here: a static method looked up by class path
// (JNI slash form), name and JNI signature. Two back-ends sit below with no difference above: the
// JNI one inside the app, and a host one for desktop runs and tests that records the calls and
// gives scripted answers. Main thread only. A missing class or method, or a call that throws, gives
// the operation's default (false, 0, the empty text, no object).
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

using JavaArg = std::variant<bool, int, std::string>;

// A field to read from an object that Java returned, with its JNI signature:
// "Z", "I", "Ljava/lang/String;" or "[B".
struct JavaField {
    std::string name;
    std::string signature;
};
// A null byte array or a missing field reads as std::monostate; a null string as the empty text.
using JavaFieldValue = std::variant<std::monostate, bool, int, std::string, std::vector<unsigned char>>;
using JavaRecord = std::map<std::string, JavaFieldValue>;

// What a call gave back: nothing (void), a boolean, an int, a text, or an object's fields.
using JavaResult = std::variant<std::monostate, bool, int, std::string, JavaRecord>;

struct JavaCall {
    std::string className;
    std::string method;
    std::string signature;
    std::vector<JavaArg> args;
    bool operator==(const JavaCall& other) const {
        return className == other.className && method == other.method && signature == other.signature &&
               args == other.args;
    }
};

class JavaBridge {
public:
    static JavaBridge* getInstance();
    static void setInstance(std::unique_ptr<JavaBridge> bridge);
    // Tests: back to a fresh host back-end.
    static void resetInstance();

    virtual ~JavaBridge() = default;

    // Nothing when the method is missing or threw; for an object-returning method also when Java
    // returned null. `fields` are read from a returned object.
    virtual std::optional<JavaResult> call(const JavaCall& call, const std::vector<JavaField>& fields) = 0;
    // Whether the static method can be called, without calling it.
    virtual bool hasMethod(const std::string& className, const std::string& method, const std::string& signature) = 0;

    // Typed calls; each returns the default on a miss.
    bool callVoid(const char* className, const char* method, const char* signature, std::vector<JavaArg> args = {});
    bool callBool(const char* className, const char* method, const char* signature, std::vector<JavaArg> args = {});
    int callInt(const char* className, const char* method, const char* signature, std::vector<JavaArg> args = {});
    std::string callString(const char* className, const char* method, const char* signature,
                           std::vector<JavaArg> args = {});
    std::optional<JavaRecord> callObject(const char* className, const char* method, const char* signature,
                                         std::vector<JavaArg> args, const std::vector<JavaField>& fields);

    // A text argument; null is the empty text.
    static JavaArg text(const char* value) { return std::string(value ? value : ""); }
};
