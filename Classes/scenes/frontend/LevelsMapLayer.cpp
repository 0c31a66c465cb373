#include "scenes/frontend/LevelsMapLayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/FBUserDefault.h"
#include "app/SharedFiles.h"
#include "app/SharedMembers.h"
#include "board/LevelInitializer.h"
#include "effects/circ_stars.h"
#include "engine/Application.h"
#include "engine/AudioEngine.h"
#include "engine/CallFunc.h"
#include "engine/Clock.h"
#include "engine/DelayTime.h"
#include "engine/Director.h"
#include "engine/FadeTo.h"
#include "engine/Log.h"
#include "engine/MenuItem.h"
#include "engine/MoveBy.h"
#include "engine/MoveTo.h"
#include "engine/RepeatForever.h"
#include "engine/RotateBy.h"
#include "engine/ScaleBy.h"
#include "engine/ScaleTo.h"
#include "engine/Scene.h"
#include "engine/Sequence.h"
#include "engine/Spawn.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Texture2D.h"
#include "engine/Touch.h"
#include "engine/TransitionMoveInR.h"
#include "engine/UserDefault.h"
#include "engine/ui/Button.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/TextAtlas.h"
#include "engine/ui/UILayer.h"
#include "levels/LevelCase.h"
#include "levels/LevelsFactory.h"
#include "scenes/frontend/FriendsScoresPanel.h"
#include "scenes/frontend/LazyNodeMap.h"
#include "scenes/frontend/ServerReconciliation.h"
#include "services/Achievements.h"
#include "services/AdmobHelper.h"
#include "services/Analytics.h"
#include "services/EAchievementType.h"
#include "services/GooglePlayServices.h"
#include "services/GraphRequests.h"
#include "services/InAppPurchases.h"
#include "services/RazuzezEvuder.h"
#include "services/Ulvaris.h"
#include "services/VideoAds.h"
#include "services/Wallet.h"
#include "ui/BasePopUp.h"
#include "ui/ErrorPopup.h"
#include "ui/WebSprite.h"
#include "ui/WidgetUtils.h"
#include "ui/ZerarozIvivirOdevIvod.h"

using engine::Rect;
using engine::Size;
using engine::Vec2;
using engine::ui::TouchEventType;

namespace {

constexpr const char* kTag = "map";
constexpr const char* kLockedFrame = "level_buttons_locked.png";
constexpr const char* kEmptyFrame = "level_buttons_empty.png";
constexpr const char* kDigits = "moves_fontt.png";
constexpr float kButtonWidthUnits = 80.f;
constexpr uint8_t kLockedOpacity = 85;
constexpr int kNeighbourPieces = 5;
constexpr int kFirstWorldLastMap = 10;

// The 14 button places of one piece (top-left corners from the piece's top-left, y down).
constexpr float kPlaces[LevelsMapLayer::kLevelsPerPiece][2] = {
    {194, 1426}, {420, 1368}, {698, 1325}, {845, 1139}, {734, 966}, {504, 896}, {262, 861},
    {142, 696},  {300, 552},  {526, 484},  {706, 393},  {646, 215}, {436, 157}, {202, 100},
};

LevelsMapLayer::LevelSceneFactory& levelSceneFactory() {
    static LevelsMapLayer::LevelSceneFactory factory;
    return factory;
}

Size visibleSize() { return engine::Director::getInstance()->getVisibleSize(); }
Size winSize() { return engine::Director::getInstance()->getWinSize(); }

void setFormat(engine::PixelFormat format) { engine::Texture2D::setDefaultAlphaPixelFormat(format); }

float frameWidth(const char* frame) {
    engine::SpriteFrame* found = engine::SpriteFrameCache::getInstance()->findSpriteFrame(frame);
    return found ? found->getOriginalSize().width : 0.f;
}

engine::ui::Widget* widgetIn(BasePopUp* popup, const char* name) {
    return popup ? popup->getChildByName(name) : nullptr;
}

std::string formatted(const char* format, int value) {
    char text[96];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

Rect unite(const Rect& a, const Rect& b) {
    const float x = std::min(a.getMinX(), b.getMinX());
    const float y = std::min(a.getMinY(), b.getMinY());
    return Rect(x, y, std::max(a.getMaxX(), b.getMaxX()) - x, std::max(a.getMaxY(), b.getMaxY()) - y);
}

void setDigits(engine::ui::Widget* widget, int value) {
    if (auto* atlas = dynamic_cast<engine::ui::TextAtlas*>(widget)) atlas->setStringValue(std::to_string(value));
}

}  // namespace

void LevelsMapLayer::SetLevelSceneFactory(LevelSceneFactory factory) { levelSceneFactory() = std::move(factory); }

engine::Scene* LevelsMapLayer::createScene(const BuiltCallback& callback) {
    engine::Scene* scene = engine::Scene::create();
    if (LevelsMapLayer* layer = create(callback)) scene->addChild(layer);
    return scene;
}

engine::Scene* LevelsMapLayer::createBuiltScene() {
    engine::Scene* scene = createScene({});
    scene->setScene();
    if (auto* map = dynamic_cast<LevelsMapLayer*>(scene->getChildren().empty() ? nullptr : scene->getChildren().front())) {
        map->setDailyBonus();
    }
    return scene;
}

LevelsMapLayer* LevelsMapLayer::create(const BuiltCallback& callback) {
    LevelsMapLayer* layer = engine::createObject<LevelsMapLayer>();
    if (layer) layer->m_onBuilt = callback;
    return layer;
}

bool LevelsMapLayer::init() {
    if (!WelcomeScreen::init()) return false;
    m_friendsLoaded = false;
    return true;
}

void LevelsMapLayer::PreloadCache() {
    setFormat(engine::PixelFormat::RGBA8888);
    const SharedFiles* files = SharedFiles::getInstance();
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    frames->addSpriteFramesWithFile(files->GetLevelButtonPlist());
    frames->addSpriteFramesWithFile("mapui.plist");
    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    audio->preloadEffect(files->GetMenuButtonSound());
    audio->preloadBackgroundMusic(files->GetLosingBackgroundMusic());
    audio->preloadBackgroundMusic(files->GetWinningBackgroundMusic());
    for (const char* effect : {files->GetScoreCountSound(), files->GetCoinFoundSound(), files->GetCoinUseSound(),
                               files->GetTeddyWalkingSound(), files->GetLeverPulledSound()}) {
        audio->preloadEffect(effect);
    }
}

void LevelsMapLayer::FillLevelsPlaceDictionary(float f) {
    for (const auto& place : kPlaces) m_levelPlaces.emplace_back(place[0] * f, place[1] * f);
}

void LevelsMapLayer::setScene() {
    if (m_sceneBuilt) return;
    const Size visible = visibleSize();
    const Size window = winSize();
    SharedMembers::getInstance()->m_popupMargins = Vec2(0.12f * visible.width, 100.f);
    Wallet::getInstance()->AddDelegate(this);
    InAppPurchases::getInstance()->AddObserver(this);

    FillWorldTables();

    m_mapContainer = engine::Node::create();
    setFormat(engine::PixelFormat::RGBA8888);

    m_backgroundSprite = engine::Sprite::create("map_bg.png");
    if (m_backgroundSprite) {
        const Size bg = m_backgroundSprite->getContentSize();
        m_backgroundSprite->setScale(std::max(window.height / bg.height, window.width / bg.width));
        m_backgroundSprite->setAnchorPoint(Vec2(0, 0));
        m_backgroundSprite->setPosition(Vec2(0, 0));
        addChild(m_backgroundSprite, 0);
    }

    // The piece's real height sets every place on it, whatever the image's size.
    engine::Sprite* piece = engine::Sprite::create(kPieceImage);
    const Size pieceSize = piece ? piece->getContentSize() : Size(visible.width, kPieceUnits);
    m_mapScale = visible.width / pieceSize.width;
    m_pieceHeight = pieceSize.height * m_mapScale;
    m_bandCount = LevelCase::getInstance()->GetGreatestLevel() / kLevelsPerPiece + 1;
    m_mapContainer->setContentSize(Size(visible.width, m_bandCount * m_pieceHeight));
    FillLevelsPlaceDictionary(m_pieceHeight / kPieceUnits);

    m_scrollView = engine::ui::ScrollView::create(visible);
    m_scrollView->setDirection(engine::ui::ScrollView::Direction::Vertical);
    m_scrollView->setBounceable(false);
    m_scrollView->setDelegate(this);
    m_scrollView->setAnchorPoint(Vec2(0, 0));
    m_scrollView->setPosition(Vec2(0, 0));
    m_scrollView->setContainerSize(m_mapContainer->getContentSize());
    m_scrollView->getContainer()->addChild(m_mapContainer);
    // A widget takes touches through a UI layer: this one carries the map's drags.
    engine::ui::UILayer* scrollHost = engine::ui::UILayer::create();
    scrollHost->addChild(m_scrollView);
    addChild(scrollHost, 0);
    setTouchEnabled(true);

    const int levels = LevelCase::getInstance()->GetGreatestLevel();
    m_starBatch = engine::SpriteBatchNode::create(SharedFiles::getInstance()->GetLevelStarImage(), 3 * levels);
    m_starBatch->setPosition(Vec2(0, 0));

    // The bands come before the buttons are made so that a button can find its band.
    for (float y = 0.f; y < m_mapContainer->getContentSize().height - 0.1f; y += m_pieceHeight) {
        m_bandRects.emplace_back(0.f, y, window.width, m_pieceHeight);
        engine::RefPtr<engine::Node> band(engine::Node::create());
        band->setContentSize(Size(window.width, m_pieceHeight));
        band->setAnchorPoint(Vec2(0, 0));
        engine::Menu* menu = engine::Menu::create();
        menu->setPosition(Vec2(0, 0));
        band->addChild(menu, 40, kBandMenuTag);
        m_bands.push_back(band);
    }
    for (int i = 0; i < static_cast<int>(m_bands.size()); ++i) m_bands[i]->setLocalZOrder(m_bandCount - i);

    m_worldStars = setUpLevelButtons(m_mapScale, m_starBatch);
    setFormat(engine::PixelFormat::RGBA4444);

    for (int i = 0; i < m_bandCount; ++i) {
        LazyNodeMap* node = LazyNodeMap::create(kPieceImage);
        node->setContentSize(pieceSize);
        node->setScale(m_mapScale);
        node->setPosition(Vec2(0.f, i * m_pieceHeight));
        m_mapPieces.push_back(node);
        m_mapContainer->addChild(node, 0);
    }

    m_lowerAnimLayer = engine::Node::create();
    m_upperAnimLayer = engine::Node::create();
    distributeMapItems();
    m_mapContainer->addChild(m_lowerAnimLayer, m_bandCount + 1);
    m_mapContainer->addChild(m_starBatch, m_bandCount + 1);

    UpdateLastOpenMap();
    setUpHatWithBear(m_mapScale);
    setLevelAura();
    m_mapContainer->addChild(m_upperAnimLayer, 1001);

    m_ratePopup = nullptr;
    m_gameServicesPopup = nullptr;
    m_starterPackPopup = nullptr;
    m_exitPopup = nullptr;
    m_dailyPopup = nullptr;
    m_popupOpen = false;

    m_rateButton = ZerarozIvivirOdevIvod::menuWithSprites(
        engine::Sprite::create("pop_ups_rate_us.png"), engine::Sprite::create("pop_ups_rate_us.png"), 1.f, 1.f,
        [this](engine::Ref*) { rateUsNow(nullptr, TouchEventType::Ended); }, false);
    if (m_rateButton) {
        const float scale = 0.2f * window.width / m_rateButton->getContentSize().width;
        m_rateButton->setScale(scale);
        const Size box = m_rateButton->getBoundingBox().size;
        m_rateButtonShownPos = Vec2(window.width - box.width / 1.85f, window.height - box.height / 1.65f);
        m_rateButtonHiddenPos = Vec2(window.width + 0.5f * box.width, window.height + 0.5f * box.height);
        m_rateButton->setPosition(m_rateButtonShownPos);
        engine::Menu* rateMenu = engine::Menu::create(m_rateButton);
        rateMenu->setAnchorPoint(Vec2(0, 0));
        rateMenu->setPosition(Vec2(0, 0));
        addChild(rateMenu, 110);
        if (!RazuzezEvuder::getInstance()->buHasInternetConnection()) {
            m_rateButton->setEnabled(false);
            m_rateButton->setVisible(false);
        }
    }

    CreateTopMenu();
    setUpConnectionIndicators(m_mapScale);

    m_prelevelPopup.reset();
    setFormat(engine::PixelFormat::RGBA8888);
    CreatePrelevelPopup();
    setFormat(engine::PixelFormat::RGBA4444);

    m_sceneBuilt = true;
    scheduleUpdate();
    schedule([this](float dt) { updateBackgroundMusic(dt); }, 1.f, "music");
    schedule([this](float dt) { updateActiveNodes(dt); }, 1.f, "bands");
    schedule([this](float dt) { updateNetworkConnection(dt); }, 5.f, "network");
    scrollViewDidScroll(nullptr);

    if (m_onBuilt) {
        m_onBuilt(this);
        m_popupOpen = true;
    }

    for (int k = 2; k < levels; k += kCoinsPerLevel) m_coinsOnMap[k] = kCoinsPerLevel;
    updateCoinsOnMap();
    updateStarsProgress(m_worldStars);
}

void LevelsMapLayer::distributeMapItems() {
    for (const auto& [node, z] : m_mapItems) {
        // The band that holds the item's centre, so that it shows whenever most of it is in view; an
        // item whose centre lies on no band goes to the first band its box meets.
        const Rect box = node->getBoundingBox();
        const Vec2 centre(box.origin.x + box.size.width / 2.f, box.origin.y + box.size.height / 2.f);
        int chosen = -1;
        for (size_t band = 0; band < m_bands.size() && chosen < 0; ++band) {
            if (m_bandRects[band].containsPoint(centre)) chosen = static_cast<int>(band);
        }
        for (size_t band = 0; band < m_bands.size() && chosen < 0; ++band) {
            if (m_bandRects[band].intersectsRect(box)) chosen = static_cast<int>(band);
        }
        // Off every band (a piece image of another size than the places expect): the nearest band
        // keeps it, so that no item is left without an owner while the map still points at it.
        if (chosen < 0 && !m_bands.empty()) {
            float nearest = 0.f;
            for (size_t band = 0; band < m_bands.size(); ++band) {
                const Rect& r = m_bandRects[band];
                const float below = r.origin.y - centre.y;
                const float above = centre.y - (r.origin.y + r.size.height);
                const float distance = std::max(below, above);
                if (chosen < 0 || distance < nearest) {
                    chosen = static_cast<int>(band);
                    nearest = distance;
                }
            }
        }
        if (chosen < 0) continue;
        if (dynamic_cast<engine::MenuItem*>(node)) {
            m_bands[chosen]->getChildByTag(kBandMenuTag)->addChild(node, z);
        } else {
            m_bands[chosen]->addChild(node, z);
        }
    }
}

// --- Level buttons, lock rule and stars ---

int LevelsMapLayer::LastOpenIndex() {
    const LevelsFactory* factory = LevelsFactory::getInstance();
    const int greatest = factory->GetGreatestLevel();
    return LastOpenIndex(greatest, factory->GetLastOpenedWorld());
}

int LevelsMapLayer::LastOpenIndex(int greatest, int world) {
    const LevelsFactory* factory = LevelsFactory::getInstance();
    // The first level of a world not yet opened stays locked: the result popup opens the world.
    return factory->GetLevelWorld(greatest + 1) == world + 1 ? greatest : greatest - 1;
}

std::string LevelsMapLayer::GetLevelButtonSprite(int level) {
    char name[32];
    std::snprintf(name, sizeof name, "level_buttons%d0.png", ((level - 1) / 20) % 8);
    return name;
}

int LevelsMapLayer::setUpLevelButtons(float mapScale, engine::Node* stars) {
    const LevelsFactory* factory = LevelsFactory::getInstance();
    const int world = factory->GetLastOpenedWorld();
    const int greatest = factory->GetGreatestLevel();
    const int lastOpen = LastOpenIndex(greatest, world);
    // Every step of a build reads these two again from the store unless it is given them.
    m_builtGreatest = greatest;
    m_builtWorld = world;
    FBUserDefault* store = FBUserDefault::getInstance();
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
            m_reusableButtons[i] = nullptr;
        } else {
            setFormat(engine::PixelFormat::RGBA8888);
            button = GetMenuItemForLevel(i, lastOpen, world, mapScale * 1.5f);
            setFormat(engine::PixelFormat::RGBA4444);
        }
        m_levelButtonsOpen.push_back(open);
        if (!button) {
            m_levelButtons.push_back(nullptr);
            continue;
        }
        m_buttonWidth = button->getBoundingBox().size.width;
        if (!keep) m_mapItems.emplace_back(button, 0);
        m_levelButtons.push_back(button);
        if (i >= greatest) continue;
        const int s = store->getLevelStars(i);
        if (factory->GetLevelWorld(i + 1) == world + 1) total += std::max(s, 0);
        if (s > 0) addStars(i, s, button->getPosition(), button->getScaleX(), stars);
    }
    return total;
}

