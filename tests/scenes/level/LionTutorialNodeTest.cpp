// The lion's speech bubble over the real level scene, on the virtual clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "LevelSceneTest.h"
#include "engine/Director.h"
#include "engine/RefPtr.h"
#include "engine/Menu.h"
#include "scenes/level/LionTutorialNode.h"

namespace {

// Each test starts with the node in the scene of level 1, still hidden and without lines.
class LionTutorialNodeTest : public LevelSceneTest {
protected:
    void SetUp() override {
        LevelSceneTest::SetUp();
        open(1);
        lion = LionTutorialNode::create();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use `lion`
        // without checking it.
        ASSERT_NE(lion, nullptr);
        lion->AddTo(scene, 50);
    }

    // The lines come in the order they are kept, so one comparison covers their number, order and
    // wording.
    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        for (engine::Label* line : lion->GetLines()) out.push_back(line->getString());
        return out;
    }

    // Not owned: from AddTo on the node lives in its parent's tree, and nothing here deletes it.
    LionTutorialNode* lion = nullptr;
};

TEST_F(LionTutorialNodeTest, AddToMovesItWithoutLosingIt) {
    EXPECT_EQ(lion->getParent(), scene);
    EXPECT_EQ(lion->getLocalZOrder(), 50);
    // The RefPtr holds the second parent for the whole test; the move is then made between two
    // living nodes.
    engine::RefPtr<engine::Node> other(engine::Node::create());
    scene->addChild(other.get());
    lion->SetText("kept");
    lion->AddTo(other.get(), 3);
    EXPECT_EQ(lion->getParent(), other.get());
    // A search that ends at end() means the old parent no longer lists the node, so it has one
    // parent and not two.
    EXPECT_EQ(scene->getChildren().end(), std::find(scene->getChildren().begin(), scene->getChildren().end(), lion));
    EXPECT_EQ(texts(), std::vector<std::string>{"kept"});
}

TEST_F(LionTutorialNodeTest, LinesStackInTheirColoursAndClear) {
    struct Line {
        const char* text;
        LionTutorialColor color;
    };
    const Line lines[] = {{"Pop three", LionTutorialColor::White},
                          {"of the same colour", LionTutorialColor::Red},
                          {"to clear them", LionTutorialColor::Green}};
    for (const Line& line : lines) lion->AddText(line.text, line.color);
    ASSERT_EQ(lion->GetLines().size(), 3u);
    // Starts far above any real position so that the first line passes; afterwards it holds the
    // height of the line before.
    float above = 1e9f;
    for (size_t i = 0; i < 3; ++i) {
        engine::Label* label = lion->GetLines()[i];
        SCOPED_TRACE(lines[i].text);
        EXPECT_EQ(label->getString(), lines[i].text);
        const engine::Color3B want = LionTutorialNode::ColorOf(lines[i].color);
        // ColorOf gives three channels, while the label's colour has four, so full opacity is
        // added for the comparison.
        EXPECT_EQ(label->getTextColor(), engine::Color4B(want.r, want.g, want.b, 255));
        // Each line under the one before, inside the bubble.
        EXPECT_LT(label->getPositionY(), above);
        // Position less height is taken as the line's lower edge, which must stay above the
        // bubble's bottom at 0.
        EXPECT_GT(label->getPositionY() - label->getContentSize().height, 0.f);
        EXPECT_LT(label->getPositionY(), lion->GetBubble()->getContentSize().height);
        above = label->getPositionY();
    }
    // Without this, the colour checks above would also pass if every colour mapped to the same
    // value.
    EXPECT_NE(LionTutorialNode::ColorOf(LionTutorialColor::Red), LionTutorialNode::ColorOf(LionTutorialColor::Green));
    lion->ClearText();
    EXPECT_TRUE(lion->GetLines().empty());
    // The labels must leave the bubble too, not just the list, or old text would stay on the
    // screen.
    EXPECT_TRUE(lion->GetBubble()->getChildren().empty());
    lion->SetText("one");
    lion->SetText("two");
    EXPECT_EQ(texts(), std::vector<std::string>{"two"});
}

