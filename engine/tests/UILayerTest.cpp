/*
 * Checks which touches a UI layer claims, and how the buttons and check boxes on it report, sound
 * and show them. The fixture stacks the UI layer over a plain layer that takes whatever reaches
 * it, so one tap can be followed on both sides: the button's events are recorded as numbers, and
 * the lower layer counts the touches that came through. In the recorded events 0 is began, 1
 * moved, 2 ended and 3 cancelled. Sound settings belong to the button class and not to one button,
 * so they are reset around each test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "AssetsTest.h"
#include "DrawnPicture.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/EventListener.h"
#include "engine/Scene.h"
#include "engine/TextureCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/Layout.h"
#include "engine/ui/UILayer.h"

namespace {

using namespace engine;
using namespace engine::ui;

// A button of 100 x 50 centred on (200, 300) spans x 150..250 and y 275..325.
const Vec2 kOnButton(200, 300);
// Clear of the button on both axes. It serves as an empty place to tap and as a place to drag a
// finger to before lifting it.
const Vec2 kOffButton(600, 900);

// Takes every touch that reaches it: shows what the UI layer passed on.
class Below : public Layer {
public:
    static Below* create() { return createObject<Below>(); }
    bool init() override {
        Layer::init();
        setTouchMode(TouchMode::OneByOne);
        setTouchEnabled(true);
        return true;
    }
    // Returning true claims the touch. Only the beginning is counted, so a full tap adds one.
    bool onTouchBegan(Touch*, Event*) override {
        ++began;
        return true;
    }
    int began = 0;
};

class UILayerTest : public engine::testing::AssetsTest {
protected:
    // The audio engine is reset so that the list of played effects starts empty. The picture's
    // size is registered before the button is created from it, as the button's extent, and so what
    // kOnButton hits, rests on those 100 x 50.
    void SetUp() override {
        AssetsTest::SetUp();
        AudioEngine::resetInstance();
        Button::resetSoundSettings();
        TextureCache::getInstance()->registerManifestEntry("button.png", Size(100, 50));
        scene = Scene::create();
        below = Below::create();
        scene->addChild(below);
        layer = UILayer::create();
        // Order 1 puts the UI layer above the lower one, so it is offered a touch first.
        scene->addChild(layer, 1);
        button = Button::create("button.png");
        button->setPosition(kOnButton);
        button->addTouchEventListener([this](Ref*, TouchEventType type) { events.push_back(static_cast<int>(type)); });
        layer->addChild(button);
        Director::getInstance()->runWithScene(scene);
        runner.step();
    }
    // The click sound test installs a switch that refers to a local variable of its own. The reset
    // drops it before a later test could tap a button and call it.
    void TearDown() override {
        Button::resetSoundSettings();
        AssetsTest::TearDown();
    }

    Scene* scene = nullptr;
    Below* below = nullptr;
    UILayer* layer = nullptr;
    Button* button = nullptr;
    std::vector<int> events;
};

TEST_F(UILayerTest, ClaimsOnlyTouchesThatBeginOnATouchableWidget) {
    runner.tap(kOffButton);
    EXPECT_EQ(below->began, 1);
    EXPECT_TRUE(events.empty());

    runner.tap(kOnButton);
    // Still 1 from the first tap: the touch on the button was swallowed.
    EXPECT_EQ(below->began, 1);
    EXPECT_EQ(events, (std::vector<int>{0, 2}));

    struct Case {
        const char* what;
        std::function<void(bool)> set;
    };
    // Each row switches one thing off, and the same tap must then fall through to the lower layer.
    const Case cases[] = {
        {"hidden", [this](bool on) { button->setVisible(on); }},
        {"touch off", [this](bool on) { button->setTouchEnabled(on); }},
        {"disabled", [this](bool on) { button->setEnabled(on); }},
        {"layer hidden", [this](bool on) { layer->setVisible(on); }},
    };
    for (const Case& c : cases) {
        c.set(false);
        // Read afresh for each row, because the count grows by one with each tap that falls
        // through.
        const int before = below->began;
        runner.tap(kOnButton);
        EXPECT_EQ(below->began, before + 1) << c.what;
        // Switched on again, so the next row tests its own setting alone.
        c.set(true);
    }
    // Still the two events of the tap before the loop: none of the four taps reached the button.
    EXPECT_EQ(events.size(), 2u);
}

TEST_F(UILayerTest, ReleasingOffTheWidgetCancelsAndPassingMovesAreReported) {
    runner.touchDown(kOnButton);
    runner.step();
    EXPECT_TRUE(button->isHighlighted());
    runner.touchMove(kOffButton);
    runner.step();
    // The highlight goes as soon as the finger leaves, before it is lifted.
    EXPECT_FALSE(button->isHighlighted());
    runner.touchUp(kOffButton);
    runner.step();
    // The move off the button is still reported to it, and lifting the finger there gives a cancel
    // in place of an end.
    EXPECT_EQ(events, (std::vector<int>{0, 1, 3}));
}

TEST_F(UILayerTest, TheReachableListenerCanStopSwallowing) {
    // The cast gives null for a listener of another kind, and the assertion then ends the test
    // before the pointer is used.
    auto* listener = dynamic_cast<EventListenerTouchOneByOne*>(layer->getTouchListener());
    ASSERT_NE(listener, nullptr);
    EXPECT_TRUE(listener->isSwallowTouches());
    listener->setSwallowTouches(false);
    runner.tap(kOnButton);
    // Both sides get the same tap now: the lower layer counts it and the button still reports its
    // began and ended.
    EXPECT_EQ(below->began, 1);
    EXPECT_EQ(events, (std::vector<int>{0, 2}));
}

TEST_F(UILayerTest, TheTopMostWidgetTakesTheTouch) {
    Button* top = Button::create("button.png");
    top->setPosition(kOnButton);
    int topEvents = 0;
    top->addTouchEventListener([&](Ref*, TouchEventType) { ++topEvents; });
    // Both buttons cover the same place, so only the order of 5 decides between them.
    layer->addChild(top, 5);
    runner.tap(kOnButton);
    // Began and ended of a single tap; the button underneath hears nothing.
    EXPECT_EQ(topEvents, 2);
    EXPECT_TRUE(events.empty());
}

TEST_F(UILayerTest, ClickSoundFollowsTheSwitchAndTheCloseFlag) {
    runner.tap(kOnButton);
    EXPECT_TRUE(AudioEngine::getInstance()->effectsPlayed().empty());  // no switch: silent

    bool soundOn = true;
    // The switch is a function and not a value, so changing soundOn later takes effect without
    // setting it again.
    Button::setSoundSwitch([&] { return soundOn; });
    runner.tap(kOnButton);
    button->setCloseButton(true);
    runner.tap(kOnButton);
    soundOn = false;
    runner.tap(kOnButton);
    runner.touchDown(kOnButton);
    runner.step();
    // The sound is on again before the finger lifts, so the silence that follows comes from where
    // it lifts and not from the switch.
    soundOn = true;
    runner.touchUp(kOffButton);  // released off the button: no click
    runner.step();
    // Two sounds out of five touches: the plain tap and the tap with the close flag, each with its
    // own file.
    EXPECT_EQ(AudioEngine::getInstance()->effectsPlayed(),
              (std::vector<std::string>{"sounds_ogg/button.ogg", "sounds_ogg/button_x.ogg"}));
}

TEST_F(UILayerTest, IdlePulseRunsOnlyInTheNormalState) {
    button->setIdlePulseEnabled(true);
    runner.advance(1.f);
    // One pulse takes two seconds, growing to 1.07 in the first and shrinking back to 1 in the
    // second. Half a second later it must be growing again, which shows that it repeats.
    EXPECT_NEAR(button->getScaleX(), 1.07f, 1e-3);
    runner.advance(1.f);
    EXPECT_NEAR(button->getScaleX(), 1.f, 1e-3);
    runner.advance(0.5f);
    EXPECT_GT(button->getScaleX(), 1.01f);

    // Pressed: the pulse stops and the press zoom takes over; released: back to rest, pulsing again.
    runner.touchDown(kOnButton);
    runner.advance(0.2f);
    EXPECT_EQ(button->getActionByTag(Button::kIdlePulseTag), nullptr);
    // More than the pulse's peak of 1.07, so this scale can only come from the press.
    EXPECT_NEAR(button->getScaleX(), 1.1f, 1e-3);
    runner.touchUp(kOnButton);
    runner.step();
    EXPECT_NE(button->getActionByTag(Button::kIdlePulseTag), nullptr);

    // Dimming also leaves the normal state. The scale must be back at exactly 1, not stay where
    // the pulse or the press zoom had brought it.
    button->setBright(false);
    EXPECT_EQ(button->getActionByTag(Button::kIdlePulseTag), nullptr);
    EXPECT_FLOAT_EQ(button->getScaleX(), 1.f);
    button->setBright(true);
    EXPECT_NE(button->getActionByTag(Button::kIdlePulseTag), nullptr);
    button->setIdlePulseEnabled(false);
    EXPECT_EQ(button->getActionByTag(Button::kIdlePulseTag), nullptr);
    EXPECT_FLOAT_EQ(button->getScaleX(), 1.f);
}

TEST_F(UILayerTest, PressZoomCanBeSwitchedOff) {
    button->setPressedActionEnabled(false);
    runner.touchDown(kOnButton);
    // The same wait in which the zoom reached 1.1 in the pulse test, so a scale of 1 means that no
    // zoom ran.
    runner.advance(0.2f);
    EXPECT_FLOAT_EQ(button->getScaleX(), 1.f);
    runner.touchUp(kOnButton);
    runner.step();
}

// A switch shows its off state by focus, flipped by its own listener as a tap ends and by code
// elsewhere: the picture drawn follows each change at once, not at the next press.
TEST_F(UILayerTest, AFocusedButtonShowsItsPressedPictureAtOnce) {
    TextureCache::getInstance()->registerManifestEntry("button_on.png", Size(100, 50));
    TextureCache::getInstance()->registerManifestEntry("button_off.png", Size(100, 50));
    Button* toggle = Button::create("button.png", "button_on.png", "button_off.png");
    toggle->setPosition(Vec2(500, 500));
    // Flips only on the end of a tap. Reacting to the began event as well would flip twice and
    // leave the focus as it was.
    toggle->addTouchEventListener([toggle](Ref*, TouchEventType type) {
        if (type == TouchEventType::Ended) toggle->setFocused(!toggle->isFocused());
    });
    layer->addChild(toggle);
    struct Case {
        const char* step;
        std::function<void()> act;
        const char* picture;
    };
    // The rows run in order and each starts from the state the one before it left. Dimming wins
    // over focus but does not clear it: the fourth row shows the off picture, and the fifth is
    // back at the pressed one without a new setFocused.
    const Case cases[] = {
        {"focused by code", [toggle] { toggle->setFocused(true); }, "button_on.png"},
        {"a tap unfocuses it", [this] { runner.tap(Vec2(500, 500)); }, "button.png"},
        {"a tap focuses it", [this] { runner.tap(Vec2(500, 500)); }, "button_on.png"},
        {"dimmed while focused", [toggle] { toggle->setBright(false); }, "button_off.png"},
        {"bright again, still focused", [toggle] { toggle->setBright(true); }, "button_on.png"},
        {"unfocused by code", [toggle] { toggle->setFocused(false); }, "button.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        c.act();
        // Read right after the action with no extra step between, so a picture that changed only
        // at a later press would fail here.
        EXPECT_EQ(engine::testing::drawnPictureName(toggle), c.picture);
    }
}

TEST_F(UILayerTest, CheckBoxReportsSelectedThenUnselected) {
    CheckBox* box = CheckBox::create("button.png", "button.png");
    box->setPosition(Vec2(500, 500));
    std::vector<int> changes;
    box->addEventListener([&](Ref*, CheckBoxEventType type) { changes.push_back(static_cast<int>(type)); });
    layer->addChild(box);
    runner.tap(Vec2(500, 500));
    EXPECT_TRUE(box->isSelected());
    runner.tap(Vec2(500, 500));
    EXPECT_FALSE(box->isSelected());
    // Selecting in code must not call the listener: the list keeps only the two taps, 0 for
    // selected and 1 for unselected.
    box->setSelected(true);
    EXPECT_EQ(changes, (std::vector<int>{0, 1}));
}

}  // namespace
