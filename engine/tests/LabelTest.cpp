/*
 * Checks how labels break text into lines and how large they become. Without a line measurer a
 * label estimates a character as 0.6 and a line as 1.2 times the font size, which makes the
 * expected sizes plain arithmetic; the measured tests install a function that gives characters
 * unequal widths. That function is static state of Label, shared by all labels, so its fixture
 * installs it in SetUp() and removes it in TearDown(). Bitmap and atlas labels are covered too,
 * with font files and pictures written by the tests.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "AssetsTest.h"
#include "LogCapture.h"
#include "TestImages.h"
#include "engine/Label.h"
#include "engine/LabelAtlas.h"

namespace {

using namespace engine;
using engine::testing::LogCapture;
using engine::testing::TestImages;

class LabelTest : public engine::testing::AssetsTest {};

// A text at font size 10 in a box, and how it lays out.
struct WrapCase {
    // A zero in dimensions means no limit on that side, and the label then takes its size from the
    // text.
    const char* text;
    Size dimensions;
    std::vector<std::string> lines;
    Size size;
};

// A failed ASSERT leaves this helper but not the caller's loop, so the remaining cases still run;
// the text in each message tells them apart.
void expectLayout(const WrapCase& c) {
    Label* label = Label::createWithTTF(c.text, "fonts/Foo.ttf", 10.f, c.dimensions);
    ASSERT_NE(label, nullptr) << c.text;
    EXPECT_EQ(label->getLines(), c.lines) << c.text;
    EXPECT_EQ(label->getContentSize(), c.size) << c.text;
    // Wrapping must not alter the stored text, even where line breaks or dropped spaces are
    // missing from the lines.
    EXPECT_EQ(label->getString(), c.text);
}

TEST_F(LabelTest, MetricsAndWrapping) {
    // Font size 10: a character is 6 wide, a line 12 high.
    const WrapCase cases[] = {
        {"Skip", Size(), {"Skip"}, Size(24, 12)},
        {"", Size(), {}, Size(0, 0)},
        {"one\ntwo three", Size(), {"one", "two three"}, Size(54, 24)},
        {"aa bb cc", Size(30, 0), {"aa bb", "cc"}, Size(30, 24)},
        {"aa bb cc", Size(29, 0), {"aa", "bb", "cc"}, Size(29, 36)},
        {"looooong word", Size(30, 0), {"looooong", "word"}, Size(30, 24)},  // a long word stays whole
        {"aa    bb", Size(18, 0), {"aa ", "bb"}, Size(18, 24)},  // spaces past the width are dropped at the break
        {"\xc3\xa9t\xc3\xa9", Size(), {"\xc3\xa9t\xc3\xa9"}, Size(18, 12)},  // code points, not bytes
        {"fixed", Size(100, 50), {"fixed"}, Size(100, 50)},
    };
    // At width 30, "aa bb" is 5 x 6 = 30 and just fits; at 29 it does not, giving three lines of
    // 12, or 36. With a width set, the label reports that width even when a word such as
    // "looooong", 48 wide, runs past it.
    for (const WrapCase& c : cases) expectLayout(c);
}

// A face of its own: 'W' is as wide as the font size, 'i' and the space a quarter, the rest half.
class MeasuredLabelTest : public LabelTest {
protected:
    void SetUp() override {
        LabelTest::SetUp();
        // The function captures the fixture, so it must not stay installed after the fixture is
        // gone. Each question is noted as font@size:line, with the size cut to a whole number.
        Label::setLineMeasurer([this](const std::string& font, float size, const std::string& line) {
            asked.push_back(font + "@" + std::to_string(static_cast<int>(size)) + ":" + line);
            float width = 0.f;
            for (const char c : line) width += (c == 'W' ? 1.f : c == 'i' || c == ' ' ? 0.25f : 0.5f) * size;
            return width;
        });
    }
    void TearDown() override {
        // Cleared before the base teardown, which also returns later tests to the estimate.
        Label::setLineMeasurer({});
        LabelTest::TearDown();
    }
    std::vector<std::string> asked;
};

TEST_F(MeasuredLabelTest, LinesBreakAndSizeByTheMeasure) {
    // Each case's estimate (6 a character) would break or size it otherwise.
    const WrapCase cases[] = {
        {"WW ii", Size(), {"WW ii"}, Size(27.5f, 12)},
        {"iiii\nW", Size(), {"iiii", "W"}, Size(10, 24)},
        {"ii ii ii WW", Size(30, 0), {"ii ii ii", "WW"}, Size(30, 24)},
        {"WW WW", Size(30, 0), {"WW", "WW"}, Size(30, 24)},
        {"WWWW ii", Size(30, 0), {"WWWW", "ii"}, Size(30, 24)},  // a word wider than the box stays whole
    };
    // At size 10, "ii ii ii" measures 8 x 2.5 = 20 and fits in 30, where the estimate of 48 would
    // break it. "WW WW" measures 42.5 and breaks, where the estimate of 30 would fit.
    for (const WrapCase& c : cases) expectLayout(c);
}

TEST_F(MeasuredLabelTest, TheMeasurerHearsTheFontAndSizeAndLeavesAsItCame) {
    EXPECT_TRUE(Label::hasLineMeasurer());
    TestImages::writeText(assets.file("tutorial.fnt"), "info face=\"Arial\" size=20\n");
    // At size 20 the text measures 55 against a limit of 30, so it breaks at the space.
    Label* bitmap = Label::createWithBMFont("tutorial.fnt", "ii WW", TextHAlignment::Left, 30.f);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->getLines(), (std::vector<std::string>{"ii", "WW"}));
    EXPECT_NE(std::find(asked.begin(), asked.end(), "tutorial.fnt@20:ii WW"), asked.end());
    // The widest line counts: "WW" is 40, beyond the limit of 30 because a word is not split.
    EXPECT_FLOAT_EQ(bitmap->measureTextWidth(), 40.f);
    asked.clear();
    EXPECT_FLOAT_EQ(Label::measureLine("fonts/Foo.ttf", 10.f, ""), 0.f);
    EXPECT_TRUE(asked.empty()) << "an empty line needs no face";

    Label* label = Label::createWithTTF("iiii", "fonts/Foo.ttf", 10.f);
    ASSERT_NE(label, nullptr);
    Label::setLineMeasurer({});
    EXPECT_FALSE(Label::hasLineMeasurer());
    EXPECT_EQ(label->getContentSize(), Size(10, 12)) << "laid out already";
    // The stored layout keeps the old measure of 4 x 2.5 = 10, but this call measures afresh at 4
    // x 6 = 24. Only new text makes the label lay itself out again, at 5 x 6 = 30.
    EXPECT_FLOAT_EQ(label->measureTextWidth(), 24.f) << "measured now: the estimate";
    label->setString("iiiii");
    EXPECT_EQ(label->getContentSize(), Size(30, 12));
}

TEST_F(LabelTest, TrueTypeSettings) {
    // The content is no real font; the file only has to exist for the "not found" line to stay
    // away.
    TestImages::writeText(assets.file("fonts/Foo.ttf"), "font");
    LogCapture logs;
    Label* label = Label::createWithTTF("0", "fonts/Foo.ttf", 20.f, Size(), TextHAlignment::Center,
                                        TextVAlignment::Bottom);
    EXPECT_FALSE(logs.contains("not found"));
    EXPECT_EQ(label->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(label->getHorizontalAlignment(), TextHAlignment::Center);
    EXPECT_EQ(label->getVerticalAlignment(), TextVAlignment::Bottom);
    label->setString("1234");
    EXPECT_EQ(label->getContentSize(), Size(48, 24));
    label->setDimensions(30, 0);
    // Four digits take 48, but a single word is not split, so the height stays at one line while
    // the width becomes the box's 30.
    EXPECT_EQ(label->getContentSize(), Size(30, 24));
    label->setAlignment(TextHAlignment::Right, TextVAlignment::Top);
    EXPECT_EQ(label->getHorizontalAlignment(), TextHAlignment::Right);

    label->setTextColor(Color4B(255, 161, 0, 255));
    EXPECT_EQ(label->getTextColor(), Color4B(255, 161, 0, 255));
    label->setColor(Color3B(1, 2, 3));
    EXPECT_EQ(label->getColor(), Color3B(1, 2, 3));
    label->enableOutline(Color4B(0, 0, 0, 255), 2);
    label->enableShadow();
    EXPECT_TRUE(label->isOutlineEnabled());
    EXPECT_EQ(label->getOutlineSize(), 2);
    EXPECT_TRUE(label->isShadowEnabled());
    EXPECT_EQ(label->getShadowOffset(), Size(2, -2));
    // One call switches off both the outline and the shadow.
    label->disableEffect();
    EXPECT_FALSE(label->isOutlineEnabled());
    EXPECT_FALSE(label->isShadowEnabled());

    Label::createWithTTF("x", "fonts/Missing.ttf", 12.f);
    EXPECT_TRUE(logs.contains("font 'fonts/Missing.ttf' not found"));
    // No name is the default face, as a blank text widget has before a clone copies its font in.
    logs.clear();
    Label::createWithTTF("x", "", 12.f);
    EXPECT_FALSE(logs.contains("not found"));
}

TEST_F(LabelTest, BitmapFontSizeFromItsFileAndMaxLineWidth) {
    TestImages::writeText(assets.file("tutorial.fnt"),
                          "info face=\"Arial\" size=-20 bold=0\ncommon lineHeight=24 base=19\n");
    Label* label = Label::createWithBMFont("tutorial.fnt", "ab cd", TextHAlignment::Center, 40.f);
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->isBMFont());
    EXPECT_FLOAT_EQ(label->getFontSize(), 20.f);
    EXPECT_EQ(label->getLines(), (std::vector<std::string>{"ab", "cd"}));  // "ab cd" is 60 wide
    // The maximum line width of 40 only steers the breaks. The label is as wide as its longest
    // line, 2 x 12 = 24, unlike a label given dimensions.
    EXPECT_EQ(label->getContentSize(), Size(24, 48));

    LogCapture logs;
    // A missing font file still yields a usable label, at the default size.
    Label* fallback = Label::createWithBMFont("none.fnt", "abc");
    EXPECT_FLOAT_EQ(fallback->getFontSize(), Label::kDefaultBMFontSize);
    EXPECT_TRUE(logs.contains("not found"));
}

TEST_F(LabelTest, AtlasLabelSize) {
    TestImages::write(assets.file("bar_font.png"), TestImages::png(320, 50));
    LabelAtlas* score = LabelAtlas::create("0", "bar_font.png", 32, 50, '0');
    ASSERT_NE(score, nullptr);
    EXPECT_EQ(score->getContentSize(), Size(32, 50));
    score->setString("12345");
    EXPECT_EQ(score->getString(), "12345");
    // Each character takes one 32-wide cell, so five make 160. An empty text has no width but
    // keeps the cell height.
    EXPECT_EQ(score->getContentSize(), Size(160, 50));
    score->setString("");
    EXPECT_EQ(score->getContentSize(), Size(0, 50));
    EXPECT_EQ(score->getTexture()->getContentSize(), Size(320, 50));
    EXPECT_EQ(score->getStartChar(), '0');

    LogCapture logs;
    // A cell without width cannot divide the picture, so creation gives null instead of a label.
    EXPECT_EQ(LabelAtlas::create("1", "bar_font.png", 0, 50, '0'), nullptr);
    EXPECT_TRUE(logs.contains("refused"));
}

}  // namespace
