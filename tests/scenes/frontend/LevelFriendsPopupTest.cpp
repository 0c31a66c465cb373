// The popup of the friends at a level: its number, one framed picture a friend, cells reused for
// the next friends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrontendTest.h"
#include "engine/Director.h"
#include "engine/Layer.h"
#include "engine/ui/Helper.h"
#include "engine/ui/TextAtlas.h"
#include "scenes/frontend/FriendsScoresPanel.h"
#include "scenes/frontend/LevelFriendsPopup.h"
#include "services/RazuzezEvuder.h"
#include "ui/WebSprite.h"

namespace {

// Every test starts with a popup that is created but not yet opened, over a layer in a running
// scene. `kept` holds it through closing, and `closed` counts the calls of its close callback.
class LevelFriendsPopupTest : public FrontendTest {
protected:
    void SetUp() override {
        FrontendTest::SetUp();
        // Reset before the picture answer is installed, since the answer is set on the instance
        // and a later reset would lose it.
        RazuzezEvuder::resetInstance();
        // Pictures never answer: the cells show their placeholders.
        RazuzezEvuder::getInstance()->SetPictureAnswerForTesting(
            [](const std::string&, const RazuzezEvuder::SpriteCallback&) {});
        // Only a local: once the scene runs, the director holds it, and the scene holds the layer.
        engine::Scene* scene = engine::Scene::create();
        layer = engine::Layer::create();
        scene->addChild(layer);
        engine::Director::getInstance()->runWithScene(scene);
        popup = LevelFriendsPopup::Create(layer, [this] { ++closed; });
        // A fatal failure in SetUp makes gtest skip the test body, which uses `popup` unchecked.
        ASSERT_NE(popup, nullptr);
        // Closing takes the popup off its parent, so without this reference it could be destroyed
        // while a test still reads it.
        kept = popup;
    }
    void TearDown() override {
        // The popup and its cells go before the picture service they asked is reset.
        kept.reset();
        engine::Director::getInstance()->getRunningScene()->removeAllChildrenWithCleanup(true);
        runner.step();
        RazuzezEvuder::resetInstance();
        FrontendTest::TearDown();
    }
    // The ids the cells in view show, by index.
    std::vector<std::string> shownIds() const {
        std::vector<std::string> ids;
        for (ptrdiff_t i = 0; i < popup->numberOfCellsInTableView(popup->getTable()); ++i) {
            engine::ui::TableViewCell* cell = popup->getTable()->cellAtIndex(i);
            // The table has no cell for an index out of view, so the list ends at the first gap.
            if (!cell) break;
            engine::ui::Widget* frame = engine::ui::Helper::seekWidgetByName(cell, "fb_frame");
            auto* picture = frame ? dynamic_cast<WebSprite*>(frame->getChildByTag(FriendsScoresPanel::kPictureTag)) : nullptr;
            // "?" marks a cell without a frame or picture, keeping the later ids in their places
            // in a failed comparison.
            ids.push_back(picture ? picture->getLoadedResource() : "?");
        }
        return ids;
    }

    engine::Layer* layer = nullptr;
    LevelFriendsPopup* popup = nullptr;
    engine::RefPtr<LevelFriendsPopup> kept;
    int closed = 0;
};

TEST_F(LevelFriendsPopupTest, ShowsTheLevelAndAPictureForEachFriendReusingTheCells) {
    popup->Open();
    runner.advance(1.f);
    ASSERT_EQ(popup->getParent(), layer);
    popup->PopulatePopup(12, {{"2001", 12}, {"2002", 12}, {"2003", 12}});
    auto* number = dynamic_cast<engine::ui::TextAtlas*>(popup->getChildByName("level_num"));
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->getStringValue(), "12");
    EXPECT_EQ(popup->numberOfCellsInTableView(popup->getTable()), 3);
    // The item at 0.7 of its layout's size.
    EXPECT_FLOAT_EQ(popup->cellSizeForTable(popup->getTable()).width, 0.7f * 160.f);
    EXPECT_EQ(shownIds(), (std::vector<std::string>{"2001", "2002", "2003"}));

    // Used plus free cells are all those the table holds. Going from three friends to two should
    // only move a cell to the free ones, leaving the sum unchanged; a cell made anew would raise
    // it.
    const size_t cells = popup->getTable()->getCellsUsed().size() + popup->getTable()->getFreeCellCount();
    popup->PopulatePopup(7, {{"3001", 7}, {"3002", 7}});
    EXPECT_EQ(shownIds(), (std::vector<std::string>{"3001", "3002"}));
    EXPECT_EQ(popup->getTable()->getCellsUsed().size() + popup->getTable()->getFreeCellCount(), cells);

    // Closed, it leaves its parent and stays for the next opening.
    popup->getCloseButton()->setTouchEnabled(true);
    popup->CloseWithPresetCallback();
    runner.advance(1.f);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(popup->getParent(), nullptr);
}

}  // namespace
