/*
 * Converts bytes to Base64 text and back. Both directions work on groups of 24 bits, which are
 * three bytes or four symbols of six bits. decode skips blanks but is otherwise strict: a wrong
 * length, a foreign symbol or misplaced padding gives nullopt, while empty text gives an empty
 * vector.
 */
#include "engine/Base64.h"

#include <string>

namespace engine {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int valueOf(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

bool isBlank(char c) { return c == '\n' || c == '\r' || c == ' ' || c == '\t'; }

}  // namespace

std::string Base64::encode(const unsigned char* data, size_t length) {
    std::string out;
    // Rounds up to whole groups: 4 bytes give 6 / 3 * 4 = 8 symbols.
    out.reserve((length + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= length; i += 3) {
        // "Man" is 0x4D616E, which splits into 19, 22, 5 and 46, or "TWFu".
        const unsigned int group = (unsigned(data[i]) << 16) | (unsigned(data[i + 1]) << 8) | data[i + 2];
        out += kAlphabet[(group >> 18) & 63u];
        out += kAlphabet[(group >> 12) & 63u];
        out += kAlphabet[(group >> 6) & 63u];
        out += kAlphabet[group & 63u];
    }
    // One or two bytes remain, and the missing ones count as zero. A lone "M" gives 19 and 16,
    // then two pads: "TQ==".
    if (const size_t rest = length - i; rest > 0) {
        const unsigned int group = (unsigned(data[i]) << 16) | (rest == 2 ? unsigned(data[i + 1]) << 8 : 0u);
        out += kAlphabet[(group >> 18) & 63u];
        out += kAlphabet[(group >> 12) & 63u];
        out += rest == 2 ? kAlphabet[(group >> 6) & 63u] : '=';
        out += '=';
    }
    return out;
}

std::optional<std::vector<unsigned char>> Base64::decode(std::string_view text) {
    std::string symbols;
    symbols.reserve(text.size());
    for (char c : text) {
        if (!isBlank(c)) symbols.push_back(c);
    }
    // Counted after blanks are dropped, so wrapped lines pass but text without its padding does
    // not.
    if (symbols.size() % 4 != 0) return std::nullopt;

    std::vector<unsigned char> out;
    out.reserve(symbols.size() / 4 * 3);
    for (size_t i = 0; i < symbols.size(); i += 4) {
        const bool last = i + 4 == symbols.size();
        int padding = 0;
        unsigned int group = 0;
        for (size_t j = 0; j < 4; ++j) {
            const char c = symbols[i + j];
            int value = 0;
            if (c == '=') {
                // Padding only at the end of the last group, and at most two.
                if (!last || j < 2) return std::nullopt;
                ++padding;
            } else {
                if (padding > 0) return std::nullopt;
                value = valueOf(c);
                if (value < 0) return std::nullopt;
            }
            // A pad shifts in six zero bits, which keeps the real symbols at their places in the
            // group.
            group = (group << 6) | static_cast<unsigned int>(value);
        }
        // Bits that padding leaves over must be zero in canonical text.
        if (padding == 1 && (group & 0xffu) != 0) return std::nullopt;
        // "TQ==" gives 0x4D0000 and passes; "TR==" gives 0x4D1000 and is refused, though both
        // would decode to "M".
        if (padding == 2 && (group & 0xffffu) != 0) return std::nullopt;
        out.push_back(static_cast<unsigned char>(group >> 16));
        if (padding < 2) out.push_back(static_cast<unsigned char>((group >> 8) & 0xffu));
        if (padding < 1) out.push_back(static_cast<unsigned char>(group & 0xffu));
    }
    return out;
}

}  // namespace engine
