#include "UiTest.h"

#include "app/SharedMembers.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/ui/Button.h"
#include "scenes/frontend/CoinsPopup.h"

namespace {
std::string fixturesFolder() {
    const std::string here = __FILE__;
    return here.substr(0, here.find_last_of('/')) + "/fixtures";
}
}  // namespace

void UiTest::SetUp() {
    GameTest::SetUp();
    engine::FileUtils::getInstance()->setSearchPaths({fixturesFolder()});
    engine::ui::Button::setSoundSwitch([] { return SharedMembers::getInstance()->GetIfSound(); });
    CoinsPopup::RegisterAsCoinShop();
    scene = engine::Scene::create();
    parent = engine::Layer::create();
    parent->setKeyboardEnabled(true);
    scene->addChild(parent);
    engine::Director::getInstance()->runWithScene(scene);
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
