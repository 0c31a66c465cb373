/*
 * Makes an element that holds nothing but its kind, NEW_LINE, with opacity 0.
 */
#include "ui/UIRichElementNewLine.h"

namespace bubbles_gui {

UIRichElementNewLine* UIRichElementNewLine::create() { return engine::createObject<UIRichElementNewLine>(); }

bool UIRichElementNewLine::init() { return UIRichElement::init(NEW_LINE, 0); }

}  // namespace bubbles_gui
