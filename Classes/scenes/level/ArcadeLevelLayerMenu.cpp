// The arcade scene's in-game menu, level-goal popup, quit confirmation and keys.
#include "scenes/level/ArcadeLevelLayer.h"

#include "app/SharedFiles.h"
#include "app/SharedMembers.h"
#include "board/LevelInitializer.h"
#include "engine/AudioEngine.h"
#include "engine/CallFunc.h"
#include "engine/DelayTime.h"
#include "engine/EaseSineOut.h"
#include "engine/FadeTo.h"
#include "engine/MoveTo.h"
#include "engine/Sequence.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Texture2D.h"
#include "engine/ui/LayoutActions.h"
#include "engine/ui/TextAtlas.h"
#include "ui/BasePopUp.h"
#include "ui/ZerarozIvivirOdevIvod.h"

// Shows the goal popup, also when the player picks Info in the menu. Opening it leads to
// OpenStartPopup, which closes it after a short wait and then releases m_startLock. A popup left
// from an earlier call is discarded first, so that m_goalPopup refers to a single one.
void ArcadeLevelLayer::CreateGoalPopup() {
    if (m_goalPopup) {
        m_goalPopup->Discard();
        m_goalPopup = nullptr;
    }
    const engine::Size win = window();
    BasePopUp* popup = BasePopUp::CreateCentral(
        this, kInfoLayout, "",
        // The preset close (Back while it is open): play goes on.
        [this] { hideArmatureCallbackListenerForInfo(nullptr, 1, nullptr); },
        nullptr, false, false, false);
    if (!popup) {
        // Without its layout the goal is not shown, and play must not stay locked.
        m_startLock = false;
        return;
    }
    m_goalPopup = popup;
    popup->ResizeThePopupDueToLackOfSpace(0.15f * win.width, 0.15f * win.height);
    // A layout without this child just shows no number, and a missing level shows 0.
    if (auto* shots = dynamic_cast<engine::ui::TextAtlas*>(popup->getChildByName("shots_font"))) {
        shots->setStringValue(std::to_string(m_level ? m_level->m_shots : 0));
    }
    // The cast turns a member of this class into the popup's general selector type, so it may only
    // be called on an ArcadeLevelLayer.
    popup->Open(static_cast<BasePopUp::OpenedSelector>(&ArcadeLevelLayer::OpenStartPopup));
    addChild(popup, BasePopUp::kPopupZOrder);
}

// Acts only on movement type 1, the value CreateGoalPopup's close handler passes; the other two
// arguments are ignored, which is why null will do for them. It gives back the boosts, the menu
// button and the clock.
void ArcadeLevelLayer::hideArmatureCallbackListenerForInfo(engine::Armature*, int movementType, const char*) {
    if (movementType != 1) return;
    if (m_boostMenu) m_boostMenu->setEnabled(true);
    m_inGameMenu.SetButtonEnabled(true);
    m_paused = false;
}

// The sequence runs on the layer and not on the popup, so its last step still comes if the popup
// has gone in the meantime, and m_startLock is released either way. With the popup present, the
// lock goes only in the callback of Close, and until then touches are refused as "level start".
void ArcadeLevelLayer::OpenStartPopup() {
    runAction(engine::Sequence::create({engine::CallFunc::create([this] {
                                            if (m_goalPopup) m_goalPopup->OpenSecondary();
                                        }),
                                        engine::DelayTime::create(1.4f), engine::CallFunc::create([this] {
                                            if (!m_goalPopup) {
                                                m_startLock = false;
                                                return;
                                            }
                                            m_goalPopup->Close([this] { m_startLock = false; });
                                        })}));
}

ZerarozIvivirOdevIvod* ArcadeLevelLayer::GetMenuItem(int index) const { return m_inGameMenu.GetItem(index); }

