// The level map's pre-level popup, entering a level, and the bookkeeping of every popup over the map.
#include "scenes/frontend/LevelsMapLayer.h"

#include "app/FBUserDefault.h"
#include "board/LevelInitializer.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/TransitionMoveInR.h"
#include "engine/ui/TextAtlas.h"
#include "levels/LevelCase.h"
#include "levels/LevelsFactory.h"
#include "scenes/frontend/FriendsScoresPanel.h"
#include "scenes/frontend/MapScreen.h"
#include "services/Achievements.h"
#include "services/Analytics.h"
#include "services/RazuzezEvuder.h"
#include "services/Ulvaris.h"
#include "ui/BasePopUp.h"
#include "ui/ErrorPopup.h"
#include "ui/ZerarozIvivirOdevIvod.h"

using engine::ui::TouchEventType;
using map_screen::kLogTag;

namespace {

// The factory lives in a function-local static, so it exists from the first call on, even if that
// call comes while other statics are being set up. It is empty until SetLevelSceneFactory fills
// it, and EnterLevelCommon checks for that.
LevelsMapLayer::LevelSceneFactory& levelSceneFactory() {
    static LevelsMapLayer::LevelSceneFactory factory;
    return factory;
}

engine::ui::Widget* widgetIn(BasePopUp* popup, const char* name) {
    return popup ? popup->getChildByName(name) : nullptr;
}

void setDigits(engine::ui::Widget* widget, int value) {
    // A widget that is null or not an atlas fails the cast and is left alone, so callers can pass
    // the result of a lookup straight in.
    if (auto* atlas = dynamic_cast<engine::ui::TextAtlas*>(widget)) atlas->setStringValue(std::to_string(value));
}

}  // namespace

void LevelsMapLayer::SetLevelSceneFactory(LevelSceneFactory factory) { levelSceneFactory() = std::move(factory); }

// Builds the popup that OpenPreLevelCommon fills in again for each level. The Go button and the
// number label are widgets of this popup and either may be null if the layout lacks it.
void LevelsMapLayer::CreatePrelevelPopup() {
    m_prelevelPopup = BasePopUp::CreateHorizontal(
        this, kPrelevelLayout, "x_btn", Unlocking(), nullptr, true, false);
    if (!m_prelevelPopup) return;
    m_prelevelPopup->setTag(kPrelevelPopupTag);
    m_goButton = m_prelevelPopup->getChildByName("go_btn");
    m_levelNumberLabel = m_prelevelPopup->getChildByName("level_font");
    // The friends panel is built from the popup's own widgets and reads m_prelevelPopup without a
    // check, so this call has to come after the popup is made and tested.
    CreateFacebookList();
    if (m_goButton) {
        m_goButton->addTouchEventListener(
            [this](engine::Ref* sender, TouchEventType type) { PlayLevelClicked(sender, type); });
        m_goButton->setTouchEnabled(true);
    }
}

engine::ui::TableView* LevelsMapLayer::CreateFacebookList() {
    FriendsScoresPanel::Hooks hooks;
    hooks.connect = [this](engine::Ref* sender, TouchEventType type) { FacebookLoginClicked(sender, type); };
    m_friendsPanel = std::make_unique<FriendsScoresPanel>(m_prelevelPopup.get(),
                                                          m_prelevelPopup->getChildByName("friends_panel"), hooks);
    return m_friendsPanel->GetTable();
}

void LevelsMapLayer::LevelClicked(engine::Ref* sender) {
    auto* button = dynamic_cast<ZerarozIvivirOdevIvod*>(sender);
    if (!button) return;
    const int level = button->getTag();
    // The button's tag counts levels from 1, while the hat's position counts from 0: a tap on
    // level 5 puts the hat at 4.
    SetHatPos(level - 1);
    OpenPreLevelCommon(level);
}

void LevelsMapLayer::ShowLevelUnavailable(int level) {
    engine::log(engine::LogLevel::Warning, kLogTag, "level %d is not available", level);
    // One message at a time; the slot empties as the message starts to close.
    if (m_unavailablePopup) return;
    m_unavailablePopup = ErrorPopup::Create(this, "Level not available", "This level is not in the game yet",
                                            [this] {
                                                m_unavailablePopup = nullptr;
                                                PopupClosed();
                                            },
                                            false, true);
    if (m_unavailablePopup) {
        m_unavailablePopup->Open(Locking());
    }
}

