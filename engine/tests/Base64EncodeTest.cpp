/*
 * Holds the encoder to known pairs, then checks it against the decoder. A mistake shared by both
 * sides could pass the round trip, but not the fixed pairs.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/Base64.h"

namespace {

using engine::Base64;

TEST(Base64EncodeTest, EncodesTheStandardVectors) {
    const std::pair<const char*, const char*> cases[] = {{"", ""},
                                                         {"f", "Zg=="},
                                                         {"fo", "Zm8="},
                                                         {"foo", "Zm9v"},
                                                         {"foob", "Zm9vYg=="},
                                                         {"fooba", "Zm9vYmE="},
                                                         {"foobar", "Zm9vYmFy"}};
    for (const auto& [plain, encoded] : cases) EXPECT_EQ(Base64::encode(std::string(plain)), encoded);
}

TEST(Base64EncodeTest, RoundTripsEveryByteWithPlusAndSlashAndNoLineBreaks) {
    std::string bytes;
    // Four rounds give 1024 bytes. Since 256 leaves 1 over when divided by 3, a new round starts
    // at a different place in the three-byte groups. The text is 1368 characters, long enough for
    // line wrapping to show.
    for (int round = 0; round < 4; ++round)
        for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
    const std::string text = Base64::encode(bytes);
    EXPECT_NE(text.find('+'), std::string::npos);
    EXPECT_NE(text.find('/'), std::string::npos);
    EXPECT_EQ(text.find('\n'), std::string::npos);
    const auto decoded = Base64::decode(text);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(std::string(decoded->begin(), decoded->end()), bytes);
}

}  // namespace
