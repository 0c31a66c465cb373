#pragma once
// The node that draws a rich text: before each drawing pass it lets the text lay itself out; while
// disabled it draws nothing.
#include "engine/Node.h"

namespace bubbles_gui {

class UIRichText;

class UIRichTextRenderer : public engine::Node {
public:
    // The rich text owns its renderer, which points back at it.
    static UIRichTextRenderer* create(UIRichText* richText);
    using engine::Node::init;
    bool init(UIRichText* richText);

    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isEnabled() const { return m_enabled; }
    void visit(const std::function<void(engine::Node*)>& drawVisitor) override;

private:
    UIRichText* m_richText = nullptr;
    bool m_enabled = true;
};

}  // namespace bubbles_gui
