/*
 * Builds the error popup for failed saving only when UserDefault reports a notice due; ShowIfDue
 * gets it from CreateIfDue and opens it.
 */
#include "ui/UnsavedProgressNotice.h"

#include "engine/UserDefault.h"
#include "ui/ErrorPopup.h"

ErrorPopup* UnsavedProgressNotice::CreateIfDue(engine::Node* parent, std::function<void()> closed) {
    // The parent is tested first, so without one the notice is not taken.
    if (!parent || !engine::UserDefault::getInstance()->takeUnsavedNotice()) return nullptr;
    if (!closed) closed = [] {};
    return ErrorPopup::Create(parent, kTitle, kText, closed, false, true);
}

ErrorPopup* UnsavedProgressNotice::ShowIfDue(engine::Node* parent) {
    ErrorPopup* popup = CreateIfDue(parent, nullptr);
    if (popup) popup->Open();
    return popup;
}
