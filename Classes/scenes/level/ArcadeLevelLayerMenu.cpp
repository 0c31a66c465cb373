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

namespace {

bool isOpen(BasePopUp* popup) { return popup && popup->m_isOpen; }

}  // namespace

void ArcadeLevelLayer::CreateGoalPopup() {
    if (m_goalPopup) {
        if (m_goalPopup->getDimLayer()) m_goalPopup->getDimLayer()->removeFromParentAndCleanup(true);
        m_goalPopup->removeFromParentAndCleanup(true);
        m_goalPopup = nullptr;
    }
    const engine::Size win = window();
    BasePopUp* popup = BasePopUp::CreateCentral(
        this, kInfoLayout, "",
        [this] {
            // The preset close (Back while it is open): play goes on.
            if (m_boostMenu) m_boostMenu->setEnabled(true);
            if (m_menuButton) m_menuButton->setEnabled(true);
            m_paused = false;
        },
        nullptr, false, false, false);
    if (!popup) {
        // Without its layout the goal is not shown, and play must not stay locked.
        m_startLock = false;
        return;
    }
    m_goalPopup = popup;
    popup->ResizeThePopupDueToLackOfSpace(0.15f * win.width, 0.15f * win.height);
    if (auto* shots = dynamic_cast<engine::ui::TextAtlas*>(popup->getChildByName("shots_font"))) {
        shots->setStringValue(std::to_string(m_level ? m_level->m_shots : 0));
    }
    popup->Open(static_cast<BasePopUp::OpenedSelector>(&ArcadeLevelLayer::OpenStartPopup));
    addChild(popup, BasePopUp::kPopupZOrder);
}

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

ZerarozIvivirOdevIvod* ArcadeLevelLayer::GetMenuItem(int index) const {
    const ZerarozIvivirOdevIvod* items[] = {m_soundItem, m_musicItem, m_infoItem, m_exitItem, m_replayItem};
    return index >= 0 && index < 5 ? const_cast<ZerarozIvivirOdevIvod*>(items[index]) : nullptr;
}

void ArcadeLevelLayer::CreateInGameMenu(float s, float) {
    m_menuOpen = false;
    const engine::Size win = window();
    const double D = diameter();
    engine::Sprite* picture = engine::Sprite::create("menu_btn.png");
    const engine::Size size = picture->getContentSize();
    m_menuButton = ZerarozIvivirOdevIvod::menuWithSprites(
        picture, engine::Sprite::create("menu_btn.png"), size.width > 0 ? static_cast<float>(1.2 * D / size.width) : 1.f,
        size.height > 0 ? static_cast<float>(0.84 * D / size.height) : 1.f,
        [this](engine::Ref* sender) { OpenInGameMenu(sender); }, false);
    m_menuButton->setAnchorPoint(engine::Vec2(0.5f, 1.f));
    m_menuButton->setPosition(engine::Vec2(static_cast<float>(0.75 * D), win.height));
    // The settings items show sprite frames, the other three image files.
    auto item = [s](const std::string& image, bool inSheet, const engine::MenuCallback& callback) {
        // A sheet that could not be read leaves the picture file.
        const bool frame = inSheet && engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(image);
        ZerarozIvivirOdevIvod* made =
            frame ? ZerarozIvivirOdevIvod::menuWithFileImageFrames(image, image, s, s, callback, true)
                  : ZerarozIvivirOdevIvod::menuWithSprites(engine::Sprite::create(image), engine::Sprite::create(image),
                                                           s, s, callback, true);
        made->setBigPulse(true);
        return made;
    };
    // The settings items are frames of these sheets.
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    frames->addSpriteFramesWithFile(SharedFiles::getInstance()->GetInGameSoundPlist());
    frames->addSpriteFramesWithFile(SharedFiles::getInstance()->GetInGameMusicPlist());
    const SharedMembers* shared = SharedMembers::getInstance();
    m_soundItem = item(shared->GetIfSound() ? "sound_on.png" : "sound_off.png", true, [this](engine::Ref* sender) { SoundOnOff(sender); });
    m_musicItem = item(shared->GetIfMusic() ? "music_on.png" : "music_off.png", true, [this](engine::Ref* sender) { MusicOnOff(sender); });
    m_infoItem = item("menu_info.png", false, [this](engine::Ref* sender) { ShowInfo(sender); });
    m_exitItem = item("menu_back.png", false, [this](engine::Ref* sender) { ExitGameMenu(sender); });
    m_replayItem = item("menu_replay.png", false, [this](engine::Ref* sender) { ReplayGameMenu(sender); });
    m_gameMenu = engine::Menu::createWithArray({m_menuButton, m_soundItem, m_musicItem, m_infoItem, m_exitItem, m_replayItem});
    m_gameMenu->setPosition(engine::Vec2(0.f, 0.f));
    m_gameMenu->setAnchorPoint(engine::Vec2(0.f, 0.f));

    const engine::Rect b = m_menuButton->getBoundingBox();
    m_menuPanel = engine::Sprite::create("menuop_bg.png");
    const engine::Size panel = m_menuPanel->getContentSize();
    if (panel.width > 0.f) m_menuPanel->setScaleX(b.size.width / panel.width);
    if (panel.height > 0.f) m_menuPanel->setScaleY(6.f * b.size.height / panel.height);
    m_menuPanel->setAnchorPoint(engine::Vec2(0.5f, 0.f));
    const float ph = m_menuPanel->getBoundingBox().size.height;
    const engine::Vec2 panelAt(-m_menuButton->getPositionX(), win.height - b.size.height - ph);
    m_menuPanel->setPosition(panelAt);
    m_menuPoints.clear();
    int i = 1;
    for (ZerarozIvivirOdevIvod* entry : {m_soundItem, m_musicItem, m_infoItem, m_exitItem, m_replayItem}) {
        const engine::Vec2 at(panelAt.x, panelAt.y + static_cast<float>(i++) * ph / 6.f);
        entry->setPosition(at);
        m_menuPoints.push_back(at);
    }
    m_menuDim = engine::LayerColor::create(engine::Color4B(0, 0, 0, 170));
    m_menuDim->setOpacity(0);
    addChild(m_menuDim, 50);
    addChild(m_menuPanel, 50);
    addChild(m_gameMenu, 50);
    m_menuButton->setEnabled(true);
    for (ZerarozIvivirOdevIvod* entry : {m_soundItem, m_musicItem, m_infoItem, m_exitItem, m_replayItem}) {
        entry->setEnabled(false);
    }
}

