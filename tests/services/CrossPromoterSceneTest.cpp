/*
 * Checks the full-screen promotion: its layout, its three modes, and the ways out of it. The
 * fixture runs a map scene and prepares an ad with a 300 by 200 picture; open() shows the
 * promotion, and shown() finds its layer in the running scene. Given a return scene, closing leads
 * to that scene; given null, the promotion is pushed over the map and popped again. The Java log
 * tells whether showing, closing and clicking were reported, and in what order.
 */
#include <gtest/gtest.h>

#include "ServicesTest.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/TextureCache.h"
#include "services/CrossPromoterScene.h"

namespace {

constexpr const char* kBridge = "com/quendor/crosspromotion/CrossPromotionBridge";

class CrossPromoterSceneTest : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        map = engine::Scene::create();
        director()->runWithScene(map.get());
        runner.step();
        // The registered size is what the layout numbers below are worked out from.
        engine::TextureCache::getInstance()->registerManifestEntry("ad.png", engine::Size(300, 200));
        ad.promoName = "Farm";
        ad.unit = "moregames";
        ad.adSprite = engine::Sprite::create("ad.png");
    }

    engine::Director* director() { return engine::Director::getInstance(); }

    // The meaning of `text` depends on the mode: a title picture for more games, a font file for
    // the exit popup, and unused when resumed.
    void open(ECPSceneMode mode, engine::Scene* returnScene, const std::string& text = "title.png") {
        CrossPromoterScene::Open(mode, engine::Sprite::create("bg.png"), engine::Sprite::create("close.png"), ad, text,
                                 engine::Color3B(10, 20, 30), returnScene);
        // The scene change takes effect in later frames, so shown() would be too early without
        // these steps.
        runner.step(3);
    }

    // The promotion on screen, or null.
    CrossPromoterScene* shown() {
        engine::Scene* running = director()->getRunningScene();
        if (!running || running->getChildren().empty()) return nullptr;
        return dynamic_cast<CrossPromoterScene*>(running->getChildren().front());
    }

    // Relies on the menu being the last child, after the background and any title.
    engine::Menu* menuOf(CrossPromoterScene* layer) { return dynamic_cast<engine::Menu*>(layer->getChildren().back()); }

    size_t reports(const char* method) { return java->callsOf(kBridge, method).size(); }

    engine::RefPtr<engine::Scene> map;
    SPromotionalAd ad;
};

TEST_F(CrossPromoterSceneTest, LaysOutBackgroundPictureTitleAndCloseButton) {
    open(ECPSceneModeMoreGames, map.get());
    CrossPromoterScene* layer = shown();
    ASSERT_TRUE(layer);
    EXPECT_EQ(java->callsOf(kBridge, "adShown"),
              (std::vector<JavaCall>{{kBridge,
                                      "adShown",
                                      "(Ljava/lang/String;Ljava/lang/String;)V",
                                      {std::string("Farm"), std::string("moregames")}}}));
    ASSERT_EQ(layer->getChildrenCount(), 3u);
    engine::Node* background = layer->getChildren()[0];
    // The background is 64 by 64 here and is stretched on each axis by itself to fill 720 by 1280:
    // 11.25 across and 20 up.
    EXPECT_FLOAT_EQ(background->getScaleX(), 720.f / 64.f);
    EXPECT_FLOAT_EQ(background->getScaleY(), 1280.f / 64.f);
    EXPECT_EQ(background->getAnchorPoint(), engine::Vec2(0, 0));

    engine::Menu* menu = menuOf(layer);
    ASSERT_TRUE(menu);
    ASSERT_EQ(menu->getChildrenCount(), 2u);
    engine::Node* picture = menu->getChildren()[0];
    engine::Node* close = menu->getChildren()[1];
    // The picture takes 80 percent of the screen width: 576 / 300 = 1.92, which makes it 576 by
    // 384.
    EXPECT_FLOAT_EQ(picture->getScale(), 0.8f * 720.f / 300.f);
    EXPECT_EQ(picture->getPosition(), engine::Vec2(0, 0));
    const engine::Size pictureSize = picture->getBoundingBox().size;
    // The button is 15 percent of the picture's width, 86.4, so its scale is 1.35. Its centre lies
    // on the picture's upper right corner, at (288, 192) from the middle.
    EXPECT_FLOAT_EQ(close->getScale(), 0.15f * pictureSize.width / 64.f);
    EXPECT_FLOAT_EQ(close->getPositionX(), pictureSize.width / 2.f);
    EXPECT_FLOAT_EQ(close->getPositionY(), pictureSize.height / 2.f);

    engine::Node* title = layer->getChildren()[1];
    // The title is a third of the height the picture leaves free: (1280 - 384) / 3, about 298.7.
    // It hangs from its top edge at 1254.4, just below the top of the screen.
    EXPECT_FLOAT_EQ(title->getBoundingBox().size.height, (1280.f - pictureSize.height) / 3.f);
    EXPECT_EQ(title->getAnchorPoint(), engine::Vec2(0.5f, 1.f));
    EXPECT_FLOAT_EQ(title->getPositionX(), 360.f);
    EXPECT_FLOAT_EQ(title->getPositionY(), 0.98f * 1280.f);
}

