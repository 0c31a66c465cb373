/*
 * Checks the property list parser and the value type it returns. Texts are wrapped in a standard
 * header, parsed into a tree of values and read through typed accessors. The accessors are lenient
 * and give a default on a mismatch, while the ranged integer accessor returns nothing if a value
 * does not fit. Malformed text gives no tree at all and leaves a log line. The last test takes the
 * same route from a file in the asset folder.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "AssetsTest.h"
#include "LogCapture.h"
#include "TestImages.h"
#include "engine/PropertyList.h"

namespace {

using engine::PlistValue;
using engine::PropertyList;
using engine::testing::LogCapture;

// The declaration and the document type stand in front of each wrapped text, so the parser has to
// skip both before it reaches the plist element.
const char* kHeader =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n";

std::string plist(const std::string& body) { return std::string(kHeader) + "<plist version=\"1.0\">" + body + "</plist>"; }

TEST(PropertyListTest, ReadsEveryValueType) {
    const std::optional<PlistValue> root = PropertyList::parse(plist(R"(
        <dict>
            <!-- a comment -->
            <key>name</key><string>a &amp; b &lt;c&gt; &#65;&#x263A;</string>
            <key>empty</key><string/>
            <key>count</key><integer> -12 </integer>
            <key>scale</key><real>0.5</real>
            <key>on</key><true/>
            <key>off</key><false></false>
            <key>list</key><array><integer>1</integer><string>two</string><dict/></array>
            <key>nested</key><dict><key>deep</key><string><![CDATA[<raw>]]></string></dict>
            <key>count</key><integer>7</integer>
        </dict>)"));
    // The reference below needs a value, so a failed parse has to end the test here.
    ASSERT_TRUE(root);
    const PlistValue& r = *root;
    EXPECT_EQ(r.getType(), PlistValue::Type::Dictionary);
    // Covers named entities as well as decimal and hexadecimal character references: 65 is A, and
    // 263A becomes a multi-byte UTF-8 character.
    EXPECT_EQ(r["name"].asString(), "a & b <c> A\u263A");
    EXPECT_EQ(r["empty"].getType(), PlistValue::Type::String);
    EXPECT_EQ(r["count"].asInteger(), 7);  // a repeated key takes the last value, in its first place
    // Index 2 is the place of the first count entry, after name and empty. Dictionaries keep the
    // order of the file.
    EXPECT_EQ(r.asDictionary()[2].first, "count");
    EXPECT_DOUBLE_EQ(r["scale"].asReal(), 0.5);
    EXPECT_TRUE(r["on"].asBool());
    EXPECT_FALSE(r["off"].asBool());
    ASSERT_EQ(r["list"].asArray().size(), 3u);
    EXPECT_EQ(r["list"].asArray()[1].asString(), "two");
    EXPECT_EQ(r["list"].asArray()[2].getType(), PlistValue::Type::Dictionary);
    // CDATA content is taken literally, so the angle brackets stay text and open no element.
    EXPECT_EQ(r["nested"]["deep"].asString(), "<raw>");
    EXPECT_TRUE(r["missing"].isNull());
    // Looking up a key in something that is no dictionary gives a null value, so lookups can be
    // chained without testing each level.
    EXPECT_TRUE(r["name"]["not a dict"].isNull());
}

TEST(PropertyListTest, LenientConversions) {
    EXPECT_EQ(PlistValue::string("42").asInteger(), 42);
    EXPECT_TRUE(PlistValue::string("true").asBool());
    EXPECT_TRUE(PlistValue::integer(3).asBool());
    EXPECT_EQ(PlistValue::real(2.75).asInteger(), 2);
    // Reals beyond the integer range saturate instead of overflowing; NaN reads as 0.
    EXPECT_EQ(PlistValue::real(1e30).asInteger(), std::numeric_limits<long long>::max());
    EXPECT_EQ(PlistValue::real(-1e30).asInteger(), std::numeric_limits<long long>::min());
    EXPECT_EQ(PlistValue::real(std::nan("")).asInteger(), 0);
    // The fraction is dropped before the range is checked: -7.9 becomes -7, which is just inside.
    // Checking first would refuse it.
    EXPECT_EQ(PlistValue::real(-7.9).asIntegerIn(-7, 0), -7);
    // The plain accessor turns NaN into 0, which would lie within -1 to 1. The ranged one must
    // refuse it instead.
    EXPECT_EQ(PlistValue::real(std::nan("")).asIntegerIn(-1, 1), std::nullopt);
    // The largest long long is about 9.22e18, so 9.3e18 must be refused and not saturate to the
    // upper bound.
    EXPECT_EQ(PlistValue::real(9.3e18).asIntegerIn(0, std::numeric_limits<long long>::max()), std::nullopt);
    // Twenty nines do not fit a long long either, so digits in a string are subject to the same
    // overflow rule as reals.
    EXPECT_EQ(PlistValue::string("99999999999999999999").asIntegerIn(0, std::numeric_limits<long long>::max()),
              std::nullopt);
    // Leading space is accepted in a numeric string, and the upper bound belongs to the range.
    EXPECT_EQ(PlistValue::string(" 12").asIntegerIn(0, 12), 12);
    EXPECT_EQ(PlistValue::integer(13).asIntegerIn(0, 12), std::nullopt);
    EXPECT_EQ(PlistValue::integer(5).asString(), "5");
    EXPECT_TRUE(PlistValue::string("x").asArray().empty());
}

TEST(PropertyListTest, MalformedTextIsRefusedWithALogLine) {
    std::string deep;
    // Goes one array beyond the permitted nesting.
    for (int i = 0; i < PropertyList::kMaxDepth + 1; ++i) deep += "<array>";
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"empty", ""},
        {"unclosed dict", plist("<dict><key>a</key><string>b</string>")},
        {"value without key", plist("<dict><string>b</string></dict>")},
        {"bad integer", plist("<integer>12x</integer>")},
        {"unknown element", plist("<thing/>")},
        {"mismatched close", plist("<string>a</integer>")},
        {"bad entity", plist("<string>&bogus;</string>")},
        {"trailing text", plist("<string>a</string>") + "junk"},
        {"too deep", plist(deep)},
    };
    for (const auto& c : cases) {
        // Each case gets its own capture, so the log line must come from this parse and not from
        // an earlier one.
        LogCapture logs;
        EXPECT_FALSE(PropertyList::parse(c.text)) << c.what;
        EXPECT_TRUE(logs.contains("malformed property list")) << c.what;
    }
}

class PropertyListFileTest : public engine::testing::AssetsTest {};

TEST_F(PropertyListFileTest, ReadsAFileThroughFileUtils) {
    engine::testing::TestImages::writeText(assets.file("data/config.plist"), plist("<dict><key>k</key><real>1.5</real></dict>"));
    const auto root = PropertyList::parseFile("data/config.plist");
    ASSERT_TRUE(root);
    EXPECT_DOUBLE_EQ((*root)["k"].asReal(), 1.5);
    // Capturing starts only after the successful read, so the message can come only from the
    // missing file.
    LogCapture logs;
    EXPECT_FALSE(PropertyList::parseFile("data/none.plist"));
    EXPECT_TRUE(logs.contains("not found"));
}

}  // namespace
