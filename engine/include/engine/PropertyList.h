#pragma once
// Reads XML property lists (the sprite-sheet and particle format): dict, array, key, string,
// integer, real, true, false, and date and data as strings. Nesting deeper than kMaxDepth is
// refused, so hostile files cannot exhaust the stack.
#include <optional>
#include <string>

#include "engine/PlistValue.h"

namespace engine {

class PropertyList {
public:
    static constexpr int kMaxDepth = 64;

    // The root value; empty (logged with the place of the fault) when the text is no property list.
    static std::optional<PlistValue> parse(const std::string& xml);
    // The file found through FileUtils; empty (logged) when it is missing or malformed.
    static std::optional<PlistValue> parseFile(const std::string& name);

private:
    struct Tag {
        std::string name;
        bool closing = false;
        bool selfClosing = false;
    };

    explicit PropertyList(const std::string& xml) : _xml(xml) {}
    bool parseDocument(PlistValue* root);
    bool parseValue(const Tag& tag, PlistValue* out, int depth);
    bool parseDictionary(PlistValue* out, int depth);
    bool parseArray(PlistValue* out, int depth);
    bool parseText(const Tag& tag, std::string* text);
    bool expectClosing(const std::string& name);
    bool readTag(Tag* tag);
    bool readText(std::string* text);
    bool skipMarkup();
    bool fail(const std::string& message);

    const std::string& _xml;
    size_t _position = 0;
    std::string _error;
};

}  // namespace engine
