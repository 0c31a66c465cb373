// The level map's buttons: the lock rule, the stars, a reload, and opening a world.
#include "scenes/frontend/LevelsMapLayer.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "MapButtonPlaces.h"
#include "app/FBUserDefault.h"
#include "app/SharedFiles.h"
#include "engine/CallFunc.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/MenuItem.h"
#include "engine/Sequence.h"
#include "levels/LevelCase.h"
#include "levels/LevelsFactory.h"
#include "scenes/frontend/ComicsWorldLayer.h"
#include "scenes/frontend/MapScreen.h"
#include "scenes/frontend/ServerReconciliation.h"
#include "services/Achievements.h"
#include "ui/WidgetUtils.h"
#include "ui/ZerarozIvivirOdevIvod.h"

using engine::Size;
using engine::Vec2;
using map_screen::kLogTag;
using map_screen::kDigits;
using map_screen::setFormat;
using map_screen::frameWidth;

namespace {

constexpr const char* kLockedFrame = "level_buttons_locked.png";
constexpr const char* kEmptyFrame = "level_buttons_empty.png";
constexpr uint8_t kLockedOpacity = 85;
// The part of a level button's width its number may cover, inside the button's rim.
constexpr float kNumberBoxShare = 0.8f;
constexpr int kFirstWorldLastMap = 10;
// Places are looked up with index % kLevelsPerPiece, so a shorter table would be read past its
// end.
static_assert(map_button_places::kCount == LevelsMapLayer::kLevelsPerPiece, "one place a level of a piece");

}  // namespace

// Appends without clearing, and must run before buttons or the hat are placed. A second call with
// another factor would change nothing on the map, because lookups stay within the first
// kLevelsPerPiece entries.
void LevelsMapLayer::FillLevelsPlaceDictionary(float f) {
    for (const auto& place : map_button_places::kPlaces) m_levelPlaces.emplace_back(place[0] * f, place[1] * f);
}

engine::Color3B LevelsMapLayer::GetLevelButtonHighlightColor(int) const { return engine::Color3B(0, 0, 0); }

int LevelsMapLayer::LastOpenIndex() {
    const LevelsFactory* factory = LevelsFactory::getInstance();
    const int greatest = factory->GetGreatestLevel();
    return LastOpenIndex(greatest, factory->GetLastOpenedWorld());
}

// greatest counts finished levels, so it is also the zero-based index of the next one. Worlds are
// zero-based here, while GetLevelWorld counts from 1. With greatest 20 and level 21 in the second
// world, world 1 gives 20 and level 21 is open; world 0 gives 19 and it stays locked.
int LevelsMapLayer::LastOpenIndex(int greatest, int world) {
    const LevelsFactory* factory = LevelsFactory::getInstance();
    // The first level of a world not yet opened stays locked: its comic opens the world (a tap on
    // it, see WorldAtGate), and so does a win of it entered by the result popup's Next.
    return factory->GetLevelWorld(greatest + 1) == world + 1 ? greatest : greatest - 1;
}

int LevelsMapLayer::WorldAtGate(int index) {
    const LevelsFactory* factory = LevelsFactory::getInstance();
    return WorldAtGate(index, factory->GetGreatestLevel(), factory->GetLastOpenedWorld());
}

int LevelsMapLayer::WorldAtGate(int index, int greatest, int world) {
    // Only the first unfinished level, when it begins the world after the last opened one: every
    // level before it is finished, and nothing else would ever open it from the map.
    const LevelsFactory* factory = LevelsFactory::getInstance();
    if (index != greatest || greatest >= LevelCase::getInstance()->GetGreatestLevel()) return -1;
    return factory->GetLevelWorld(greatest + 1) == world + 2 ? world + 1 : -1;
}

