/*
 * Builds self-running messages out of timed actions: the caller only adds the returned node to a
 * parent, and the node removes itself at the end. Make sets up the text and the node's growth, and
 * MakeTwoColors adds hearts as children of that node. The hearts' timing therefore depends on the
 * growth taking exactly kGrowth seconds; change one and the other must follow.
 */
#include "scenes/level/TurnMessage.h"

#include "app/SharedMembers.h"
#include "codes/GridMeasures.h"
#include "engine/CallFunc.h"
#include "engine/DelayTime.h"
#include "engine/Director.h"
#include "engine/FadeTo.h"
#include "engine/MoveTo.h"
#include "engine/RemoveSelf.h"
#include "engine/ScaleBy.h"
#include "engine/ScaleTo.h"
#include "engine/Sequence.h"
#include "engine/Spawn.h"

namespace {
constexpr float kGrowth = 1.f;  // 0.2 s and 0.8 s of growth, the time the hearts wait

// The scale that makes the node's unscaled content `width` wide. Content of zero width gets 1,
// which avoids a division by zero.
float widthScale(engine::Node* node, double width) {
    const float w = node->getContentSize().width;
    return w > 0.f ? static_cast<float>(width / w) : 1.f;
}
}  // namespace

TurnMessage TurnMessage::Make(const std::string& image) {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    TurnMessage message;
    message.node = engine::Node::create();
    message.node->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    message.node->setPosition(engine::Vec2(win.width / 2, win.height / 2));
    message.text = engine::Sprite::create(image);
    // The text takes 0.8 of the board's width: on a board 320 wide it is 256 wide.
    message.text->setScale(widthScale(message.text, kBoardColumns * SharedMembers::getInstance()->m_ballDiameter) * 0.8f);
    // Raised by half its scaled height, so its lower edge starts at the node's origin and the
    // space below is free for hearts.
    message.text->setPosition(engine::Vec2(0.f, message.text->getContentSize().height * message.text->getScale() / 2));
    message.node->addChild(message.text);
    message.text->runAction(engine::Sequence::create(
        {engine::DelayTime::create(1.f),
         engine::Spawn::create({engine::ScaleBy::create(0.3f, 1.5f), engine::FadeTo::create(0.3f, 0)})}));
    // ScaleBy multiplies, so after 1 s the node stands at 1.2 x 1.05 = 1.26 times its size. The
    // text fades on its own clock; the node stays until 6 s, long enough for the hearts' flight.
    message.node->runAction(engine::Sequence::create({engine::ScaleBy::create(0.2f, 1.2f), engine::ScaleBy::create(0.8f, 1.05f),
                                                      engine::DelayTime::create(5.f), engine::RemoveSelf::create()}));
    return message;
}

TurnMessage TurnMessage::MakeTwoColors(const std::vector<engine::Node*>& hintNodes, const std::vector<engine::Vec2>& targets,
                                       const std::function<void()>& arrived) {
    TurnMessage message = Make("poptext_2colors.png");
    const float scale = message.text->getScale();
    engine::Node* node = message.node;
    for (int i = 0; i < 3; ++i) {
        engine::Sprite* heart = engine::Sprite::create("diamond_heart.png");
        heart->setScale(scale);
        const float step = 1.5f * heart->getContentSize().width * scale;
        // The hearts stand at -1.5, 0 and 1.5 heart widths, one heart height below the origin.
        heart->setPosition(engine::Vec2(static_cast<float>(i - 1) * step, -heart->getContentSize().height * scale));
        node->addChild(heart);
        message.hearts.push_back(heart);
        if (static_cast<size_t>(i) >= hintNodes.size() || static_cast<size_t>(i) >= targets.size()) continue;
        engine::Node* hint = hintNodes[static_cast<size_t>(i)];
        const engine::Vec2 target = targets[static_cast<size_t>(i)];
        // Taken now and carried as a number, so the flight does not need the hint node itself.
        const float width = hint->getContentSize().width * hint->getScale();
        // Where the target is, and how large the hint, are read once the message has grown.
        heart->runAction(engine::Sequence::create(
            {engine::DelayTime::create(kGrowth), engine::CallFunc::create([heart, node, target, width] {
                 engine::Node* parent = node->getParent();
                 // The heart moves in the space of the grown node, so the target goes from the
                 // parent's space through world space into it.
                 const engine::Vec2 to = parent ? node->convertToNodeSpace(parent->convertToWorldSpace(target)) : target;
                 const float grown = node->getScale() > 0.f ? node->getScale() : 1.f;
                 // The node's growth also enlarges the heart, so it is divided out: a heart
                 // picture 100 wide, meant to appear 63 wide, gets 0.63 / 1.26 = 0.5.
                 heart->runAction(engine::Spawn::create(
                     {engine::MoveTo::create(kHeartsFlight, to), engine::ScaleTo::create(kHeartsFlight, widthScale(heart, width) / grown)}));
             })}));
    }
    if (arrived) {
        // Timed on the node, not on a heart, so it runs once at 1.3 s, even when no heart has a
        // hint to fly to.
        node->runAction(engine::Sequence::create(
            {engine::DelayTime::create(kGrowth + kHeartsFlight), engine::CallFunc::create([arrived] { arrived(); })}));
    }
    return message;
}
