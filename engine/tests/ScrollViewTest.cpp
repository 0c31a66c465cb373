/*
 * Drives a scroll view and a table view with simulated touches and time, and checks where the
 * container's offset ends up. The fixture is itself the scroll view's delegate and the table's
 * data source, so its counters show how often a scroll was reported and how many cells had to be
 * created. At offset 0 the container's bottom edge lies on the view's; at the minimum offset the
 * top edges meet. Touches and animated moves are followed by a runner step or advance before their
 * result is read.
 */
#include <gtest/gtest.h>

#include <vector>

#include "EngineTest.h"
#include "engine/Director.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/Scene.h"
#include "engine/Touch.h"
#include "engine/ui/Button.h"
#include "engine/ui/TableView.h"
#include "engine/ui/UILayer.h"

namespace {

using namespace engine;
using namespace engine::ui;

// A 200 x 300 view at (100, 100) (anchor 0) over a 200 x 900 container.
class ScrollViewTest : public engine::testing::EngineTest, public ScrollViewDelegate, public TableViewDataSource {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene = Scene::create();
        layer = UILayer::create();
        scene->addChild(layer);
        Director::getInstance()->runWithScene(scene);
        runner.step();
    }
    // The view covers x 100..300 and y 100..400 of the window, and the drags begin inside that
    // area. The delegate is set after the sizes; the first test relies on no scroll being counted
    // before its own first move.
    ScrollView* addScrollView() {
        ScrollView* view = ScrollView::create(Size(200, 300));
        view->setAnchorPoint(Vec2());
        view->setPosition(Vec2(100, 100));
        view->setContainerSize(Size(200, 900));
        view->setDelegate(this);
        layer->addChild(view);
        return view;
    }
    void scrollViewDidScroll(ScrollView*) override { ++scrolls; }
    Size cellSizeForTable(TableView*) override { return Size(200, 100); }
    // The index is ignored, so cells carry no content and the test can tell them apart only by
    // index and position. A cell is created and counted only when the table has none to hand back;
    // made therefore measures reuse.
    TableViewCell* tableCellAtIndex(TableView* table, ptrdiff_t) override {
        TableViewCell* cell = table->dequeueCell();
        if (!cell) {
            cell = TableViewCell::create();
            ++made;
        }
        return cell;
    }
    ptrdiff_t numberOfCellsInTableView(TableView*) override { return cells; }

    Scene* scene = nullptr;
    UILayer* layer = nullptr;
    int scrolls = 0;
    int made = 0;
    // Not constant, so that a test can shrink the table and reload it.
    ptrdiff_t cells = 20;
    // The point is local to a node of 100 x 100. Converting it at the time of the tap follows the
    // node to wherever scrolling has taken it.
    static Vec2 centreOfButton(Node* n) { return n->convertToWorldSpace(Vec2(50, 50)); }
};

TEST_F(ScrollViewTest, OffsetsStayInRangeAndTellTheDelegateAlsoWhenSetInCode) {
    ScrollView* view = addScrollView();
    // View height less container height: 300 - 900 = -600, so resting offsets run from -600 to 0.
    EXPECT_EQ(view->minContainerOffset(), Vec2(0, -600));
    view->setContentOffset(Vec2(0, -200));
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -200));
    EXPECT_EQ(scrolls, 1);
    // Far out of range, so it is held at the minimum.
    view->setContentOffset(Vec2(0, -5000));
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -600));
    view->setContentOffset(Vec2(0, 0), true);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -600)) << "an animated move takes time";
    runner.advance(0.2f);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));
    // At one report for each of the two direct moves, a count above 4 needs the animated move to
    // report along its way, not just at its end.
    EXPECT_GT(scrolls, 4);
    view->setContentOffsetInDuration(Vec2(0, -300), 1.f);
    runner.advance(0.5f);
    // Half of the second has passed, so half of the 300 units: -150. The tolerance of 5 allows for
    // time advancing in whole frames.
    EXPECT_NEAR(view->getContentOffset().y, -150.f, 5.f);
    runner.advance(0.6f);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -300));
}

TEST_F(ScrollViewTest, ADragScrollsAlongItsDirectionAndBouncesBack) {
    ScrollView* view = addScrollView();
    view->setContentOffset(Vec2(0, -300));
    runner.touchDown(Vec2(200, 200));
    runner.step();
    // The finger goes 50 right and 50 down, and only the latter moves the container: -300 - 50 =
    // -350.
    runner.touchMove(Vec2(250, 150));
    runner.step();
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -350)) << "only the vertical part counts";
    // 500 below the start of the touch gives -300 - 500 = -800, which is 200 past the end. The
    // finger has also left the view, and the drag still goes on.
    runner.touchMove(Vec2(250, -300));
    runner.step();
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -800)) << "bounceable: past the end while dragged";
    runner.touchUp(Vec2(250, -300));
    runner.advance(0.3f);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -600));

    // The view rests at its minimum here, so the next drag of 200 down would reach -800 if it
    // could still overshoot.
    view->setBounceable(false);
    runner.touchDown(Vec2(200, 200));
    runner.step();
    runner.touchMove(Vec2(200, 0));
    runner.step();
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -600));
    runner.touchUp(Vec2(200, 0));
    runner.step();
}

