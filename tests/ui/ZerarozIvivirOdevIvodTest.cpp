/*
 * Drives a menu button through simulated time and touches and checks its scale, its pulse action
 * and its clicks. The fixture caches the sprite frames by name first, since the buttons are built
 * from those names. Most tests then add a button through the fixture, advance the runner and read
 * the scale at moments where the animation has a known value. The callbacks share one click
 * counter, which shows that activation still reaches the caller after a press or a change of
 * pictures.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTest.h"
#include "app/SharedMembers.h"
#include "engine/AudioEngine.h"
#include "engine/Menu.h"
#include "engine/SpriteFrame.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Texture2D.h"
#include "ui/ZerarozIvivirOdevIvod.h"

using engine::Vec2;

namespace {

class ZerarozIvivirOdevIvodTest : public UiTest {
protected:
    // All three names map to the same 100 x 50 area of one texture, so swapping pictures never
    // changes the button's size.
    void SetUp() override {
        UiTest::SetUp();
        engine::RefPtr<engine::Texture2D> texture = engine::Texture2D::create("ui.png", 200, 100);
        for (const char* name : {"play.png", "play_on.png", "stop.png"}) {
            engine::SpriteFrameCache::getInstance()->addSpriteFrame(
                engine::SpriteFrame::createWithTexture(texture.get(), engine::Rect(0, 0, 100, 50)), name);
        }
    }

    // The callback captures the fixture and both rest scales are 1, so a scale read later is
    // directly the animation's factor.
    ZerarozIvivirOdevIvod* addButton(bool animate) {
        auto* button = ZerarozIvivirOdevIvod::menuWithFileImageFrames(
            "play.png", "play_on.png", 1.f, 1.f, [this](engine::Ref*) { ++clicks; }, animate);
        engine::Menu* menu = engine::Menu::create(button);
        parent->addChild(menu);
        return button;
    }

    int clicks = 0;
};

TEST_F(ZerarozIvivirOdevIvodTest, PulsesOneSecondEachWayWhileOn) {
    ZerarozIvivirOdevIvod* button = addButton(true);
    runner.advance(1.f);
    EXPECT_NEAR(button->getScaleX(), 1.07f, 1e-3);
    runner.advance(1.f);
    EXPECT_NEAR(button->getScaleX(), 1.f, 1e-3);

    // Disabling removes the pulse action and enabling starts one again, until StopAnimation rules
    // that out for the calls that follow it.
    button->setEnabled(false);
    EXPECT_EQ(button->getActionByTag(ZerarozIvivirOdevIvod::kPulseTag), nullptr);
    button->setEnabled(true);
    EXPECT_NE(button->getActionByTag(ZerarozIvivirOdevIvod::kPulseTag), nullptr);

    button->StopAnimation();
    button->setEnabled(true);
    button->ResetAnimation();
    button->setAnimationEnabled(true);
    EXPECT_EQ(button->getActionByTag(ZerarozIvivirOdevIvod::kPulseTag), nullptr) << "stopped for good";
}

// A pulsing button given a new rest size pulses around that size, not back to the one it was made with
// (the map's PACK button grew to its made size, twice as big, over the levels).
TEST_F(ZerarozIvivirOdevIvodTest, ANewBaseScaleWhilePulsingPulsesAroundIt) {
    ZerarozIvivirOdevIvod* button = addButton(true);
    // Half a second in, the button is between its rest size and its peak, so the new base has to
    // interrupt a running pulse.
    runner.advance(0.5f);
    button->setBaseScale(0.5f, 0.25f);
    EXPECT_FLOAT_EQ(button->getScaleX(), 0.5f);
    // The pulse restarts from the new base: after one second x is 0.5 * 1.07 = 0.535 and y is
    // 0.2675.
    runner.advance(1.f);
    EXPECT_NEAR(button->getScaleX(), 0.5f * 1.07f, 1e-3);
    EXPECT_NEAR(button->getScaleY(), 0.25f * 1.07f, 1e-3);
    runner.advance(1.f);
    EXPECT_NEAR(button->getScaleX(), 0.5f, 1e-3);
}

TEST_F(ZerarozIvivirOdevIvodTest, WithoutAnimateItPulsesOnlyWhenAskedAndTheBigPulseGoesTo1_2) {
    ZerarozIvivirOdevIvod* button = addButton(false);
    // Switching off and on restarts only a pulse the button was created with; here it must stay
    // still.
    button->setEnabled(false);
    button->setEnabled(true);
    EXPECT_EQ(button->getActionByTag(ZerarozIvivirOdevIvod::kPulseTag), nullptr);
    button->setBigPulse(true);
    button->setAnimationEnabled(true);
    runner.advance(1.f);
    EXPECT_NEAR(button->getScaleX(), 1.2f, 1e-3);
}

TEST_F(ZerarozIvivirOdevIvodTest, PressPopsAndActivationClicksOnlyWithSoundOn) {
    ZerarozIvivirOdevIvod* button = addButton(false);
    const Vec2 centre = centreOf(button);
    runner.touchDown(centre);
    runner.step();
    ASSERT_TRUE(button->IsRunningExtraAction());
    EXPECT_FALSE(button->isSelected()) << "no pressed picture: the pop is the only feedback";
    // From rest the pop grows for 0.144 s, so 0.15 s is just past its peak, hence the wider
    // tolerance.
    runner.advance(0.15f);
    EXPECT_NEAR(button->getScaleX(), 1.1f, 0.01f);
    runner.touchUp(centre);
    runner.step();
    EXPECT_EQ(clicks, 1);
    // Outlasts the 1.25 s settle, counting the time already run since the press.
    runner.advance(1.3f);
    EXPECT_NEAR(button->getScaleX(), 1.f, 1e-3);
    EXPECT_FALSE(button->IsRunningExtraAction());

    // With sound off the second click must still count, while the list of played effects keeps its
    // single entry from the first.
    SharedMembers::getInstance()->m_isSound = false;
    runner.tap(centre);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(engine::AudioEngine::getInstance()->effectsPlayed(), (std::vector<std::string>{"sounds_ogg/button.ogg"}));
}

TEST_F(ZerarozIvivirOdevIvodTest, APressWhilePulsingStartsFromTheCurrentScale) {
    ZerarozIvivirOdevIvod* button = addButton(true);
    runner.advance(1.f);
    const float s = button->getScaleX();
    // Guards the setup: pressed at rest, the button would reach 1.1 in time and the last check
    // would mean nothing.
    ASSERT_GT(s, 1.05f);
    button->selected();
    // Grow takes 0.18 s / 1.25 x s, longer than the 0.144 s at rest; the settle 1.25 / s, shorter.
    runner.advance(0.144f);
    // With s near 1.07 the grow lasts about 0.154 s, so at 0.144 s the scale is still short of
    // 1.1.
    EXPECT_LT(button->getScaleX(), 1.1f);
}

TEST_F(ZerarozIvivirOdevIvodTest, NumberButtonsReplaceTheirLabelsAndChangesKeepTheCallback) {
    auto* button = ZerarozIvivirOdevIvod::menuWithFileImageFramesWithText(
        "play.png", "play.png", 1.f, 1.f, [this](engine::Ref*) { ++clicks; }, "moves_fontt.png", "moves_fontt.png",
        "12", 42, 75, true);
    ASSERT_NE(button, nullptr);
    ASSERT_NE(button->getChildByTag(ZerarozIvivirOdevIvod::kFirstNumberTag), nullptr);
    EXPECT_FLOAT_EQ(button->getChildByTag(ZerarozIvivirOdevIvod::kFirstNumberTag)->getScaleX(), 0.4f);
    // The count is taken before the text changes; an equal count afterwards shows that the old
    // digits were removed, not covered by new ones.
    const size_t children = button->getChildrenCount();
    button->changeImageFramesAndText("stop.png", "stop.png", 1.f, 1.f, "moves_fontt.png", "moves_fontt.png", "13",
                                     engine::Color3B(255, 0, 0), 42, 75, true);
    EXPECT_EQ(button->getChildrenCount(), children);
    EXPECT_EQ(button->getChildByTag(ZerarozIvivirOdevIvod::kSecondNumberTag)->getColor(), engine::Color3B(255, 0, 0));

    button->changeImageFrames("play.png", "play_on.png", 2.f, 2.f, false);
    EXPECT_FLOAT_EQ(button->getBaseScaleX(), 2.f);
    // Activated directly, as this button is in no menu; the callback given at creation must have
    // survived both changes.
    button->activate();
    EXPECT_EQ(clicks, 1);
}

}  // namespace
