/*
 * Builds the menu once and then only moves it sideways between two places mirrored about the
 * screen's left edge. `Create` computes the closed places and stores them; `slide` runs the
 * actions towards the open or the closed ones, and `Settle` sets the same end positions without
 * actions. `m_menuOpen` changes as soon as a slide starts, so it tells where the menu is going and
 * not where it is. The button, panel and items share the button's x as their reference, so the
 * button must not be moved after `Create`.
 */
#include "scenes/level/InGameMenu.h"

#include <cstdint>
#include <string>

#include "app/SharedFiles.h"
#include "app/SharedMembers.h"
#include "engine/Director.h"
#include "engine/EaseSineOut.h"
#include "engine/FadeTo.h"
#include "engine/MoveTo.h"
#include "engine/SpriteFrameCache.h"

namespace {

// The button: this many ball diameters wide and high, its top-centre this far from the left edge.
constexpr double kButtonWidth = 1.2;
constexpr double kButtonHeight = 0.84;
constexpr double kButtonX = 0.75;
// The panel is six buttons high; the items stand on its sixths.
constexpr float kPanelRows = 6.f;
// The dimming while the menu is open, out of 255, and the times of the dimming and of the slide.
constexpr uint8_t kDimOpacity = 90;
constexpr float kDimTime = 0.2f;
constexpr float kSlideTime = 0.1f;

// The pictures of the items that are image files, by item (the settings items are frames).
const char* itemImage(int item) {
    // Null for the sound and music items, whose pictures depend on a setting; `Create` therefore
    // asks only from `Info` on.
    const SharedFiles* files = SharedFiles::getInstance();
    switch (item) {
        case InGameMenu::Info: return files->GetInGameMenuInfoImage();
        case InGameMenu::Exit: return files->GetInGameMenuBackImage();
        case InGameMenu::Replay: return files->GetInGameMenuReplayImage();
        default: return nullptr;
    }
}

const char* soundImage(bool on) {
    const SharedFiles* files = SharedFiles::getInstance();
    return on ? files->GetInGameSoundOnImage() : files->GetInGameSoundOffImage();
}

const char* musicImage(bool on) {
    const SharedFiles* files = SharedFiles::getInstance();
    return on ? files->GetInGameMusicOnImage() : files->GetInGameMusicOffImage();
}

}  // namespace

void InGameMenu::ShowSound(bool on) { ShowSetting(GetItem(Sound), soundImage(on)); }

void InGameMenu::ShowMusic(bool on) { ShowSetting(GetItem(Music), musicImage(on)); }

void InGameMenu::Create(engine::Node* parent, float s, const SHandlers& handlers) {
    m_menuOpen = false;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const double D = SharedMembers::getInstance()->m_ballDiameter;
    const char* buttonImage = SharedFiles::getInstance()->GetInGameMenuCloseImage();
    engine::Sprite* picture = engine::Sprite::create(buttonImage);
    const engine::Size size = picture->getContentSize();
    // Width and height are scaled separately to fit the bubble size. With a diameter of 80 the
    // button is 96 by 67.2, whatever its picture's proportions; a picture without a size keeps a
    // scale of 1.
    m_menuButton = ZerarozIvivirOdevIvod::menuWithSprites(
        picture, engine::Sprite::create(buttonImage),
        size.width > 0 ? static_cast<float>(kButtonWidth * D / size.width) : 1.f,
        size.height > 0 ? static_cast<float>(kButtonHeight * D / size.height) : 1.f, handlers.button, false);
    m_menuButton->setAnchorPoint(engine::Vec2(0.5f, 1.f));
    m_menuButton->setPosition(engine::Vec2(static_cast<float>(kButtonX * D), win.height));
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
    // Both sheets must be loaded before the two settings items are made, because `item` looks the
    // frame up at once and otherwise falls back to a picture file.
    frames->addSpriteFramesWithFile(SharedFiles::getInstance()->GetInGameSoundPlist());
    frames->addSpriteFramesWithFile(SharedFiles::getInstance()->GetInGameMusicPlist());
    const SharedMembers* shared = SharedMembers::getInstance();
    // The first picture shows the stored setting, so the menu agrees with it before any
    // `ShowSound` or `ShowMusic`.
    m_items[Sound] = item(soundImage(shared->GetIfSound()), true, handlers.items[Sound]);
    m_items[Music] = item(musicImage(shared->GetIfMusic()), true, handlers.items[Music]);
    for (int i = Info; i < kItemCount; ++i) m_items[i] = item(itemImage(i), false, handlers.items[i]);
    m_gameMenu = engine::Menu::createWithArray({m_menuButton.get(), m_items[Sound].get(), m_items[Music].get(),
                                                m_items[Info].get(), m_items[Exit].get(), m_items[Replay].get()});
    // With the menu at the origin, the places computed below in window coordinates serve the items
    // unchanged.
    m_gameMenu->setPosition(engine::Vec2(0.f, 0.f));
    m_gameMenu->setAnchorPoint(engine::Vec2(0.f, 0.f));

    // Read only after the button has its scale, anchor and position, since the panel's size and
    // height on screen come from this box.
    const engine::Rect b = m_menuButton->getBoundingBox();
    m_menuPanel = engine::Sprite::create("menuop_bg.png");
    const engine::Size panel = m_menuPanel->getContentSize();
    if (panel.width > 0.f) m_menuPanel->setScaleX(b.size.width / panel.width);
    if (panel.height > 0.f) m_menuPanel->setScaleY(kPanelRows * b.size.height / panel.height);
    m_menuPanel->setAnchorPoint(engine::Vec2(0.5f, 0.f));
    const float ph = m_menuPanel->getBoundingBox().size.height;
    // The closed panel is the open one mirrored to the left of the screen. With a diameter of 80
    // the button is centred at x 60 and is 96 wide, so the closed panel covers -108 to -12, wholly
    // out of view. Its top touches the button's lower edge.
    const engine::Vec2 panelAt(-m_menuButton->getPositionX(), win.height - b.size.height - ph);
    m_menuPanel->setPosition(panelAt);
    m_menuPoints.clear();
    for (int i = 0; i < kItemCount; ++i) {
        // Five items stand on the inner sixths: on a panel 403.2 high they are 67.2 apart, the
        // first 67.2 and the last 336 above its bottom.
        const engine::Vec2 at(panelAt.x, panelAt.y + static_cast<float>(i + 1) * ph / kPanelRows);
        m_items[i]->setPosition(at);
        m_menuPoints.push_back(at);
    }
    m_menuDim = engine::LayerColor::create(engine::Color4B(0, 0, 0, 170));
    // Replaces the alpha given just above, so the layer starts clear; `slide` later raises it to
    // `kDimOpacity`.
    m_menuDim->setOpacity(0);
    // All three have the same z order, so the order of adding decides: dimming below, then the
    // panel, then the items.
    parent->addChild(m_menuDim.get(), kZOrder);
    parent->addChild(m_menuPanel.get(), kZOrder);
    parent->addChild(m_gameMenu.get(), kZOrder);
    m_menuButton->setEnabled(true);
    for (const auto& entry : m_items) entry->setEnabled(false);
}

