/*
 * Checks conversion between UTF-8 and UTF-16 both ways: sound text must come back byte for byte,
 * and broken input must turn into U+FFFD rather than vanish.
 */
#include <gtest/gtest.h>

#include "engine/Utf8.h"

namespace {

using engine::Utf8;

TEST(Utf8Test, RoundTripsEveryPlane) {
    const std::string texts[] = {
        "", "plain", "na\xC3\xAFve", "\xE2\x82\xAC 5", "\xF0\x9F\x8E\x88", std::string("a\0b", 3)};
    for (const std::string& text : texts) EXPECT_EQ(Utf8::fromUtf16(Utf8::toUtf16(text)), text);
    // U+1F388 minus 0x10000 is 0xF388; its upper ten bits, 0x3C, give 0xD83C and its lower ten,
    // 0x388, give 0xDF88.
    EXPECT_EQ(Utf8::toUtf16("\xF0\x9F\x8E\x88"), (std::u16string{0xD83C, 0xDF88}));
}

TEST(Utf8Test, BrokenInputBecomesReplacementCharacters) {
    // Each refused byte gives its own U+FFFD, so a bad four-byte sequence yields four.
    const std::pair<std::string, std::u16string> cases[] = {
        {"\xFF", u"\uFFFD"},                                // not a lead byte
        {"a\xC3", u"a\uFFFD"},                              // cut short
        {"\xC0\xAF", u"\uFFFD\uFFFD"},                      // overlong
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},            // encoded surrogate
        {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // beyond U+10FFFF
    };
    for (const auto& [text, units] : cases) EXPECT_EQ(Utf8::toUtf16(text), units);
    EXPECT_EQ(Utf8::fromUtf16(std::u16string{u'x', 0xD800}), "x\xEF\xBF\xBD");
    EXPECT_EQ(Utf8::fromUtf16(std::u16string{0xDC00, u'y'}), "\xEF\xBF\xBDy");
}

}  // namespace