void LevelsMapLayer::addStars(int index, int stars, const Vec2& at, float c, engine::Node* batch) {
    auto* starBatch = dynamic_cast<engine::SpriteBatchNode*>(batch);
    struct Star {
        float dx, dy, rotation;
    };
    const Star table[3] = {{50.f, 50.f, -45.f}, {0.f, 80.f, 0.f}, {-50.f, 50.f, 45.f}};
    for (int k = 1; k <= std::min(stars, 3); ++k) {
        engine::Sprite* star = starBatch ? engine::Sprite::createWithTexture(starBatch->getTexture())
                                         : engine::Sprite::create(SharedFiles::getInstance()->GetLevelStarImage());
        if (!star) continue;
        const Star& place = table[k - 1];
        star->setScale(c);
        star->setPosition(Vec2(at.x + place.dx * c, at.y + place.dy * c));
        star->setRotation(place.rotation);
        batch->addChild(star, 4 - k, kStarTagBase + 10 * index + k);
    }
}

ZerarozIvivirOdevIvod* LevelsMapLayer::GetMenuItemForLevel(int index, int lastOpenIndex, int, float size) {
    const int n = index + 1;
    const bool open = index <= lastOpenIndex;
    const std::string frame = open ? GetLevelButtonSprite(n) : kLockedFrame;
    const float width = frameWidth(open ? frame.c_str() : kEmptyFrame);
    if (width <= 0.f) {
        engine::log(engine::LogLevel::Warning, kTag, "no button frame for level %d", n);
        return nullptr;
    }
    const float scale = size * kButtonWidthUnits / width;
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
        const float labelScale = 1.8f * first->getScaleX();
        first->setScale(labelScale);
        if (engine::Node* second = button->getChildByTag(ZerarozIvivirOdevIvod::kSecondNumberTag)) {
            second->setScale(labelScale);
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
}

// --- Decorations ---

void LevelsMapLayer::setLevelAura() { setLevelAura(LevelsFactory::getInstance()->GetGreatestLevel()); }

void LevelsMapLayer::setLevelAura(int g) {
    if (m_aura) {
        m_aura->stopAllActions();
    } else {
        setFormat(engine::PixelFormat::RGBA8888);
        m_aura = engine::Sprite::create("level_burron_aura.png");
        setFormat(engine::PixelFormat::RGBA4444);
        if (!m_aura) return;
        m_mapContainer->addChild(m_aura.get(), 0);
    }
    if (g >= static_cast<int>(m_levelButtons.size()) || !m_levelButtons[g]) return;
    auto* button = static_cast<ZerarozIvivirOdevIvod*>(m_levelButtons[g]);
    m_aura->setPosition(button->getPosition());
    m_aura->setOpacity(255);
    m_aura->setScaleX(button->getScaleX());
    m_aura->setScaleY(button->getScaleY());
    const double sx = button->getScaleX();
    const double bx = button->getBaseScaleX();
    const float grow = static_cast<float>(sx / (1.25 * bx));
    const float rest = static_cast<float>(1.25 * bx / sx);
    const float target = 1.8f * button->getScaleX();
    engine::Sprite* aura = m_aura.get();
    engine::RefPtr<ZerarozIvivirOdevIvod> held(button);
    aura->runAction(engine::RepeatForever::create(engine::Sequence::create({
        engine::Spawn::create({engine::ScaleTo::create(grow, target), engine::FadeTo::create(grow, 0)}),
        engine::DelayTime::create(rest),
        engine::CallFunc::create([aura, held] {
            aura->setScaleX(held->getScaleX());
            aura->setScaleY(held->getScaleY());
            aura->setOpacity(255);
        }),
    })));
}

void LevelsMapLayer::setUpHatWithBear(float scale) {
    setUpHatWithBear(scale, LevelsFactory::getInstance()->GetGreatestLevel());
}

void LevelsMapLayer::setUpHatWithBear(float scale, int greatest) {
    if (!m_hat) {
        m_hat = engine::Sprite::create(SharedFiles::getInstance()->GetBearInHatImage());
        if (!m_hat) return;
        m_hat->setScale(scale);
        m_mapContainer->addChild(m_hat, 1001);
        m_hat->runAction(engine::RepeatForever::create(engine::Sequence::create({
            engine::MoveBy::create(0.4f, Vec2(0, -3)),
            engine::MoveBy::create(0.4f, Vec2(0, 3)),
            engine::MoveBy::create(0.4f, Vec2(0, 3)),
            engine::MoveBy::create(0.4f, Vec2(0, -3)),
        })));
    }
    SetHatPos(greatest);
    const float vh = visibleSize().height;
    const float top = m_mapContainer->getBoundingBox().size.height;
    const float offset = std::max(std::min(vh / 2.f - m_hat->getPositionY(), 0.f), vh - top);
    m_scrollView->setContentOffset(Vec2(0, offset));
}

Vec2 LevelsMapLayer::GetHatPos(int index) const {
    const int p = index / kLevelsPerPiece;
    const Vec2& place = m_levelPlaces[index % kLevelsPerPiece];
    const float top = m_mapContainer->getBoundingBox().size.height;
    return Vec2(place.x + m_buttonWidth / 2.f,
                top - (m_bandCount - p - 1) * m_pieceHeight - place.y + m_buttonWidth / 2.f);
}

void LevelsMapLayer::SetHatPos(int index) {
    if (m_hat) m_hat->setPosition(GetHatPos(index));
}

void LevelsMapLayer::updateStarsProgress(int stars) {
    updateStarsProgress(stars, LevelsFactory::getInstance()->GetLastOpenedWorld());
}

void LevelsMapLayer::updateStarsProgress(int stars, int world) {
    const int last = SharedMembers::getInstance()->m_lastStarsCount;
    if (last != -1) Achievements::getInstance()->publishToltalStars(last, stars, world);
    engine::log(engine::LogLevel::Info, kTag, "last stars count %d", last);
}

void LevelsMapLayer::updateCoinsOnMap() { updateCoinsOnMap(LevelsFactory::getInstance()->GetGreatestLevel()); }

void LevelsMapLayer::updateCoinsOnMap(int greatest) {
    setFormat(engine::PixelFormat::RGBA8888);
    int last = FBUserDefault::getInstance()->getIntegerForKey("last_level_found_coins", 0);
    last = std::max(last, greatest - 1);
    const float width = visibleSize().width;
    for (const auto& [index, count] : m_coinsOnMap) {
        (void)count;
        if (index <= last || m_coinSprites.count(index)) continue;
        engine::Sprite* coin = engine::Sprite::create("coin-particle.png");
        if (!coin) continue;
        coin->setScale(width / (15.f * coin->getContentSize().width));
        coin->setPosition(GetHatPos(index));
        coin->setBlendFunc(engine::BlendFunc::alphaNonPremultiplied());
        m_coinSprites[index] = coin;
        const float h = coin->getBoundingBox().size.height;
        coin->runAction(engine::RepeatForever::create(engine::Sequence::create({
            engine::MoveBy::create(0.5f, Vec2(0, -h / 2.f)),
            engine::DelayTime::create(0.1f),
            engine::MoveBy::create(0.4f, Vec2(0, h / 2.f)),
            engine::DelayTime::create(0.1f),
        })));
        m_mapContainer->addChild(coin, 999);
    }
    setFormat(engine::PixelFormat::RGBA4444);
}

// --- Opening a world ---

void LevelsMapLayer::FillWorldTables() {
    // A world ends where the next begins, as the level bookkeeping counts worlds.
    const LevelsFactory* factory = LevelsFactory::getInstance();
    const int levels = LevelCase::getInstance()->GetGreatestLevel();
    for (int level = 1; level <= levels; ++level) m_worldEndLevels[factory->GetLevelWorld(level) - 1] = level;
    // Only bands up to this one load their animated decorations with their piece: never fewer
    // than the first world's, and at least the band of the world's last level.
    for (const auto& [world, end] : m_worldEndLevels) {
        m_worldLastMap[world] = std::max(kFirstWorldLastMap, (static_cast<int>(end) - 1) / kLevelsPerPiece);
    }
}

int LevelsMapLayer::getWorldEndLevel(int world) const {
    const auto found = m_worldEndLevels.find(world);
    return found == m_worldEndLevels.end() ? 0 : static_cast<int>(found->second);
}

int LevelsMapLayer::getWorldLastMap(int world) const {
    const auto found = m_worldLastMap.find(world);
    return found == m_worldLastMap.end() ? 0 : found->second;
}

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
                                     engine::Color3B(0, 0, 0), 42, 111, true);
    button->setOpacity(255);
    button->setEnabled(true);
}

