/*
 * Checks how sprite frame sheets are read into the shared cache and how frames and sprites come
 * back out. Tests write a property list, and at times a picture, into the fixture's asset folder,
 * load the sheet and look frames up by name. Loading reports failure by return value when the
 * sheet is missing, whereas a broken frame or unsupported format is logged and skipped. LogCapture
 * must therefore exist before the call whose messages a test wants.
 */
#include <gtest/gtest.h>

#include <string>

#include "AssetsTest.h"
#include "LogCapture.h"
#include "TestImages.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"

namespace {

using namespace engine;
using engine::testing::LogCapture;
using engine::testing::TestImages;

// Wraps frame entries in a complete property list. Empty metadata leaves the whole metadata key
// out instead of writing an empty dictionary.
std::string sheet(const std::string& frames, const std::string& metadata) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>frames</key><dict>" + frames +
           "</dict>" + (metadata.empty() ? "" : "<key>metadata</key><dict>" + metadata + "</dict>") + "</dict></plist>";
}

// Three entries: a rotated and trimmed frame, a plain one whose numbers have spaces between them,
// and one whose size has a single number and cannot be read.
const char* kFormat2Frames = R"(
    <key>ball_red.png</key><dict>
        <key>frame</key><string>{{2,4},{30,40}}</string>
        <key>offset</key><string>{1,-2}</string>
        <key>rotated</key><true/>
        <key>sourceColorRect</key><string>{{3,0},{30,40}}</string>
        <key>sourceSize</key><string>{34,44}</string>
    </dict>
    <key>ball_blue.png</key><dict>
        <key>frame</key><string>{{40, 4}, {20, 20}}</string>
        <key>offset</key><string>{0,0}</string>
        <key>rotated</key><false/>
        <key>sourceSize</key><string>{20,20}</string>
    </dict>
    <key>broken.png</key><dict><key>frame</key><string>{{1,2},{3}}</string></dict>)";

// Reaches the cache through getInstance() at each call, so no test in this fixture keeps a pointer
// to an instance that was reset.
class SpriteFrameCacheTest : public engine::testing::AssetsTest {
protected:
    SpriteFrameCache* frames() { return SpriteFrameCache::getInstance(); }
};

TEST_F(SpriteFrameCacheTest, Format2RotatedAndOffsetFrames) {
    TestImages::writeText(assets.file("sheets/balls.plist"),
                          sheet(kFormat2Frames, "<key>format</key><integer>2</integer>"
                                                "<key>textureFileName</key><string>balls_tex.png</string>"));
    // The size is unlike the other sizes used here, so finding 128 x 64 on the texture later shows
    // that this picture was loaded.
    TestImages::write(assets.file("sheets/balls_tex.png"), TestImages::png(128, 64));
    LogCapture logs;
    // One unreadable frame does not fail the sheet: the result is true, the bad entry is logged
    // and the other two are kept.
    ASSERT_TRUE(frames()->addSpriteFramesWithFile("sheets/balls.plist"));
    EXPECT_TRUE(logs.contains("frame 'broken.png' skipped"));
    EXPECT_EQ(frames()->getSpriteFrameCount(), 2u);

    SpriteFrame* red = frames()->getSpriteFrameByName("ball_red.png");
    ASSERT_NE(red, nullptr);
    // The size is stored as the sheet gives it, 30 x 40; the rotation is kept as a flag and does
    // not swap width and height.
    EXPECT_EQ(red->getRect(), Rect(2, 4, 30, 40));
    EXPECT_TRUE(red->isRotated());
    EXPECT_EQ(red->getOffset(), Vec2(1, -2));
    EXPECT_EQ(red->getOriginalSize(), Size(34, 44));
    // The texture named in the metadata, beside the sheet.
    EXPECT_EQ(red->getTexture(), TextureCache::getInstance()->getTextureForKey("sheets/balls_tex.png"));
    EXPECT_EQ(red->getTexture()->getContentSize(), Size(128, 64));

    SpriteFrame* blue = frames()->getSpriteFrameByName("ball_blue.png");
    ASSERT_NE(blue, nullptr);
    EXPECT_EQ(blue->getRect(), Rect(40, 4, 20, 20));
    EXPECT_FALSE(blue->isRotated());
    // Both frames share one texture object, not two loaded copies.
    EXPECT_EQ(blue->getTexture(), red->getTexture());
}