// The picture changes every 20 levels and repeats after 160: levels 1 to 20 give
// level_buttons00.png, 21 gives level_buttons10.png, 160 gives level_buttons70.png and 161 is back
// at level_buttons00.png.
std::string LevelsMapLayer::GetLevelButtonSprite(int level) {
    char name[32];
    std::snprintf(name, sizeof name, "level_buttons%d0.png", ((level - 1) / 20) % 8);
    return name;
}

// Appends one entry per level to m_levelButtons, so the caller must have emptied that list.
// Returns the stars earned in the last opened world, not those of the whole map.
int LevelsMapLayer::setUpLevelButtons(float mapScale, engine::Node* stars) {
    const LevelsFactory* factory = LevelsFactory::getInstance();
    const int world = factory->GetLastOpenedWorld();
    const int greatest = factory->GetGreatestLevel();
    const int lastOpen = LastOpenIndex(greatest, world);
    // Every step of a build reads these two again from the store unless it is given them.
    m_builtGreatest = greatest;
    m_builtWorld = world;
    FBUserDefault* store = FBUserDefault::getInstance();
    // The user, the reset value and the reconciliation generation are noted beside the level and
    // world, recording which state these buttons were built from.
    m_builtForUser = store->getUserId();
    m_builtResetData = store->getIntegerForKey("resetData", 0);
    m_builtResultsGeneration = ServerReconciliation::Generation();
    int total = 0;
    const int levels = LevelCase::getInstance()->GetGreatestLevel();
    m_levelButtonsOpen.clear();
    for (int i = 0; i < levels; ++i) {
        const bool open = i <= lastOpen;
        // A button of a reload that looks as it did (a level's frame, number and place never
        // change, only its lock) stays where it is; the others are made anew.
        const bool keep = i < static_cast<int>(m_reusableButtons.size()) && m_reusableButtons[i] &&
                          i < static_cast<int>(m_reusableOpen.size()) && m_reusableOpen[i] == open;
        ZerarozIvivirOdevIvod* button = nullptr;
        if (keep) {
            button = static_cast<ZerarozIvivirOdevIvod*>(m_reusableButtons[i]);
            // Clearing the slot marks the button as taken over; ReloadMap removes from the map
            // whatever is still left in m_reusableButtons.
            m_reusableButtons[i] = nullptr;
        } else {
            setFormat(engine::PixelFormat::RGBA8888);
            button = GetMenuItemForLevel(i, lastOpen, world, mapScale * map_button_places::kScale);
            // Put back before the null check below, so a failed button can't leave the format at
            // RGBA8888.
            setFormat(engine::PixelFormat::RGBA4444);
        }
        // Pushed even when the button is null, as is the null entry below, so that both lists stay
        // indexed by level - 1.
        m_levelButtonsOpen.push_back(open);
        if (!button) {
            m_levelButtons.push_back(nullptr);
            continue;
        }
        m_buttonWidth = button->getBoundingBox().size.width;
        // A kept button still hangs on its parent, so only new ones go on the list that ReloadMap
        // has distributed at its end.
        if (!keep) m_mapItems.emplace_back(button, 0);
        m_levelButtons.push_back(button);
        // Levels from index greatest on aren't finished and get no stars.
        if (i >= greatest) continue;
        const int s = store->getLevelStars(i);
        // Stars are read by zero-based index, worlds by level number, hence i and i + 1. A
        // negative star value counts as zero and can't lower the total.
        if (factory->GetLevelWorld(i + 1) == world + 1) total += std::max(s, 0);
        if (s > 0) addStars(i, s, button->getPosition(), button->getScaleX(), stars);
    }
    return total;
}