void LevelsMapLayer::WorldUnlocked(int world) {
    // Only a world that follows another can be opened.
    if (world < 1 || !m_worldEndLevels.count(world) || !m_sceneBuilt) {
        engine::log(engine::LogLevel::Warning, kTag, "no world %d to open", world);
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
    UpdateLastOpenMap();
    setLevelAura();
    updateStarsProgress(0);
    SetHatPos(start);
    HatMoved();
}

void LevelsMapLayer::HatMoved() {
    const int world = LevelsFactory::getInstance()->GetLastOpenedWorld();
    if (m_worldStartLevel == getWorldEndLevel(world)) return;
    const int n = std::min(LevelsFactory::getInstance()->GetCurrentLevel(), LevelCase::getInstance()->GetGreatestLevel());
    if (n < 1 || n > static_cast<int>(m_levelButtons.size()) || !m_levelButtons[n - 1]) return;
    const int level = m_levelButtons[n - 1]->getTag();
    runAction(engine::Sequence::create({engine::CallFunc::create([this, level] { OpenPreLevelCommon(level); })}));
}

void LevelsMapLayer::findCoinsOnMap() {
    const auto found = m_coinsOnMap.find(m_worldStartLevel);
    if (found == m_coinsOnMap.end()) return;
    PopupGift gift;
    gift.kind = BoostDeathRow;
    OpenBoostUnlockPopup(gift, [this] { HatMoved(); }, -1, -1, found->second);
}

// --- The gift popup ---

namespace {

constexpr int kCoinsGift = BoostDeathRow;

// The line the gift popup shows, publishing the unlock achievement of the boosts that have one.
std::string giftText(int kind, int ticketIndex, int ticketCount, int coins) {
    if (ticketIndex >= 0) {
        if (ticketCount == 1) return "You earned a ticket\nfor the next episode";
        if (ticketCount >= 2) return formatted("You earned %d tickets\nfor the next episode", ticketCount);
        return "";
    }
    if (kind == kCoinsGift) return formatted("You found %d coins", coins);
    if (coins >= 1) return formatted("You earned %d coins", coins);
    Achievements* achievements = Achievements::getInstance();
    switch (kind) {
        case BoostBomb: return "Explosive Cotton Candy!";
        case BoostFireball:
            achievements->publishAchievement(ACH_UNLOCK_FIREBALL);
            return "Dragon's fire bubble!";
        case BoostSniper:
            achievements->publishAchievement(ACH_UNLOCK_SNIPER);
            return "Super soap bubble!";
        case BoostMagicBubbles:
            achievements->publishAchievement(ACH_UNLOCK_MAGIC_BUBBLE);
            return "Magic Rovudiv!";
        case BoostRainbow:
            achievements->publishAchievement(ACH_UNLOCK_RAINBOW_BUBBLE);
            return "Rainbow Rovudiv!";
        default: return "";
    }
}

// Shows nothing but what is added next: the layout's picture and any child but its renderer go.
void clearPicture(engine::ui::ImageView* image) {
    image->removeTexture();
    std::vector<engine::Node*> children(image->getChildren().begin(), image->getChildren().end());
    for (engine::Node* child : children) {
        if (child != image->getVirtualRenderer()) child->removeFromParentAndCleanup(true);
    }
}

// The picture at the holder's centre, as tall as `height`.
engine::Sprite* addPicture(engine::Node* holder, engine::Sprite* picture, float height, int z) {
    if (!picture || picture->getContentSize().height <= 0.f) return nullptr;
    picture->setScale(height / picture->getContentSize().height);
    const engine::Size size = holder->getContentSize();
    picture->setPosition(Vec2(size.width / 2.f, size.height / 2.f));
    holder->addChild(picture, z);
    return picture;
}

// The boost's picture nudged a little left and up, as the boost bar shows it.
void nudge(engine::Sprite* picture) {
    if (!picture) return;
    const engine::Size box = picture->getBoundingBox().size;
    picture->setPosition(picture->getPosition() + Vec2(-0.015f * box.width, 0.03f * box.height));
}

void replaceTitle(engine::ui::ImageView* title, const char* file) {
    clearPicture(title);
    const engine::Size size = title->getContentSize();
    engine::Sprite* sprite = engine::Sprite::create(file);
    sprite->setPosition(Vec2(size.width / 2.f, size.height / 2.f));
    title->addChild(sprite, 1);
}

void addMagicComposition(engine::Node* holder, float h) {
    addPicture(holder, engine::Sprite::create("boost_bg.png"), h, 1);
    engine::Sprite* red = addPicture(holder, engine::Sprite::createWithSpriteFrameName("red.png"), 0.6f * h, 2);
    if (!red) return;
    engine::Sprite* aura = engine::Sprite::create(SharedFiles::getInstance()->GetBubbleAuraImage());
    aura->setPosition(red->getPosition());
    aura->setScale(0.9f * red->getScaleX());
    aura->setOpacity(180);
    aura->runAction(engine::RepeatForever::create(engine::RotateBy::create(0.000005f, 1.f)));
    engine::ScaleBy* grow = engine::ScaleBy::create(1.f, 1.1f);
    aura->runAction(engine::RepeatForever::create(engine::Sequence::create({grow, grow->reverse()})));
    holder->addChild(aura, 3);
    if (circ_stars* stars = circ_stars::createGenerated()) {
        const float w = red->getBoundingBox().size.width;
        stars->setStartSize(w / 5.f);
        stars->setEndSize(w / 5.f);
        stars->setStartRadius(0.3f * w);
        stars->setEndRadius(0.3f * w);
        stars->setDuration(-1.f);
        stars->setPosition(red->getPosition());
        holder->addChild(stars, 3);
    }
}

}  // namespace

void LevelsMapLayer::OpenBoostUnlockPopup(const PopupGift& gift, std::function<void()> continuation, int ticketIndex,
                                          int ticketCount, int coins) {
    setFormat(engine::PixelFormat::RGBA8888);
    BasePopUp* popup = BasePopUp::CreateCentral(
        this, kGiftLayout, "play_btn",
        [this, continuation = std::move(continuation)] {
            PopupClosed();
            if (continuation) continuation();
        },
        nullptr, false, true, false);
    setFormat(engine::PixelFormat::RGBA4444);
    if (!popup) return;
    if (auto* play = dynamic_cast<engine::ui::Button*>(popup->getChildByName("play_btn"))) {
        play->setIdlePulseEnabled(true);
        play->setCloseButton(false);
    }
    if (engine::ui::Widget* shine = popup->getChildByName("boost_shine")) {
        shine->runAction(engine::RepeatForever::create(engine::RotateBy::create(1.f, 20.f)));
    }
    addChild(popup, BasePopUp::kPopupZOrder);

    const int kind = gift.kind;
    const std::string text = giftText(kind, ticketIndex, ticketCount, coins);
    utils::SetWidgetText(popup->getChildByName("text_front"), text);
    utils::SetWidgetText(popup->getChildByName("text_back"), text);

    auto* holder = dynamic_cast<engine::ui::ImageView*>(popup->getChildByName("boost_img"));
    auto* title = dynamic_cast<engine::ui::ImageView*>(popup->getChildByName("Image_8"));
    if (holder) {
        clearPicture(holder);
        const float h = holder->getContentSize().height;
        if (ticketIndex >= 0) {
            if (title) replaceTitle(title, "popop_ticketearned_title.png");
            const std::string frame = formatted("endworld_tickets%d0.png", 0);
            if (engine::SpriteFrameCache::getInstance()->findSpriteFrame(frame)) {
                addPicture(holder, engine::Sprite::createWithSpriteFrameName(frame), h, 2);
            }
        } else if (coins >= 1 && kind == kCoinsGift) {
            if (title) {
                clearPicture(title);
                title->setVisible(false);
            }
            addPicture(holder, engine::Sprite::create("CoinsPrezent.png"), 1.5f * h, 2);
        } else if (coins >= 1) {
            if (title) replaceTitle(title, "popop_quest_title.png");
            addPicture(holder, engine::Sprite::create("popup_quest_bear.png"), 1.5f * h, 2);
        } else if (kind == BoostMagicBubbles) {
            addMagicComposition(holder, h);
        } else if (kind == BoostRainbow) {
            engine::Sprite* boost = addPicture(holder, engine::Sprite::create(BoostImage(BoostRainbow)), h, 2);
            if (boost) boost->setScale(0.7f * boost->getScale());
            addPicture(holder, engine::Sprite::create("boost_bg.png"), h, 1);
        } else if (kind == kCoinsGift) {
            nudge(addPicture(holder, engine::Sprite::create("boost_multicolor.png"), h, 2));
        } else if (*BoostImage(static_cast<BoostTypes>(kind)) != '\0') {
            nudge(addPicture(holder, engine::Sprite::create(BoostImage(static_cast<BoostTypes>(kind))), h, 2));
        } else {
            // Kinds 8 to 11 and those outside the boosts have no picture: the holder stays empty.
            engine::log(engine::LogLevel::Warning, kTag, "gift kind %d has no picture", kind);
        }
    }
    if (SharedMembers::getInstance()->GetIfSound()) {
        engine::AudioEngine::getInstance()->playEffect(SharedFiles::getInstance()->GetBoostUnlockedSound(), false, 1.f,
                                                       0.f, 1.f);
    }
    popup->Open(static_cast<BasePopUp::OpenedSelector>(&LevelsMapLayer::LevelPopupOpened));
}

// --- The daily bonus ---

namespace {

struct DailyPrize {
    int amount;
    // Null: the layout's icon stays.
    const char* icon;
};

// Place 1 to 9 of the nine-day cycle k (0 the first).
DailyPrize dailyPrize(int cycle, int place) {
    if (cycle == 0) {
        if (place <= 4) return {place + 5, nullptr};
        if (place <= 6) return {9, "prize4_ico.png"};
        return {12, "prize5_ico.png"};
    }
    if (place <= 3) return {3 * cycle + 10, "prize6_ico.png"};
    if (place <= 6) return {3 * cycle + 11, "prize7_ico.png"};
    return {3 * cycle + 12, "prize8_ico.png"};
}

}  // namespace

void LevelsMapLayer::DailyPopupOpen(engine::Ref*) {
    const auto opened = static_cast<BasePopUp::OpenedSelector>(&LevelsMapLayer::LevelPopupOpened);
    if (m_dailyPopup) {
        m_dailyPopup->Open(opened);
        return;
    }
    setFormat(engine::PixelFormat::RGBA8888);
    BasePopUp* popup = BasePopUp::CreateHorizontal(
        this, kDailyLayout, "x_btn", [this] { PopupClosed(); }, &m_dailyPopup, false, false);
    setFormat(engine::PixelFormat::RGBA4444);
    if (!popup) return;
    m_dailyPopup = popup;
    addChild(popup, BasePopUp::kPopupZOrder);

    FBUserDefault* store = FBUserDefault::getInstance();
    // A day below the first (a damaged store) starts the cycle again rather than paying nothing.
    const int day = std::max(1, store->getIntegerForKey("daily_day", 1));
    const int cycle = (day - 1) / 9;
    const int today = (day - 1) % 9 + 1;
    for (int i = 1; i <= 9; ++i) {
        auto* prize = dynamic_cast<engine::ui::Button*>(popup->getChildByName(formatted("prize%d", i)));
        if (!prize) continue;
        prize->setTouchEnabled(false);
        prize->setIdlePulseEnabled(false);
        utils::SetWidgetText(engine::ui::Helper::seekWidgetByName(prize, "day_font"), std::to_string(9 * cycle + i));
        const DailyPrize value = dailyPrize(cycle, i);
        if (value.icon) {
            auto* icon = dynamic_cast<engine::ui::ImageView*>(engine::ui::Helper::seekWidgetByName(prize, "prize_icon"));
            if (icon) icon->loadTexture(value.icon);
        }
        utils::SetWidgetText(engine::ui::Helper::seekWidgetByName(prize, "prize_amount_font"),
                             std::to_string(value.amount));
        if (i < today) prize->setBright(false);
        if (i != today) continue;
        // The day moves on before the coins are counted, so that a crash between the two never
        // pays the same day twice.
        store->setIntegerForKey("daily_time", static_cast<int>(engine::Clock::now().seconds));
        store->setIntegerForKey("daily_day", day + 1);
        FlushUserDefaults();
        Wallet::getInstance()->FoundCoins(value.amount, "Daily");
        FlushUserDefaults();
        prize->setFocused(true);
    }
    popup->Open(opened);
}

void LevelsMapLayer::QuestsPressed(engine::Ref*, TouchEventType type) {
    if (type == TouchEventType::Ended) Ulvaris::getInstance()->ReportCustomClickedCallToAction("GooglePlayServices", "Quests");
}

// --- The level's goal over the pre-level popup ---

void LevelsMapLayer::InfoClicked(engine::Ref*, TouchEventType type) {
    if (type != TouchEventType::Ended || getChildByTag(kInfoPopupTag)) return;
    setFormat(engine::PixelFormat::RGB5A1);
    BasePopUp* popup = BasePopUp::CreateVertical(
        this, kInfoLayout, "close_button", [this] { SecondaryPopUpClosed(); }, nullptr, false, true, false);
    if (!popup) {
        setFormat(engine::PixelFormat::RGBA4444);
        return;
    }
    popup->setTag(kInfoPopupTag);
    SetInfoPopup(popup);
    addChild(popup, BasePopUp::kPopupZOrder);
    setFormat(engine::PixelFormat::RGBA4444);
    popup->OpenSecondary(static_cast<BasePopUp::OpenedSelector>(&LevelsMapLayer::SecondaryPopUpOpened));
    const std::string action = formatted("info_%d", LevelsFactory::getInstance()->GetCurrentLevel());
    Analytics::getInstance()->trackEvent("clicked", action.c_str(), "");
}

void LevelsMapLayer::SetInfoPopup(BasePopUp* popup) {
    // The goal is that of the level chosen on the map; without one the layout stays as it is.
    if (!popup || !m_selectedLevel) return;
    const LevelInitializer& level = *m_selectedLevel;
    auto* title = dynamic_cast<engine::ui::ImageView*>(popup->getChildByName("title_img"));
    auto* middle = dynamic_cast<engine::ui::ImageView*>(popup->getChildByName("middle_img"));
    engine::ui::Widget* target = popup->getChildByName("target_score");
    engine::ui::Widget* top = popup->getChildByName("text_top");
    engine::ui::Widget* bottom = popup->getChildByName("text_bottom");
    auto show = [](engine::ui::Widget* widget, bool visible) {
        if (widget) widget->setVisible(visible);
    };
    auto picture = [](engine::ui::ImageView* image, const char* file) {
        if (image) image->loadTexture(file);
    };
    switch (level.m_goalType) {
        case 0:
            show(middle, false);
            show(target, true);
            picture(title, "score_mission.png");
            if (engine::ui::Widget* score = popup->getChildByName("score_text")) {
                score->setVisible(true);
                utils::SetWidgetText(score, std::to_string(level.GetReachScore()));
            }
            if (level.m_limitType == 1) {
                utils::SetWidgetText(top, "Reach the target score");
                utils::SetWidgetText(bottom, "in limited time");
            } else if (level.m_limitType == 0) {
                utils::SetWidgetText(top, "Reach the target score with");
                utils::SetWidgetText(bottom, "limited number of shots");
            }
            break;
        case 1:
        case 2:
            show(middle, true);
            show(target, false);
            picture(middle, level.m_goalType == 1 ? "clear_image.png" : "unwrap_image.png");
            picture(title, level.m_goalType == 1 ? "clearscreen_mission.png" : "unwrap_mission.png");
            utils::SetWidgetText(top, level.m_goalType == 1 ? "Clear all bubbles from screen" : "Unwrap all bubbles");
            utils::SetWidgetText(bottom, " ");
            break;
        case 3:
        case 4:
            show(middle, true);
            show(target, false);
            if (level.m_targetColor != 10) break;
            if (middle) {
                middle->loadTexture("target_dropdolls.png");
                middle->setScaleX(2.f * middle->getScaleX());
                middle->setScaleY(2.f * middle->getScaleY());
            }
            picture(title, "dolls_mission.png");
            utils::SetWidgetText(top, "Drop all captured dolls");
            utils::SetWidgetText(bottom, " ");
            break;
        default: break;
    }
}

// --- The rewarded-video offer ---

void LevelsMapLayer::ShowVideoClicked(engine::Ref*, TouchEventType type) {
    if (type != TouchEventType::Ended) return;
    Ulvaris::getInstance()->ReportCustomClickedCallToAction("MapLayerGetMoreLives", "RewardedAd");
    if (RazuzezEvuder::getInstance()->buHasInternetConnection()) {
        VideoAds::getInstance()->AddObserver(this);
        VideoAds::getInstance()->Show(kRewardedVideoZone);
        return;
    }
    ErrorPopup* error =
        ErrorPopup::Create(this, "Failed to show video", "No internet connection", [this] { PopupClosed(); }, false, true);
    if (error) error->Open(static_cast<BasePopUp::OpenedSelector>(&LevelsMapLayer::LevelPopupOpened));
}

void LevelsMapLayer::VideoAdCompleted(const char*, bool) {
    // The offer grants nothing: the map only stops listening.
    VideoAds::getInstance()->RemoveObserver(this);
}

// --- Scrolling, visible bands and menu hiding ---

float LevelsMapLayer::bandHeight() const { return m_mapContainer->getBoundingBox().size.height / m_bandCount; }

Rect LevelsMapLayer::viewRect() const {
    const Rect box = m_scrollView->getContainer()->getBoundingBox();
    const float offset = static_cast<float>(static_cast<int>(-box.origin.y));
    const Size visible = visibleSize();
    return Rect(0.f, offset, visible.width, visible.height);
}

bool LevelsMapLayer::isBandVisible(int band) const {
    const Rect view = viewRect();
    const float h = bandHeight();
    const Rect rect(0.f, band * h, view.size.width, m_bands[band]->getContentSize().height);
    // Rectangles that only touch count as overlapping.
    return rect.origin.x <= view.origin.x + view.size.width && view.origin.x <= rect.origin.x + rect.size.width &&
           rect.origin.y <= view.origin.y + view.size.height && view.origin.y <= rect.origin.y + rect.size.height;
}

void LevelsMapLayer::scrollViewDidScroll(engine::ui::ScrollView* view) {
    if (m_bands.empty()) return;
    m_lastScrollTime = engine::Clock::now().seconds;
    if (view) {
        if (!m_popupOpen) m_menuHiddenByScroll = true;
        HideMenu();
    }
    setFormat(engine::PixelFormat::RGBA8888);
    const int pieces = static_cast<int>(m_mapPieces.size());
    for (int k = 0; k < static_cast<int>(m_bands.size()); ++k) {
        if (!isBandVisible(k)) continue;
        if (m_friendsLoaded && !m_friendsByLevel.empty()) placeFriendAvatars(k);
        if (!m_bands[k]->getParent()) m_mapContainer->addChild(m_bands[k].get(), m_bands[k]->getLocalZOrder());
        if (k < pieces && !m_mapPieces[k]->isLoaded()) m_mapPieces[k]->forceLoad();
        for (int i = k - kNeighbourPieces; i <= k + kNeighbourPieces; ++i) {
            if (i != k && i >= 0 && i < pieces) m_mapPieces[i]->asyncLoad();
        }
    }
}

void LevelsMapLayer::onTouchesBegan(const std::vector<engine::Touch*>&, engine::Event*) {
    // No animated decoration takes touches on this map.
}

void LevelsMapLayer::updateActiveNodes(float) {
    const int pieces = static_cast<int>(m_mapPieces.size());
    for (int k = 0; k < static_cast<int>(m_bands.size()); ++k) {
        if (isBandVisible(k)) continue;
        if (m_bands[k]->getParent()) m_bands[k]->removeFromParentAndCleanup(false);
        if (k < pieces) m_mapPieces[k]->releaseViewLoad();
    }
}

void LevelsMapLayer::update(float dt) {
    WelcomeScreen::update(dt);
    const long now = engine::Clock::now().seconds;
    if (static_cast<float>(now - m_lastScrollTime) >= 1.f && m_menuHiddenByScroll && !m_popupOpen) {
        ShowMenu();
        m_menuHiddenByScroll = false;
    }
}

void LevelsMapLayer::HideMenu() {
    if (!m_menuHidden) slideMenus(true);
}

void LevelsMapLayer::ShowMenu() {
    if (m_menuHidden) slideMenus(false);
}

void LevelsMapLayer::slideMenus(bool hide) {
    if (!m_coinsMenu) return;
    const std::initializer_list<engine::Node*> moving = {m_coinsMenu,       m_socialMenu,         m_settingsMenu,
                                                         m_rateButton,      m_gameServicesMenu,   m_starterPackButton};
    if (m_coinsMenu->getNumberOfRunningActions() > 0) {
        for (engine::Node* node : moving) {
            if (node) node->stopAllActions();
        }
    }
    m_menuHidden = hide;
    const float w = hide ? m_topMenuWidth : 0.f;
    const Vec2 targets[] = {Vec2(-w, 0),
                            Vec2(-w, 0),
                            Vec2(-w, -w),  // the settings menu slides out diagonally
                            hide ? m_rateButtonHiddenPos : m_rateButtonShownPos,
                            Vec2(-w, 0),
                            hide ? m_starterPackHiddenPos : m_starterPackShownPos};
    size_t i = 0;
    for (engine::Node* node : moving) {
        if (node) node->runAction(engine::MoveTo::create(0.1f, targets[i]));
        ++i;
    }
}

// --- Top menu and connection indicators ---

void LevelsMapLayer::CreateTopMenu() {
    const Size window = winSize();
    const float barWidth = frameWidth("mapui_wood_bg.png");
    const float s = barWidth > 0.f ? 0.16f * visibleSize().width / barWidth : 1.f;
    auto openShop = [this](engine::Ref*) { openCoinsPopup(); };

    m_coinsMenu = engine::Menu::create();
    m_coinsMenu->setPosition(Vec2(0, 0));
    m_coinBarButton = ZerarozIvivirOdevIvod::menuWithFileImageFrames("mapui_wood_bg.png", "mapui_wood_bg.png", s, s,
                                                                     openShop, true);
    if (m_coinBarButton) {
        m_coinBarButton->StopAnimation();
        const Size box = m_coinBarButton->getBoundingBox().size;
        const Vec2 bar(0.8f * box.width, window.height - 0.5f * box.height - 26.f * s);
        m_coinBarButton->setPosition(bar);
        m_coinsMenu->addChild(m_coinBarButton);
        m_topMenuWidth = std::max(m_topMenuWidth, bar.x + 1.2f * box.width);
        m_coinIconButton =
            ZerarozIvivirOdevIvod::menuWithFileImageFrames("mapui_coin.png", "mapui_coin.png", s, s, openShop, true);
        if (m_coinIconButton) {
            m_coinIconButton->setPosition(Vec2(bar.x - 0.5f * box.width, bar.y));
            m_coinsMenu->addChild(m_coinIconButton);
        }
        m_coinPlusButton = ZerarozIvivirOdevIvod::menuWithFileImageFrames("mapui_plus_btn.png", "mapui_plus_btn.png",
                                                                          0.8f * s, 0.8f * s, openShop, true);
        if (m_coinPlusButton) {
            m_coinPlusButton->setPosition(Vec2(bar.x + 0.5f * box.width, bar.y));
            m_coinsMenu->addChild(m_coinPlusButton);
        }
        const std::string coins = std::to_string(Wallet::getInstance()->GetCoinsCount());
        const Size content = m_coinBarButton->getContentSize();
        m_coinsLabel = engine::LabelAtlas::create(coins, kDigits, 42, 70, '0');
        m_coinsShadowLabel = engine::LabelAtlas::create(coins, kDigits, 42, 70, '0');
        if (m_coinsLabel && m_coinsShadowLabel) {
            const float labelScale = 1.2f * content.height / 113.f;
            m_coinsLabel->setAnchorPoint(Vec2(0.5f, 0.5f));
            m_coinsLabel->setPosition(Vec2(content.width / 2.f, content.height / 2.f));
            m_coinsLabel->setScale(labelScale);
            m_coinBarButton->addChild(m_coinsLabel, 2);
            const float h = m_coinsLabel->getBoundingBox().size.height;
            m_coinsShadowLabel->setAnchorPoint(Vec2(0.5f, 0.5f));
            m_coinsShadowLabel->setPosition(m_coinsLabel->getPosition() + Vec2(0.08f * h, -0.08f * h));
            m_coinsShadowLabel->setScale(labelScale);
            m_coinsShadowLabel->setColor(engine::Color3B(69, 42, 29));
            m_coinBarButton->addChild(m_coinsShadowLabel, 0);
        }
    }
    addChild(m_coinsMenu, 10);

    const float r = 1.3f * s;
    m_settingsMenu = engine::Menu::create();
    m_settingsMenu->setPosition(Vec2(0, 0));
    ZerarozIvivirOdevIvod* settings = ZerarozIvivirOdevIvod::menuWithFileImageFrames(
        "mapui_settings_btn.png", "mapui_settings_btn.png", r, r,
        [this](engine::Ref* sender) { openSettingsMenuButtonClicked(sender); }, true);
    Vec2 settingsPos;
    Size settingsBox;
    if (settings) {
        settingsBox = settings->getBoundingBox().size;
        settingsPos = Vec2(settingsBox.width / 1.5f, settingsBox.height / 1.5f);
        settings->setPosition(settingsPos);
        settings->StopAnimation();
        m_settingsMenu->addChild(settings);
        m_topMenuWidth = std::max(m_topMenuWidth, settingsPos.x + 1.2f * settingsBox.width);
    }
    addChild(m_settingsMenu, 10);

    m_socialMenu = engine::Menu::create();
    m_socialMenu->setPosition(Vec2(0, 0));
    m_socialButton = ZerarozIvivirOdevIvod::menuWithFileImageFrames(
        "mapui_fb_btn.png", "mapui_fb_btn.png", r, r,
        [this](engine::Ref* sender) { connectFcebookButtonClicked(sender); }, true);
    if (m_socialButton) {
        m_socialButton->setPosition(Vec2(settingsPos.x, settingsPos.y + 2.4f * settingsBox.height));
        m_socialButton->StopAnimation();
        RazuzezEvuder::getInstance()->fbIsLoggedIn([this](const fbELoginStatus& status) {
            if (status == fbLoggedIn) {
                setFacebookVisibility(false);
                m_socialButton->setOpacity(0);
            }
        });
        m_socialMenu->addChild(m_socialButton);
    }
    addChild(m_socialMenu, 10);

    m_gameServicesMenu = engine::Menu::create();
    m_gameServicesMenu->setPosition(Vec2(0, 0));
    m_gameServicesButton = ZerarozIvivirOdevIvod::menuWithFileImageFrames("mapui_google_btn.png",
                                                                          "mapui_google_btn.png", r, r,
                                                                          [](engine::Ref*) {}, true);
    if (m_gameServicesButton) {
        m_gameServicesButton->setPosition(Vec2(settingsPos.x, settingsPos.y + 1.2f * settingsBox.height));
        m_gameServicesButton->StopAnimation();
        m_gameServicesMenu->addChild(m_gameServicesButton);
    }
    addChild(m_gameServicesMenu, 10);
    m_topMenus.push_back(m_gameServicesMenu);

    m_starterPackMenu = engine::Menu::create();
    m_starterPackMenu->setPosition(Vec2(0, 0));
    m_starterPackButton = ZerarozIvivirOdevIvod::menuWithFileImageNames(
        "starter_pack_btn.png", [this](engine::Ref* sender) { StarterPackClicked(sender); }, true);
    if (m_starterPackButton) {
        const float t = 0.2f * window.width / m_starterPackButton->getContentSize().width;
        m_starterPackButton->setScale(t);
        const Size box = m_starterPackButton->getBoundingBox().size;
        m_starterPackShownPos = Vec2(0.6f * box.width, window.height - 1.05f * box.height);
        m_starterPackHiddenPos = Vec2(m_starterPackShownPos.x - 1.25f * box.width, m_starterPackShownPos.y);
        m_starterPackButton->setPosition(m_starterPackShownPos);
        if (engine::UserDefault::getInstance()->getBoolForKey("did_buy_starter", false)) {
            m_starterPackButton->setEnabled(false);
            m_starterPackButton->setVisible(false);
        }
        m_starterPackMenu->addChild(m_starterPackButton);
    }
    addChild(m_starterPackMenu, 10);

    m_menuHidden = false;
    if (LevelsFactory::getInstance()->GetGreatestLevel() == 0) HideMenu();
    m_topMenus.push_back(m_socialMenu);
    m_topMenus.push_back(m_settingsMenu);
    m_topMenus.push_back(m_coinsMenu);
}

void LevelsMapLayer::setUpConnectionIndicators(float mapScale) {
    const Size window = winSize();
    const SharedFiles* files = SharedFiles::getInstance();
    m_pendingIndicator = engine::Sprite::create(files->GetWifiImage());
    m_offlineIndicator = engine::Sprite::create(files->GetWifiImage());
    if (!m_pendingIndicator || !m_offlineIndicator) return;
    m_pendingIndicator->setScale(0.5f * mapScale);
    const Size box = m_pendingIndicator->getBoundingBox().size;
    m_pendingIndicator->setPosition(Vec2(window.width - box.width / 1.5f, 1.1f * box.height * 0.5f));
    m_pendingIndicator->setOpacity(0);
    addChild(m_pendingIndicator, 2);
    m_offlineIndicator->setScale(visibleSize().width / (7.f * m_offlineIndicator->getContentSize().width));
    m_offlineIndicator->setPosition(m_pendingIndicator->getPosition());
    if (engine::Sprite* cross = engine::Sprite::create(files->GetWifiXImage())) {
        cross->setScale(0.6f * box.width / cross->getContentSize().width / mapScale);
        cross->setAnchorPoint(Vec2(-0.85f, -1.1f));
        cross->setRotation(5.f);
        m_offlineIndicator->addChild(cross, 1);
    }
    addChild(m_offlineIndicator, 2);
    updateNetworkConnection(0.f);
}

void LevelsMapLayer::updateNetworkConnection(float) {
    const bool online = RazuzezEvuder::getInstance()->buHasInternetConnection();
    if (m_offlineIndicator) m_offlineIndicator->setVisible(!online);
    if (!online) DecreasePendingRequests(true);
}

void LevelsMapLayer::EnableTopMenu(bool enabled) {
    for (engine::Menu* menu : m_topMenus) menu->setEnabled(enabled);
}

void LevelsMapLayer::OnCoinsCountChanged(Wallet*, const int& count) {
    engine::log(engine::LogLevel::Info, kTag, "Coins count changed: %d", count);
    if (m_coinsLabel) m_coinsLabel->setString(std::to_string(count));
    if (m_coinsShadowLabel) m_coinsShadowLabel->setString(std::to_string(count));
}

void LevelsMapLayer::updateBackgroundMusic(float) {
    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    if (SharedMembers::getInstance()->GetIfMusic() && !audio->isBackgroundMusicPlaying()) {
        audio->playBackgroundMusic(SharedFiles::getInstance()->GetMainBackgroundNoMelodyMusic(), true);
    }
}

// --- Social state ---

void LevelsMapLayer::FacebookReload() {
    RazuzezEvuder::getInstance()->fbIsLoggedIn(
        [this](const fbELoginStatus& status) { setFacebookVisibility(status != fbLoggedIn); });
    ReloadFb();
    LoadUserLevels();
    LoadFriendsLevels();
    LoadUserPicture();
}

void LevelsMapLayer::ReloadFb() {
    RazuzezEvuder::getInstance()->fbIsLoggedIn([](const fbELoginStatus&) {});
}

void LevelsMapLayer::LoadUserLevels() {
    // The buttons show whose progress they were built for; another player, a reset or results the
    // server changed while another scene ran rebuild them.
    FBUserDefault* store = FBUserDefault::getInstance();
    if (m_sceneBuilt && (store->getUserId() != m_builtForUser ||
                         store->getIntegerForKey("resetData", 0) != m_builtResetData ||
                         ServerReconciliation::Generation() != m_builtResultsGeneration)) {
        LevelsFactory::getInstance()->SetCurrentLevel(LevelsFactory::kNoLevel);
        ReloadMap();
    }
    const std::string user = store->getUserId();
    if (user.empty()) return;
    IncreasePendingRequests();
    RazuzezEvuder::getInstance()->buGetServersData(
        [user](const buSMyLevelsData& data, const fbEErrorCode& code) { ServerDataLoaded(data, code, user); });
}

void LevelsMapLayer::ServerDataLoaded(const buSMyLevelsData& data, const fbEErrorCode& code,
                                      const std::string& user) {
    LevelsMapLayer* map = Running();
    // A failed fetch or one for a player who has since left must not keep the sign blinking.
    if (code != fbErrorSuccess || FBUserDefault::getInstance()->getUserId() != user) {
        if (map) map->DecreasePendingRequests(false);
        return;
    }
    // The wallet compares the server's balance with the part the server confirmed, so coins
    // found or bought while the reply was in flight stay.
    if (data.hasCoins) Wallet::getInstance()->SetCoinsCount(data.coins);
    const ServerReconciliation::Outcome outcome =
        ServerReconciliation::Apply(data, LevelsFactory::getInstance()->GetGreatestLevel());
    if (!outcome.uploads.empty()) {
        if (map) map->IncreasePendingRequests();
        RazuzezEvuder::getInstance()->buUpdateServerData(outcome.uploads, outcome.resetCount, 0, ServerUpdateAnswered);
    }
    if (!map) return;
    if (outcome.changed) {
        FlushUserDefaults();
        map->ReloadMap();
    }
    map->DecreasePendingRequests(false);
}

void LevelsMapLayer::ServerUpdateAnswered(const buUpdateData&, const fbEErrorCode&) {
    if (LevelsMapLayer* map = Running()) map->DecreasePendingRequests(false);
}

void LevelsMapLayer::IncreasePendingRequests() {
    if (m_pendingRequests == 0 && m_pendingIndicator) {
        m_pendingIndicator->runAction(engine::RepeatForever::create(
            engine::Sequence::create({engine::FadeTo::create(0.5f, 255), engine::FadeTo::create(0.5f, 0)})));
    }
    ++m_pendingRequests;
}

void LevelsMapLayer::DecreasePendingRequests(bool reset) {
    m_pendingRequests = reset ? 0 : m_pendingRequests - 1;
    if (m_pendingRequests > 0) return;
    if (m_pendingIndicator) {
        m_pendingIndicator->stopAllActions();
        m_pendingIndicator->setOpacity(0);
    }
    m_pendingRequests = 0;
}

void LevelsMapLayer::FacebookLoginClicked(engine::Ref*, TouchEventType type) {
    if (type != TouchEventType::Ended || m_loginPending) return;
    RazuzezEvuder* client = RazuzezEvuder::getInstance();
    const bool prelevelOpen = m_prelevelPopup && m_prelevelPopup->m_isOpen && !m_prelevelPopup->isClosing();
    if (!client->buHasInternetConnection()) {
        // Over the still open pre-level popup the map stays locked when the error closes.
        ErrorPopup* error = ErrorPopup::Create(
            this, "Failed to login", "No internet connection",
            [this, prelevelOpen] {
                if (!prelevelOpen) PopupClosed();
            },
            false, true);
        if (error) error->Open(static_cast<BasePopUp::OpenedSelector>(&LevelsMapLayer::LevelPopupOpened));
        return;
    }
    if (prelevelOpen) m_prelevelPopup->Close([this] { PopupClosed(); });
    StartLogin();
}

void LevelsMapLayer::FacebookLoginFinished(const fbEErrorCode& code) { OnFacebookLoginResult(code); }

void LevelsMapLayer::InviteFriendsClicked(engine::Ref*, TouchEventType type) {
    if (type != TouchEventType::Ended) return;
    RazuzezEvuder::getInstance()->fbInviteFriends("Invite friends", "Invite friends to play with you.",
                                                  [](const fbEErrorCode&) {});
}

void LevelsMapLayer::setFacebookVisibility(bool visible) {
    if (!m_socialButton) return;
    m_socialButton->setEnabled(visible);
    m_socialButton->runAction(engine::FadeTo::create(0.5f, visible ? 255 : 0));
}

bool LevelsMapLayer::getFacebookVisibility() { return !m_socialButton || m_socialButton->isEnabled(); }

// --- Friends on the map ---

void LevelsMapLayer::LoadFriendsLevels() {
    m_friendsByLevel.clear();
    // Numbered across maps: a reply that outlives its map never passes for a later map's own.
    static unsigned refreshes = 0;
    const unsigned refresh = m_friendsRefresh = ++refreshes;
    for (auto& band : m_bands) {
        engine::Node* menu = band->getChildByTag(kBandMenuTag);
        if (!menu) continue;
        std::vector<int> groups;
        for (engine::Node* button : menu->getChildren()) groups.push_back(button->getTag() + kAvatarTagOffset);
        for (int tag : groups) {
            if (engine::Node* group = menu->getChildByTag(tag)) group->removeFromParentAndCleanup(true);
        }
    }
    RazuzezEvuder::getInstance()->fbIsLoggedIn([refresh](const fbELoginStatus& status) {
        if (status != fbLoggedIn) return;
        RazuzezEvuder::getInstance()->buGetFriendsLevels(
            [refresh](const std::vector<buSFriendsLevels>& friends) { FriendsLevelsLoaded(friends, refresh); });
    });
}

void LevelsMapLayer::FriendsLevelsLoaded(const std::vector<buSFriendsLevels>& friends, unsigned refresh) {
    LevelsMapLayer* map = Running();
    // A reply for an earlier refresh would show friends twice, or those of a player who has left.
    if (!map || friends.empty() || refresh != map->m_friendsRefresh) return;
    map->m_friendsLoaded = true;
    const int n = LevelCase::getInstance()->GetGreatestLevel();
    for (const buSFriendsLevels& entry : friends) {
        const int level = std::min(std::max(entry.level, 1), n - 2);
        map->m_friendsByLevel[level + 2].push_back({entry.fbid, level});
    }
    map->scrollViewDidScroll(nullptr);
}

void LevelsMapLayer::placeFriendAvatars(int band) {
    engine::Node* menu = m_bands[band]->getChildByTag(kBandMenuTag);
    if (!menu || !m_hat) return;
    const float hatWidth = m_hat->getBoundingBox().size.width;
    if (hatWidth <= 0.f) return;
    const std::vector<engine::Node*> buttons = menu->getChildren();
    for (engine::Node* button : buttons) {
        const int tag = button->getTag();
        if (menu->getChildByTag(tag + kAvatarTagOffset)) continue;
        const auto found = m_friendsByLevel.find(tag);
        if (found == m_friendsByLevel.end() || found->second.empty()) continue;
        const std::vector<buSFriendsLevels>& friends = found->second;
        engine::MenuItem* group = engine::MenuItem::create();
        menu->addChild(group, 2, tag + kAvatarTagOffset);
        const Vec2 at = button->getPosition();
        const Size box = button->getBoundingBox().size;
        group->setPosition(Vec2(at.x + 0.23f * box.width, at.y + 15.f - 0.5f * box.height));
        Rect groupBox;
        for (size_t i = 0; i < friends.size() && i < static_cast<size_t>(kAvatarsPerButton); ++i) {
            engine::Sprite* frame = engine::Sprite::create(SharedFiles::getInstance()->GetFacebookFrameImage());
            if (!frame) continue;
            frame->setScale(visibleSize().width / hatWidth / 21.f);
            const Size framed = frame->getBoundingBox().size;
            const float k = static_cast<float>(i);
            frame->setPosition(Vec2(0.1f * k * framed.width, -framed.height / 2.8f - 0.02f * k * framed.height));
            if (WebSprite* picture = WebSprite::createWithFriendId(friends[i].fbid, framed.width * 0.75f / 50.f / 4.3f,
                                                                    framed.height * 0.75f / 50.f / 5.67f, nullptr)) {
                const Size content = frame->getContentSize();
                picture->setPosition(Vec2(0.5f * content.width, 0.7f * content.height));
                frame->addChild(picture, -1);
            }
            group->addChild(frame, 1);
            groupBox = group->getChildrenCount() == 1 ? frame->getBoundingBox() : unite(groupBox, frame->getBoundingBox());
        }
        group->setContentSize(Size(groupBox.size.width * (group->getChildrenCount() * 0.33f), groupBox.size.height * 0.4f));
        group->setScale(button->getScale());
    }
}

void LevelsMapLayer::LoadUserPicture() {
    RazuzezEvuder::getInstance()->fbIsLoggedIn([this](const fbELoginStatus& status) {
        if (!m_hat) return;
        const std::string user = FBUserDefault::getInstance()->getUserId();
        // Only a user id (digits) goes into a picture request.
        if (status != fbLoggedIn || !GraphRequests::isUserId(user)) {
            if (m_hat->getChildrenCount() == 0) return;
            m_hat->removeAllChildrenWithCleanup(true);
            m_hat->setOpacity(255);
            return;
        }
        if (m_hat->getChildrenCount() > 0) {
            engine::Node* frame = m_hat->getChildren().front();
            auto* picture = frame->getChildrenCount() > 0 ? dynamic_cast<WebSprite*>(frame->getChildren().front()) : nullptr;
            if (picture && picture->getLoadedResource() != user) picture->replaceResourceWithFriendId(user);
            return;
        }
        engine::Sprite* frame = engine::Sprite::create(SharedFiles::getInstance()->GetFacebookFrameImage());
        if (!frame) return;
        const Size hatBox = m_hat->getBoundingBox().size;
        frame->setScale(visibleSize().width / hatBox.width / 16.45f);
        frame->setPosition(Vec2(m_hat->getContentSize().width / 1.9f, 6.f));
        frame->setAnchorPoint(Vec2(0.5f, 0.5f));
        const Size frameBox = frame->getBoundingBox().size;
        const float hatScale = m_hat->getScale();
        const float w = hatBox.width / frameBox.width / hatScale * 0.82f * 1.2f;
        const float h = hatBox.height / frameBox.height / hatScale * 1.2f;
        if (WebSprite* picture = WebSprite::createWithFriendId(user, w, h, nullptr)) {
            picture->setPosition(Vec2(frameBox.width * 0.69f, frameBox.height * 0.95f));
            frame->addChild(picture, -1);
        }
        m_hat->addChild(frame, 1);
        m_hat->setOpacity(0);
    });
}

// --- Entering and leaving ---

void LevelsMapLayer::onEnterTransitionDidFinish() {
    WelcomeScreen::onEnterTransitionDidFinish();
    Analytics::getInstance()->trackScreen("map");
    if (m_sceneBuilt) DecreasePendingRequests(true);
    PopupClosed();
    if (m_sceneBuilt) FacebookReload();
    GooglePlayServices::getInstance()->connnect();
}

void LevelsMapLayer::onExit() {
    WelcomeScreen::onExit();
    PopupOpened();
}

LevelsMapLayer::~LevelsMapLayer() {
    engine::log(engine::LogLevel::Info, kTag, "destructing LevelsMapLayer");
    Wallet::getInstance()->RemoveDelegate(this);
    InAppPurchases::getInstance()->RemoveObserver(this);
    VideoAds::getInstance()->RemoveObserver(this);
    delete m_selectedLevel;
    m_selectedLevel = nullptr;
    for (auto& band : m_bands) {
        band->removeAllChildrenWithCleanup(true);
        band->removeFromParentAndCleanup(true);
    }
    m_bands.clear();
    m_friendsPanel.reset();
    if (m_prelevelPopup) {
        m_prelevelPopup->removeAllChildrenWithCleanup(true);
        m_prelevelPopup->removeFromParentAndCleanup(true);
        if (engine::LayerColor* dim = m_prelevelPopup->getDimLayer()) dim->removeFromParentAndCleanup(true);
        m_prelevelPopup.reset();
    }
    m_aura.reset();
    m_exitPopup = nullptr;
    m_gameServicesPopup = nullptr;
    m_starterPackPopup = nullptr;
    m_dailyPopup = nullptr;
    m_unavailablePopup = nullptr;
}

// --- The pre-level popup and entering a level ---

void LevelsMapLayer::CreatePrelevelPopup() {
    m_prelevelPopup = BasePopUp::CreateHorizontal(
        this, kPrelevelLayout, "x_btn", [this] { PopupClosed(); }, nullptr, true, false);
    if (!m_prelevelPopup) return;
    m_prelevelPopup->setTag(kPrelevelPopupTag);
    m_goButton = m_prelevelPopup->getChildByName("go_btn");
    m_levelNumberLabel = m_prelevelPopup->getChildByName("level_font");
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
    SetHatPos(level - 1);
    OpenPreLevelCommon(level);
}

void LevelsMapLayer::ShowLevelUnavailable(int level) {
    engine::log(engine::LogLevel::Warning, kTag, "level %d is not available", level);
    // One message at a time; the slot empties as the message starts to close.
    if (m_unavailablePopup) return;
    m_unavailablePopup = ErrorPopup::Create(this, "Level not available", "This level is not in the game yet",
                                            [this] {
                                                m_unavailablePopup = nullptr;
                                                PopupClosed();
                                            },
                                            false, true);
    if (m_unavailablePopup) {
        m_unavailablePopup->Open(static_cast<BasePopUp::OpenedSelector>(&LevelsMapLayer::LevelPopupOpened));
    }
}

void LevelsMapLayer::OpenPreLevelCommon(int level) {
    HideMenu();
    if (!m_prelevelPopup || m_prelevelPopup->m_isOpen) return;
    LevelInitializer* selected = nullptr;
    if (level >= 1 && level <= LevelCase::getInstance()->GetGreatestLevel()) {
        LevelsFactory::getInstance()->SetCurrentLevel(level);
        selected = LevelsFactory::getInstance()->GetSelectedLevel();
    }
    // A level without a class yet is refused here rather than shown with no shots and played.
    if (!selected) {
        ShowLevelUnavailable(level);
        return;
    }
    setDigits(m_levelNumberLabel, level);
    if (engine::ui::Widget* panel = widgetIn(m_prelevelPopup.get(), "friends_panel")) panel->setVisible(true);
    const int stars = FBUserDefault::getInstance()->getLevelStars(level - 1);
    const char* starNames[] = {"star_full_left", "star_full_center", "star_full_right"};
    for (int i = 0; i < 3; ++i) {
        if (engine::ui::Widget* star = widgetIn(m_prelevelPopup.get(), starNames[i])) star->setVisible(i < stars);
    }
    delete m_selectedLevel;
    m_selectedLevel = selected;
    setDigits(widgetIn(m_prelevelPopup.get(), "mission_font"), m_selectedLevel->m_shots);
    m_prelevelPopup->Open(static_cast<BasePopUp::OpenedSelector>(&LevelsMapLayer::LevelPopupOpened));
    if (m_friendsPanel) m_friendsPanel->Prepare(level);
}

void LevelsMapLayer::PlayLevelClicked(engine::Ref*, TouchEventType type) {
    if (type == TouchEventType::Ended) EnterLevelCommon();
}

void LevelsMapLayer::EnterLevelCommon() {
    const LevelSceneFactory& make = levelSceneFactory();
    const int level = LevelsFactory::getInstance()->GetCurrentLevel();
    if (!make) {
        engine::log(engine::LogLevel::Error, kTag, "no level scene registered: level %d stays on the map", level);
        return;
    }
    unscheduleUpdate();
    unscheduleAllSelectors();
    SecondaryPopUpOpened();
    Achievements::getInstance()->initLevel();
    Analytics::getInstance()->trackScreen(("Level " + std::to_string(level)).c_str());
    engine::RefPtr<engine::Scene> scene(make());
    Analytics::getInstance()->trackScreen(("level_" + std::to_string(level)).c_str());
    Ulvaris::getInstance()->ReportLevelStarted(level);
    if (!scene) return;
    scene->setScene();
    engine::Director::getInstance()->replaceScene(engine::TransitionMoveInR::create(0.2f, scene.get()));
}

LevelsMapLayer* LevelsMapLayer::Running() {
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
    RazuzezEvuder::getInstance()->SetRunningSceneEnabled(true);
    m_popupOpen = false;
    ReplayPopupClosed();
    ShowMenu();
}

void LevelsMapLayer::SecondaryPopUpOpened() {
    if (!m_prelevelPopup) return;
    m_prelevelPopup->setTouchEnabled(false);
    m_prelevelPopup->setKeyboardEnabled(false);
    m_prelevelPopup->MoveForSecondaryPopupOpen();
}

void LevelsMapLayer::SecondaryPopUpClosed() {
    if (!m_prelevelPopup) return;
    m_prelevelPopup->setTouchEnabled(true);
    m_prelevelPopup->setKeyboardEnabled(true);
    setKeyboardEnabled(false);
    m_prelevelPopup->MoveBackAfterSecondaryPopupClose();
}

// --- The exit popup ---

void LevelsMapLayer::onKeyReleased(engine::KeyCode key, engine::Event*) {
    if (key != engine::KeyCode::Back) return;
    if (!m_exitPopup) {
        setFormat(engine::PixelFormat::RGBA8888);
        m_exitPopup = BasePopUp::CreateHorizontal(
            this, kExitLayout, "x_btn", [this] { PopupClosed(); }, &m_exitPopup, false, false);
        if (!m_exitPopup) return;
        addChild(m_exitPopup, BasePopUp::kPopupZOrder);
        using Handler = void (LevelsMapLayer::*)(engine::Ref*, TouchEventType);
        const std::pair<const char*, Handler> buttons[] = {
            {"stay_btn", &LevelsMapLayer::noButtonClicked},
            {"exit_btn", &LevelsMapLayer::yesButtonClicked},
            {"rateus_btn", &LevelsMapLayer::rateUsNow},
            {"moregames_btn", &LevelsMapLayer::moregamesButtonClicked},
        };
        for (const auto& [name, handler] : buttons) {
            auto* button = dynamic_cast<engine::ui::Button*>(m_exitPopup->getChildByName(name));
            if (!button) continue;
            button->setTouchEnabled(true);
            button->setIdlePulseEnabled(true);
            Handler h = handler;
            button->addTouchEventListener([this, h](engine::Ref* sender, TouchEventType type) { (this->*h)(sender, type); });
        }
    }
    m_exitPopup->Open(static_cast<BasePopUp::OpenedSelector>(&LevelsMapLayer::LevelPopupOpened));
}

void LevelsMapLayer::noButtonClicked(engine::Ref*, TouchEventType type) {
    if (type == TouchEventType::Ended && m_exitPopup) m_exitPopup->CloseWithPresetCallback();
}

void LevelsMapLayer::yesButtonClicked(engine::Ref*, TouchEventType type) {
    if (type == TouchEventType::Ended) engine::Director::getInstance()->end();
}

void LevelsMapLayer::rateUsNow(engine::Ref*, TouchEventType type) {
    if (type == TouchEventType::Ended) RazuzezEvuder::getInstance()->rateUsClicked();
}

void LevelsMapLayer::moregamesButtonClicked(engine::Ref*, TouchEventType type) {
    if (type != TouchEventType::Ended) return;
    // The promotion screen that returns to a new map arrives with the cross-promotion screens.
    AdmobHelper::getInstance()->moreGamesClicked();
}

// --- Coins for money: the coin shop and the starter pack ---

void LevelsMapLayer::openCoinsPopup() {
    if (!m_coinShop) {
        m_coinShop = CoinsPopup::Create(this, [this] { PopupClosed(); });
        if (!m_coinShop) return;
        m_coinShop->getDimLayer()->setLocalZOrder(BasePopUp::kPopupZOrder - 1);
    }
    if (engine::UserDefault::getInstance()->getBoolForKey(InAppPurchases::kDidBuyKey, false)) {
        for (const char* name : {"btn_bg", "bonus_ico"}) {
            if (engine::ui::Widget* widget = m_coinShop->getChildByName(name)) widget->setVisible(false);
        }
    }
    m_coinShop->Open(static_cast<BasePopUp::OpenedSelector>(&LevelsMapLayer::LevelPopupOpened));
}

void LevelsMapLayer::StarterPackClicked(engine::Ref*) {
    if (!m_starterPackPopup) {
        setFormat(engine::PixelFormat::RGBA8888);
        m_starterPackPopup = BasePopUp::CreateHorizontal(
            this, kStarterPackLayout, "x_btn", [this] { PopupClosed(); }, &m_starterPackPopup, false, false);
        if (!m_starterPackPopup) return;
        addChild(m_starterPackPopup, BasePopUp::kPopupZOrder);
        if (auto* buy = dynamic_cast<engine::ui::Button*>(m_starterPackPopup->getChildByName("buy_btn"))) {
            buy->setTouchEnabled(true);
            buy->setIdlePulseEnabled(true);
            buy->addTouchEventListener([this](engine::Ref* sender, TouchEventType type) { BuyClicked(sender, type); });
        }
        InAppPurchases* store = InAppPurchases::getInstance();
        const std::string price = store->GetLocalePrice(kStarterPackProduct);
        auto setLabel = [this](const char* name, const std::string& text) {
            utils::SetWidgetText(m_starterPackPopup->getChildByName(name), text);
        };
        setLabel("price_front", price);
        setLabel("price_back", price);
        setLabel("discount_font", std::to_string(store->GetStPackPercentage()));
        setLabel("coins_amount_font", std::to_string(store->GetStPackCoinsAmount()));
    }
    m_starterPackPopup->Open(static_cast<BasePopUp::OpenedSelector>(&LevelsMapLayer::LevelPopupOpened));
}

void LevelsMapLayer::BuyClicked(engine::Ref* sender, TouchEventType type) {
    // Any button will do: a layout that gives the buy button no tag must not leave it dead.
    if (!dynamic_cast<engine::ui::Button*>(sender) || !m_starterPackPopup) return;
    if (getNumberOfRunningActions() > 0) {
        if (engine::ui::Widget* buy = m_starterPackPopup->getChildByName("buy_btn")) buy->setFocused(false);
        return;
    }
    if (type != TouchEventType::Ended) return;
    m_starterPackPopup->PurchasingAction("buy_btn");
    if (InAppPurchases::getInstance()->Buy(kStarterPackProduct)) return;
    m_starterPackPopup->CloseWithPresetCallback();
    ShowPurchaseError(false);
}

void LevelsMapLayer::ShowPurchaseError(bool secondary) {
    // The one close callback: it finds the map again, as the map may have been replaced meanwhile.
    ErrorPopup* error = ErrorPopup::Create(
        this, "Purchase Error", "Please try again later",
        [] {
            if (LevelsMapLayer* map = Running()) map->PopupClosed();
        },
        false, true);
    if (!error) return;
    const auto opened = static_cast<BasePopUp::OpenedSelector>(&LevelsMapLayer::LevelPopupOpened);
    if (secondary) {
        error->OpenSecondary(opened);
    } else {
        error->Open(opened);
    }
}

void LevelsMapLayer::TransactionStatusChanged(const int& product, const ETransactionStatus& status) {
    InAppPurchases* store = InAppPurchases::getInstance();
    BasePopUp* offer = store->GetProductType(product) == kStarterPackProduct ? m_starterPackPopup : nullptr;
    const bool open = offer && offer->m_isOpen && !offer->isClosing();
    switch (status) {
        case TransactionPurchasing:
            engine::log(engine::LogLevel::Info, kTag, "Transaction: Purchasing %d", product);
            break;
        case TransactionFailed:
            engine::log(engine::LogLevel::Info, kTag, "Transaction: Failed %d", product);
            if (!open) break;
            // The map stays locked: the error popup that follows hands it back when it closes.
            offer->Close({});
            ShowPurchaseError(true);
            break;
        case TransactionCancelled:
            engine::log(engine::LogLevel::Info, kTag, "Transaction: Cancelled %d", product);
            if (open) offer->CloseWithPresetCallback();
            break;
        case TransactionComplete:
        case TransactionCompleteAgain:
            // A restored result has been granted like a completed one: the offer must not keep spinning.
            engine::log(engine::LogLevel::Info, kTag, "Transaction: Complete %d", product);
            if (!open) break;
            if (m_starterPackButton) {
                m_starterPackButton->setEnabled(false);
                m_starterPackButton->setVisible(false);
            }
            offer->CloseWithPresetCallback();
            break;
    }
}
