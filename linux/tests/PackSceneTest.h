#pragma once
// The level scene fixture with the asset pack's sheets and pictures in place of the stand-in
// frames, loaded as the loading scene does before a level, and a 720 x 1280 software canvas
// installed to draw the frames.
#include <gtest/gtest.h>

#include <memory>

#include "LevelSceneTest.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "engine/sdl/SdlCanvas.h"

class PackSceneTest : public LevelSceneTest {
protected:
    void SetUp() override {
        LevelSceneTest::SetUp();
        engine::SpriteFrameCache::resetInstance();
        engine::TextureCache::resetInstance();
        engine::FileUtils::getInstance()->setSearchPaths({BUBBLES_BUILT_ASSETS});
        LevelLayer::PreloadCaching();
        ArcadeLevelLayer::PreloadCaching();
        canvas = engine::sdl::SdlCanvas::create(720, 1280, engine::Director::getInstance()->getWinSize());
        ASSERT_TRUE(canvas);
        canvas->renderer().install();
    }
    void TearDown() override {
        LevelSceneTest::TearDown();
        canvas.reset();
    }

    std::unique_ptr<engine::sdl::SdlCanvas> canvas;
};
