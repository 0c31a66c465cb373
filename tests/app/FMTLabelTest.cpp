/*
 * Checks that a holder creates its label on the first SetText, keeps that same label for later
 * texts and leaves it out of its own children.
 */
#include <gtest/gtest.h>

#include "GameTest.h"
#include "app/FMTLabel.h"

namespace {

class FMTLabelTest : public GameTest {};

TEST_F(FMTLabelTest, FirstTextMakesOneKeptLabelThatIsNotAChild) {
    FMTLabel* holder = FMTLabel::create();
    EXPECT_EQ(holder->GetLabel(), nullptr);
    holder->SetText("one");
    engine::Label* label = holder->GetLabel();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "one");
    EXPECT_EQ(label->getHorizontalAlignment(), engine::TextHAlignment::Center);
    // The label is reachable through GetLabel alone.
    EXPECT_TRUE(holder->getChildren().empty());
    holder->SetText("two");
    EXPECT_EQ(holder->GetLabel(), label);
    EXPECT_EQ(label->getString(), "two");
}

}  // namespace
