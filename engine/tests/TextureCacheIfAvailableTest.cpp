/*
 * Checks the texture load that answers null instead of making a stub when there is no image, and
 * the switch that silences the notice about missing files. The fixture adds nothing to AssetsTest
 * but gives these tests their own group name.
 */
#include <gtest/gtest.h>

#include "AssetsTest.h"
#include "LogCapture.h"
#include "TestImages.h"
#include "engine/FileUtils.h"
#include "engine/TextureCache.h"

using namespace engine;
using engine::testing::TestImages;

namespace {

class TextureCacheIfAvailableTest : public engine::testing::AssetsTest {};

TEST_F(TextureCacheIfAvailableTest, LoadsPresentFilesAndManifestEntriesOnly) {
    TestImages::write(assets.file("here.png"), TestImages::png(5, 7));
    TestImages::writeText(assets.file("broken.png"), "not an image");
    TextureCache* cache = TextureCache::getInstance();
    // No file of this name is written, so the width of 12 can only come from the manifest entry.
    cache->registerManifestEntry("listed.png", Size(12, 9));

    Texture2D* here = cache->addImageIfAvailable("here.png");
    ASSERT_NE(here, nullptr);
    EXPECT_EQ(here->getPixelsWide(), 5);
    // The ordinary load returns the same texture, so both calls work on one cache.
    EXPECT_EQ(cache->addImage("here.png"), here);
    Texture2D* listed = cache->addImageIfAvailable("listed.png");
    ASSERT_NE(listed, nullptr);
    EXPECT_EQ(listed->getPixelsWide(), 12);

    engine::testing::LogCapture log;
    EXPECT_EQ(cache->addImageIfAvailable("gone.png"), nullptr);
    EXPECT_EQ(cache->addImageIfAvailable("broken.png"), nullptr);
    EXPECT_EQ(cache->addImageIfAvailable(""), nullptr);
    // A failed try leaves nothing behind under its name, so a later lookup does not mistake it for
    // a loaded texture.
    EXPECT_EQ(cache->getTextureForKey("gone.png"), nullptr);
    EXPECT_FALSE(log.contains("stub"));
}

TEST_F(TextureCacheIfAvailableTest, TheMissingFileNoticeCanBeSwitchedOff) {
    FileUtils* files = FileUtils::getInstance();
    EXPECT_TRUE(files->isMissingFileNoticeEnabled());
    engine::testing::LogCapture log;
    files->setMissingFileNoticeEnabled(false);
    EXPECT_EQ(files->fullPathForFilename("quiet.png"), "");
    EXPECT_FALSE(log.contains("quiet.png"));
    files->setMissingFileNoticeEnabled(true);
    EXPECT_EQ(files->fullPathForFilename("quiet.png"), "");
    EXPECT_TRUE(log.contains("quiet.png"));  // not yet reported while the notice was off
}

}  // namespace
