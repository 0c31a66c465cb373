/*
 * Creates an autoreleased view that simply stores its name and frame size.
 */
#include "engine/GLView.h"

namespace engine {

GLView* GLView::create(const std::string& name, const Size& frameSize) {
    auto* view = new GLView();
    view->_name = name;
    view->_frameSize = frameSize;
    view->autorelease();
    return view;
}

}  // namespace engine
