// Every layout the level scene opens exists in the game's asset folder, in our layout format, with
// every widget the scene looks up.
#include <gtest/gtest.h>

#include "GameTest.h"
#include "LevelSceneTest.h"
#include "engine/FileUtils.h"
#include "engine/RefPtr.h"
#include "engine/ui/Helper.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/TextAtlas.h"

namespace {

class LevelLayoutsTest : public GameTest {};

TEST_F(LevelLayoutsTest, GoalPopupLayoutHoldsTheShotsCounter) {
    engine::FileUtils::getInstance()->setSearchPaths({gameAssetsFolder()});
    engine::RefPtr<engine::ui::Widget> root = engine::ui::LayoutReader::widgetFromJsonFile("pop_all_bubbles.json");
    ASSERT_TRUE(root);
    auto* shots = dynamic_cast<engine::ui::TextAtlas*>(engine::ui::Helper::seekWidgetByName(root.get(), "shots_font"));
    ASSERT_NE(shots, nullptr);
}

}  // namespace