// Places up to three stars around a button centre; batch must not be null. The offsets grow with
// the button's scale c: at 0.5 the first star sits 25 right of and 25 above the centre.
void LevelsMapLayer::addStars(int index, int stars, const Vec2& at, float c, engine::Node* batch) {
    auto* starBatch = dynamic_cast<engine::SpriteBatchNode*>(batch);
    struct Star {
        float dx, dy, rotation;
    };
    const Star table[3] = {{50.f, 50.f, -45.f}, {0.f, 80.f, 0.f}, {-50.f, 50.f, 45.f}};
    for (int k = 1; k <= std::min(stars, 3); ++k) {
        // Children of a sprite batch must share its texture, so the star is made from that
        // texture. Any other parent gets a sprite from the star image.
        engine::Sprite* star = starBatch ? engine::Sprite::createWithTexture(starBatch->getTexture())
                                         : engine::Sprite::create(SharedFiles::getInstance()->GetLevelStarImage());
        if (!star) continue;
        const Star& place = table[k - 1];
        star->setScale(c);
        star->setPosition(Vec2(at.x + place.dx * c, at.y + place.dy * c));
        star->setRotation(place.rotation);
        // Earlier stars lie on top: the first has z-order 3, the third 1. Ten tags are set aside
        // per level, so the second star of index 4 gets kStarTagBase + 42 and no two stars
        // collide.
        batch->addChild(star, 4 - k, kStarTagBase + 10 * index + k);
    }
}

ZerarozIvivirOdevIvod* LevelsMapLayer::GetMenuItemForLevel(int index, int lastOpenIndex, int, float size) {
    const int n = index + 1;
    const bool open = index <= lastOpenIndex;
    const std::string frame = open ? GetLevelButtonSprite(n) : kLockedFrame;
    const float width = frameWidth(open ? frame.c_str() : kEmptyFrame);
    if (width <= 0.f) {
        engine::log(engine::LogLevel::Warning, kLogTag, "no button frame for level %d", n);
        return nullptr;
    }
    const float scale = size * map_button_places::kWidthUnits / width;
    ZerarozIvivirOdevIvod* button = ZerarozIvivirOdevIvod::menuWithFileImageFramesWithText(
        frame, frame, scale, scale, [this](engine::Ref* sender) { LevelClicked(sender); }, kDigits, kDigits,
        std::to_string(n), 42, 75, open);
    if (!button) return nullptr;
    // A locked button never pulses: made without the pulse rather than started and stopped, which
    // keeps 1,450 needless action starts and stops out of the build.
    if (!open) {
        button->setOpacity(kLockedOpacity);
        button->setEnabled(false);
    }
    if (engine::Node* first = button->getChildByTag(ZerarozIvivirOdevIvod::kFirstNumberTag)) {
        // The number grows to 1.8 times the factory's scale, and no wider than its button: four
        // digits shrink to fit.
        const float box = kNumberBoxShare * button->getContentSize().width;
        utils::FitWidth(first, 1.8f * first->getScaleX(), box);
        if (engine::Node* second = button->getChildByTag(ZerarozIvivirOdevIvod::kSecondNumberTag)) {
            second->setScale(first->getScaleX());
        }
    }
    const int p = index / kLevelsPerPiece;
    const Vec2& place = m_levelPlaces[index % kLevelsPerPiece];
    const Size box = button->getBoundingBox().size;
    const float top = m_mapContainer->getBoundingBox().size.height;
    button->setPosition(Vec2(place.x + box.width / 2.f,
                             top - box.height / 2.f - (m_bandCount - p - 1) * m_pieceHeight - place.y));
    button->setTag(n);
    return button;
}

void LevelsMapLayer::UpdateLastOpenMap() { UpdateLastOpenMap(LevelsFactory::getInstance()->GetLastOpenedWorld()); }

// A world missing from the table sets 0 instead of leaving the previous world's band in force.
void LevelsMapLayer::UpdateLastOpenMap(int world) {
    const auto found = m_worldLastMap.find(world);
    m_lastOpenMap = found == m_worldLastMap.end() ? 0 : found->second;
}

