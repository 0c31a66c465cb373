/*
 * Checks how the layout turns the window or visible area into a ball width, a row count and node
 * positions. The layout and SharedMembers are singletons that work together: GetBallWidth returns
 * the width and also writes the row counts into SharedMembers and may move the cannon. The layout
 * reads the visible area when it is created, so a test sets the window or visible rectangle first
 * and then asks for a fresh instance. Both singletons are dropped around each test so that no
 * measurements carry over.
 */
#include "app/IPositioner.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "EngineTest.h"
#include "FreshStore.h"
#include "app/ITestResPositioner.h"
#include "app/SharedMembers.h"
#include "engine/Director.h"
#include "engine/GLView.h"
#include "engine/Node.h"
#include "engine/RefPtr.h"

namespace {

using engine::Size;
using engine::Vec2;

class IPositionerTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        resetLayout();
    }
    void TearDown() override {
        resetLayout();
        EngineTest::TearDown();
    }
    static void resetLayout() {
        IPositioner::resetInstance();
        SharedMembers::resetInstance();
    }
    // The layout takes the visible area when it is created, so the window comes first.
    static IPositioner* layoutFor(const Size& window) {
        resetLayout();
        engine::Director::getInstance()->getOpenGLView()->setFrameSize(window);
        return IPositioner::getInstance();
    }
    // The RefPtr holds a reference, so the node stays valid for as long as the test keeps the
    // result.
    static engine::RefPtr<engine::Node> nodeAt(const Vec2& position) {
        engine::RefPtr<engine::Node> node = engine::Node::create();
        node->setPosition(position);
        return node;
    }

    // As a member it exists before SetUp and outlives TearDown, so SharedMembers is created and
    // dropped while this store is in place.
    engine::testing::FreshStore store;
};

TEST_F(IPositionerTest, EveryWindowSizeGetsTheSameLayout) {
    for (const Size& window : {Size(320, 480), Size(320, 568), Size(768, 1024), Size(720, 1280), Size(1080, 2340)}) {
        EXPECT_NE(dynamic_cast<ITestResPositioner*>(layoutFor(window)), nullptr) << window.width << "x" << window.height;
    }
}

