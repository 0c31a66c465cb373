/*
 * Turns a list of elements into nodes and places them under a container. Changes to the list or
 * the size only set m_formatDirty; the renderer's visit calls formatText, which drops the old
 * nodes, builds rows in m_rows and hands them to formarRenderers for placing. While wrapping, text
 * goes through addWrappedText and other nodes through pushToRow, both of which spend m_leftSpace
 * and call newRow when it runs out. Without wrapping, the nodes share a single row and keep their
 * own positions. The elements outlive a layout, while m_rows is emptied at its end.
 */
#include "ui/UIRichText.h"

#include <algorithm>
#include <string>

#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/ParticleSystem.h"
#include "engine/RepeatForever.h"
#include "engine/Sprite.h"
#include "ui/UIRichElementCustomNode.h"
#include "ui/UIRichElementDoubleImageFrame.h"
#include "ui/UIRichElementImage.h"
#include "ui/UIRichElementImageFrame.h"
#include "ui/UIRichElementImageFrameWithFX.h"
#include "ui/UIRichElementText.h"

using engine::Node;
using engine::Size;
using engine::Vec2;

namespace bubbles_gui {

namespace {
constexpr int kNewLineTag = 5;
// Texts are made at five times their size and scaled down, for sharper glyphs.
constexpr float kTextOversize = 5.f;

// Layout measures with the node's own scale applied. A label whose oversized content is 300 wide
// has a scale of 1/5 and so counts as 60.
Size shownSize(const Node* node) {
    const Size& size = node->getContentSize();
    return Size(size.width * node->getScaleX(), size.height * node->getScaleY());
}

// Opacity is not set here: makeNode and addWrappedText do that for the labels they get.
engine::Label* makeLabel(const UIRichElementText* element, const std::string& text) {
    engine::Label* label = engine::Label::createWithTTF(text, element->fontName, element->fontSize * kTextOversize);
    label->setScale(1.f / kTextOversize);
    label->setColor(element->colour);
    return label;
}

// The start of the UTF-8 character at or before `cut`.
size_t characterStart(const std::string& text, size_t cut) {
    while (cut > 0 && cut < text.size() && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    // Continuation bytes have the form 10xxxxxx, so stepping back over them avoids splitting a
    // character. In the bytes 61 C3 A9, a cut at 2 falls on A9 and moves back to 1. A cut at 0 or
    // at the text's end is returned as it is.
    return cut;
}

// The end of the first UTF-8 character.
size_t firstCharacterEnd(const std::string& text) {
    // Starting at 1 means at least one byte is taken from a text that is not empty, which lets
    // addWrappedText make progress.
    size_t end = 1;
    while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
    // For an empty text the starting value 1 is brought back to 0.
    return std::min(end, text.size());
}

// Shared by the three frame kinds. Null means that no sprite could be made for the frame name;
// makeNode then logs it and the element is skipped.
engine::Sprite* frameSprite(const UIRichElementImageFrame* element) {
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(element->frameName);
    if (!sprite) return nullptr;
    sprite->setScale(element->scaleX, element->scaleY);
    // Only the content height is replaced, and scaleY still applies to it: a lineHeight of 30 with
    // a scaleY of 0.5 takes 15 in the row. Zero or less keeps the frame's own height.
    if (element->lineHeight > 0) {
        sprite->setContentSize(Size(sprite->getContentSize().width, static_cast<float>(element->lineHeight)));
    }
    sprite->setPosition(Vec2(element->x, element->y));
    return sprite;
}
}  // namespace

UIRichText* UIRichText::create() { return engine::createObject<UIRichText>(); }

// The container hangs under the renderer, so visiting the renderer can run the layout before the
// container's children are walked.
bool UIRichText::init() {
    if (!Widget::init()) return false;
    m_renderer = UIRichTextRenderer::create(this);
    m_container = Node::create();
    m_container->setAnchorPoint(Vec2(0.5f, 0.5f));
    m_renderer->addChild(m_container.get());
    addChild(m_renderer.get());
    return true;
}

void UIRichText::pushBackElement(UIRichElement* element) {
    if (!element) return;
    m_elements.emplace_back(element);
    m_formatDirty = true;
}

// The insertion point starts at 0, so inserted elements come before those pushed to the back
// earlier.
void UIRichText::insertElement(UIRichElement* element) {
    if (!element) return;
    // The index is held within the list: with 3 elements and an insertion point of 5, the element
    // goes in at 3 and the point becomes 4.
    const auto at = std::min<size_t>(static_cast<size_t>(m_insertIndex), m_elements.size());
    m_elements.insert(m_elements.begin() + static_cast<ptrdiff_t>(at), engine::RefPtr<UIRichElement>(element));
    m_insertIndex = static_cast<int32_t>(at) + 1;
    m_formatDirty = true;
}

// An index outside the list is ignored. Erasing the entry releases the list's reference to the
// element.
void UIRichText::removeElement(int index) {
    if (index < 0 || static_cast<size_t>(index) >= m_elements.size()) return;
    m_elements.erase(m_elements.begin() + index);
    // Removing something before the insertion point shifts what follows, so the point moves back
    // too. With the point at 2, removing element 0 makes it 1, while removing element 2 leaves it
    // at 2.
    if (index < m_insertIndex) --m_insertIndex;
    m_formatDirty = true;
}

// Removes the first entry that holds this pointer, through the index version so that the insertion
// point is kept right. A pointer that is not listed changes nothing.
void UIRichText::removeElement(UIRichElement* element) {
    auto it = std::find_if(m_elements.begin(), m_elements.end(), [&](const auto& e) { return e.get() == element; });
    if (it != m_elements.end()) removeElement(static_cast<int>(it - m_elements.begin()));
}

void UIRichText::setVerticalSpace(float space) {
    m_verticalSpace = space;
    m_formatDirty = true;
}

// The container takes the same anchor because formarRenderers computes its position from the
// widget's anchor. Before init there is no container to pass it to.
void UIRichText::setAnchorPoint(const Vec2& point) {
    Widget::setAnchorPoint(point);
    if (m_container) m_container->setAnchorPoint(point);
}

// Does not run the layout: after a change this still gives the size from the last one until
// formatText has run.
const Size& UIRichText::getContentSize() const {
    return m_container ? m_container->getContentSize() : Widget::getContentSize();
}

void UIRichText::setContentSize(const Size& size) {
    // Kept apart from the widget's size because getContentSize answers with the container's size,
    // which is not the wrap width when wrapping is off.
    m_setSize = size;
    Widget::setContentSize(size);
    m_formatDirty = true;
}

// Setting the mode already in force returns early and so does not cause a new layout.
void UIRichText::ignoreContentAdaptWithSize(bool ignore) {
    if (ignore == isIgnoreContentAdaptWithSize()) return;
    m_formatDirty = true;
    Widget::ignoreContentAdaptWithSize(ignore);
}

// Makes the node for one element, or returns null after logging a warning. The wrapped flag
// matters only to the effect kind, whose position and particle sizes depend on it.
Node* UIRichText::makeNode(UIRichElement* element, bool wrapped) {
    Node* node = nullptr;
    switch (element->type) {
        // Reached only without wrapping, as formatText sends wrapped text to addWrappedText.
        case UIRichElement::TEXT: {
            auto* text = static_cast<UIRichElementText*>(element);
            node = makeLabel(text, text->text);
            break;
        }
        case UIRichElement::IMAGE: {
            auto* image = static_cast<UIRichElementImage*>(element);
            engine::Sprite* sprite = engine::Sprite::create(image->file);
            sprite->setScale(image->scaleX, image->scaleY);
            sprite->setPosition(Vec2(image->x, image->y));
            node = sprite;
            break;
        }
        case UIRichElement::IMAGE_FRAME:
            node = frameSprite(static_cast<UIRichElementImageFrame*>(element));
            break;
        case UIRichElement::DOUBLE_IMAGE_FRAME: {
            auto* frame = static_cast<UIRichElementDoubleImageFrame*>(element);
            engine::Sprite* sprite = frameSprite(frame);
            if (sprite) {
                // The overlay is a child of the picture, so it takes on the picture's scale as
                // well as its own. If its frame gives no sprite, the picture is shown alone.
                if (engine::Sprite* overlay = engine::Sprite::createWithSpriteFrameName(frame->overlayFrameName)) {
                    overlay->setScale(frame->overlayScale);
                    overlay->setAnchorPoint(frame->overlayAnchor);
                    overlay->setRotation(frame->overlayRotation);
                    sprite->addChild(overlay);
                }
            }
            node = sprite;
            break;
        }
        case UIRichElement::IMAGE_FRAME_WITH_FX: {
            auto* frame = static_cast<UIRichElementImageFrameWithFX*>(element);
            engine::Sprite* sprite = frameSprite(frame);
            if (sprite) {
                const Size size = sprite->getContentSize();
                // Measured in the picture's unscaled content size, as the effects become its
                // children. A 90 by 60 picture puts them at (34, 24) without wrapping and at (60,
                // 60) with it.
                const Vec2 place = wrapped ? Vec2(size.height, size.height)
                                           : Vec2(size.width / 3.f + 4.f, size.height / 3.f + 4.f);
                if (engine::ParticleSystem* particles = frame->particles) {
                    // The effect's size follows the picture's width (doubled for the 160-point pictures).
                    const float w = size.width;
                    // Without wrapping, a 160-wide picture gets a radius of 0.9 * 160 * 2 = 288;
                    // when wrapped it gets 0.3 * 160 = 48.
                    const float k = !wrapped && w == 160.f ? 2.f : 1.f;
                    if (particles->getEmitterMode() == engine::ParticleSystem::Mode::Radius) {
                        const float r = (wrapped ? 0.3f : 0.9f) * w * k;
                        particles->setStartRadius(r);
                        particles->setEndRadius(r);
                    } else {
                        particles->setStartSize((wrapped ? 0.2f : 0.7f) * w * k);
                        particles->setEndSize((wrapped ? 0.2f : 0.8f) * w * k);
                    }
                }
                // The effects belong to the element and are used again by later layouts. A node
                // can have only one parent, so each is taken off its former sprite before it is
                // added to the new one.
                for (Node* effect : {static_cast<Node*>(frame->particles), frame->effectSprite}) {
                    if (!effect) continue;
                    effect->removeFromParentAndCleanup(false);
                    effect->setPosition(place);
                    sprite->addChild(effect);
                }
                // Restarted after the sizes and the parent are set, so that the particles start
                // out with the new values.
                if (frame->particles) frame->particles->resetSystem();
                if (frame->sequence) sprite->runAction(engine::RepeatForever::create(frame->sequence));
            }
            node = sprite;
            break;
        }
        // Reached only without wrapping, where a line break is an empty tagged widget; when
        // wrapping, formatText starts a new row instead.
        case UIRichElement::NEW_LINE: {
            Node* line = engine::ui::Widget::create();
            line->setTag(kNewLineTag);
            node = line;
            break;
        }
        case UIRichElement::CUSTOM: {
            Node* custom = static_cast<UIRichElementCustomNode*>(element)->node.get();
            // The same node is handed out at each layout, so it must leave its former parent
            // before it can be added again.
            if (custom) custom->removeFromParentAndCleanup(false);
            node = custom;
            break;
        }
    }
    if (!node) {
        engine::log(engine::LogLevel::Warning, "UIRichText", "an element of kind %d has nothing to show",
                    static_cast<int>(element->type));
        // formatText skips the element, and the rest of the text is still laid out.
        return nullptr;
    }
    node->setOpacity(element->opacity);
    return node;
}

// Must run before anything is added, since the row functions use m_rows.back(), which needs at
// least one row.
void UIRichText::newRow() {
    m_rows.emplace_back();
    m_leftSpace = m_setSize.width;
}

void UIRichText::pushToRow(Node* node) {
    const float width = shownSize(node).width;
    // A node wider than what is left starts a new row, unless the row is still empty.
    if (width > m_leftSpace && !m_rows.back().empty()) newRow();
    m_rows.back().emplace_back(node);
    // This may go below zero when a wide node has a row to itself: 120 in a width of 100 leaves
    // -20, so the next node starts a new row.
    m_leftSpace -= width;
}

// Fills the current row with as much text as is estimated to fit, then carries on with the rest on
// new rows. Breaks may fall at any character, not just at spaces. Empty text adds nothing.
void UIRichText::addWrappedText(UIRichElement* element) {
    auto* text = static_cast<UIRichElementText*>(element);
    std::string rest = text->text;
    // The loop ends because a pass places text or moves to an empty row, and on an empty row at
    // least one character is taken.
    while (!rest.empty()) {
        engine::Label* label = makeLabel(text, rest);
        label->setOpacity(element->opacity);
        const float width = shownSize(label).width;
        if (width <= m_leftSpace) {
            m_rows.back().emplace_back(label);
            m_leftSpace -= width;
            return;
        }
        // The cut assumes that the bytes are equally wide: 30 bytes measuring 200 with 100 left
        // give 30 * 0.5 = 15. The max keeps a negative m_leftSpace from being cast to an unsigned
        // size, and the width test avoids dividing by zero.
        size_t cut = width > 0.f ? static_cast<size_t>(rest.size() * (std::max(0.f, m_leftSpace) / width)) : 0;
        cut = characterStart(rest, cut);
        if (cut == 0) {
            if (!m_rows.back().empty()) {
                newRow();
                // The same text is measured again against a full row before any of it is cut.
                continue;
            }
            // Not even one character fits on an empty row: it takes the row alone, so the text ends.
            cut = firstCharacterEnd(rest);
        }
        engine::Label* part = makeLabel(text, rest.substr(0, cut));
        part->setOpacity(element->opacity);
        m_rows.back().emplace_back(part);
        rest.erase(0, cut);
        if (!rest.empty()) newRow();
    }
}

// Does nothing unless something changed, so it can be called at each drawing pass.
void UIRichText::formatText() {
    if (!m_formatDirty) return;
    m_container->removeAllChildren();
    m_rows.clear();
    const bool wrapped = !isIgnoreContentAdaptWithSize();
    // The first row must exist before the loop, as the code below writes to m_rows.back().
    newRow();
    for (const engine::RefPtr<UIRichElement>& element : m_elements) {
        if (wrapped && element->type == UIRichElement::TEXT) {
            addWrappedText(element.get());
            continue;
        }
        if (wrapped && element->type == UIRichElement::NEW_LINE) {
            newRow();
            continue;
        }
        if (wrapped && element->type == UIRichElement::IMAGE) {
            auto* image = static_cast<UIRichElementImage*>(element.get());
            // The spacer is a node of its own placed before the picture, so it uses up row width
            // and its height counts towards the row's height. It is made only when wrapping.
            if (image->spacerWidth > 0.f || image->spacerHeight > 0.f) {
                Node* spacer = Node::create();
                spacer->setContentSize(Size(image->spacerWidth, image->spacerHeight));
                pushToRow(spacer);
            }
        }
        Node* node = makeNode(element.get(), wrapped);
        if (!node) continue;
        if (wrapped) {
            pushToRow(node);
        } else {
            // Without wrapping there is no width check, so everything stays in the first row.
            m_rows.back().emplace_back(node);
        }
    }
    formarRenderers();
}

void UIRichText::formarRenderers() {
    if (isIgnoreContentAdaptWithSize()) {
        // The container grows to the furthest right and top edges. With the anchor at the lower
        // left corner, a picture at x 10 that is 40 wide reaches 50.
        float width = 0.f, height = 0.f;
        int index = 0;
        for (const engine::RefPtr<Node>& node : m_rows.front()) {
            node->setAnchorPoint(Vec2());
            m_container->addChild(node.get(), 1, index++);
            const Size size = shownSize(node.get());
            width = std::max(width, node->getPositionX() + size.width);
            height = std::max(height, node->getPositionY() + size.height);
        }
        m_container->setContentSize(Size(width, height));
    } else {
        // Rows are stacked downwards from the set height. With height 100, rows 20 and 30 high and
        // a vertical space of 5, the first row sits at y 80 and the second at 100 - 20 - 5 - 30 =
        // 45.
        float top = m_setSize.height;
        for (size_t row = 0; row < m_rows.size(); ++row) {
            float rowHeight = 0.f;
            for (const engine::RefPtr<Node>& node : m_rows[row]) rowHeight = std::max(rowHeight, shownSize(node.get()).height);
            // Lowered before placing, because nodes are positioned by their lower left corner; the
            // nodes of a row share its bottom edge. An empty row has no height and adds just the
            // vertical space.
            top -= rowHeight;
            float x = 0.f;
            int index = 0;
            for (const engine::RefPtr<Node>& node : m_rows[row]) {
                node->setAnchorPoint(Vec2());
                node->setPosition(Vec2(x, top));
                m_container->addChild(node.get(), 1, static_cast<int>(row) * 10 + index++);
                x += shownSize(node.get()).width;
            }
            top -= m_verticalSpace;
        }
        m_container->setContentSize(m_setSize);
    }
    // The container now holds the nodes, so the rows' references are no longer needed.
    m_rows.clear();
    const Size size = m_container->getContentSize();
    // With equal anchors this puts the container's lower left corner at the origin: a 200 by 40
    // text anchored at (0.5, 0.5) is placed at (100, 20).
    m_container->setPosition(Vec2(size.width * getAnchorPoint().x, size.height * getAnchorPoint().y));
    m_formatDirty = false;
}

}  // namespace bubbles_gui
