/*
 * Builds the common stage for the UI tests. SetUp runs the base fixture first, then points file
 * lookup at the fixtures, connects button sounds and the coin shop, and starts a scene holding one
 * layer. TearDown undoes the button settings before the base fixture goes.
 */
#include "UiTest.h"

#include "app/SharedMembers.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/SpriteFrame.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Texture2D.h"
#include "engine/ui/Button.h"
#include "scenes/frontend/CoinsPopup.h"

namespace {
// Derived from this source file's own path, so it does not depend on the working directory:
// a/ui/UiTest.cpp gives a/ui/fixtures.
std::string fixturesFolder() {
    const std::string here = __FILE__;
    return here.substr(0, here.find_last_of('/')) + "/fixtures";
}
}  // namespace

void UiTest::SetUp() {
    GameTest::SetUp();
    engine::FileUtils::getInstance()->setSearchPaths({fixturesFolder()});
    // Passed as a function, so the flag can be asked for later instead of being fixed here.
    engine::ui::Button::setSoundSwitch([] { return SharedMembers::getInstance()->GetIfSound(); });
    CoinsPopup::RegisterAsCoinShop();
    scene = engine::Scene::create();
    parent = engine::Layer::create();
    parent->setKeyboardEnabled(true);
    scene->addChild(parent);
    engine::Director::getInstance()->runWithScene(scene);
    // One frame, so the scene is running before the test body starts.
    runner.step();
}

void UiTest::TearDown() {
    engine::ui::Button::resetSoundSettings();
    GameTest::TearDown();
}

engine::Vec2 UiTest::centreOf(const engine::Node* node) {
    const engine::Size size = node->getContentSize();
    return node->convertToWorldSpace(engine::Vec2(size.width / 2.f, size.height / 2.f));
}

void UiTest::InstallCoinCounterFrames() {
    engine::RefPtr<engine::Texture2D> texture = engine::Texture2D::create("mapui.png", 200, 60);
    auto* frames = engine::SpriteFrameCache::getInstance();
    frames->addSpriteFrame(engine::SpriteFrame::createWithTexture(texture.get(), engine::Rect(0, 0, 200, 60)),
                           "mapui_wood_bg.png");
    frames->addSpriteFrame(engine::SpriteFrame::createWithTexture(texture.get(), engine::Rect(0, 0, 30, 30)),
                           "mapui_coin.png");
}
