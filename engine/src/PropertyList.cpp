/*
 * Reads an XML property list into a PlistValue tree with a small recursive-descent parser. One
 * PropertyList object serves one parse: _position is the cursor into _xml that the reading methods
 * share and move forward, and _error holds the first failure. parseDocument() handles the outer
 * element, parseValue() chooses by tag name, and dictionaries and arrays call back into it for
 * their contents. Each step returns false on failure, and callers pass that straight up, so
 * parse() logs once and returns nullopt.
 */
#include "engine/PropertyList.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <unordered_map>

#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace engine {
namespace {

constexpr const char* kTag = "PropertyList";

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string trimmed(const std::string& text) {
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && isBlank(text[begin])) ++begin;
    while (end > begin && isBlank(text[end - 1])) --end;
    return text.substr(begin, end - begin);
}

// Writes one code point as one to four bytes, six bits in each byte after the first. For 0xe9 the
// lead byte is 0xc0 | 3 = 0xc3 and the next is 0x80 | 0x29 = 0xa9.
void appendUtf8(std::string* out, unsigned long code) {
    if (code < 0x80) {
        out->push_back(static_cast<char>(code));
    } else if (code < 0x800) {
        out->push_back(static_cast<char>(0xc0 | (code >> 6)));
        out->push_back(static_cast<char>(0x80 | (code & 0x3f)));
    } else if (code < 0x10000) {
        out->push_back(static_cast<char>(0xe0 | (code >> 12)));
        out->push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3f)));
        out->push_back(static_cast<char>(0x80 | (code & 0x3f)));
    } else {
        out->push_back(static_cast<char>(0xf0 | (code >> 18)));
        out->push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3f)));
        out->push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3f)));
        out->push_back(static_cast<char>(0x80 | (code & 0x3f)));
    }
}

// Replaces the predefined and numeric character references; false on an unknown one.
bool decodeEntities(const std::string& raw, std::string* out) {
    out->clear();
    for (size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] != '&') {
            out->push_back(raw[i]);
            continue;
        }
        const size_t end = raw.find(';', i);
        // A bare ampersand with no later semicolon is an error, not literal text.
        if (end == std::string::npos) return false;
        const std::string name = raw.substr(i + 1, end - i - 1);
        if (name == "lt") out->push_back('<');
        else if (name == "gt") out->push_back('>');
        else if (name == "amp") out->push_back('&');
        else if (name == "quot") out->push_back('"');
        else if (name == "apos") out->push_back('\'');
        else if (name.size() > 1 && name[0] == '#') {
            const bool hex = name[1] == 'x' || name[1] == 'X';
            const std::string digits = name.substr(hex ? 2 : 1);
            char* stop = nullptr;
            // Cleared because strtoul sets errno on overflow but leaves an old value in place on
            // success.
            errno = 0;
            const unsigned long code = std::strtoul(digits.c_str(), &stop, hex ? 16 : 10);
            // Refuses empty or partly read digits, overflow, the zero character and anything above
            // the last Unicode code point, 0x10ffff.
            if (digits.empty() || *stop != '\0' || errno != 0 || code == 0 || code > 0x10ffff) return false;
            appendUtf8(out, code);
        } else {
            return false;
        }
        // Jumps to the semicolon; the loop's own increment then steps past it.
        i = end;
    }
    return true;
}

}  // namespace

std::optional<PlistValue> PropertyList::parse(const std::string& xml) {
    PropertyList reader(xml);
    PlistValue root;
    if (!reader.parseDocument(&root)) {
        // The position is where reading stopped, which can lie just after the element at fault.
        log(LogLevel::Error, kTag, "malformed property list at byte %zu: %s", reader._position, reader._error.c_str());
        return std::nullopt;
    }
    return root;
}

std::optional<PlistValue> PropertyList::parseFile(const std::string& name) {
    FileUtils* files = FileUtils::getInstance();
    const std::string path = files->fullPathForFilename(name);
    if (path.empty()) {
        log(LogLevel::Error, kTag, "property list '%s' not found", name.c_str());
        return std::nullopt;
    }
    // Malformed content is logged twice: parse() gives the byte and the reason, and the line below
    // adds which file it was.
    std::optional<PlistValue> root = parse(files->getStringFromFile(path));
    if (!root) log(LogLevel::Error, kTag, "property list '%s' not read", path.c_str());
    return root;
}

bool PropertyList::fail(const std::string& message) {
    // Only the first message is kept, since it comes from the place nearest the cause. Returning
    // false lets callers write "return fail(...)".
    if (_error.empty()) _error = message;
    return false;
}

