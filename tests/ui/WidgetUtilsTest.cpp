/*
 * Builds small node trees and checks two helpers that walk them, one setting the swallow flag of
 * touch listeners, the other switching buttons on or off. Each tree nests a target under a layout,
 * so looking only at direct children would fail.
 */
#include <gtest/gtest.h>

#include "UiTest.h"
#include "engine/EventListener.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/UILayer.h"
#include "ui/WidgetUtils.h"

namespace {

class WidgetUtilsTest : public UiTest {};

// The cast is unchecked, so the layer's touch listener must be of the one-by-one kind.
engine::EventListenerTouchOneByOne* listenerOf(engine::ui::UILayer* layer) {
    return static_cast<engine::EventListenerTouchOneByOne*>(layer->getTouchListener());
}

TEST_F(WidgetUtilsTest, SwallowIsSetOnEveryUiLayerOfTheTree) {
    engine::Node* cell = engine::Node::create();
    engine::ui::UILayer* outer = engine::ui::UILayer::create();
    engine::ui::UILayer* inner = engine::ui::UILayer::create();
    cell->addChild(outer);
    engine::ui::Layout* panel = engine::ui::Layout::create();
    outer->addChild(panel);
    panel->addChild(inner);
    utils::SetListenerSwallow(cell, false);
    EXPECT_FALSE(listenerOf(outer)->isSwallowTouches());
    EXPECT_FALSE(listenerOf(inner)->isSwallowTouches());
    // Starting from the inner layer must leave its ancestor alone: the change goes down the tree,
    // not up.
    utils::SetListenerSwallow(inner, true);
    EXPECT_TRUE(listenerOf(inner)->isSwallowTouches());
    EXPECT_FALSE(listenerOf(outer)->isSwallowTouches());
    // A null root has to be accepted; returning without a crash is the whole check.
    utils::SetListenerSwallow(nullptr, true);
}

TEST_F(WidgetUtilsTest, EnableAllWidgetsSwitchesEveryButton) {
    engine::ui::Layout* root = engine::ui::Layout::create();
    engine::ui::Button* a = engine::ui::Button::create();
    engine::ui::Button* b = engine::ui::Button::create();
    engine::ui::Layout* panel = engine::ui::Layout::create();
    // Touch is on beforehand, so the disabling call would show if it reached the layout too.
    panel->setTouchEnabled(true);
    root->addChild(a);
    root->addChild(panel);
    panel->addChild(b);
    utils::EnableAllWidgets(root, false);
    EXPECT_FALSE(a->isTouchEnabled());
    EXPECT_FALSE(b->isTouchEnabled());
    EXPECT_TRUE(panel->isTouchEnabled()) << "only buttons";
    utils::EnableAllWidgets(root, true);
    EXPECT_TRUE(b->isTouchEnabled());
}

}  // namespace
