#include <gtest/gtest.h>

#include <zlib.h>

#include <string>
#include <vector>

#include "engine/ZipUtils.h"

namespace {

using engine::ZipUtils;

TEST(ZipUtilsCompressTest, CompressesTextAsAZlibStreamThatInflatesBack) {
    const std::string texts[] = {"{\"fbid\":\"1234567890\"}", "", std::string(100000, 'a')};
    for (const std::string& text : texts) {
        const auto packed = ZipUtils::compress(text);
        ASSERT_GE(packed.size(), 2u);
        EXPECT_EQ(packed[0], 0x78);
        EXPECT_EQ(packed[1], 0x9C);
        EXPECT_TRUE(ZipUtils::isZlib(packed.data(), packed.size()));
        const auto unpacked = ZipUtils::inflate(packed.data(), packed.size());
        ASSERT_TRUE(unpacked);
        EXPECT_EQ(std::string(unpacked->begin(), unpacked->end()), text);
    }
}

TEST(ZipUtilsCompressTest, GivesTheSameBytesAsZlibsCompress) {
    std::string text;
    for (int i = 0; i < 3000; ++i) text += std::to_string(i * 7919 % 1000) + ",";
    for (const std::string& sample : {text, std::string("x"), std::string(300000, 'q')}) {
        uLongf size = compressBound(static_cast<uLong>(sample.size()));
        std::vector<unsigned char> expected(size);
        ASSERT_EQ(::compress(expected.data(), &size, reinterpret_cast<const Bytef*>(sample.data()),
                             static_cast<uLong>(sample.size())),
                  Z_OK);
        expected.resize(size);
        EXPECT_EQ(ZipUtils::compress(sample), expected);
    }
}

}  // namespace
