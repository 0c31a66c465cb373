#include <gtest/gtest.h>

#include <string>

#include "engine/Base64.h"
#include "engine/Zlib.h"

namespace {

using engine::Base64;
using engine::Zlib;

TEST(Base64Test, EncodesTheStandardVectors) {
    const std::pair<const char*, const char*> cases[] = {{"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},
                                                         {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="},
                                                         {"foobar", "Zm9vYmFy"}};
    for (const auto& [plain, encoded] : cases) {
        EXPECT_EQ(Base64::encode(std::string(plain)), encoded);
        const auto decoded = Base64::decode(encoded);
        ASSERT_TRUE(decoded);
        EXPECT_EQ(std::string(decoded->begin(), decoded->end()), plain);
    }
}

TEST(Base64Test, RoundTripsEveryByteWithPlusAndSlash) {
    std::string bytes;
    for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
    const std::string text = Base64::encode(bytes);
    EXPECT_NE(text.find('+'), std::string::npos);
    EXPECT_NE(text.find('/'), std::string::npos);
    const auto decoded = Base64::decode(text);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(std::string(decoded->begin(), decoded->end()), bytes);
}

TEST(Base64Test, RejectsTextThatIsNotCanonical) {
    const char* bad[] = {"Zg=", "Zg", "Zm9v\n", "Zm 9v", "Zm9-", "Zm9_", "=Zg=", "Z===", "Zg==Zm9v", "Zm=v", "Zh==",
                         "Zm9=", "\xC3\xA9\xC3\xA9"};
    for (const char* text : bad) EXPECT_FALSE(Base64::decode(text)) << text;
}

TEST(ZlibTest, CompressesTextAsAZlibStreamThatInflatesBack) {
    const std::string text = "{\"fbid\":\"1234567890\"}";
    const auto packed = Zlib::compress(text);
    ASSERT_GE(packed.size(), 2u);
    EXPECT_EQ(packed[0], 0x78);
    EXPECT_EQ(packed[1], 0x9C);
    const auto unpacked = Zlib::uncompress(packed.data(), packed.size(), 1024);
    ASSERT_TRUE(unpacked);
    EXPECT_EQ(std::string(unpacked->begin(), unpacked->end()), text);
    EXPECT_FALSE(Zlib::compress("").empty());
}

TEST(ZlibTest, RefusesDamagedTruncatedTrailingAndOversizedStreams) {
    const std::string text(5000, 'a');
    auto packed = Zlib::compress(text);
    EXPECT_FALSE(Zlib::uncompress(packed.data(), packed.size() - 1, 10000));
    EXPECT_FALSE(Zlib::uncompress(packed.data(), packed.size(), 4999));
    EXPECT_TRUE(Zlib::uncompress(packed.data(), packed.size(), 5000));
    auto trailing = packed;
    trailing.push_back(0);
    EXPECT_FALSE(Zlib::uncompress(trailing.data(), trailing.size(), 10000));
    packed[3] ^= 0xFF;
    EXPECT_FALSE(Zlib::uncompress(packed.data(), packed.size(), 10000));
    EXPECT_FALSE(Zlib::uncompress("", 0, 10));
}

}  // namespace
