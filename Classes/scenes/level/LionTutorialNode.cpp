/*
 * Shows a lion and a speech bubble as one node and animates them in and out. The init method works
 * out the lion's two resting places and the bubble's full scale, which Show and Hide use as
 * targets. Labels are children of the bubble, so they grow and shrink with it, and m_lines holds
 * them as well so that placeLines can restack them after each addition. The motions run on the two
 * sprites under one tag, while a delayed text runs on the node itself under another, so stopping
 * one kind leaves the other going.
 */
#include "scenes/level/LionTutorialNode.h"

#include "app/SharedFiles.h"
#include "engine/CallFunc.h"
#include "engine/DelayTime.h"
#include "engine/Director.h"
#include "engine/EaseBackOut.h"
#include "engine/EaseSineIn.h"
#include "engine/Hide.h"
#include "engine/MoveTo.h"
#include "engine/ScaleTo.h"
#include "engine/Sequence.h"

namespace {

// The bubble's text width, and the font size, as parts of the bubble picture's width.
constexpr float kTextWidth = 0.82f;
constexpr float kFontPart = 0.075f;

}  // namespace

engine::Color3B LionTutorialNode::ColorOf(LionTutorialColor color) {
    switch (color) {
        case LionTutorialColor::White: return engine::Color3B(255, 255, 255);
        case LionTutorialColor::Yellow: return engine::Color3B(255, 230, 60);
        case LionTutorialColor::Orange: return engine::Color3B(255, 160, 40);
        case LionTutorialColor::Green: return engine::Color3B(120, 235, 90);
        case LionTutorialColor::Red: return engine::Color3B(255, 90, 80);
    }
    // Reached only by a value outside the enum, which then reads as white.
    return engine::Color3B(255, 255, 255);
}

LionTutorialNode* LionTutorialNode::create() { return engine::createObject<LionTutorialNode>(); }

bool LionTutorialNode::init() {
    if (!Node::init()) return false;
    m_lion = engine::Sprite::create(kLionImage);
    m_bubble = engine::Sprite::create(kBubbleImage);
    if (!m_lion || !m_bubble) return false;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    setContentSize(win);

    // The scale follows from the picture's own width: a 640 wide picture in a 1000 wide window
    // gets 0.32 * 1000 / 640 = 0.5.
    const float lionScale = kLionWidth * win.width / m_lion->getContentSize().width;
    m_lion->setScale(lionScale);
    m_lion->setAnchorPoint(engine::Vec2(0.f, 0.f));
    m_lionHome = engine::Vec2(kLionLeft * win.width, kLionFloor * win.height);
    // The anchor is the bottom left corner, so minus the scaled height puts the lion's top edge
    // exactly on the window's bottom edge.
    m_lionAway = engine::Vec2(m_lionHome.x, -m_lion->getContentSize().height * lionScale);
    m_lion->setPosition(m_lionAway);
    addChild(m_lion.get(), 1);

    // Above the lion's head, its tail towards it.
    m_bubbleScale = kBubbleWidth * win.width / m_bubble->getContentSize().width;
    m_bubble->setAnchorPoint(engine::Vec2(0.f, 0.f));
    m_bubble->setPosition(engine::Vec2(m_lionHome.x + 0.6f * kLionWidth * win.width,
                                       m_lionHome.y + 0.85f * m_lion->getContentSize().height * lionScale));
    m_bubble->setScale(0.f);
    addChild(m_bubble.get(), 2);
    setVisible(false);
    return true;
}

void LionTutorialNode::AddTo(engine::Node* parent, int z) {
    if (!parent || getParent() == parent) return;
    // Leaving the old parent may drop the last reference, so this one keeps the node alive until
    // the new parent holds it.
    engine::RefPtr<LionTutorialNode> keep(this);
    if (getParent()) removeFromParentAndCleanup(false);
    parent->addChild(this, z);
}

