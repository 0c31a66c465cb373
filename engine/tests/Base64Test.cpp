#include <gtest/gtest.h>

#include <string>

#include "engine/Base64.h"

using engine::Base64;

namespace {

struct Valid {
    const char* text;
    std::string bytes;
};

class Base64Valid : public ::testing::TestWithParam<Valid> {};

TEST_P(Base64Valid, Decodes) {
    const auto decoded = Base64::decode(GetParam().text);
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(std::string(decoded->begin(), decoded->end()), GetParam().bytes);
}

INSTANTIATE_TEST_SUITE_P(Texts, Base64Valid,
                         ::testing::Values(Valid{"", ""}, Valid{"Zg==", "f"}, Valid{"Zm8=", "fo"},
                                           Valid{"Zm9v", "foo"}, Valid{"Zm9vYmFy", "foobar"},
                                           Valid{"Zm9v\nYmE=\r\n", "fooba"}, Valid{"+/+/", "\xfb\xff\xbf"},
                                           Valid{"AAAA", std::string(3, '\0')}));

class Base64Invalid : public ::testing::TestWithParam<const char*> {};

TEST_P(Base64Invalid, IsRefused) { EXPECT_FALSE(Base64::decode(GetParam()).has_value()) << GetParam(); }

INSTANTIATE_TEST_SUITE_P(Texts, Base64Invalid,
                         ::testing::Values("Zg=",        // not a multiple of four
                                           "Z===",       // three padding characters
                                           "====",       // padding only
                                           "Zg==Zm9v",   // padding before the end
                                           "Zm=v",       // data after padding
                                           "Zh==",       // spare bits set
                                           "Zm9=",       // spare bits set
                                           "Zm9v!A==",   // outside the alphabet
                                           "Zm9v-_==",   // the URL-safe alphabet is not standard Base64
                                           "Zm9\x80"));  // not ASCII

}  // namespace