TEST_F(CrossPromoterSceneTest, ExitPopupModeTitlesMoreGamesWithinThePictureWidth) {
    open(ECPSceneModeExitPopup, nullptr, "fonts/Title.ttf");
    CrossPromoterScene* layer = shown();
    ASSERT_TRUE(layer);
    auto* title = dynamic_cast<engine::Label*>(layer->getChildren()[1]);
    ASSERT_TRUE(title);
    EXPECT_EQ(title->getString(), "More Games");
    EXPECT_EQ(title->getFontFile(), "fonts/Title.ttf");
    // The limit is the picture's width, 576; the small margin allows for rounding.
    EXPECT_LE(title->getContentSize().width, 0.8f * 720.f + 0.01f);
    EXPECT_EQ(title->getColor(), engine::Color3B(10, 20, 30));
}

TEST_F(CrossPromoterSceneTest, ResumedModeHasNoTitle) {
    open(ECPSceneModeResumed, nullptr);
    ASSERT_TRUE(shown());
    // The background and the menu remain, even though open() passes its default title.
    EXPECT_EQ(shown()->getChildrenCount(), 2u);
}

TEST_F(CrossPromoterSceneTest, BackKeyReturnsToTheReturnSceneOnceEvenWhenPressedTwice) {
    open(ECPSceneModeMoreGames, map.get());
    ASSERT_TRUE(shown());
    runner.keyRelease(engine::KeyCode::Back);
    // The second release comes before any frame has run, while the promotion is still closing. It
    // must not report or leave again.
    runner.keyRelease(engine::KeyCode::Back);
    runner.step(3);
    EXPECT_EQ(director()->getRunningScene(), map.get());
    EXPECT_EQ(reports("adDissmissed"), 1u);
}

TEST_F(CrossPromoterSceneTest, PushedPromotionPopsBackAndAClickOpensTheLink) {
    open(ECPSceneModeResumed, nullptr);
    // With no return scene the map stays underneath on the stack.
    EXPECT_EQ(director()->getSceneStackSize(), 2u);
    auto* picture = dynamic_cast<engine::MenuItem*>(menuOf(shown())->getChildren()[0]);
    ASSERT_TRUE(picture);
    picture->activate();
    // A second click in the same frame must do nothing, or the map would be popped as well.
    picture->activate();
    runner.step(3);
    EXPECT_EQ(director()->getRunningScene(), map.get());
    EXPECT_EQ(director()->getSceneStackSize(), 1u);
    EXPECT_FALSE(director()->isEnded());
    // Showing, closing and opening make three calls despite two clicks. The closing is reported
    // before the link is opened.
    ASSERT_EQ(java->calls().size(), 3u);
    EXPECT_EQ(java->calls()[1].method, "adDissmissed");
    EXPECT_EQ(java->calls()[2].method, "openLink");
    // The link is asked for by promotion name and unit; the address itself is not passed.
    EXPECT_EQ(java->calls()[2].args, (std::vector<JavaArg>{std::string("Farm"), std::string("moregames")}));
}

TEST_F(CrossPromoterSceneTest, NoPictureMeansNoScene) {
    // Without an ad picture, open() leaves the map running and reports nothing to Java.
    ad.adSprite.reset();
    open(ECPSceneModeMoreGames, map.get());
    EXPECT_EQ(director()->getRunningScene(), map.get());
    EXPECT_TRUE(java->calls().empty());
}

TEST_F(CrossPromoterSceneTest, TheLayerHoldsItsReturnSceneAndPromotion) {
    engine::RefPtr<engine::Scene> other = engine::Scene::create();
    // Made directly and not through Open(), with no background, which create() accepts.
    CrossPromoterScene* layer = CrossPromoterScene::create(
        ECPSceneModeResumed, nullptr, engine::Sprite::create("close.png"), ad, "", engine::Color3B(), other.get());
    ASSERT_TRUE(layer);
    EXPECT_EQ(layer->getReturnScene(), other.get());
    EXPECT_EQ(layer->getPromotion().promoName, "Farm");
    EXPECT_GE(other->getReferenceCount(), 2u);
}

}  // namespace
