/*
 * Runs the pending layout of a rich text from within the drawing walk.
 */
#include "ui/UIRichTextRenderer.h"

#include "ui/UIRichText.h"

namespace bubbles_gui {

UIRichTextRenderer* UIRichTextRenderer::create(UIRichText* richText) {
    return engine::createObject<UIRichTextRenderer>(richText);
}

bool UIRichTextRenderer::init(UIRichText* richText) {
    if (!Node::init()) return false;
    m_richText = richText;
    return true;
}

void UIRichTextRenderer::visit(const std::function<void(engine::Node*)>& drawVisitor) {
    if (!m_enabled) return;
    // Must come before Node::visit, since formatText replaces the nodes which that call then
    // walks.
    if (m_richText) m_richText->formatText();
    Node::visit(drawVisitor);
}

}  // namespace bubbles_gui