void LevelsMapLayer::OpenPreLevelCommon(int level) {
    HideMenu();
    // A popup already open is left with the level it shows, so a second tap on the map cannot swap
    // the level under the player.
    if (!m_prelevelPopup || m_prelevelPopup->m_isOpen) return;
    LevelInitializer* selected = nullptr;
    // The range is tested before the factory is touched, so a number outside it leaves the current
    // level as it was. The pointer stays null in that case and takes the same refusal as a level
    // with no class.
    if (level >= 1 && level <= LevelCase::getInstance()->GetGreatestLevel()) {
        // The map's choice, where the map and Next's follower start from; the popup keeps its own number.
        LevelsFactory::getInstance()->SetCurrentLevel(level);
        selected = LevelsFactory::getInstance()->GetLevel(level);
    }
    // A level without a class yet is refused here rather than shown with no shots and played.
    if (!selected) {
        ShowLevelUnavailable(level);
        return;
    }
    setDigits(m_levelNumberLabel, level);
    if (engine::ui::Widget* panel = widgetIn(m_prelevelPopup.get(), "friends_panel")) panel->setVisible(true);
    // Stars are stored by position from 0, hence the subtraction. The count lights them from the
    // left: with 2 stars the left and centre ones show and the right one is hidden. All three are
    // set each time, because the popup still carries the previous level's stars.
    const int stars = FBUserDefault::getInstance()->getLevelStars(level - 1);
    const char* starNames[] = {"star_full_left", "star_full_center", "star_full_right"};
    for (int i = 0; i < 3; ++i) {
        if (engine::ui::Widget* star = widgetIn(m_prelevelPopup.get(), starNames[i])) star->setVisible(i < stars);
    }
    m_selectedLevelNumber = level;
    // m_selectedLevel takes over the new level and gives up the one before. SetTarget, the shots
    // label and SetInfoPopup all read from it, so it has to be set before they run.
    m_selectedLevel.reset(selected);
    SetTarget(m_prelevelPopup.get(), m_selectedLevel.get());
    setDigits(widgetIn(m_prelevelPopup.get(), "mission_font"), m_selectedLevel->m_shots);
    m_prelevelPopup->Open(Locking());
    if (m_friendsPanel) m_friendsPanel->Prepare(level);
}

void LevelsMapLayer::PlayLevelClicked(engine::Ref*, TouchEventType type) {
    if (type == TouchEventType::Ended) EnterLevelCommon();
}

void LevelsMapLayer::EnterLevelCommon() {
    // Both checks come before anything is stopped or reported, so a refused start leaves the map
    // running and the popup usable.
    const LevelSceneFactory& make = levelSceneFactory();
    const int level = m_selectedLevelNumber;
    if (level == LevelsFactory::kNoLevel) {
        engine::log(engine::LogLevel::Error, kLogTag, "no level shown: Go has nothing to start");
        return;
    }
    if (!make) {
        engine::log(engine::LogLevel::Error, kLogTag, "no level scene registered: level %d stays on the map", level);
        return;
    }
    // The map's updates and timers are stopped before the level scene is built, so none of them
    // fires while the change is under way.
    unscheduleUpdate();
    unscheduleAllSelectors();
    SecondaryPopUpOpened();
    Achievements::getInstance()->initLevel();
    Analytics::getInstance()->trackScreen(("Level " + std::to_string(level)).c_str());
    // The reference keeps the scene alive until the transition passed to replaceScene has taken it
    // up.
    engine::RefPtr<engine::Scene> scene(make(level));
    Analytics::getInstance()->trackScreen(("level_" + std::to_string(level)).c_str());
    Ulvaris::getInstance()->ReportLevelStarted(level);
    if (!scene) return;
    scene->setScene();
    engine::Director::getInstance()->replaceScene(engine::TransitionMoveInR::create(0.2f, scene.get()));
}

LevelsMapLayer* LevelsMapLayer::Running() {
    // The map is expected as the first child of its scene. If another node stands there, or no
    // scene is running, the answer is null, so callers must test it.
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    if (!running || running->getChildren().empty()) return nullptr;
    return dynamic_cast<LevelsMapLayer*>(running->getChildren().front());
}

void LevelsMapLayer::PopupOpened() {
    m_popupOpen = true;
    m_menuHiddenByScroll = false;
    HideMenu();
    setMapTouch(false);
}

void LevelsMapLayer::ReplayPopupClosed() { setMapTouch(true); }

void LevelsMapLayer::setMapTouch(bool on) {
    // Without a scroll view nothing is switched at all, neither the band menus nor the top menu.
    // Otherwise all three change together, so no part of the map takes taps under a popup.
    if (!m_scrollView) return;
    m_scrollView->setTouchEnabled(on);
    for (auto& band : m_bands) {
        if (auto* menu = dynamic_cast<engine::Menu*>(band->getChildByTag(kBandMenuTag))) menu->setEnabled(on);
    }
    EnableTopMenu(on);
}

void LevelsMapLayer::PopupClosed() {
    // The popup that started a login closes a frame later: the map stays dimmed and locked until
    // the login's answer, which closes again.
    if (m_loginPending) return;
    // Undoes PopupOpened: the flag is cleared, touches come back through ReplayPopupClosed, and
    // the menu is shown. There is no count of open popups, so one call releases the map however
    // many were opened.
    RazuzezEvuder::getInstance()->SetRunningSceneEnabled(true);
    m_popupOpen = false;
    ReplayPopupClosed();
    ShowMenu();
}

void LevelsMapLayer::SecondaryPopUpOpened() {
    if (!m_prelevelPopup) return;
    // The pre-level popup stays on screen but stops taking touches and keys, so that a tap or Back
    // acts on the popup above it alone. EnterLevelCommon uses the same call to keep Go from being
    // pressed twice.
    m_prelevelPopup->setTouchEnabled(false);
    m_prelevelPopup->setKeyboardEnabled(false);
    m_prelevelPopup->MoveForSecondaryPopupOpen();
}

void LevelsMapLayer::SecondaryPopUpClosed() {
    if (!m_prelevelPopup) return;
    m_prelevelPopup->setTouchEnabled(true);
    m_prelevelPopup->setKeyboardEnabled(true);
    // The pre-level popup is on top again and takes the keys. The map's own keyboard stays off, or
    // Back would also reach onKeyReleased and bring up the exit popup.
    setKeyboardEnabled(false);
    m_prelevelPopup->MoveBackAfterSecondaryPopupClose();
}