// Accepts a value with or without a surrounding plist element. Apart from blanks and markup,
// nothing may follow the outermost element.
bool PropertyList::parseDocument(PlistValue* root) {
    Tag tag;
    if (!skipMarkup() || !readTag(&tag)) return false;
    const bool wrapped = tag.name == "plist" && !tag.closing;
    if (wrapped) {
        if (tag.selfClosing) return true;
        if (!skipMarkup() || !readTag(&tag)) return false;
        // An empty plist element is valid and leaves root at its default value.
        if (tag.closing && tag.name == "plist") return skipMarkup() && (_position == _xml.size() || fail("text after the end"));
    }
    if (!parseValue(tag, root, 1)) return false;
    if (wrapped && (!skipMarkup() || !expectClosing("plist"))) return false;
    if (!skipMarkup()) return false;
    return _position == _xml.size() || fail("text after the end");
}

// Builds the value whose opening tag has already been read, and consumes everything up to and
// including its closing tag.
bool PropertyList::parseValue(const Tag& tag, PlistValue* out, int depth) {
    // Nesting uses the call stack, so the limit stops a deeply nested document from exhausting it.
    // The root counts as depth 1.
    if (depth > kMaxDepth) return fail("nested too deeply");
    if (tag.closing) return fail("unexpected </" + tag.name + ">");
    if (tag.name == "dict") {
        if (tag.selfClosing) {
            *out = PlistValue::dictionary({});
            return true;
        }
        return parseDictionary(out, depth);
    }
    if (tag.name == "array") {
        if (tag.selfClosing) {
            *out = PlistValue::array({});
            return true;
        }
        return parseArray(out, depth);
    }
    if (tag.name == "true" || tag.name == "false") {
        // Both <true/> and <true></true> are accepted, but nothing may stand between the two tags
        // of the long form, not even blanks.
        if (!tag.selfClosing && !expectClosing(tag.name)) return false;
        *out = PlistValue::boolean(tag.name == "true");
        return true;
    }
    std::string text;
    // Dates and binary data are kept as text. Data stays Base64 for the caller to decode and loses
    // only its outer blanks, while strings keep theirs.
    if (tag.name == "string" || tag.name == "date" || tag.name == "data") {
        if (!parseText(tag, &text)) return false;
        *out = PlistValue::string(tag.name == "data" ? trimmed(text) : text);
        return true;
    }
    if (tag.name == "integer" || tag.name == "real") {
        if (!parseText(tag, &text)) return false;
        const std::string number = trimmed(text);
        char* stop = nullptr;
        errno = 0;
        if (tag.name == "integer") {
            const long long value = std::strtoll(number.c_str(), &stop, 10);
            // The whole text must be a number: "12" passes, while "12px" stops at the p and is
            // refused, as are an empty element and a number beyond 64 bits.
            if (number.empty() || *stop != '\0' || errno != 0) return fail("bad integer '" + number + "'");
            *out = PlistValue::integer(value);
        } else {
            const double value = std::strtod(number.c_str(), &stop);
            if (number.empty() || *stop != '\0') return fail("bad real '" + number + "'");
            *out = PlistValue::real(value);
        }
        return true;
    }
    return fail("unknown element <" + tag.name + ">");
}

bool PropertyList::parseDictionary(PlistValue* out, int depth) {
    PlistValue::Dictionary entries;
    // Maps each key to its index in entries, so a repeat is found without searching the list. With
    // a=1, b=2, a=3 the result is a=3, b=2.
    std::unordered_map<std::string, size_t> positions;
    for (;;) {
        Tag tag;
        if (!skipMarkup() || !readTag(&tag)) return false;
        if (tag.closing && tag.name == "dict") break;
        // Keys and values must alternate. A key with no value fails in parseValue(), which meets
        // the closing tag instead.
        if (tag.name != "key" || tag.closing) return fail("expected <key> in <dict>");
        std::string key;
        // Key text is not trimmed, so blanks inside the element belong to the key.
        if (!parseText(tag, &key)) return false;
        Tag valueTag;
        if (!skipMarkup() || !readTag(&valueTag)) return false;
        PlistValue value;
        if (!parseValue(valueTag, &value, depth + 1)) return false;
        // A repeated key keeps its first place and takes the last value.
        const auto [position, added] = positions.try_emplace(key, entries.size());
        if (added) {
            entries.emplace_back(std::move(key), std::move(value));
        } else {
            entries[position->second].second = std::move(value);
        }
    }
    *out = PlistValue::dictionary(std::move(entries));
    return true;
}

bool PropertyList::parseArray(PlistValue* out, int depth) {
    PlistValue::Array items;
    for (;;) {
        Tag tag;
        if (!skipMarkup() || !readTag(&tag)) return false;
        // Any other closing tag goes on to parseValue(), which refuses it.
        if (tag.closing && tag.name == "array") break;
        PlistValue value;
        if (!parseValue(tag, &value, depth + 1)) return false;
        items.push_back(std::move(value));
    }
    *out = PlistValue::array(std::move(items));
    return true;
}

