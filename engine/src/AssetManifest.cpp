/*
 * Reads asset sizes from text lines of the form "name width height" and answers lookups by name.
 * parse trims each line, peels the numbers off its end and stores what is left through add; find
 * gives nullopt for an unknown name.
 */
#include "engine/AssetManifest.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

#include "engine/Log.h"

namespace engine {
namespace {

constexpr const char* kBlanks = " \t\r";

std::string trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// Splits off the last blank-separated field of `text`, which keeps the rest.
bool takeLastNumber(std::string& text, float* value) {
    const size_t blank = text.find_last_of(kBlanks);
    if (blank == std::string::npos) return false;
    const std::string field = text.substr(blank + 1);
    char* end = nullptr;
    *value = std::strtof(field.c_str(), &end);
    // The whole field must be a finite number above zero: "64px", "inf", "0" and "-3" all fail.
    if (field.empty() || *end != '\0' || !std::isfinite(*value) || *value <= 0.f) return false;
    text = trimmed(text.substr(0, blank));
    return true;
}

}  // namespace

// The name may hold blanks: the size is the last two fields.
void AssetManifest::parse(const std::string& text) {
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        std::string rest = trimmed(line);
        if (rest.empty() || rest[0] == '#') continue;
        float width = 0.f;
        float height = 0.f;
        // Height comes off first because it is last. "hero idle.png 64 32" yields 32, then 64, and
        // leaves "hero idle.png"; "64 32" fails on the second call, having no blank left.
        if (!takeLastNumber(rest, &height) || !takeLastNumber(rest, &width) || rest.empty()) {
            log(LogLevel::Warning, "AssetManifest", "line %d skipped: '%s'", number, trimmed(line).c_str());
            continue;
        }
        add(rest, Size(width, height));
    }
}

// A name listed again takes the later size.
void AssetManifest::add(const std::string& name, const Size& size) { _sizes[name] = size; }

std::optional<Size> AssetManifest::find(const std::string& name) const {
    auto it = _sizes.find(name);
    if (it == _sizes.end()) return std::nullopt;
    return it->second;
}

}  // namespace engine
