/*
 * Launches the game, then taps one button with the sound on and again with it off, and expects a
 * single click sound.
 */
#include <gtest/gtest.h>

#include "GameTest.h"
#include "app/SharedMembers.h"
#include "app/shell/GameApplication.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/UILayer.h"

namespace {

// After launch, the engine's buttons click only while the game's sound setting is on.
class ButtonSoundSwitchTest : public GameTest {
protected:
    void TearDown() override {
        // The sound settings belong to the Button class and outlive the app, so they would leak
        // into the next test.
        engine::ui::Button::resetSoundSettings();
        GameTest::TearDown();
    }
    GameApplication app;
};

TEST_F(ButtonSoundSwitchTest, LaunchTiesClicksToTheSoundSetting) {
    ASSERT_TRUE(runner.launch());
    engine::Scene* scene = engine::Scene::create();
    engine::ui::UILayer* layer = engine::ui::UILayer::create();
    scene->addChild(layer);
    engine::ui::Button* button = engine::ui::Button::create();
    button->setContentSize(engine::Size(100, 100));
    button->setPosition(engine::Vec2(360, 640));
    layer->addChild(button);
    engine::Director::getInstance()->replaceScene(scene);
    // The new scene takes over on a frame, so step before tapping; clearing the events then keeps
    // earlier sounds out of the count.
    runner.step();
    engine::AudioEngine::getInstance()->clearEvents();

    runner.tap(engine::Vec2(360, 640));
    SharedMembers::getInstance()->SetIfSound(false);
    runner.tap(engine::Vec2(360, 640));
    EXPECT_EQ(engine::AudioEngine::getInstance()->effectsPlayed(),
              (std::vector<std::string>{"sounds_ogg/button.ogg"}));
}

}  // namespace