// The board spans the window; the row count settles so that the rows fill the room above the cannon.
TEST_F(IPositionerTest, BallWidthWithTheCannon) {
    // About 62.61: the width at which the board spans 720. It is rounded to float because the
    // layout's result is too.
    const float w = static_cast<float>(720.0 / 11.5);
    const struct {
        const char* label;
        float cannonY;
        int levelRowsBefore;
        double width;
        int rows;
        float cannonAfter;
        // Growing to 19 rows raises this to at least 8: 0 becomes 8 while 12 stays. In the cases
        // without growth it is left alone.
        int levelRowsAfter;
    } cases[] = {
        // fit(17) = 1080 / 15.75 lies well above w: rows grow to 19 (fit 61.89).
        {"tall screen grows the rows", 200.f, 0, w, 19, 1280 - 20.3f * w * 0.85f, 8},
        {"level rows already above 8", 200.f, 12, w, 19, 1280 - 20.3f * w * 0.85f, 12},
        // fit(17) = 990.8 / 15.75 is within 0.5 of w.
        {"17 rows just fit", 289.2f, 0, w, 17, 1280 - 18.3f * w * 0.85f, 0},
        // fit(17) = 960 / 15.75 < w < fit(16) = 960 / 14.9.
        {"17 rows too tall but 16 fit", 320.f, 0, w, 17, 1280 - 18.3f * w * 0.85f, 0},
        // fit(16) = 880 / 14.9 <= w: 16 rows at the smaller size; the cannon stays.
        {"even 16 rows too tall", 400.f, 0, 880.0 / 14.9, 16, 400.f, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        IPositioner* layout = layoutFor(Size(720, 1280));
        SharedMembers* shared = SharedMembers::getInstance();
        shared->m_levelRows = c.levelRowsBefore;
        // For the first case the cannon ends at 1280 - 20.3 * 62.61 * 0.85, about 199.7, so it
        // hardly moves; with 17 rows it ends near 306.1, whether it started at 289.2 or 320.
        engine::RefPtr<engine::Node> cannon = nodeAt(Vec2(360, c.cannonY));

        const double width = layout->GetBallWidth(cannon.get());
        EXPECT_NEAR(width, c.width, 1e-4);
        // Converting to float and back changes nothing only if the double already held a float's
        // value.
        EXPECT_EQ(width, static_cast<double>(static_cast<float>(width))) << "kept in single precision";
        EXPECT_EQ(shared->m_screenRows, c.rows);
        EXPECT_NEAR(cannon->getPositionY(), c.cannonAfter, 1e-3);
        // The cannon moves vertically at most.
        EXPECT_EQ(cannon->getPositionX(), 360.f);
        EXPECT_EQ(shared->m_levelRows, c.levelRowsAfter);
    }
}

TEST_F(IPositionerTest, TallScreenCannonLandsWhereTheGrownRowsEnd) {
    IPositioner* layout = layoutFor(Size(720, 1280));
    engine::RefPtr<engine::Node> cannon = nodeAt(Vec2(360, 200));
    const double width = layout->GetBallWidth(cannon.get());
    EXPECT_EQ(width, static_cast<double>(static_cast<float>(720.0 / 11.5)));
    EXPECT_NEAR(cannon->getPositionY(), 1280 - 20.3 * (720.0 / 11.5) * 0.85, 1e-3);
}

TEST_F(IPositionerTest, BallWidthWithoutTheCannonFitsTheVisibleArea) {
    // The smaller quotient wins: 720 / 11.5 = 62.6 beats 1280 / 17.25 = 74.2 in the tall window,
    // while in the wide one 720 / 17.25 = 41.7 beats 111.3.
    const struct {
        Size window;
        bool letterboxed;  // visible area 700 x 1200 inside the window
        double width;
    } cases[] = {
        {Size(720, 1280), false, std::min(720 / 11.5, 1280 / 17.25)},
        {Size(1280, 720), false, std::min(1280 / 11.5, 720 / 17.25)},
        {Size(720, 1280), true, std::min(700 / 11.5, 1200 / 17.25)},
    };
    for (const auto& c : cases) {
        resetLayout();
        engine::Director* director = engine::Director::getInstance();
        director->getOpenGLView()->setFrameSize(c.window);
        // Must come before the first getInstance below, or the layout would measure the full
        // window.
        if (c.letterboxed) director->setVisibleRect(Vec2(10, 40), Size(700, 1200));
        // The row pitch is a float constant, so the fit agrees to well under a pixel's thousandth.
        EXPECT_NEAR(IPositioner::getInstance()->GetBallWidth(nullptr), c.width, 1e-4);
        EXPECT_EQ(SharedMembers::getInstance()->m_screenRows, 17);
        EXPECT_EQ(SharedMembers::getInstance()->m_levelRows, 0);
        // Drops the window size and visible rectangle of this case before the next one sets its
        // own.
        engine::Director::resetInstance();
    }
}

TEST_F(IPositionerTest, CloseButtonSitsInTheBottomRightOfTheVisibleArea) {
    engine::Director::getInstance()->setVisibleRect(Vec2(10, 40), Size(700, 1200));
    // An instance made earlier would still hold the old area, so it is dropped after the rectangle
    // is set.
    IPositioner::resetInstance();
    engine::RefPtr<engine::Node> button = engine::Node::create();
    button->setContentSize(Size(60, 30));
    IPositioner::getInstance()->PositionHelloWorldSceneCloseButton(button.get());
    // The position is the button's centre, so half its size, 30 by 15, is kept from the right and
    // bottom edges: (680, 55).
    EXPECT_EQ(button->getPosition(), Vec2(10 + 700 - 30, 40 + 15));
}

TEST_F(IPositionerTest, FontSizesScaleWithTheVisibleWidth) {
    IPositioner* layout = layoutFor(Size(640, 1136));
    EXPECT_FLOAT_EQ(layout->GetComicsSkipFontSize(), 30.f);
    EXPECT_FLOAT_EQ(layout->GetMenuButtonFontSize(), 46.f);
}

}  // namespace
