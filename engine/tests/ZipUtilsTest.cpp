/*
 * Checks that gzip and zlib data inflate through one entry point and that failure comes back as an
 * empty optional with a log line. The good streams come from the test encoder, and the bad ones
 * are made by altering a good one. The last test sets the size limit on both sides of the true
 * size.
 */
#include <gtest/gtest.h>

#include <vector>

#include "LogCapture.h"
#include "TestEncoding.h"
#include "engine/ZipUtils.h"

using engine::ZipUtils;
using engine::testing::TestEncoding;

namespace {

std::vector<unsigned char> sample() {
    std::vector<unsigned char> bytes;
    // The values run through 0 to 250 and repeat after 251 bytes, so the sample compresses well
    // yet is not uniform.
    for (int i = 0; i < 100000; ++i) bytes.push_back(static_cast<unsigned char>((i * 7) % 251));
    return bytes;
}

TEST(ZipUtilsTest, InflatesGzipAndZlibAlike) {
    const std::vector<unsigned char> original = sample();
    for (const auto& packed : {TestEncoding::gzip(original), TestEncoding::zlib(original)}) {
        const auto inflated = ZipUtils::inflate(packed.data(), packed.size());
        ASSERT_TRUE(inflated.has_value());
        EXPECT_EQ(*inflated, original);
    }
    const auto gz = TestEncoding::gzip(original);
    const auto zl = TestEncoding::zlib(original);
    EXPECT_TRUE(ZipUtils::isGzip(gz.data(), gz.size()));
    EXPECT_FALSE(ZipUtils::isZlib(gz.data(), gz.size()));
    EXPECT_TRUE(ZipUtils::isZlib(zl.data(), zl.size()));
    EXPECT_FALSE(ZipUtils::isGzip(zl.data(), zl.size()));
}

TEST(ZipUtilsTest, InflatesAnEmptyStream) {
    const auto packed = TestEncoding::gzip({});
    const auto inflated = ZipUtils::inflate(packed.data(), packed.size());
    ASSERT_TRUE(inflated.has_value());
    // Success with no bytes is an optional holding an empty vector, which callers can tell apart
    // from failure.
    EXPECT_TRUE(inflated->empty());
}

TEST(ZipUtilsTest, RefusesDataThatIsNotAWholeSoundStream) {
    engine::testing::LogCapture log;
    const std::vector<unsigned char> packed = TestEncoding::gzip(sample());
    std::vector<unsigned char> truncated(packed.begin(), packed.begin() + static_cast<long>(packed.size() / 2));
    std::vector<unsigned char> damaged = packed;
    // XOR with a nonzero value is sure to change the byte, whatever the encoder wrote there.
    damaged[damaged.size() / 2] ^= 0x55;
    damaged[damaged.size() / 2 + 1] ^= 0xaa;
    std::vector<unsigned char> trailing = packed;
    // The stream itself is whole here; one extra byte behind it is enough for a refusal.
    trailing.push_back(0);
    const std::vector<unsigned char> plain = TestEncoding::bytes("not compressed at all");
    for (const auto& bad : {truncated, damaged, trailing, plain, std::vector<unsigned char>{}}) {
        EXPECT_FALSE(ZipUtils::inflate(bad.data(), bad.size()).has_value());
    }
    EXPECT_FALSE(ZipUtils::inflate(nullptr, 0).has_value());
    EXPECT_TRUE(log.contains("neither gzip nor zlib"));
    EXPECT_TRUE(log.contains("damaged or truncated"));
}

TEST(ZipUtilsTest, CapsTheInflatedSize) {
    const std::vector<unsigned char> zeros(1u << 20, 0);
    const std::vector<unsigned char> packed = TestEncoding::gzip(zeros);
    ASSERT_LT(packed.size(), 2000u);  // a small input that would grow a thousandfold
    engine::testing::LogCapture log;
    // The limit is inclusive: 1048575 refuses the 1048576 zeros, while 1048576 below lets them
    // through.
    EXPECT_FALSE(ZipUtils::inflate(packed.data(), packed.size(), zeros.size() - 1).has_value());
    EXPECT_TRUE(log.contains("exceeds"));
    const auto exact = ZipUtils::inflate(packed.data(), packed.size(), zeros.size());
    ASSERT_TRUE(exact.has_value());
    EXPECT_EQ(exact->size(), zeros.size());
}

}  // namespace