TEST_F(ScrollViewTest, ADragFromAButtonScrollsPastTheThresholdAndCancelsTheButton) {
    ScrollView* view = addScrollView();
    view->setContentOffset(Vec2(0, -300));
    Button* button = Button::create();
    button->setContentSize(Size(100, 100));
    // The container's origin is at window y 100 - 300 = -200, which puts the centre at -200 + 450
    // = 250.
    button->setPosition(Vec2(100, 450));  // window (200, 250)
    std::vector<int> events;
    button->addTouchEventListener([&](Ref*, TouchEventType t) { events.push_back(static_cast<int>(t)); });
    view->getContainer()->addChild(button);

    runner.touchDown(Vec2(200, 250));
    runner.step();
    runner.touchMove(Vec2(200, 258));
    runner.step();
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -300)) << "within the threshold the button keeps the touch";
    runner.touchMove(Vec2(200, 280));
    runner.step();
    runner.touchMove(Vec2(200, 300));
    runner.step();
    // Scrolling counts from 258, the last point within the threshold: 300 - 258 = 42, and -300 +
    // 42 = -258. The first 8 units are not made up for.
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -258));
    runner.touchUp(Vec2(200, 300));
    runner.step();
    // Began, one move, cancelled. There is no 2, the end of a tap, so the button is not activated
    // by the drag.
    EXPECT_EQ(events, (std::vector<int>{0, 1, 3}));

    events.clear();
    // The button has moved up with the container by 42, to window y 292. A plain tap there shows
    // that the cancelled touch left the button usable.
    runner.tap(centreOfButton(button));
    EXPECT_EQ(events, (std::vector<int>{0, 2}));
}

// A menu of items inside the view (a map's level buttons): a drag that begins on an item scrolls the
// view and activates nothing; a tap, also with a finger's small tremble, stays the item's.
TEST_F(ScrollViewTest, ADragFromAnItemOfAMenuThatPassesDragsScrollsTheView) {
    ScrollView* view = addScrollView();
    view->setContentOffset(Vec2(0, -300));
    int activations = 0;
    MenuItem* item = MenuItem::create([&](Ref*) { ++activations; });
    item->setContentSize(Size(100, 100));
    item->setAnchorPoint(Vec2());
    item->setPosition(Vec2(50, 400));  // window (150..250, 200..300)
    Menu* menu = Menu::create(item);
    menu->setPosition(Vec2());
    menu->setPassesDrags(true);
    view->getContainer()->addChild(menu);

    runner.touchDown(Vec2(200, 250));
    runner.step();
    EXPECT_TRUE(item->isSelected());
    // Eight moves of at most 20 units, from 260 to 400, so the threshold is crossed gradually and
    // not in one jump.
    for (float y = 260.f; y <= 400.f; y += 20.f) {
        runner.touchMove(Vec2(200, y));
        runner.step();
    }
    EXPECT_FALSE(item->isSelected()) << "past the threshold the drag is the view's";
    // The whole way from the touch's start counts here, unlike in the drag from a button: -300 +
    // (400 - 250) = -150.
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -150));
    runner.touchUp(Vec2(200, 400));
    runner.step();
    // The item now spans y 350..450 and the finger lifts at 400, so being over the item at the end
    // must not be enough to activate it.
    EXPECT_EQ(activations, 0) << "the finger ends over the item, which moved with it";

    const Vec2 onItem = item->convertToWorldSpace(Vec2(50, 50));
    runner.touchDown(onItem);
    runner.step();
    // A shift of 5 units in all, small enough to remain a tap.
    runner.touchMove(onItem + Vec2(3, -4));
    runner.step();
    runner.touchUp(onItem + Vec2(3, -4));
    runner.step();
    EXPECT_EQ(activations, 1);
}

TEST_F(ScrollViewTest, TableShowsOnlyCellsInViewAndReusesThem) {
    TableView* table = TableView::create(this, Size(200, 300));
    table->setAnchorPoint(Vec2());
    table->setPosition(Vec2(100, 100));
    layer->addChild(table);
    table->reloadData();
    EXPECT_EQ(table->getContainer()->getContentSize(), Size(200, 2000));
    // The view is 300 high and cells are 100, so indices 0 to 2 fill it exactly.
    EXPECT_EQ(table->getCellsUsed().size(), 3u);
    ASSERT_NE(table->cellAtIndex(0), nullptr);
    // Indices run downwards while y runs upwards: cell i sits at 2000 - 100 * (i + 1), which is
    // 1900 for index 0.
    EXPECT_EQ(table->cellAtIndex(0)->getPosition(), Vec2(0, 1900)) << "index 0 at the top";
    EXPECT_EQ(table->cellAtIndex(5), nullptr);

    // This shows container y 1100..1400, that is indices 6 to 8.
    table->setContentOffsetInDuration(Vec2(0, -1100), 0.5f);
    runner.advance(0.6f);
    ASSERT_NE(table->cellAtIndex(6), nullptr);
    EXPECT_EQ(table->cellAtIndex(0), nullptr);
    // Nine cells, 0 to 8, come into view on the way, so a table that created each one would make
    // 9.
    EXPECT_LE(made, 5) << "cells scrolled away are reused";

    cells = 2;
    table->reloadData();
    EXPECT_EQ(table->getCellsUsed().size(), 2u);
    // Two cells need only 200, but the container stays as high as the view. The cells still hang
    // from the top, so index 1 is at 300 - 200 = 100.
    EXPECT_EQ(table->getContainer()->getContentSize(), Size(200, 300));
    EXPECT_EQ(table->cellAtIndex(1)->getPosition(), Vec2(0, 100));
    runner.step();
}

}  // namespace