TEST_F(SpriteFrameCacheTest, Format3WithAliasesAndTextureNamedAfterTheSheet) {
    // Format 3 has its own key names for the same facts, and without a texture name in the
    // metadata the sheet's name with .png is used.
    TestImages::writeText(assets.file("ui.plist"), sheet(R"(
        <key>star.png</key><dict>
            <key>aliases</key><array><string>star_copy.png</string></array>
            <key>spriteOffset</key><string>{0,3}</string>
            <key>spriteSize</key><string>{10,12}</string>
            <key>spriteSourceSize</key><string>{16,16}</string>
            <key>textureRect</key><string>{{5,6},{10,12}}</string>
            <key>textureRotated</key><true/>
        </dict>)", "<key>format</key><integer>3</integer>"));
    ASSERT_TRUE(frames()->addSpriteFramesWithFile("ui.plist"));
    SpriteFrame* star = frames()->getSpriteFrameByName("star.png");
    ASSERT_NE(star, nullptr);
    EXPECT_EQ(star->getRect(), Rect(5, 6, 10, 12));
    EXPECT_TRUE(star->isRotated());
    EXPECT_EQ(star->getOffset(), Vec2(0, 3));
    EXPECT_EQ(star->getOriginalSize(), Size(16, 16));
    // An alias is a second name for the same frame object, not a copy.
    EXPECT_EQ(frames()->getSpriteFrameByName("star_copy.png"), star);
    EXPECT_EQ(star->getTexture()->getPath(), "ui.png");  // no such file: a stub under the sheet's name
}

TEST_F(SpriteFrameCacheTest, SheetWithAGivenTexture) {
    TestImages::writeText(assets.file("b.plist"), sheet(kFormat2Frames, "<key>format</key><integer>2</integer>"));
    RefPtr<Texture2D> texture = Texture2D::create("packed", 256, 256);
    // The texture passed in is used as it is; there is no picture file beside this sheet.
    ASSERT_TRUE(frames()->addSpriteFramesWithFile("b.plist", texture.get()));
    EXPECT_EQ(frames()->getSpriteFrameByName("ball_red.png")->getTexture(), texture.get());
}

TEST_F(SpriteFrameCacheTest, MissingSheetFrameAndUnknownFormat) {
    LogCapture logs;
    // A missing file is the case that returns false, and asking for an unknown name gives null and
    // a log line.
    EXPECT_FALSE(frames()->addSpriteFramesWithFile("none.plist"));
    EXPECT_EQ(frames()->getSpriteFrameByName("nothing.png"), nullptr);
    EXPECT_TRUE(logs.contains("no sprite frame named 'nothing.png'"));

    TestImages::writeText(assets.file("future.plist"), sheet(kFormat2Frames, "<key>format</key><integer>9</integer>"));
    // The sheet itself was found and read, so the result is true although no frame was taken from
    // it. Callers that need the frames have to look them up.
    EXPECT_TRUE(frames()->addSpriteFramesWithFile("future.plist"));
    EXPECT_TRUE(logs.contains("\"format\" 9 not supported"));
    EXPECT_EQ(frames()->getSpriteFrameCount(), 0u);
}

TEST_F(SpriteFrameCacheTest, FormatThatIsNoSupportedIntegerIsRefusedNamingSheetAndField) {
    // Not a number, values far outside the range of an integer, a negative number and plain text.
    // Converting the first three straight to an integer would be undefined behaviour in C++, so
    // the value has to be checked before the conversion.
    const char* formats[] = {"<real>nan</real>", "<real>1e30</real>", "<real>-1e300</real>", "<integer>-1</integer>",
                             "<string>two</string>"};
    for (const char* format : formats) {
        SCOPED_TRACE(format);
        // A new capture for each format, so a message from an earlier round cannot satisfy the
        // check.
        LogCapture logs;
        const std::string metadata = std::string("<key>format</key>") + format;
        TestImages::writeText(assets.file("odd.plist"), sheet(kFormat2Frames, metadata));
        EXPECT_TRUE(frames()->addSpriteFramesWithFile("odd.plist"));
        EXPECT_TRUE(logs.contains("sheet 'odd.plist': \"format\""));
        EXPECT_EQ(frames()->getSpriteFrameCount(), 0u);
    }
    // A real number is accepted when it equals a supported format, so 2.0 loads like the integer
    // 2.
    TestImages::writeText(assets.file("real.plist"), sheet(kFormat2Frames, "<key>format</key><real>2</real>"));
    EXPECT_TRUE(frames()->addSpriteFramesWithFile("real.plist"));
    EXPECT_NE(frames()->findSpriteFrame("ball_red.png"), nullptr);
}

TEST_F(SpriteFrameCacheTest, FramesAddedOneByOneAndRemoved) {
    Texture2D* texture = TextureCache::getInstance()->addImage("aura.png");
    // The frame is built from a texture and a rectangle alone, so its original size is the size of
    // that rectangle, here the whole texture.
    frames()->addSpriteFrame(SpriteFrame::createWithTexture(texture, Rect(Vec2(), texture->getContentSize())), "aura.png");
    EXPECT_EQ(frames()->getSpriteFrameByName("aura.png")->getOriginalSize(), Size(64, 64));
    frames()->removeSpriteFrames();
    EXPECT_FALSE(frames()->hasSpriteFrame("aura.png"));
}

TEST_F(SpriteFrameCacheTest, SpriteFromAFrameName) {
    TestImages::writeText(assets.file("balls.plist"), sheet(kFormat2Frames, "<key>format</key><integer>2</integer>"));
    ASSERT_TRUE(frames()->addSpriteFramesWithFile("balls.plist"));
    Sprite* sprite = Sprite::createWithSpriteFrameName("ball_red.png");
    ASSERT_NE(sprite, nullptr);
    SpriteFrame* frame = frames()->getSpriteFrameByName("ball_red.png");
    EXPECT_EQ(sprite->getSpriteFrame(), frame);
    EXPECT_EQ(sprite->getDisplayFrame(), frame);
    EXPECT_EQ(sprite->getTexture(), frame->getTexture());
    // The texture rectangle covers the 30 x 40 trimmed part, while the content size below is the
    // 34 x 44 of the picture before trimming. Layout thus does not depend on how much was trimmed.
    EXPECT_EQ(sprite->getTextureRect(), Rect(2, 4, 30, 40));
    EXPECT_TRUE(sprite->isTextureRectRotated());
    EXPECT_EQ(sprite->getContentSize(), Size(34, 44));  // the untrimmed size
    EXPECT_EQ(sprite->getAnchorPoint(), Vec2(0.5f, 0.5f));

    // Changing the frame also changes the content size, since it follows the frame's original
    // size.
    sprite->setSpriteFrame("ball_blue.png");
    EXPECT_EQ(sprite->getContentSize(), Size(20, 20));
    EXPECT_TRUE(sprite->isFrameDisplayed(frames()->getSpriteFrameByName("ball_blue.png")));

    LogCapture logs;
    // An unknown frame name gives no sprite at all, so callers must check for null.
    EXPECT_EQ(Sprite::createWithSpriteFrameName("ball_green.png"), nullptr);
    EXPECT_TRUE(logs.contains("Invalid spriteFrameName: ball_green.png"));
}

}  // namespace