TEST_F(LionTutorialNodeTest, DelayedTextComesLaterUnlessTheTextChangesFirst) {
    struct Case {
        const char* name;
        bool changedBefore;
        std::vector<std::string> after;
    };
    const Case cases[] = {{"arrives after its delay", false, {"later"}},
                          {"a text set in between wins", true, {"now"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        lion->SetText("first");
        lion->SetTextDelay("later", 1.f);
        // The delay is 1 s. At 0.8 s the first text still stands; the next 0.5 s leads to 1.3 s,
        // past the due time. A text set at 0.8 s must therefore cancel the one still waiting.
        runner.advance(0.8f);
        EXPECT_EQ(texts(), std::vector<std::string>{"first"});
        if (c.changedBefore) lion->SetText("now");
        runner.advance(0.5f);
        EXPECT_EQ(texts(), c.after);
    }
}

TEST_F(LionTutorialNodeTest, ShowRisesAndOpensHideSinksAndHides) {
    EXPECT_FALSE(lion->isVisible());
    lion->Show();
    EXPECT_TRUE(lion->isVisible());
    // Show places the lion below its home at once, before any frame has run, so it does not flash
    // at its final place.
    EXPECT_LT(lion->GetLion()->getPositionY(), lion->GetLionHome().y);
    runner.advance(1.f);
    EXPECT_EQ(lion->GetLion()->getPosition(), lion->GetLionHome());
    // The open scale is measured instead of assumed, and the last check compares the second
    // opening with it.
    const float open = lion->GetBubble()->getScale();
    EXPECT_GT(open, 0.f);
    lion->Hide();
    runner.advance(1.f);
    EXPECT_FALSE(lion->isVisible());
    EXPECT_EQ(lion->GetBubble()->getScale(), 0.f);
    // Shown again while it sinks: it comes back and stays.
    lion->Show();
    runner.advance(1.f);
    lion->Hide();
    // A quarter of a second leaves the hiding unfinished. The full second after the next Show
    // gives a hide that was not cancelled time to end and make the lion vanish.
    runner.advance(0.25f);
    lion->Show();
    runner.advance(1.f);
    EXPECT_TRUE(lion->isVisible());
    EXPECT_EQ(lion->GetLion()->getPosition(), lion->GetLionHome());
    EXPECT_FLOAT_EQ(lion->GetBubble()->getScale(), open);
}

// Shown, the lion and its bubble lie inside the window and leave every button of the boost bar free.
TEST_F(LionTutorialNodeTest, ShownItStaysOnScreenAndOffTheBoostBar) {
    lion->Show();
    runner.advance(1.f);
    const engine::Rect window(engine::Vec2(0.f, 0.f), engine::Director::getInstance()->getWinSize());
    // A bounding box is in the parent's space, so the parent converts its two corners. The node
    // must have a parent, and the result is exact only without rotation.
    auto worldBox = [](const engine::Node* node) {
        const engine::Rect local = node->getBoundingBox();
        const engine::Node* parent = node->getParent();
        const engine::Vec2 a = parent->convertToWorldSpace(local.origin);
        const engine::Vec2 b = parent->convertToWorldSpace(engine::Vec2(local.getMaxX(), local.getMaxY()));
        return engine::Rect(a, engine::Size(b.x - a.x, b.y - a.y));
    };
    // Counts the comparisons made, so the test cannot pass with an empty or hidden bar. A visible
    // item counts twice, once against the lion and once against the bubble.
    int buttons = 0;
    // The casts give both pointers one type, which the braced list needs.
    for (const engine::Node* shown : {static_cast<const engine::Node*>(lion->GetLion()), static_cast<const engine::Node*>(lion->GetBubble())}) {
        const engine::Rect box = worldBox(shown);
        EXPECT_TRUE(window.containsPoint(box.origin) && window.containsPoint(engine::Vec2(box.getMaxX(), box.getMaxY())))
            << box.origin.x << "," << box.origin.y << " " << box.size.width << "x" << box.size.height;
        for (const engine::Node* item : scene->GetBoostMenu()->getChildren()) {
            if (!item->isVisible()) continue;
            ++buttons;
            EXPECT_FALSE(box.intersectsRect(worldBox(item))) << "boost bar item " << item->getTag();
        }
    }
    EXPECT_GT(buttons, 0);
}

}  // namespace