void ArcadeLevelLayer::OpenInGameMenu(engine::Ref*) {
    if (m_menuOpen || !m_gameMenu) return;
    const ZerarozIvivirOdevIvod* items[] = {m_soundItem, m_musicItem, m_infoItem, m_exitItem, m_replayItem};
    m_menuPanel->stopAllActions();
    m_menuDim->stopAllActions();
    m_menuDim->runAction(engine::FadeTo::create(0.2f, 90));
    m_menuOpen = true;
    m_menuButton->setEnabled(false);
    const float x = m_menuButton->getPositionX();
    m_menuPanel->runAction(engine::EaseSineOut::create(
        engine::MoveTo::create(0.1f, engine::Vec2(x, m_menuPanel->getPositionY()))));
    for (size_t i = 0; i < 5; ++i) {
        auto* entry = const_cast<ZerarozIvivirOdevIvod*>(items[i]);
        entry->stopAllActions();
        entry->setEnabled(true);
        entry->runAction(engine::EaseSineOut::create(engine::MoveTo::create(0.1f, engine::Vec2(x, m_menuPoints[i].y))));
    }
    if (m_boostMenu) m_boostMenu->setEnabled(false);
    m_paused = true;
}

void ArcadeLevelLayer::CloseInGameMenu() {
    if (!m_menuOpen || !m_gameMenu) return;
    const ZerarozIvivirOdevIvod* items[] = {m_soundItem, m_musicItem, m_infoItem, m_exitItem, m_replayItem};
    m_menuPanel->stopAllActions();
    m_menuDim->stopAllActions();
    m_menuDim->runAction(engine::FadeTo::create(0.2f, 0));
    m_menuOpen = false;
    m_menuPanel->runAction(engine::EaseSineOut::create(engine::MoveTo::create(
        0.1f, engine::Vec2(-m_menuButton->getPositionX(), m_menuPanel->getPositionY()))));
    for (size_t i = 0; i < 5; ++i) {
        auto* entry = const_cast<ZerarozIvivirOdevIvod*>(items[i]);
        entry->stopAllActions();
        entry->setEnabled(false);
        entry->runAction(engine::EaseSineOut::create(engine::MoveTo::create(0.1f, m_menuPoints[i])));
    }
    m_menuButton->setEnabled(true);
    if (m_boostMenu) m_boostMenu->setEnabled(true);
    m_paused = false;
}

