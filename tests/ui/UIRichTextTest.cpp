/*
 * Checks how a rich text turns its list of elements into rows of nodes in a container. Adding an
 * element marks the layout dirty; formatText, or the renderer during a frame, then builds the
 * nodes and works out positions and size. The tests read back labels, sizes and positions,
 * counting on the fixture's fixed letter width of 6.
 */
#include <gtest/gtest.h>

#include <string>

#include "UiTest.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/ParticleSystemQuad.h"
#include "engine/SpriteFrame.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Texture2D.h"
#include "ui/UIRichElementImageFrameWithFX.h"
#include "ui/UIRichElementCustomNode.h"
#include "ui/UIRichElementNewLine.h"
#include "ui/UIRichElementText.h"
#include "ui/UIRichText.h"

using bubbles_gui::UIRichElementText;
using bubbles_gui::UIRichText;

namespace {

class UIRichTextTest : public UiTest {
protected:
    // A code point of a 10-point text is 6 points wide.
    UIRichElementText* text(const std::string& s) {
        return UIRichElementText::create(engine::Color3B(255, 0, 0), 200, s, "fonts/Foo.ttf", 10.f);
    }
    // Joins the labels in child order, each in brackets, so the split into pieces shows: two
    // pieces read [abcd][efgh]. Nodes that are not labels are skipped.
    std::string rowText(const UIRichText* rich) const {
        std::string all;
        for (engine::Node* node : rich->getContainer()->getChildren()) {
            if (auto* label = dynamic_cast<engine::Label*>(node)) all += "[" + label->getString() + "]";
        }
        return all;
    }
};

TEST_F(UIRichTextTest, OwnsItsElementsAndRemovesThem) {
    engine::RefPtr<UIRichText> rich = UIRichText::create();
    UIRichElementText* a = text("a");
    rich->pushBackElement(a);
    rich->pushBackElement(text("b"));
    runner.step();  // the pool lets go: the rich text keeps them
    rich->insertElement(text("c"));
    rich->insertElement(text("d"));
    rich->formatText();
    EXPECT_EQ(rowText(rich.get()), "[c][d][a][b]");
    rich->removeElement(a);
    // Once the first removal is done the list is c, d, b, so index 0 takes c. Index 7 is past the
    // end and changes nothing.
    rich->removeElement(0);
    rich->removeElement(7);
    rich->formatText();
    EXPECT_EQ(rowText(rich.get()), "[d][b]");
    EXPECT_FALSE(rich->isFormatDirty());
}

TEST_F(UIRichTextTest, SingleLineSizeIsTheLargestExtent) {
    engine::RefPtr<UIRichText> rich = UIRichText::create();
    rich->pushBackElement(text("abcd"));
    rich->formatText();
    EXPECT_NEAR(rich->getContentSize().width, 24.f, 1e-3);
    EXPECT_NEAR(rich->getContentSize().height, 12.f, 1e-3);
    auto* label = static_cast<engine::Label*>(rich->getContainer()->getChildByTag(0));
    ASSERT_NE(label, nullptr);
    // The glyphs are made at five times the size and scaled down: 50 * 0.2 gives the 10 points
    // asked for.
    EXPECT_FLOAT_EQ(label->getFontSize(), 50.f);
    EXPECT_FLOAT_EQ(label->getScaleX(), 0.2f);
    EXPECT_EQ(label->getOpacity(), 200);
}

// Its size is laid out from its elements, not set: a transform asked before a layout follows the new
// size, as that of a text laid out once and never asked before.
TEST_F(UIRichTextTest, ItsTransformFollowsTheLaidOutSize) {
    engine::RefPtr<UIRichText> asked = UIRichText::create();
    engine::RefPtr<UIRichText> fresh = UIRichText::create();
    for (UIRichText* rich : {asked.get(), fresh.get()}) {
        rich->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        rich->pushBackElement(text("ab"));
    }
    asked->formatText();
    // Asking here makes the node work out a transform for the old width, which must not be reused
    // after the next layout.
    const engine::AffineTransform before = asked->getNodeToParentTransform();
    for (UIRichText* rich : {asked.get(), fresh.get()}) {
        rich->pushBackElement(text("cdef"));
        rich->formatText();
    }
    const engine::AffineTransform after = asked->getNodeToParentTransform();
    // Two letters are 12 wide and six are 36, so with the centre anchor the left edge moves from 6
    // to 18 left of the centre.
    EXPECT_LT(after.tx, before.tx) << "wider about the same centre";
    EXPECT_EQ(after.tx, fresh->getNodeToParentTransform().tx);
    EXPECT_EQ(after.ty, fresh->getNodeToParentTransform().ty);
}

TEST_F(UIRichTextTest, WrapsIntoRowsWithoutSplittingACharacter) {
    engine::RefPtr<UIRichText> rich = UIRichText::create();
    // With its own size in force, the width of 30 makes the rows wrap, and the size stays 30 by
    // 100 after the layout.
    rich->ignoreContentAdaptWithSize(false);
    rich->setContentSize(engine::Size(30, 100));
    rich->setVerticalSpace(2.f);
    rich->pushBackElement(text("abcdefgh"));  // 48 wide: cut where 30 / 48 of it ends
    rich->pushBackElement(bubbles_gui::UIRichElementNewLine::create());
    rich->pushBackElement(text("\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"));  // six two-byte letters
    rich->formatText();
    const std::string all = rowText(rich.get());
    EXPECT_EQ(all.substr(0, 12), "[abcd][efgh]");
    for (engine::Node* node : rich->getContainer()->getChildren()) {
        auto* label = dynamic_cast<engine::Label*>(node);
        if (!label) continue;
        const std::string& s = label->getString();
        ASSERT_FALSE(s.empty());
        // In UTF-8 a following byte has 10 as its top bits: 0xA9 & 0xC0 is 0x80, whereas the first
        // byte 0xC3 gives 0xC0.
        EXPECT_NE(static_cast<unsigned char>(s[0]) & 0xC0, 0x80) << "a piece never starts inside a character";
    }
    EXPECT_EQ(rich->getContentSize(), engine::Size(30, 100));
    auto* first = rich->getContainer()->getChildByTag(0);
    ASSERT_NE(first, nullptr);
    // Rows go down from the top: 100 - 12 = 88, then 88 - 2 - 12 = 74 for the second row, whose
    // first node has tag 10.
    EXPECT_FLOAT_EQ(first->getPositionY(), 88.f);
    auto* second = rich->getContainer()->getChildByTag(10);
    ASSERT_NE(second, nullptr);
    EXPECT_FLOAT_EQ(second->getPositionY(), 74.f);
}

// Each letter is 6 wide and the row only 2. A row has to take at least one letter, or the
// splitting would never end.
TEST_F(UIRichTextTest, ATextThatNeverFitsEnds) {
    engine::RefPtr<UIRichText> rich = UIRichText::create();
    rich->ignoreContentAdaptWithSize(false);
    rich->setContentSize(engine::Size(2, 100));
    rich->pushBackElement(text("abc"));
    rich->formatText();
    EXPECT_EQ(rowText(rich.get()), "[a][b][c]");
}

TEST_F(UIRichTextTest, TheRendererLaysOutBeforeDrawingAndADisabledOneDrawsNothing) {
    UIRichText* rich = UIRichText::create();
    engine::Node* custom = engine::Node::create();
    custom->setContentSize(engine::Size(10, 40));
    rich->pushBackElement(bubbles_gui::UIRichElementCustomNode::create(255, custom));
    parent->addChild(rich);
    runner.step();
    EXPECT_FALSE(rich->isFormatDirty());
    EXPECT_EQ(custom->getParent(), rich->getContainer());
    rich->pushBackElement(text("x"));
    rich->getRenderer()->setEnabled(false);
    // This frame passes without a layout, so the added element leaves the text dirty until the
    // renderer is enabled again.
    runner.step();
    EXPECT_TRUE(rich->isFormatDirty());
    rich->getRenderer()->setEnabled(true);
    runner.step();
    // The row is as tall as its tallest element: 40 of the custom node against 12 of the text.
    EXPECT_NEAR(rich->getContentSize().height, 40.f, 1e-3);
}

TEST_F(UIRichTextTest, AnEffectFrameSizesItsParticlesByThePicture) {
    engine::RefPtr<engine::Texture2D> texture = engine::Texture2D::create("icons.png", 200, 200);
    // The frame covers 100 by 50 of a 200 by 200 texture, so results based on the whole texture
    // would differ.
    engine::SpriteFrameCache::getInstance()->addSpriteFrame(
        engine::SpriteFrame::createWithTexture(texture.get(), engine::Rect(0, 0, 100, 50)), "gem.png");
    engine::RefPtr<engine::ParticleSystemQuad> particles = engine::ParticleSystemQuad::createWithTotalParticles(10);
    engine::RefPtr<UIRichText> rich = UIRichText::create();
    rich->pushBackElement(bubbles_gui::UIRichElementImageFrameWithFX::create(255, "gem.png", 1.f, 1.f,
                                                                             particles.get(), nullptr, nullptr, 0,
                                                                             0.f, 0.f));
    rich->formatText();
    EXPECT_FLOAT_EQ(particles->getStartSize(), 70.f);
    EXPECT_FLOAT_EQ(particles->getEndSize(), 80.f);
    // A third of the picture plus 4 each way, about (37.3, 20.7).
    EXPECT_EQ(particles->getPosition(), engine::Vec2(100.f / 3.f + 4.f, 50.f / 3.f + 4.f));
}

}  // namespace