TEST_F(SpriteFrameCacheTest, FindWithoutLogAndGenerationFollowsChanges) {
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    LogCapture logs;
    // Unlike getSpriteFrameByName, this lookup stays silent when the name is missing, which suits
    // callers that merely ask.
    EXPECT_EQ(cache->findSpriteFrame("absent.png"), nullptr);
    EXPECT_TRUE(logs.lines().empty());
    // The generation changes when a frame is added or removed, so a holder of a looked-up frame
    // can compare numbers to learn that it should look again. The test relies on the value being
    // different, not on the size of the step.
    const unsigned long start = SpriteFrameCache::getGeneration();
    SpriteFrame* frame = SpriteFrame::createWithTexture(TextureCache::getInstance()->addImage("x.png"), Rect(0, 0, 4, 4));
    cache->addSpriteFrame(frame, "x.png");
    EXPECT_EQ(cache->findSpriteFrame("x.png"), frame);
    const unsigned long added = SpriteFrameCache::getGeneration();
    EXPECT_NE(added, start);
    cache->removeSpriteFrameByName("x.png");
    EXPECT_NE(SpriteFrameCache::getGeneration(), added);
    const unsigned long removed = SpriteFrameCache::getGeneration();
    // The number must differ after a reset too: a fresh cache that began again at an old value
    // would look unchanged to someone still holding frames from the previous one.
    SpriteFrameCache::resetInstance();
    SpriteFrameCache::getInstance();
    EXPECT_NE(SpriteFrameCache::getGeneration(), removed);
}
