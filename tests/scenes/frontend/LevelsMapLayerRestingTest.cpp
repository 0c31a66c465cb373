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

}  // namespace
