// A state's claims judge what the scene holds as it is drawn: a label's text, a widget's picture and
// whether a node is on the screen at all; each claim the scene does not hold names what it shows.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "EngineTest.h"
#include "Gallery.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Scene.h"
#include "engine/TextureCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/UILayer.h"

namespace gallery {
namespace {

// Puts a label and a two-picture button in a running scene; the label hangs from the scene itself
// and the button from a layer, so the walk up the parents is tried at both depths.
class ClaimsTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::TextureCache::getInstance()->registerManifestEntry("on.png", engine::Size(100, 50));
        engine::TextureCache::getInstance()->registerManifestEntry("off.png", engine::Size(100, 50));
        scene = engine::Scene::create();
        engine::ui::UILayer* layer = engine::ui::UILayer::create();
        scene->addChild(layer);
        label = engine::Label::createWithTTF("35", "fonts/Foo.ttf", 30.f);
        label->setPosition(engine::Vec2(360, 640));
        scene->addChild(label);
        toggle = engine::ui::Button::create("off.png", "on.png");
        toggle->setPosition(engine::Vec2(360, 400));
        layer->addChild(toggle);
        // A claim refuses nodes whose topmost parent is not the running scene, so without this
        // every row that expects something shown would fail.
        engine::Director::getInstance()->runWithScene(scene);
        runner.step();
    }
    engine::Scene* scene = nullptr;
    engine::Label* label = nullptr;
    engine::ui::Button* toggle = nullptr;
};

// Each row makes its claim first and changes the scene after, so it also proves that a claim
// judges the scene at the time of the check: the hidden label is still visible when its text is
// claimed, and the claim fails all the same.
TEST_F(ClaimsTest, EachClaimHoldsOnlyWhileTheSceneShowsIt) {
    const struct {
        const char* name;
        std::function<void(Stage&)> claim;
        std::function<void()> change;
        // What the check should find after `change`: true stands for an empty fault.
        bool holds;
    } cases[] = {
        {"the label's text", [this](Stage& s) { s.claimText("35 shots", label, "35"); }, [] {}, true},
        {"another text", [this](Stage& s) { s.claimText("0 shots", label, "0"); }, [] {}, false},
        {"a hidden label", [this](Stage& s) { s.claimText("35 shots", label, "35"); }, [this] { label->setVisible(false); }, false},
        {"a label off the screen", [this](Stage& s) { s.claimText("35 shots", label, "35"); },
         [this] { label->setPosition(engine::Vec2(-500, 640)); }, false},
        {"the normal picture", [this](Stage& s) { s.claimPicture("off", toggle, "off.png"); }, [] {}, true},
        {"the focused picture, unfocused", [this](Stage& s) { s.claimPicture("on", toggle, "on.png"); }, [] {}, false},
        {"the focused picture, focused", [this](Stage& s) { s.claimPicture("on", toggle, "on.png"); },
         [this] { toggle->setFocused(true); }, true},
        {"shown", [this](Stage& s) { s.claimShown("the switch", toggle); }, [] {}, true},
        {"not shown, but shown", [this](Stage& s) { s.claimShown("no switch", toggle, false); }, [] {}, false},
        {"not shown", [this](Stage& s) { s.claimShown("no switch", toggle, false); }, [this] { toggle->setOpacity(0); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one label and one button, so what a row may change is put back first;
        // otherwise the label moved to x -500 would stay there for the rows after it.
        label->setVisible(true);
        label->setPosition(engine::Vec2(360, 640));
        toggle->setFocused(false);
        toggle->setOpacity(255);
        Stage stage(runner);
        c.claim(stage);
        c.change();
        // An assert, since front() on an empty vector is undefined.
        ASSERT_EQ(stage.claims().size(), 1u);
        const std::string fault = stage.claims().front().fault();
        EXPECT_EQ(fault.empty(), c.holds) << fault;
    }
}

}  // namespace
}  // namespace gallery
