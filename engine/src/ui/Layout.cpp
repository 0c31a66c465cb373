/*
 * Provides a container widget that keeps the size it is given instead of adapting to content, and
 * hands its background colour, opacity and clipping flag on to clones.
 */
#include "engine/ui/Layout.h"

namespace engine::ui {

Layout* Layout::create() { return createObject<Layout>(); }

bool Layout::init() {
    if (!Widget::init()) return false;
    ignoreContentAdaptWithSize(false);
    return true;
}

Widget* Layout::createCloneInstance() const { return Layout::create(); }

void Layout::copySpecialProperties(const Widget* source) {
    const auto* layout = static_cast<const Layout*>(source);
    _backGroundColor = layout->_backGroundColor;
    _backGroundOpacity = layout->_backGroundOpacity;
    _clipping = layout->_clipping;
}

}  // namespace engine::ui
