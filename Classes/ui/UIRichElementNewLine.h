#pragma once
#include "ui/UIRichElement.h"

namespace bubbles_gui {

// Ends the current row.
class UIRichElementNewLine : public UIRichElement {
public:
    static UIRichElementNewLine* create();
    bool init();
};

}  // namespace bubbles_gui
