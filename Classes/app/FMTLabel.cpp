/*
 * Creates its label on the first SetText and reuses it for later texts; GetLabel returns null
 * until that has happened.
 */
#include "app/FMTLabel.h"

#include "app/SharedFiles.h"

FMTLabel* FMTLabel::create() { return engine::createObject<FMTLabel>(); }

void FMTLabel::SetText(const std::string& text) {
    if (!_label) {
        _label = engine::Label::createWithBMFont(SharedFiles::getInstance()->GetTutorialFont(), "",
                                                 engine::TextHAlignment::Center, 15.f);
    }
    if (_label) _label->setString(text);
}