void LevelsMapLayer::ReloadMap() {
    m_starBatch->removeAllChildrenWithCleanup(true);
    m_reusableButtons.swap(m_levelButtons);
    m_reusableOpen.swap(m_levelButtonsOpen);
    m_levelButtons.clear();
    m_mapItems.clear();
    m_worldStars = setUpLevelButtons(m_mapScale, m_starBatch);
    UpdateLastOpenMap(m_builtWorld);
    // The buttons whose lock changed were made anew.
    for (engine::Node* button : m_reusableButtons) {
        if (button) button->removeFromParentAndCleanup(true);
    }
    m_reusableButtons.clear();
    m_reusableOpen.clear();
    setUpHatWithBear(m_mapScale, m_builtGreatest);
    setLevelAura(m_builtGreatest);
    updateStarsProgress(m_worldStars, m_builtWorld);
    updateCoinsOnMap(m_builtGreatest);
    distributeMapItems();
    placeWorldGate();
}

// --- Opening a world ---

void LevelsMapLayer::FillWorldTables() {
    // A world ends where the next begins, as the level bookkeeping counts worlds.
    const LevelsFactory* factory = LevelsFactory::getInstance();
    const int levels = LevelCase::getInstance()->GetGreatestLevel();
    // Levels run upwards, so the last write for a world is its highest level. Keys are zero-based:
    // if the first world holds levels 1 to 20, entry 0 ends up as 20.
    for (int level = 1; level <= levels; ++level) m_worldEndLevels[factory->GetLevelWorld(level) - 1] = level;
    // Only bands up to this one load their animated decorations with their piece: never fewer
    // than the first world's, and at least the band of the world's last level.
    for (const auto& [world, end] : m_worldEndLevels) {
        // The - 1 turns the level number into an index, so a world that exactly fills its last
        // piece isn't counted into the next.
        m_worldLastMap[world] = std::max(kFirstWorldLastMap, (static_cast<int>(end) - 1) / kLevelsPerPiece);
    }
}

// The last level number of a world is also the zero-based index of the next world's first level,
// and WorldUnlocked uses it so. An unknown world gives 0.
int LevelsMapLayer::getWorldEndLevel(int world) const {
    const auto found = m_worldEndLevels.find(world);
    return found == m_worldEndLevels.end() ? 0 : static_cast<int>(found->second);
}

int LevelsMapLayer::getWorldLastMap(int world) const {
    const auto found = m_worldLastMap.find(world);
    return found == m_worldLastMap.end() ? 0 : found->second;
}

// Changes an existing button in place, keeping its position and base scale. An index out of range
// or an empty slot is skipped silently.
void LevelsMapLayer::UpdateMenuItemForLevel(int index, int lastOpenIndex) {
    if (index < 0 || index >= static_cast<int>(m_levelButtons.size())) return;
    auto* button = dynamic_cast<ZerarozIvivirOdevIvod*>(m_levelButtons[index]);
    if (!button) return;
    const int n = index + 1;
    const std::string frame = GetLevelButtonSprite(n);
    const float sx = button->getBaseScaleX();
    const float sy = button->getBaseScaleY();
    if (index > lastOpenIndex) {
        button->changeFileDoubleImageFrames(frame, kLockedFrame, frame, kLockedFrame, sx, sy, false);
        button->setEnabled(false);
        return;
    }
    button->changeImageFramesAndText(frame, frame, sx, sy, kDigits, kDigits, std::to_string(n),
                                     GetLevelButtonHighlightColor(n), 42, 111, true);
    // Undoes the kLockedOpacity and the disabling that the button got when it was made locked.
    button->setOpacity(255);
    button->setEnabled(true);
}

void LevelsMapLayer::placeWorldGate() {
    if (m_worldGate) m_worldGate->removeFromParentAndCleanup(true);
    m_worldGate.reset();
    const int index = m_builtGreatest;
    if (WorldAtGate(index, m_builtGreatest, m_builtWorld) < 0 || index >= static_cast<int>(m_levelButtons.size())) {
        return;
    }
    engine::Node* button = m_levelButtons[index];
    if (!button || !button->getParent()) return;
    // A touch area over the locked button, in its band's menu: the button itself keeps its lock
    // and takes no touch.
    engine::RefPtr<engine::MenuItem> gate(engine::MenuItem::create([this](engine::Ref*) {
        if (const int world = WorldAtGate(m_builtGreatest); world >= 0) PlayWorldComic(world);
    }));
    gate->setContentSize(button->getBoundingBox().size);
    gate->setAnchorPoint(Vec2(0.5f, 0.5f));
    gate->setPosition(button->getPosition());
    button->getParent()->addChild(gate.get(), button->getLocalZOrder() + 1);
    m_worldGate = gate;
}

