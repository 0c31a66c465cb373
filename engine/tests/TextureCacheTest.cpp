/*
 * Checks the texture cache from lookup to release. A load takes its size from the image file, then
 * from the manifest, and last from a 64 x 64 stub, and the result is kept so that later requests
 * get the same object. Asynchronous loads read on a loader thread but deliver through the
 * TaskQueue on a main-thread frame, which the tests trigger with runner.step(). The last tests
 * cover what happens to pending loads on a reset and which textures survive a clean-up, where
 * reference counts decide.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "AssetsTest.h"
#include "LogCapture.h"
#include "TestImages.h"
#include "engine/FileUtils.h"
#include "engine/Image.h"
#include "engine/RefPtr.h"
#include "engine/Scheduler.h"
#include "engine/TaskQueue.h"
#include "engine/TextureCache.h"

namespace {

using engine::FileUtils;
using engine::Image;
using engine::PixelFormat;
using engine::RefPtr;
using engine::Size;
using engine::TaskQueue;
using engine::Texture2D;
using engine::TextureCache;
using engine::testing::LogCapture;
using engine::testing::TestImages;

class TextureCacheTest : public engine::testing::AssetsTest {
protected:
    TextureCache* cache() { return TextureCache::getInstance(); }
    static Size sizeOf(const Texture2D* texture) { return texture->getContentSize(); }
    // An image made from bytes, as a download gives them.
    static RefPtr<Image> imageOf(const std::vector<unsigned char>& bytes) {
        // A new object starts with one reference and the RefPtr adds its own, so the release
        // leaves the RefPtr as sole owner.
        RefPtr<Image> image(new Image());
        image->release();
        // This must be EXPECT and not ASSERT, because a failing ASSERT returns without a value and
        // the function returns one.
        EXPECT_TRUE(image->initWithImageData(bytes.data(), bytes.size()));
        return image;
    }
};

TEST_F(TextureCacheTest, SizeFromPngHeaderThenManifestThenStub) {
    TestImages::write(assets.file("real.png"), TestImages::png(30, 20));
    TestImages::write(assets.file("photo.jpg"), TestImages::jpeg(11, 13));
    TestImages::writeText(assets.file("assets.manifest"),
                          "# shipped elsewhere\n"
                          "listed.png 128 256\n"
                          "real.png 1 1\n"
                          "with space.png 10 12\n"
                          "broken.png 10\n");
    LogCapture logs;
    const struct {
        const char* name;
        Size size;
    } cases[] = {
        {"real.png", Size(30, 20)},  // the file wins over the manifest
        {"photo.jpg", Size(11, 13)},
        {"listed.png", Size(128, 256)},
        {"with space.png", Size(10, 12)},
        {"broken.png", Size(64, 64)},
        {"nowhere.png", Size(64, 64)},
    };
    for (const auto& c : cases) {
        Texture2D* texture = cache()->addImage(c.name);
        ASSERT_NE(texture, nullptr) << c.name;
        EXPECT_EQ(sizeOf(texture), c.size) << c.name;
    }
    EXPECT_TRUE(logs.contains("line 5 skipped"));
    EXPECT_TRUE(logs.contains("no image for 'nowhere.png': using a 64x64 stub"));
    // A size found in the manifest counts as an answer, so the missing image is not reported.
    EXPECT_FALSE(logs.contains("no image for 'listed.png'"));
}

TEST_F(TextureCacheTest, RegisteredManifestEntryAndUnreadableFile) {
    cache()->registerManifestEntry("ui/button.png", Size(90, 40));
    EXPECT_EQ(sizeOf(cache()->addImage("ui/button.png")), Size(90, 40));

    // A file that is no image falls back to the manifest too.
    TestImages::writeText(assets.file("fake.png"), "not a png");
    // The file exists, so it is tried first and its format is reported as unknown; only then does
    // the registered 5 x 6 apply.
    cache()->registerManifestEntry("fake.png", Size(5, 6));
    LogCapture logs;
    EXPECT_EQ(sizeOf(cache()->addImage("fake.png")), Size(5, 6));
    EXPECT_TRUE(logs.contains("unknown image format"));
}

TEST_F(TextureCacheTest, OneTexturePerFullPath) {
    TestImages::write(assets.file("resources-high/bg.png"), TestImages::png(4, 4));
    // With this folder in the search order, bg.png resolves to resources-high/bg.png. The short
    // name and the full path therefore lead to one texture, and the count stays 1.
    FileUtils::getInstance()->setSearchResolutionsOrder({"resources-high"});
    Texture2D* byName = cache()->addImage("bg.png");
    EXPECT_EQ(byName->getPath(), assets.file("resources-high/bg.png"));
    EXPECT_EQ(cache()->addImage(assets.file("resources-high/bg.png")), byName);
    EXPECT_EQ(cache()->addImage("bg.png"), byName);
    EXPECT_EQ(cache()->getTextureForKey("bg.png"), byName);
    EXPECT_EQ(cache()->getTextureCount(), 1u);

    // A missing file is cached under its name, so it is stubbed (and logged) once.
    LogCapture logs;
    Texture2D* stub = cache()->addImage("gone.png");
    EXPECT_EQ(cache()->addImage("gone.png"), stub);
    const auto lines = logs.lines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const engine::LogLine& l) { return l.message.find("stub") != std::string::npos; }),
              1);
    EXPECT_EQ(cache()->getTextureForKey("gone.png"), stub);
    // A lookup by key never loads or stubs anything: a name not asked for before gives null.
    EXPECT_EQ(cache()->getTextureForKey("other.png"), nullptr);
}

TEST_F(TextureCacheTest, EmptyNameIsTheOnlyNull) {
    LogCapture logs;
    EXPECT_EQ(cache()->addImage(""), nullptr);
    EXPECT_TRUE(logs.contains("empty name"));
}

TEST_F(TextureCacheTest, DefaultPixelFormatIsRecordedAtCreation) {
    EXPECT_EQ(cache()->addImage("a.png")->getPixelFormat(), PixelFormat::RGBA8888);
    // A new default applies only to textures made after it. b.png is created under RGBA4444 and
    // keeps that when the default moves on to RGB565.
    Texture2D::setDefaultAlphaPixelFormat(PixelFormat::RGBA4444);
    Texture2D* b = cache()->addImage("b.png");
    Texture2D::setDefaultAlphaPixelFormat(PixelFormat::RGB565);
    EXPECT_EQ(b->getPixelFormat(), PixelFormat::RGBA4444);
    EXPECT_EQ(cache()->addImage("a.png")->getPixelFormat(), PixelFormat::RGBA8888);  // cached as it was made
}

TEST_F(TextureCacheTest, AddImageUnderAKey) {
    RefPtr<Image> image = imageOf(TestImages::png(9, 3));
    Texture2D* texture = cache()->addImage(image.get(), "friend-42");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(sizeOf(texture), Size(9, 3));
    EXPECT_EQ(cache()->getTextureForKey("friend-42"), texture);
    // Adding under a key already in use returns the texture made the first time.
    EXPECT_EQ(cache()->addImage(image.get(), "friend-42"), texture);
    LogCapture logs;
    EXPECT_EQ(cache()->addImage(nullptr, "x"), nullptr);
    EXPECT_EQ(cache()->addImage(image.get(), ""), nullptr);
    EXPECT_TRUE(logs.contains("null image"));
    EXPECT_TRUE(logs.contains("empty key"));
}

TEST_F(TextureCacheTest, ATextureOfDownloadedBytesCarriesThemAndOneOfAFileDoesNot) {
    // A drawing back-end decodes a keyed texture from these bytes: its key names no file.
    const std::vector<unsigned char> bytes = TestImages::png(6, 4);
    RefPtr<Image> downloaded = imageOf(bytes);
    Texture2D* keyed = cache()->addImage(downloaded.get(), "https://example.invalid/ad.png");
    ASSERT_NE(keyed, nullptr);
    ASSERT_NE(keyed->getEncodedData(), nullptr);
    // The contents are compared, not the pointers, so the bytes must be exactly the ones that came
    // in.
    EXPECT_EQ(*keyed->getEncodedData(), bytes);

    TestImages::write(assets.file("b.png"), TestImages::png(6, 4));
    RefPtr<Image> read(new Image());
    read->release();
    // An image read from a file keeps no encoded bytes, so a texture made from it has none either,
    // even when it is stored under a key.
    ASSERT_TRUE(read->initWithImageFile("b.png"));
    EXPECT_EQ(read->getData(), nullptr);
    EXPECT_EQ(cache()->addImage(read.get(), "b-key")->getEncodedData(), nullptr);
    EXPECT_EQ(cache()->addImage("b.png")->getEncodedData(), nullptr);
}

TEST_F(TextureCacheTest, AsyncCompletesOnAMainThreadFrameAfterTheRead) {
    TestImages::write(assets.file("piece.png"), TestImages::png(50, 60));
    std::vector<Texture2D*> delivered;
    cache()->addImageAsync("piece.png", [&](Texture2D* t) { delivered.push_back(t); }, PixelFormat::RGB888);
    // Asked for while the first request is still open, so it joins that one, and no second texture
    // is made.
    cache()->addImageAsync("piece.png", [&](Texture2D* t) { delivered.push_back(t); });
    // Waits for the loader thread without running a frame. Without it, the pending count checked
    // below would depend on how fast the read was.
    cache()->waitForAsyncReads();
    EXPECT_TRUE(delivered.empty());  // the read is done, but completions wait for the main thread
    EXPECT_EQ(TaskQueue::getInstance().pendingCount(), 1u);  // both requests share one read

    // One frame runs the single queued completion, which calls both callbacks with the same
    // texture.
    runner.step();
    ASSERT_EQ(delivered.size(), 2u);
    ASSERT_NE(delivered[0], nullptr);
    EXPECT_EQ(delivered[0], delivered[1]);
    EXPECT_EQ(sizeOf(delivered[0]), Size(50, 60));
    EXPECT_EQ(delivered[0]->getPixelFormat(), PixelFormat::RGB888);  // the first request's format
    EXPECT_EQ(cache()->addImage("piece.png"), delivered[0]);
}

TEST_F(TextureCacheTest, AsyncCompletesInsideTheCallWhenCached) {
    // There is no such file, so this puts a stub in the cache; a stub counts as cached like any
    // other texture.
    Texture2D* cached = cache()->addImage("stubbed.png");
    Texture2D* delivered = nullptr;
    // The callback runs before this call returns. The RGB888 asked for has no effect, because the
    // texture already exists as RGBA8888.
    cache()->addImageAsync("stubbed.png", [&](Texture2D* t) { delivered = t; }, PixelFormat::RGB888);
    EXPECT_EQ(delivered, cached);
    EXPECT_EQ(delivered->getPixelFormat(), PixelFormat::RGBA8888);
}

TEST_F(TextureCacheTest, AsyncOfAMissingFileStillCompletesAtALaterFrame) {
    cache()->registerManifestEntry("map/piece7.png", Size(720, 640));
    Texture2D* delivered = nullptr;
    cache()->addImageAsync("map/piece7.png", [&](Texture2D* t) { delivered = t; });
    // With no file to read, the callback still does not run inside the call, so a caller can rely
    // on a later frame unless the texture is cached.
    EXPECT_EQ(delivered, nullptr);
    runner.step();
    ASSERT_NE(delivered, nullptr);
    EXPECT_EQ(sizeOf(delivered), Size(720, 640));
}

TEST_F(TextureCacheTest, ResetDropsPendingLoads) {
    TestImages::write(assets.file("late.png"), TestImages::png(2, 2));
    bool called = false;
    cache()->addImageAsync("late.png", [&](Texture2D*) { called = true; });
    TextureCache::resetInstance();  // joins the loader; a posted completion finds nothing to finish
    // Two frames give a completion that was already posted the chance to run, so the flag staying
    // false means it was really dropped.
    runner.step(2);
    EXPECT_FALSE(called);
    EXPECT_EQ(cache()->getTextureCount(), 0u);
}

TEST_F(TextureCacheTest, RemoveUnusedKeepsTexturesHeldElsewhere) {
    // The RefPtr adds a reference beside the cache's own, and that is what spares this texture
    // while loose.png goes.
    RefPtr<Texture2D> held = cache()->addImage("held.png");
    cache()->addImage("loose.png");
    runner.step();  // drains the pool: the cache's reference is the only other one
    cache()->removeUnusedTextures();
    EXPECT_EQ(cache()->getTextureForKey("held.png"), held.get());
    EXPECT_EQ(cache()->getTextureForKey("loose.png"), nullptr);
    cache()->removeAllTextures();
    EXPECT_EQ(cache()->getTextureCount(), 0u);
    // Emptying the cache gives up only its own reference, so the one left belongs to the RefPtr.
    EXPECT_EQ(held->getReferenceCount(), 1u);
}

TEST_F(TextureCacheTest, ScheduledReleaseRunsOnceASecond) {
    RefPtr<Texture2D> held = cache()->addImage("held.png");
    cache()->addImage("loose.png");
    cache()->setScheduledReleaseEnabled(true);
    // At 0.9 s the one-second release has not run, so both textures are there. The next 0.2 s
    // carries the clock to 1.1 s, and only the unheld one goes.
    runner.advance(0.9f);
    EXPECT_EQ(cache()->getTextureCount(), 2u);
    runner.advance(0.2f);
    EXPECT_EQ(cache()->getTextureCount(), 1u);
    EXPECT_NE(cache()->getTextureForKey("held.png"), nullptr);

    cache()->setScheduledReleaseEnabled(false);
    // Nothing but the cache holds the texture now. It still survives 2 s, which shows that
    // switching off really stops the release.
    held.reset();
    runner.advance(2.f);
    EXPECT_EQ(cache()->getTextureCount(), 1u);
}

}  // namespace
