/*
 * Compresses text, checks that the result is a zlib stream and inflates it back to the same bytes,
 * also for empty and highly repetitive input.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/ZipUtils.h"

namespace {

using engine::ZipUtils;

TEST(ZipUtilsCompressTest, CompressesTextAsAZlibStreamThatInflatesBack) {
    const std::string texts[] = {"{\"fbid\":\"1234567890\"}", "", std::string(100000, 'a')};
    for (const std::string& text : texts) {
        const auto packed = ZipUtils::compress(text);
        ASSERT_GE(packed.size(), 2u);
        // 0x78 names deflate with a 32 KB window; with 0x9C it makes 30876, a multiple of 31 as
        // zlib requires.
        EXPECT_EQ(packed[0], 0x78);
        EXPECT_EQ(packed[1], 0x9C);
        EXPECT_TRUE(ZipUtils::isZlib(packed.data(), packed.size()));
        const auto unpacked = ZipUtils::inflate(packed.data(), packed.size());
        ASSERT_TRUE(unpacked);
        EXPECT_EQ(std::string(unpacked->begin(), unpacked->end()), text);
    }
}

}  // namespace
