#pragma once
// Lays out a list of elements (text runs, pictures, frames, custom nodes, line breaks) on one line, or
// wrapped into rows of its set width when ignoreContentAdaptWithSize(false). The text owns the
// elements listed. Layout happens before drawing, only after a change.
#include <vector>

#include "engine/Node.h"
#include "engine/RefPtr.h"
#include "engine/ui/Widget.h"
#include "ui/UIRichElement.h"
#include "ui/UIRichTextRenderer.h"

namespace bubbles_gui {

class UIRichText : public engine::ui::Widget {
public:
    static UIRichText* create();
    // Its size is its container's, laid out on demand: its transform is worked out at every ask.
    UIRichText() { workOutTransformAtEveryAsk(); }
    bool init() override;

    void pushBackElement(UIRichElement* element);
    // At the insertion point, which then moves past it: inserted elements keep their order.
    void insertElement(UIRichElement* element);
    void removeElement(int index);
    void removeElement(UIRichElement* element);
    size_t getElementCount() const { return m_elements.size(); }
    void setVerticalSpace(float space);
    void setAnchorPoint(const engine::Vec2& point) override;
    // The laid-out size.
    const engine::Size& getContentSize() const override;
    // The width rows wrap at.
    void setContentSize(const engine::Size& size) override;
    void ignoreContentAdaptWithSize(bool ignore) override;
    void formatText();
    bool isFormatDirty() const { return m_formatDirty; }
    engine::Node* getContainer() const { return m_container.get(); }
    UIRichTextRenderer* getRenderer() const { return m_renderer.get(); }

private:
    engine::Node* makeNode(UIRichElement* element, bool wrapped);
    void addWrappedText(UIRichElement* element);
    void pushToRow(engine::Node* node);
    void newRow();
    void formarRenderers();

    bool m_formatDirty = true;
    std::vector<engine::RefPtr<UIRichElement>> m_elements;
    std::vector<std::vector<engine::RefPtr<engine::Node>>> m_rows;
    float m_leftSpace = 0.f;
    float m_verticalSpace = 0.f;
    engine::RefPtr<UIRichTextRenderer> m_renderer;
    engine::RefPtr<engine::Node> m_container;
    int32_t m_insertIndex = 0;
    engine::Size m_setSize;
};

}  // namespace bubbles_gui