void ArcadeLevelLayer::CreateInGameMenu(float s, float) {
    InGameMenu::SHandlers handlers;
    handlers.button = [this](engine::Ref* sender) { OpenInGameMenu(sender); };
    handlers.items[InGameMenu::Sound] = [this](engine::Ref* sender) { SoundOnOff(sender); };
    handlers.items[InGameMenu::Music] = [this](engine::Ref* sender) { MusicOnOff(sender); };
    handlers.items[InGameMenu::Info] = [this](engine::Ref* sender) { ShowInfo(sender); };
    handlers.items[InGameMenu::Exit] = [this](engine::Ref* sender) { ExitGameMenu(sender); };
    handlers.items[InGameMenu::Replay] = [this](engine::Ref* sender) { ReplayGameMenu(sender); };
    m_inGameMenu.Create(this, s, handlers);
}

// If the menu does not open, nothing else changes. Otherwise m_paused stops both the level clock
// and the touches on the board.
void ArcadeLevelLayer::OpenInGameMenu(engine::Ref*) {
    if (!m_inGameMenu.Open()) return;
    if (m_boostMenu) m_boostMenu->setEnabled(false);
    m_paused = true;
}

// Does nothing when there was no open menu to close, so a call made just in case cannot lift a
// pause held by something else. When it does close the menu it clears m_paused, so a caller that
// wants play to stay paused must set the flag after this call, as ExitGameMenu and ShowLevelFailed
// do.
void ArcadeLevelLayer::CloseInGameMenu() {
    if (!m_inGameMenu.Close()) return;
    if (m_boostMenu) m_boostMenu->setEnabled(true);
    m_paused = false;
}

void ArcadeLevelLayer::SettleInGameMenu() { m_inGameMenu.Settle(); }

void ArcadeLevelLayer::ShowSetting(ZerarozIvivirOdevIvod* item, const char* frame) {
    InGameMenu::ShowSetting(item, frame);
}

// Only the setting and its picture change here; code that plays an effect reads GetIfSound itself,
// as ScoreAdded does for the star sound.
void ArcadeLevelLayer::SoundOnOff(engine::Ref*) {
    SharedMembers* shared = SharedMembers::getInstance();
    const bool on = !shared->GetIfSound();
    shared->SetIfSound(on);
    m_inGameMenu.ShowSound(on);
}

// Unlike the sound setting, this one also acts at once on the background music, which is paused
// and not stopped, so that switching it on again resumes it.
void ArcadeLevelLayer::MusicOnOff(engine::Ref*) {
    SharedMembers* shared = SharedMembers::getInstance();
    const bool on = !shared->GetIfMusic();
    if (on) {
        engine::AudioEngine::getInstance()->resumeBackgroundMusic();
    } else {
        engine::AudioEngine::getInstance()->pauseBackgroundMusic();
    }
    shared->SetIfMusic(on);
    m_inGameMenu.ShowMusic(on);
}

void ArcadeLevelLayer::ShowInfo(engine::Ref*) { CreateGoalPopup(); }

void ArcadeLevelLayer::InfoAnim() { engine::ui::LayoutActions::play(m_infoLayout, "lion_point"); }

void ArcadeLevelLayer::ExitGameMenu(engine::Ref*) {
    // One quit prompt at a time: while m_exitPopup is set, another press of Exit or Back does
    // nothing.
    if (m_exitPopup) return;
    engine::Texture2D::setDefaultAlphaPixelFormat(engine::PixelFormat::RGBA8888);
    BasePopUp* popup = BasePopUp::CreateVertical(
        this, "quit_game.json", "x_btn",
        [this] { NoButtonClicked(this, engine::ui::TouchEventType::Ended); }, &m_exitPopup, false, false, false);
    if (!popup) return;
    m_exitPopup = popup;
    m_quitButton = popup->getChildByName("quit_btn");
    m_resumeButton = popup->getChildByName("resume_btn");
    addChild(popup, BasePopUp::kPopupZOrder);
    if (m_boostMenu) m_boostMenu->setEnabled(false);
    // Closing the menu clears the pause and enables the boosts, so the pause for the prompt has to
    // be set after it.
    CloseInGameMenu();
    m_paused = true;
    m_exitConfirmOpen = true;
    popup->Open(static_cast<BasePopUp::OpenedSelector>(&ArcadeLevelLayer::ClosePopUpOpened));
}

