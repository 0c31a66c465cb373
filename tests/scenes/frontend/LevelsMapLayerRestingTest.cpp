#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "MapJavaTest.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "levels/LevelsFactory.h"
#include "scenes/frontend/LevelsMapLayer.h"
#include "scenes/frontend/MapTopMenu.h"
#include "services/Wallet.h"
#include "ui/ZerarozIvivirOdevIvod.h"

using engine::Rect;
using engine::Vec2;

namespace {

// The map as a player meets it: the pack's own piece picture, so that the buttons stand where its
// path is drawn, and the bar at its real size; online or not, which shows or hides the rate button.
class MapRestingTest : public MapJavaTest {
protected:
    void SetUp() override {
        MapJavaTest::SetUp();
        engine::FileUtils::getInstance()->setSearchPaths({assetsFolder()});
    }

    static Rect windowBox(const engine::Node* node) {
        const engine::Size size = node->getContentSize();
        const Vec2 a = node->convertToWorldSpace(Vec2(0, 0));
        const Vec2 b = node->convertToWorldSpace(Vec2(size.width, size.height));
        return Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
    }
    static bool shown(const engine::Node* node) {
        for (const engine::Node* n = node; n; n = n->getParent()) {
            if (!n->isVisible()) return false;
        }
        return true;
    }
};

TEST_F(MapRestingTest, AtRestNoLevelButtonInViewLiesUnderTheTopBarAndTheNextLevelIsWhole) {
    struct Case {
        const char* name;
        int finished;
        bool online;
    };
    // The map's bottom end, then rests in the middle of the map that leave a button where the bar is.
    const Case cases[] = {{"first start", 0, false},          {"first start online", 0, true},
                          {"back from level 1", 1, false},    {"back from level 12", 12, false},
                          {"back from level 14", 14, true},   {"back from level 27", 27, false},
                          {"back from level 41", 41, true},   {"back from level 60", 60, false}};
    const Rect window(Vec2(0, 0), engine::Director::getInstance()->getWinSize());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LevelsFactory::resetInstance();
        finishLevels(c.finished);
        online(c.online);
        LevelsMapLayer* map = buildMap();
        // The menus come back a second after the map last moved.
        runner.advance(1.5f);
        const MapTopMenu& bar = map->getTopMenu();
        ASSERT_FALSE(bar.IsHidden());
        std::vector<std::pair<std::string, const engine::Node*>> pieces;
        for (const engine::Node* part : bar.GetCoinsMenu()->getChildren()) pieces.emplace_back("coin bar", part);
        pieces.emplace_back("starter pack", bar.GetStarterPackButton());
        pieces.emplace_back("rate button", bar.GetRateButton());
        EXPECT_EQ(shown(bar.GetRateButton()), c.online);

        const auto& buttons = map->getLevelButtons();
        for (size_t i = 0; i < buttons.size(); ++i) {
            if (!buttons[i] || !shown(buttons[i])) continue;
            const Rect box = windowBox(buttons[i]);
            if (!box.intersectsRect(window)) continue;
            for (const auto& [name, piece] : pieces) {
                if (!piece || !shown(piece)) continue;
                EXPECT_FALSE(box.intersectsRect(windowBox(piece))) << "level " << i + 1 << " under the " << name;
            }
        }
        // The level to play next is still in view, whole.
        const Rect next = windowBox(buttons[static_cast<size_t>(c.finished)]);
        EXPECT_TRUE(window.containsPoint(next.origin) &&
                    window.containsPoint(Vec2(next.origin.x + next.size.width, next.origin.y + next.size.height)))
            << "level " << c.finished + 1 << " at " << next.origin.x << ", " << next.origin.y;
    }
}

// Counts fit their boxes: the coin count between the coin and the plus at any size of the wallet,
// each level's number inside its button up to four digits; what fits keeps its full size.
TEST_F(MapRestingTest, CountsStayInsideTheirBoxes) {
    LevelsMapLayer* map = buildMap();
    runner.advance(1.5f);
    const MapTopMenu& bar = map->getTopMenu();
    const engine::Node* count = bar.GetCoinsLabel();
    ASSERT_TRUE(count && bar.GetCoinIconButton() && bar.GetCoinPlusButton());
    float fullScale = 0.f;
    for (int coins : {30, 99, 999, 99999, 2000000000}) {
        SCOPED_TRACE(coins);
        Wallet::getInstance()->SetCoinsCount(coins);
        const Rect box = windowBox(count);
        EXPECT_GE(box.getMinX(), windowBox(bar.GetCoinIconButton()).getMaxX()) << "under the coin";
        EXPECT_LE(box.getMaxX(), windowBox(bar.GetCoinPlusButton()).getMinX()) << "under the plus";
        if (coins == 30) fullScale = count->getScaleX();
        if (coins == 99) {
            EXPECT_EQ(count->getScaleX(), fullScale);
        }
    }

    const auto& buttons = map->getLevelButtons();
    const auto numberOf = [&](size_t i) { return buttons[i]->getChildByTag(ZerarozIvivirOdevIvod::kFirstNumberTag); };
    for (size_t i : {0u, 9u, 99u, 998u, 999u, 1449u}) {
        SCOPED_TRACE(i + 1);
        ASSERT_TRUE(numberOf(i));
        const Rect button = windowBox(buttons[i]);
        const Rect number = windowBox(numberOf(i));
        EXPECT_GE(number.getMinX(), button.getMinX());
        EXPECT_LE(number.getMaxX(), button.getMaxX());
    }
    EXPECT_EQ(numberOf(9)->getScaleX(), numberOf(0)->getScaleX()) << "two digits fit at the full size";
    EXPECT_LT(numberOf(999)->getScaleX(), numberOf(0)->getScaleX());
}

// Wherever a finger's drag leaves the map, the menus come back with no level button under them: a
// button the drag left under the bar moves clear first.
TEST_F(MapRestingTest, AfterADragTheMenusComeBackOverNoLevelButton) {
    finishLevels(12);
    LevelsMapLayer* map = buildMap();
    runner.advance(1.5f);
    const Rect window(Vec2(0, 0), engine::Director::getInstance()->getWinSize());
    for (int drag = 40; drag <= 1200; drag += 40) {
        SCOPED_TRACE(drag);
        runner.touchDown(Vec2(360, 1100));
        runner.step();
        for (int y = 1100; y >= 1100 - drag; y -= 20) {
            runner.touchMove(Vec2(360, static_cast<float>(y)));
            runner.step();
        }
        runner.touchUp(Vec2(360, static_cast<float>(1100 - drag)));
        runner.advance(3.f);
        const MapTopMenu& bar = map->getTopMenu();
        ASSERT_FALSE(bar.IsHidden());
        for (const Rect& piece : bar.ShownBoxes()) {
            for (size_t i = 0; i < map->getLevelButtons().size(); ++i) {
                const engine::Node* button = map->getLevelButtons()[i];
                if (!button || !shown(button) || !windowBox(button).intersectsRect(window)) continue;
                EXPECT_FALSE(windowBox(button).intersectsRect(piece)) << "level " << i + 1 << " under the bar";
            }
        }
    }
}

}  // namespace