bool PropertyList::parseText(const Tag& tag, std::string* text) {
    text->clear();
    // A self-closing element counts as empty text, with no closing tag to look for.
    if (tag.selfClosing) return true;
    return readText(text) && expectClosing(tag.name);
}

// Reads the next tag with no blanks skipped before it, so callers that allow blanks there call
// skipMarkup() first.
bool PropertyList::expectClosing(const std::string& name) {
    Tag tag;
    if (!readTag(&tag)) return false;
    if (!tag.closing || tag.name != name) return fail("expected </" + name + ">");
    return true;
}

// Reads one tag at the cursor and leaves the cursor just after its ">". Attributes are dropped:
// <plist version="1.0"> gives the name "plist".
bool PropertyList::readTag(Tag* tag) {
    if (_position >= _xml.size() || _xml[_position] != '<') return fail("expected an element");
    const size_t end = _xml.find('>', _position);
    if (end == std::string::npos) return fail("unterminated element");
    std::string inside = _xml.substr(_position + 1, end - _position - 1);
    _position = end + 1;
    // The slashes are taken off before the name is cut out, so "/dict" becomes a closing "dict"
    // and "true/" a self-closing "true".
    tag->closing = !inside.empty() && inside[0] == '/';
    if (tag->closing) inside.erase(0, 1);
    tag->selfClosing = !inside.empty() && inside.back() == '/';
    if (tag->selfClosing) inside.pop_back();
    size_t nameEnd = 0;
    while (nameEnd < inside.size() && !isBlank(inside[nameEnd])) ++nameEnd;
    tag->name = inside.substr(0, nameEnd);
    // A tag cannot both close an element and be self-closing, so </a/> is refused.
    if (tag->name.empty() || (tag->closing && tag->selfClosing)) return fail("malformed element");
    return true;
}

// Character data up to the next element, with comments skipped and CDATA sections taken as they are.
bool PropertyList::readText(std::string* text) {
    // The text is gathered in pieces, because comments and CDATA sections may split it: "a<!-- x
    // -->b" gives "ab". On success the cursor rests on the "<" of the next tag, ready for
    // expectClosing().
    std::string raw;
    for (;;) {
        const size_t open = _xml.find('<', _position);
        if (open == std::string::npos) return fail("unterminated text");
        std::string decoded;
        // References are decoded piece by piece, so an ampersand inside a CDATA section is never
        // taken for one.
        if (!decodeEntities(_xml.substr(_position, open - _position), &decoded)) return fail("bad character reference");
        raw += decoded;
        _position = open;
        if (_xml.compare(_position, 4, "<!--") == 0) {
            const size_t end = _xml.find("-->", _position + 4);
            if (end == std::string::npos) return fail("unterminated comment");
            _position = end + 3;
        } else if (_xml.compare(_position, 9, "<![CDATA[") == 0) {
            const size_t end = _xml.find("]]>", _position + 9);
            if (end == std::string::npos) return fail("unterminated CDATA");
            raw += _xml.substr(_position + 9, end - _position - 9);
            _position = end + 3;
        } else {
            *text = std::move(raw);
            return true;
        }
    }
}

// Skips blanks, the XML declaration, processing instructions, comments and the document type.
bool PropertyList::skipMarkup() {
    // Repeats until neither a blank nor markup is found. Reaching the end of the input is also
    // success; a caller that needs another element gets its error from readTag().
    for (;;) {
        while (_position < _xml.size() && isBlank(_xml[_position])) ++_position;
        const char* close = nullptr;
        size_t skip = 0;
        if (_xml.compare(_position, 2, "<?") == 0) {
            close = "?>";
            skip = 2;
        } else if (_xml.compare(_position, 4, "<!--") == 0) {
            close = "-->";
            skip = 4;
        } else if (_xml.compare(_position, 9, "<!DOCTYPE") == 0) {
            // No internal subset is expected in a property list; one is skipped up to its "]>".
            const size_t bracket = _xml.find_first_of("[>", _position);
            // Whichever of "[" and ">" comes first decides the ending, because an internal subset
            // contains ">" characters of its own.
            close = bracket != std::string::npos && _xml[bracket] == '[' ? "]>" : ">";
            skip = 9;
        } else {
            return true;
        }
        // The search starts behind the opening characters, so these cannot be taken as part of the
        // ending, as in "<!-->".
        const size_t end = _xml.find(close, _position + skip);
        if (end == std::string::npos) return fail("unterminated markup");
        _position = end + std::strlen(close);
    }
}

}  // namespace engine
