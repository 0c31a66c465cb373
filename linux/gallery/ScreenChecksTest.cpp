// The label checks judge the text as the renderer draws it: a renderer is installed, so widths
// come from its faces (DejaVu Sans stands in for the default font), not from an estimate.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "EngineTest.h"
#include "ScreenChecks.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/sdl/SdlCanvas.h"
#include "engine/ui/Text.h"

namespace gallery {
namespace {

class ScreenChecksTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        canvas = engine::sdl::SdlCanvas::create(72, 128, engine::Director::getInstance()->getWinSize());
        ASSERT_TRUE(canvas);
        canvas->renderer().install();
    }
    void TearDown() override {
        canvas.reset();
        EngineTest::TearDown();
    }
    std::unique_ptr<engine::sdl::SdlCanvas> canvas;
};

TEST_F(ScreenChecksTest, ALabelIsJudgedByItsDrawnTextAgainstItsBox) {
    // At 40 points a drawn 'W' is about 40 wide and an 'i' about 11, where an estimate gives each
    // character 24: the first two cases would be judged the other way round by it.
    const struct {
        const char* text;
        engine::Size box;
        const char* fault;  // the end of the fault's line; empty: none
    } cases[] = {
        {"WWWW", engine::Size(120, 60), " wide in a box of 120"},
        {"iiiiiiii", engine::Size(120, 60), ""},
        {"ii ii ii", engine::Size(40, 50), " high in a box of 50"},
        {"ii ii ii", engine::Size(40, 150), ""},
    };
    for (const auto& c : cases) {
        engine::Scene* scene = engine::Scene::create();
        engine::ui::Text* text = engine::ui::Text::create(c.text, "", 40.f);
        text->ignoreContentAdaptWithSize(false);
        text->setContentSize(c.box);
        text->setPosition(engine::Vec2(360.f, 640.f));
        scene->addChild(text);
        const std::vector<std::string> faults = screenFaults(scene, PackStandIns());
        if (*c.fault) {
            ASSERT_EQ(faults.size(), 1u) << c.text;
            EXPECT_NE(faults[0].find(std::string("'") + c.text + "' is "), std::string::npos) << faults[0];
            EXPECT_NE(faults[0].find(c.fault), std::string::npos) << faults[0];
        } else {
            EXPECT_TRUE(faults.empty()) << c.text << ": " << faults.front();
        }
    }
}

}  // namespace
}  // namespace gallery