void InGameMenu::slide(bool open) {
    // The earlier moves are stopped first, so an `Open` during a closing slide starts from where
    // things are and two moves never pull at the same node.
    m_menuPanel->stopAllActions();
    m_menuDim->stopAllActions();
    m_menuDim->runAction(engine::FadeTo::create(kDimTime, open ? kDimOpacity : 0));
    m_menuOpen = open;
    if (open) m_menuButton->setEnabled(false);
    const float x = m_menuButton->getPositionX();
    m_menuPanel->runAction(engine::EaseSineOut::create(
        engine::MoveTo::create(kSlideTime, engine::Vec2(open ? x : -x, m_menuPanel->getPositionY()))));
    for (int i = 0; i < kItemCount; ++i) {
        ZerarozIvivirOdevIvod* entry = m_items[i].get();
        entry->stopAllActions();
        entry->setEnabled(open);
        // Just the x changes: the item moves level from its closed place to the button's column.
        const engine::Vec2 to = open ? engine::Vec2(x, m_menuPoints[i].y) : m_menuPoints[i];
        entry->runAction(engine::EaseSineOut::create(engine::MoveTo::create(kSlideTime, to)));
    }
    if (!open) m_menuButton->setEnabled(true);
}

bool InGameMenu::Open() {
    // The flag alone is not enough, since it is also false before `Create`, when `slide` would use
    // null nodes.
    if (m_menuOpen || !m_gameMenu) return false;
    slide(true);
    return true;
}

bool InGameMenu::Close() {
    if (!m_menuOpen || !m_gameMenu) return false;
    slide(false);
    return true;
}

void InGameMenu::Settle() {
    if (!m_gameMenu) return;
    // Must pick the same end places as `slide`, or the menu would jump when its actions have been
    // stopped. Whether the button and items take touches needs no repair, as `slide` sets that at
    // once.
    const float x = m_menuOpen ? m_menuButton->getPositionX() : -m_menuButton->getPositionX();
    m_menuPanel->setPosition(engine::Vec2(x, m_menuPanel->getPositionY()));
    for (int i = 0; i < kItemCount; ++i) {
        m_items[i]->setPosition(m_menuOpen ? engine::Vec2(x, m_menuPoints[i].y) : m_menuPoints[i]);
    }
    m_menuDim->setOpacity(m_menuOpen ? kDimOpacity : 0);
}

void InGameMenu::ShowSetting(ZerarozIvivirOdevIvod* item, const char* frame) {
    // Without this test a sheet that failed to load would make the item switch to a frame that
    // does not exist.
    if (!item || !engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame)) return;
    item->changeImageFrames(frame, frame, item->getBaseScaleX(), item->getBaseScaleX(), true);
}

void InGameMenu::SetButtonEnabled(bool enabled) {
    if (m_menuButton) m_menuButton->setEnabled(enabled);
}

void InGameMenu::ShowButton(bool shown) {
    if (!m_menuButton) return;
    m_menuButton->setEnabled(shown);
    m_menuButton->setVisible(shown);
}

ZerarozIvivirOdevIvod* InGameMenu::GetItem(int index) const {
    // The range test comes first because the index reads a plain array; before `Create` its
    // entries are empty and give null.
    return index >= 0 && index < kItemCount ? m_items[index].get() : nullptr;
}
