/*
 * Checks the XXTEA functions and the helpers that wrap service data with them. It covers output
 * sizes and round trips, how keys are brought to 16 bytes, which inputs decryption refuses, and
 * the Base64 forms that RazuzezEvuder produces.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/Base64.h"
#include "services/RazuzezEvuder.h"
#include "services/ServiceSettings.h"
#include "services/Xxtea.h"

namespace {

const unsigned char* bytes(const std::string& text) { return reinterpret_cast<const unsigned char*>(text.data()); }

TEST(XxteaTest, OutputHoldsTheWordsAndTheLengthWord) {
    const std::string key = "0123456789abcdef";
    // Text length and output size: the text is rounded up to whole 4-byte words, and one more word
    // holds the length. So 5 bytes give 8 + 4 = 12, and 9 give 12 + 4 = 16.
    const std::pair<size_t, size_t> sizes[] = {{0, 4}, {1, 8}, {4, 8}, {5, 12}, {8, 12}, {9, 16}};
    for (const auto& [length, sealed] : sizes) {
        const std::string text(length, 'x');
        const auto out = xxtea_encrypt(bytes(text), text.size(), bytes(key), key.size());
        EXPECT_EQ(out.size(), sealed) << length;
        const auto back = xxtea_decrypt(out.data(), out.size(), bytes(key), key.size());
        ASSERT_TRUE(back) << length;
        EXPECT_EQ(std::string(back->begin(), back->end()), text);
    }
}

TEST(XxteaTest, ShortKeysArePaddedWithZerosAndLongKeysCut) {
    const std::string text = "token";
    const std::string shortKey = "abc";
    // The explicit 16 is needed, as a plain C string would end at the first zero.
    const std::string padded("abc\0\0\0\0\0\0\0\0\0\0\0\0\0", 16);
    EXPECT_EQ(xxtea_encrypt(bytes(text), 5, bytes(shortKey), 3), xxtea_encrypt(bytes(text), 5, bytes(padded), 16));
    const std::string longKey = "0123456789abcdefXYZ";
    EXPECT_EQ(xxtea_encrypt(bytes(text), 5, bytes(longKey), 19), xxtea_encrypt(bytes(text), 5, bytes(longKey), 16));
}

TEST(XxteaTest, DecryptRefusesBrokenInput) {
    const std::string key = "0123456789abcdef";
    const std::string text = "hello";
    auto sealed = xxtea_encrypt(bytes(text), text.size(), bytes(key), key.size());
    // 7 bytes are not a whole number of words, and 0 bytes hold no length word.
    EXPECT_FALSE(xxtea_decrypt(sealed.data(), 7, bytes(key), key.size()));
    EXPECT_FALSE(xxtea_decrypt(sealed.data(), 0, bytes(key), key.size()));
    const std::string other = "fedcba9876543210";
    EXPECT_FALSE(xxtea_decrypt(sealed.data(), sealed.size(), bytes(other), other.size()));
}

TEST(XxteaTest, BodiesAreZlibStreamsInBase64) {
    const std::string body = RazuzezEvuder::ZipData("{\"fbid\":\"1\"}");
    const auto packed = engine::Base64::decode(body);
    ASSERT_TRUE(packed);
    ASSERT_GE(packed->size(), 2u);
    // 0x78 0x9C is the usual zlib header for a 32K window and default compression.
    EXPECT_EQ((*packed)[0], 0x78);
    EXPECT_EQ((*packed)[1], 0x9C);
}

TEST(XxteaTest, NoTokenKeyNoEncryption) {
    ServiceSettings::setTokenKey("");
    EXPECT_EQ(RazuzezEvuder::Encrypt("token"), "");
    ServiceSettings::setTokenKey("0123456789abcdef");
    // "token" has 5 bytes: 8 for the text plus 4 for the length.
    EXPECT_EQ(engine::Base64::decode(RazuzezEvuder::Encrypt("token"))->size(), 12u);
    // The key is shared state and would otherwise carry over into later tests.
    ServiceSettings::reset();
}

}  // namespace