// Runs once the quit prompt has opened. The listeners for its two buttons are attached only now,
// so neither handler can run from a button while the prompt is still opening.
void ArcadeLevelLayer::ClosePopUpOpened() {
    m_paused = true;
    if (m_quitButton) {
        m_quitButton->addTouchEventListener(
            [this](engine::Ref* sender, engine::ui::TouchEventType event) { YesButtonClicked(sender, event); });
        m_quitButton->setTouchEnabled(true);
    }
    if (m_resumeButton) {
        m_resumeButton->addTouchEventListener(
            [this](engine::Ref* sender, engine::ui::TouchEventType event) { NoButtonClicked(sender, event); });
        m_resumeButton->setTouchEnabled(true);
    }
    // CloseInGameMenu may have enabled the boosts again while the prompt was being set up; this
    // turns them off for as long as it is open.
    if (m_boostMenu) m_boostMenu->setEnabled(false);
}

// Only the end of a touch counts, so one press acts once. It goes straight to ShowLevelsMap and so
// bypasses GoToLevelsMap, the step that saves a won result.
void ArcadeLevelLayer::YesButtonClicked(engine::Ref*, engine::ui::TouchEventType event) {
    if (event != engine::ui::TouchEventType::Ended) return;
    engine::AudioEngine::getInstance()->stopAllEffects();
    engine::AudioEngine::getInstance()->stopBackgroundMusic();
    // Nothing of the play is kept.
    ShowLevelsMap();
}

// Serves the resume button, the prompt's own close and ClosedOpenedPopups, which passes an Ended
// event to pass the first test. Without a prompt it does nothing.
void ArcadeLevelLayer::NoButtonClicked(engine::Ref*, engine::ui::TouchEventType event) {
    if (event != engine::ui::TouchEventType::Ended || !m_exitPopup) return;
    m_inGameMenu.SetButtonEnabled(true);
    if (m_boostMenu) m_boostMenu->setEnabled(true);
    m_exitConfirmOpen = false;
    // An open menu keeps its own pause, which CloseInGameMenu lifts later.
    if (!m_inGameMenu.IsOpen()) m_paused = false;
    m_exitPopup->Close([this] { ClosePopUpClosed(); });
}

void ArcadeLevelLayer::ClosePopUpClosed() {
    // The buttons go with the popup.
    if (m_quitButton) m_quitButton->setTouchEnabled(false);
    if (m_resumeButton) m_resumeButton->setTouchEnabled(false);
    m_quitButton = nullptr;
    m_resumeButton = nullptr;
}

// Refused while the quit prompt exists. The menu is closed first, so the new play does not start
// with it open or with its pause still set.
void ArcadeLevelLayer::ReplayGameMenu(engine::Ref*) {
    if (m_exitPopup) return;
    CloseInGameMenu();
    newGameButtonClicked(nullptr);
}

// Clears the screen for the end of a level. The prompt goes first and the menu last, and either
// step can clear m_paused, so a caller that needs the pause sets it afterwards.
void ArcadeLevelLayer::ClosedOpenedPopups() {
    // The quit prompt goes as its resume button takes it away: a flag left behind would keep the
    // Menu key dead and the menu open under the next shot for the rest of the scene.
    if (BasePopUp::IsShowing(m_exitPopup)) NoButtonClicked(this, engine::ui::TouchEventType::Ended);
    for (BasePopUp* popup : {static_cast<BasePopUp*>(m_boostPurchasePopup.get()), m_outOfShotsPopup}) {
        if (BasePopUp::IsOpen(popup)) popup->Close({});
    }
    CloseInGameMenu();
}

void ArcadeLevelLayer::onKeyReleased(engine::KeyCode key, engine::Event* event) {
    switch (key) {
        case engine::KeyCode::Back:
            // Back first closes an open menu, and only a second press asks about quitting.
            if (m_inGameMenu.IsOpen()) {
                CloseInGameMenu();
            } else {
                ExitGameMenu(this);
            }
            return;
        case engine::KeyCode::Menu:
            // The Menu key is ignored while the quit prompt is up, since opening or closing the
            // menu would change the pause that the prompt relies on.
            if (m_exitConfirmOpen) return;
            if (m_inGameMenu.IsOpen()) {
                CloseInGameMenu();
            } else {
                OpenInGameMenu(this);
            }
            return;
        default: LevelLayer::onKeyReleased(key, event);
    }
}