void LionTutorialNode::AddText(const std::string& text, LionTutorialColor color) {
    // The content size ignores the scale, so lines can be laid out while the bubble is closed at
    // scale 0. A 500 wide picture gives a font size of 37.5 and wraps at 410.
    const engine::Size picture = m_bubble->getContentSize();
    engine::Label* line =
        engine::Label::createWithTTF(text, SharedFiles::getInstance()->GetTutorialFont(),
                                     kFontPart * picture.width, engine::Size(kTextWidth * picture.width, 0.f),
                                     engine::TextHAlignment::Center);
    if (!line) return;
    const engine::Color3B rgb = ColorOf(color);
    line->setTextColor(engine::Color4B(rgb.r, rgb.g, rgb.b, 255));
    // Every colour reads on the bubble, whatever its shade.
    line->enableOutline(engine::Color4B(40, 25, 10, 255), 2);
    line->setAnchorPoint(engine::Vec2(0.5f, 1.f));
    m_bubble->addChild(line);
    m_lines.emplace_back(line);
    placeLines();
}

void LionTutorialNode::ClearText() {
    stopActionByTag(kTextDelayTag);
    clearLines();
}

void LionTutorialNode::clearLines() {
    // m_lines still holds a reference to each label here, so none dies before the list is cleared.
    for (auto& line : m_lines) line->removeFromParentAndCleanup(true);
    m_lines.clear();
}

void LionTutorialNode::placeLines() {
    const engine::Size picture = m_bubble->getContentSize();
    float total = 0.f;
    for (auto& line : m_lines) total += line->getContentSize().height;
    // Half the spare height stays above the text: in a 300 high picture, lines of 40 and 60 start
    // at (300 + 100) / 2 = 200 and 160 and end at 100. Each position is a line's top edge,
    // matching the anchor set in AddText.
    float top = (picture.height + total) / 2;
    for (auto& line : m_lines) {
        line->setPosition(engine::Vec2(picture.width / 2, top));
        top -= line->getContentSize().height;
    }
}

// The pointers carry no reference of their own, so they are good only while the lines stay in the
// bubble.
std::vector<engine::Label*> LionTutorialNode::GetLines() const {
    std::vector<engine::Label*> lines;
    for (const auto& line : m_lines) lines.push_back(line.get());
    return lines;
}

void LionTutorialNode::Show() {
    m_shown = true;
    setVisible(true);
    // Stopping the lion's motion also drops the hiding step at the end of an unfinished Hide.
    m_lion->stopActionByTag(kMotionTag);
    m_bubble->stopActionByTag(kMotionTag);
    m_bubble->setScale(0.f);
    engine::Action* rise = engine::EaseBackOut::create(engine::MoveTo::create(kMoveSeconds, m_lionHome));
    rise->setTag(kMotionTag);
    m_lion->runAction(rise);
    // The bubble waits out the lion's 0.3 seconds and is fully open after 0.5.
    engine::Action* open = engine::Sequence::create(
        {engine::DelayTime::create(kMoveSeconds),
         engine::EaseBackOut::create(engine::ScaleTo::create(kBubbleSeconds, m_bubbleScale))});
    open->setTag(kMotionTag);
    m_bubble->runAction(open);
}

void LionTutorialNode::Hide() {
    // A second Hide must not restart the closing motions. The lines and a waiting text are left as
    // they are.
    if (!m_shown) return;
    m_shown = false;
    m_lion->stopActionByTag(kMotionTag);
    m_bubble->stopActionByTag(kMotionTag);
    engine::Action* close = engine::ScaleTo::create(kBubbleSeconds, 0.f);
    close->setTag(kMotionTag);
    m_bubble->runAction(close);
    // The reverse order of Show: the lion waits 0.2 seconds for the bubble to close, then sinks
    // for 0.3.
    engine::Action* sink = engine::Sequence::create(
        {engine::DelayTime::create(kBubbleSeconds),
         engine::EaseSineIn::create(engine::MoveTo::create(kMoveSeconds, m_lionAway)),
         engine::CallFunc::create([this] {
             if (!m_shown) setVisible(false);
         })});
    sink->setTag(kMotionTag);
    m_lion->runAction(sink);
}

void LionTutorialNode::SetText(const std::string& text) {
    ClearText();
    AddText(text, LionTutorialColor::White);
}

void LionTutorialNode::SetTextDelay(const std::string& text, float delay) {
    stopActionByTag(kTextDelayTag);
    // The text is captured by copy, since the caller's string may be gone when the delay ends.
    // Until then the old lines stay in the bubble.
    engine::Action* later = engine::Sequence::create(
        {engine::DelayTime::create(delay), engine::CallFunc::create([this, text] {
             // Its own action is running: only the lines change.
             clearLines();
             AddText(text, LionTutorialColor::White);
         })});
    later->setTag(kTextDelayTag);
    runAction(later);
}
