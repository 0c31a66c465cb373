#include <gtest/gtest.h>

#include "FrontendTest.h"
#include "TestImages.h"
#include "TempDir.h"
#include "engine/FileUtils.h"
#include "engine/TextureCache.h"
#include "scenes/frontend/LazyNodeMap.h"

namespace {

// Pieces loaded through the real texture cache from a real image file.
class LazyNodeMapTest : public FrontendTest {
protected:
    void SetUp() override {
        FrontendTest::SetUp();
        engine::testing::TestImages::write(folder.path() + "/piece.png", engine::testing::TestImages::png(64, 96));
        engine::FileUtils::getInstance()->setSearchPaths({folder.path()});
    }
    void deliver() {
        engine::TextureCache::getInstance()->waitForAsyncReads();
        runner.step();
    }
    engine::Texture2D* cached() const { return engine::TextureCache::getInstance()->getTextureForKey("piece.png"); }
    engine::testing::TempDir folder;
};

TEST_F(LazyNodeMapTest, ABackgroundLoadShowsThePieceInOpaqueRgbAndLeavesTheDefaultFormat) {
    engine::RefPtr<LazyNodeMap> piece = LazyNodeMap::create("piece.png");
    engine::Texture2D::setDefaultAlphaPixelFormat(engine::PixelFormat::RGBA4444);
    piece->asyncLoad();
    EXPECT_TRUE(piece->isCaching());
    EXPECT_FALSE(piece->isLoaded());
    piece->asyncLoad();  // requested already: nothing more
    deliver();
    ASSERT_TRUE(piece->isLoaded());
    EXPECT_FALSE(piece->isCaching() && !piece->isLoaded());
    EXPECT_EQ(piece->getSprite()->getTexture()->getPixelFormat(), engine::PixelFormat::RGB888);
    EXPECT_EQ(engine::Texture2D::getDefaultAlphaPixelFormat(), engine::PixelFormat::RGBA4444);

    piece->releaseViewLoad();
    EXPECT_FALSE(piece->isLoaded());
    EXPECT_FALSE(piece->isCaching());
    piece->asyncLoad();  // the sprite is kept: no new request
    EXPECT_FALSE(piece->isCaching());
    piece->forceLoad();
    EXPECT_TRUE(piece->isLoaded());
}

TEST_F(LazyNodeMapTest, ACompletionAfterAForcedLoadKeepsTheSpriteAndTheSharedTextureIsHeldOncePerSprite) {
    engine::RefPtr<LazyNodeMap> first = LazyNodeMap::create("piece.png");
    engine::RefPtr<LazyNodeMap> second = LazyNodeMap::create("piece.png");
    first->asyncLoad();
    first->forceLoad();
    engine::Texture2D::setDefaultAlphaPixelFormat(engine::PixelFormat::RGBA8888);
    engine::Sprite* sprite = first->getSprite();
    deliver();
    EXPECT_EQ(first->getSprite(), sprite);
    EXPECT_FALSE(first->isCaching() && !first->isLoaded());
    // A request for a cached image completes inside the call.
    second->asyncLoad();
    EXPECT_TRUE(second->isLoaded());
    engine::Texture2D* texture = cached();
    ASSERT_TRUE(texture);
    EXPECT_EQ(second->getSprite()->getTexture(), texture);

    // A purge while the pieces hold their sprites keeps the texture; dropping them frees it.
    engine::TextureCache::getInstance()->removeUnusedTextures();
    EXPECT_EQ(cached(), texture);
    first->releaseLoad();
    second->releaseLoad();
    first->releaseLoad();
    runner.step();  // the autorelease pool lets go of the sprites made this frame
    engine::TextureCache::getInstance()->removeUnusedTextures();
    EXPECT_EQ(cached(), nullptr);
}

}  // namespace
