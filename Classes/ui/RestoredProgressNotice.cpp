/*
 * Turns the store's salvage record into one error popup, opened at once on the given parent.
 */
#include "ui/RestoredProgressNotice.h"

#include "engine/UserDefault.h"
#include "ui/ErrorPopup.h"

ErrorPopup* RestoredProgressNotice::ShowIfDue(engine::Node* parent) {
    if (!parent) return nullptr;
    // Taken only after the parent check, so a call without a parent leaves the notice for a later
    // one.
    const std::optional<engine::UserDefault::Salvage> salvage = engine::UserDefault::getInstance()->takeSalvageNotice();
    if (!salvage) return nullptr;
    const bool lost = !salvage->restoredFromBackup && salvage->everythingLost();
    // Damage that lost only part of the data, with no backup restored, opens no popup.
    if (!salvage->restoredFromBackup && !lost) return nullptr;
    ErrorPopup* popup =
        ErrorPopup::Create(parent, lost ? kLostTitle : kTitle, lost ? kLostText : kText, [] {}, false, true);
    if (popup) popup->Open();
    return popup;
}