void ArcadeLevelLayer::SettleInGameMenu() {
    if (!m_gameMenu) return;
    const bool open = m_menuOpen;
    const float x = open ? m_menuButton->getPositionX() : -m_menuButton->getPositionX();
    m_menuPanel->setPosition(engine::Vec2(x, m_menuPanel->getPositionY()));
    const ZerarozIvivirOdevIvod* items[] = {m_soundItem, m_musicItem, m_infoItem, m_exitItem, m_replayItem};
    for (size_t i = 0; i < 5; ++i) {
        const_cast<ZerarozIvivirOdevIvod*>(items[i])->setPosition(
            open ? engine::Vec2(x, m_menuPoints[i].y) : m_menuPoints[i]);
    }
    m_menuDim->setOpacity(open ? 90 : 0);
}

void ArcadeLevelLayer::ShowSetting(ZerarozIvivirOdevIvod* item, const char* frame) {
    // Without its sheet the item keeps the picture it has.
    if (!item || !engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame)) return;
    item->changeImageFrames(frame, frame, item->getBaseScaleX(), item->getBaseScaleX(), true);
}

void ArcadeLevelLayer::SoundOnOff(engine::Ref*) {
    SharedMembers* shared = SharedMembers::getInstance();
    const bool on = !shared->GetIfSound();
    shared->SetIfSound(on);
    const char* frame = on ? "sound_on.png" : "sound_off.png";
    ShowSetting(m_soundItem, frame);
}

void ArcadeLevelLayer::MusicOnOff(engine::Ref*) {
    SharedMembers* shared = SharedMembers::getInstance();
    const bool on = !shared->GetIfMusic();
    if (on) {
        engine::AudioEngine::getInstance()->resumeBackgroundMusic();
    } else {
        engine::AudioEngine::getInstance()->pauseBackgroundMusic();
    }
    shared->SetIfMusic(on);
    const char* frame = on ? "music_on.png" : "music_off.png";
    ShowSetting(m_musicItem, frame);
}

void ArcadeLevelLayer::ShowInfo(engine::Ref*) { CreateGoalPopup(); }

void ArcadeLevelLayer::InfoAnim() { engine::ui::LayoutActions::play(m_infoLayout, "lion_point"); }

void ArcadeLevelLayer::ExitGameMenu(engine::Ref*) {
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
    CloseInGameMenu();
    m_paused = true;
    m_exitConfirmOpen = true;
    popup->Open(static_cast<BasePopUp::OpenedSelector>(&ArcadeLevelLayer::ClosePopUpOpened));
}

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
    if (m_boostMenu) m_boostMenu->setEnabled(false);
}

void ArcadeLevelLayer::YesButtonClicked(engine::Ref*, engine::ui::TouchEventType event) {
    if (event != engine::ui::TouchEventType::Ended) return;
    engine::AudioEngine::getInstance()->stopAllEffects();
    engine::AudioEngine::getInstance()->stopBackgroundMusic();
    // Nothing of the play is kept.
    ShowLevelsMap();
}

void ArcadeLevelLayer::NoButtonClicked(engine::Ref*, engine::ui::TouchEventType event) {
    if (event != engine::ui::TouchEventType::Ended || !m_exitPopup) return;
    if (m_menuButton) m_menuButton->setEnabled(true);
    if (m_boostMenu) m_boostMenu->setEnabled(true);
    m_exitConfirmOpen = false;
    if (!m_menuOpen) m_paused = false;
    m_exitPopup->Close([this] { ClosePopUpClosed(); });
}

void ArcadeLevelLayer::ClosePopUpClosed() {
    // The buttons go with the popup.
    if (m_quitButton) m_quitButton->setTouchEnabled(false);
    if (m_resumeButton) m_resumeButton->setTouchEnabled(false);
    m_quitButton = nullptr;
    m_resumeButton = nullptr;
}

void ArcadeLevelLayer::ReplayGameMenu(engine::Ref*) {
    if (m_exitPopup) return;
    CloseInGameMenu();
    newGameButtonClicked(nullptr);
}

void ArcadeLevelLayer::ClosedOpenedPopups() {
    for (BasePopUp* popup : {m_exitPopup, static_cast<BasePopUp*>(m_boostPurchasePopup.get()), m_outOfShotsPopup}) {
        if (isOpen(popup)) popup->Close({});
    }
    CloseInGameMenu();
}

void ArcadeLevelLayer::onKeyReleased(engine::KeyCode key, engine::Event* event) {
    switch (key) {
        case engine::KeyCode::Back:
            if (m_menuOpen) {
                CloseInGameMenu();
            } else {
                ExitGameMenu(this);
            }
            return;
        case engine::KeyCode::Menu:
            if (m_exitConfirmOpen) return;
            if (m_menuOpen) {
                CloseInGameMenu();
            } else {
                OpenInGameMenu(this);
            }
            return;
        default: LevelLayer::onKeyReleased(key, event);
    }
}