void LevelsMapLayer::PlayWorldComic(int world) {
    if (m_worldComicPlaying) return;
    engine::RefPtr<engine::Scene> comic(ComicsWorldLayer::createScene(world, this, true));
    auto* layer = comic->getChildren().empty() ? nullptr : dynamic_cast<ComicsWorldLayer*>(comic->getChildren().front());
    if (layer) comic->setScene();
    // A world with no comic of its own (or whose comic cannot be drawn) opens at once.
    if (!layer || !layer->getArmature()) {
        WorldUnlocked(world);
        return;
    }
    m_worldComicPlaying = true;
    engine::Director::getInstance()->pushScene(comic.get());
}

void LevelsMapLayer::WorldUnlocked(int world) {
    m_worldComicPlaying = false;
    // Only a world that follows another can be opened.
    if (world < 1 || !m_worldEndLevels.count(world) || !m_sceneBuilt) {
        engine::log(engine::LogLevel::Warning, kLogTag, "no world %d to open", world);
        return;
    }
    PopupClosed();
    ShowMenu();
    const int start = getWorldEndLevel(world - 1);
    LevelsFactory::getInstance()->SetCurrentLevel(start + 1);
    Achievements::getInstance()->publishWorldUnlock(world);
    FBUserDefault::getInstance()->setLevelScore(-1, world);
    FlushUserDefaults();
    // The opened world's buttons follow the lock rule again: its first level opens once the one
    // before it is finished.
    m_worldStartLevel = start;
    const int lastOpen = LastOpenIndex();
    for (int i = start; i < getWorldEndLevel(world); ++i) UpdateMenuItemForLevel(i, lastOpen);
    // The gate's button takes its own touches now.
    if (m_worldGate) m_worldGate->removeFromParentAndCleanup(true);
    m_worldGate.reset();
    UpdateLastOpenMap();
    setLevelAura();
    updateStarsProgress(0);
    SetHatPos(start);
    HatMoved();
}

void LevelsMapLayer::HatMoved() {
    const int world = LevelsFactory::getInstance()->GetLastOpenedWorld();
    // Stops when the start level is the end of the last opened world, meaning the next world is
    // still closed. With a first world of 20 levels, a start of 20 stops here until the second
    // world is opened.
    if (m_worldStartLevel == getWorldEndLevel(world)) return;
    const int n = std::min(LevelsFactory::getInstance()->GetCurrentLevel(), LevelCase::getInstance()->GetGreatestLevel());
    if (n < 1 || n > static_cast<int>(m_levelButtons.size()) || !m_levelButtons[n - 1]) return;
    const int level = m_levelButtons[n - 1]->getTag();
    // The level number is captured rather than the button, so the action doesn't depend on the
    // button still existing.
    runAction(engine::Sequence::create({engine::CallFunc::create([this, level] { OpenPreLevelCommon(level); })}));
}

// Looks for coins at the index m_worldStartLevel and, if there are some, shows them in a gift
// popup whose callback continues with HatMoved. Without coins nothing happens, and HatMoved isn't
// called either.
void LevelsMapLayer::findCoinsOnMap() {
    const auto found = m_coinsOnMap.find(m_worldStartLevel);
    if (found == m_coinsOnMap.end()) return;
    PopupGift gift;
    gift.kind = BoostDeathRow;
    OpenBoostUnlockPopup(gift, [this] { HatMoved(); }, -1, -1, found->second);
}
