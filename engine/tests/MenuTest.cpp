/*
 * Drives menus with simulated touches and checks which item's callback ran, using a running scene
 * and a 100 x 50 button picture. Items made by the fixture append their name to a shared list when
 * activated, so one comparison shows both who took the touch and that nobody else did. Input goes
 * through the runner, and the tests look at item state after a step.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "AssetsTest.h"
#include "engine/Director.h"
#include "engine/Menu.h"
#include "engine/MenuItemImage.h"
#include "engine/MenuItemSprite.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/TextureCache.h"

namespace {

using namespace engine;

// The window is 720 x 1280 and a menu starts at its centre, so an item at the menu's origin spans
// x 310..410 and y 615..665.
const Vec2 kOnItem(360, 640);
// 160 above the centre, well past the item's top edge at 665.
const Vec2 kOffItem(360, 800);

// The base fixture must be set up before the picture is registered and the scene is run. The step
// after that lets the scene start before a test adds menus to it.
class MenuTest : public engine::testing::AssetsTest {
protected:
    void SetUp() override {
        AssetsTest::SetUp();
        TextureCache::getInstance()->registerManifestEntry("button.png", Size(100, 50));
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene.get());
        runner.step();
    }

    // One sprite serves as both the normal and the selected picture. The callback writes to the
    // fixture's list through this, so it must not run after the fixture is gone.
    MenuItemSprite* button(const std::string& name) {
        Sprite* picture = Sprite::create("button.png");
        return MenuItemSprite::create(picture, picture, [this, name](Ref*) { activated.push_back(name); });
    }

    // A menu with a higher z is offered the touch before those below it.
    Menu* addMenu(std::vector<MenuItem*> items, int z = 0) {
        Menu* menu = Menu::createWithArray(items);
        scene->addChild(menu, z);
        return menu;
    }

    RefPtr<Scene> scene;
    std::vector<std::string> activated;
};

TEST_F(MenuTest, StartsCentredOnTheWindowAndFillsIt) {
    Menu* menu = addMenu({});
    EXPECT_EQ(menu->getPosition(), Vec2(360, 640));
    EXPECT_EQ(menu->getContentSize(), Size(720, 1280));
    // Although the menu is as large as the window, its own origin lies at its position and not
    // half a window away. That is why an item left at (0, 0) shows up in the middle of the window.
    EXPECT_EQ(menu->convertToWorldSpace(Vec2()), Vec2(360, 640));
}

// All three buttons lie on the same spot, so only stacking decides: first between the menus by z,
// then between items by their place in the array, the later one on top.
TEST_F(MenuTest, TopMostEnabledVisibleItemTakesTheTouch) {
    MenuItemSprite* lower = button("lower");
    MenuItemSprite* upper = button("upper");
    MenuItemSprite* below = button("other menu");
    addMenu({below}, 0);
    Menu* menu = addMenu({lower, upper}, 1);

    runner.tap(kOnItem);
    EXPECT_EQ(activated, (std::vector<std::string>{"upper"}));  // and swallowed: the menu below sees nothing

    // Each row changes one thing from the starting state. A disabled or hidden item lets the touch
    // through to the next item down, and a menu with nothing to offer lets it through to the menu
    // below.
    const struct {
        const char* what;
        std::function<void()> change;
        Vec2 at;
        std::vector<std::string> expected;
    } cases[] = {
        {"upper disabled", [&] { upper->setEnabled(false); }, kOnItem, {"lower"}},
        {"upper hidden", [&] { upper->setVisible(false); }, kOnItem, {"lower"}},
        {"both disabled", [&] { upper->setEnabled(false); lower->setEnabled(false); }, kOnItem, {"other menu"}},
        {"menu disabled", [&] { menu->setEnabled(false); }, kOnItem, {"other menu"}},
        {"menu hidden", [&] { menu->setVisible(false); }, kOnItem, {"other menu"}},
        {"off every item", [] {}, kOffItem, {}},
    };
    for (const auto& c : cases) {
        // Undoes the previous row's change, so that rows don't build on each other and can be
        // reordered.
        for (MenuItem* item : {lower, upper}) {
            item->setEnabled(true);
            item->setVisible(true);
        }
        menu->setEnabled(true);
        menu->setVisible(true);
        c.change();
        activated.clear();
        runner.tap(c.at);
        EXPECT_EQ(activated, c.expected) << c.what;
    }
}

TEST_F(MenuTest, HiddenAncestorHidesTheMenu) {
    RefPtr<Node> holder = Node::create();
    scene->addChild(holder.get());
    Menu* menu = Menu::create(button("a"));
    menu->setPosition(Vec2(360, 640));
    holder->addChild(menu);
    // The menu itself stays visible and enabled; only its parent is hidden. Showing the parent
    // again is enough to bring the menu back to life, so the ancestors' visibility has to be
    // looked at for each touch.
    holder->setVisible(false);
    runner.tap(kOnItem);
    EXPECT_TRUE(activated.empty());
    holder->setVisible(true);
    runner.tap(kOnItem);
    EXPECT_EQ(activated, (std::vector<std::string>{"a"}));
}

TEST_F(MenuTest, ActivatesOnlyWhenReleasedOnTheItem) {
    MenuItemSprite* item = button("a");
    MenuItemSprite* neighbour = button("b");
    // The menu's origin is at (360, 640), so this puts the neighbour's centre at (360, 800).
    neighbour->setPosition(Vec2(0, 160));  // under kOffItem
    addMenu({item, neighbour});

    runner.touchDown(kOnItem);
    runner.step();
    EXPECT_TRUE(item->isSelected());
    runner.touchMove(kOffItem);
    runner.step();
    EXPECT_FALSE(item->isSelected());
    EXPECT_FALSE(neighbour->isSelected());  // only the item the touch began on is tracked
    runner.touchUp(kOffItem);
    runner.step();
    EXPECT_TRUE(activated.empty());

    // Sliding off and back on before release counts as a press: the item stays tracked while the
    // finger is away and is selected again on return.
    runner.touchDown(kOnItem);
    runner.touchMove(kOffItem);
    runner.touchMove(kOnItem);
    runner.step();
    EXPECT_TRUE(item->isSelected());
    runner.touchUp(kOnItem);
    runner.step();
    EXPECT_FALSE(item->isSelected());
    EXPECT_EQ(activated, (std::vector<std::string>{"a"}));

    activated.clear();
    runner.touchDown(kOnItem);
    // A cancel ends the touch over the item itself, yet it must only drop the highlight and not
    // activate.
    runner.touchCancel(kOnItem);
    runner.step();
    EXPECT_FALSE(item->isSelected());
    EXPECT_TRUE(activated.empty());

    // Disabled while the finger is down: released on it, nothing runs.
    runner.touchDown(kOnItem);
    runner.step();
    // The item was enabled when the touch began, so this needs a second check of the enabled state
    // at release.
    item->setEnabled(false);
    runner.touchUp(kOnItem);
    runner.step();
    EXPECT_TRUE(activated.empty());
}

TEST_F(MenuTest, HitTestUsesTheItemsNodeSpace) {
    MenuItemSprite* item = button("a");
    item->setScale(2.f);  // 200 x 100 about its centre
    addMenu({item});
    // The scaled item spans x 260..460 and y 590..690, so this point is just inside its lower left
    // corner but outside the unscaled 310..410 by 615..665.
    runner.tap(Vec2(265, 595));
    EXPECT_EQ(activated, (std::vector<std::string>{"a"}));
    activated.clear();
    // Five units left of the scaled edge at 260.
    runner.tap(Vec2(255, 640));
    EXPECT_TRUE(activated.empty());
}

TEST_F(MenuTest, OneNodeForNormalAndSelected) {
    Sprite* picture = Sprite::create("button.png");
    Sprite* disabled = Sprite::create("button.png");
    MenuItemSprite* item = MenuItemSprite::create(picture, picture, disabled);
    ASSERT_NE(item, nullptr);
    // The shared picture is added once, so there are two children and not three.
    EXPECT_EQ(item->getChildrenCount(), 2u);
    EXPECT_EQ(item->getContentSize(), Size(100, 50));
    EXPECT_EQ(item->getSelectedImage(), picture);
    // With one node in both roles, switching to selected must not leave it hidden. When the item
    // is disabled, the disabled picture alone is shown.
    const struct {
        bool selected, enabled;
        bool pictureShown, disabledShown;
    } cases[] = {{false, true, true, false}, {true, true, true, false}, {false, false, false, true}};
    for (const auto& c : cases) {
        item->setEnabled(c.enabled);
        c.selected ? item->selected() : item->unselected();
        EXPECT_EQ(picture->isVisible(), c.pictureShown);
        EXPECT_EQ(disabled->isVisible(), c.disabledShown);
    }

    // Re-dressing the live item replaces its nodes.
    Sprite* next = Sprite::create("button.png", Rect(0, 0, 80, 40));
    // The new sprite covers an 80 x 40 part of the picture, so the item's size must follow it.
    // With no disabled picture given, one child is left.
    item->initWithNormalSprite(next, next, nullptr, nullptr);
    EXPECT_EQ(item->getChildrenCount(), 1u);
    EXPECT_EQ(next->getParent(), item);
    EXPECT_EQ(picture->getParent(), nullptr);
    EXPECT_EQ(item->getContentSize(), Size(80, 40));
    // The last row above left the item disabled; setting it up again turns it back on.
    EXPECT_TRUE(item->isEnabled());
}

TEST_F(MenuTest, ImageItemAndAlignment) {
    // An empty file name means no selected picture at all.
    MenuItemImage* a = MenuItemImage::create("button.png", "", [](Ref*) {});
    MenuItemImage* b = MenuItemImage::create("button.png", "button.png");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->getSelectedImage(), nullptr);
    // Naming the same file twice still gives two separate sprites, unlike passing one sprite
    // twice.
    EXPECT_NE(b->getSelectedImage(), b->getNormalImage());
    Menu* menu = Menu::create(a, b);
    // Two heights of 50 and a gap of 10 make 110, centred on the menu's origin: the first item's
    // centre is at 55 - 25 = 30 and the second's at -30.
    menu->alignItemsVerticallyWithPadding(10);
    EXPECT_EQ(a->getPosition(), Vec2(0, 30));
    EXPECT_EQ(b->getPosition(), Vec2(0, -30));
    // The centres end up 105 apart, which is the width of 100 plus a default gap of 5, so they lie
    // at -52.5 and 52.5.
    menu->alignItemsHorizontally();
    EXPECT_EQ(a->getPosition(), Vec2(-52.5f, 0));
    EXPECT_EQ(b->getPosition(), Vec2(52.5f, 0));
}

TEST_F(MenuTest, CallbackMayRemoveItsMenu) {
    Menu* menu = nullptr;
    // The item must exist before its menu, so the callback captures the variable by reference and
    // reads it only when it runs.
    MenuItem* item = MenuItemSprite::create(Sprite::create("button.png"), nullptr, [&](Ref*) { menu->removeFromParent(); });
    menu = addMenu({item});
    // The callback takes the menu, and with it the item being activated, out of the scene. The
    // touch code must therefore keep both alive until the callback returns.
    runner.tap(kOnItem);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

}  // namespace
