#include "scenes/level/ArcadeLevelLayer.h"

#include <box2d/box2d.h>

#include <chrono>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "app/FBUserDefault.h"
#include "app/SharedConstants.h"
#include "app/SharedFiles.h"
#include "app/SharedMembers.h"
#include "board/ArcadeBubblesMode.h"
#include "board/Ball.h"
#include "board/BallRopeManager.h"
#include "board/Boost.h"
#include "board/BubblesAlgorithm.h"
#include "board/BubblesNode.h"
#include "board/DollsBubbleManager.h"
#include "board/LevelInitializer.h"
#include "board/RandomLevelInitializer.h"
#include "board/TurnBubbleManager.h"
#include "effects/circ_stars.h"
#include "engine/AudioEngine.h"
#include "engine/CallFunc.h"
#include "engine/DelayTime.h"
#include "engine/Dictionary.h"
#include "engine/Bool.h"
#include "engine/EaseBackInOut.h"
#include "engine/EaseSineOut.h"
#include "engine/FadeIn.h"
#include "engine/FadeOut.h"
#include "engine/MoveBy.h"
#include "engine/String.h"
#include "engine/ui/Text.h"
#include "engine/Director.h"
#include "engine/FadeTo.h"
#include "engine/Hide.h"
#include "engine/Log.h"
#include "engine/MenuItemSprite.h"
#include "engine/MoveTo.h"
#include "engine/ProgressTo.h"
#include "engine/RemoveSelf.h"
#include "engine/RepeatForever.h"
#include "engine/RotateBy.h"
#include "engine/ScaleBy.h"
#include "engine/ScaleTo.h"
#include "engine/Scene.h"
#include "engine/Sequence.h"
#include "engine/Spawn.h"
#include "engine/String.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Texture2D.h"
#include "engine/TransitionMoveInR.h"
#include "engine/Touch.h"
#include "engine/UserDefault.h"
#include "engine/ui/LayoutActions.h"
#include "engine/ui/TextAtlas.h"
#include "levels/EaseLevels.h"
#include "levels/LevelsFactory.h"
#include "scenes/frontend/LevelsMapLayer.h"
#include "scenes/level/LevelResultPopup.h"
#include "scenes/level/LevelResults.h"
#include "scenes/level/RatingPopup.h"
#include "scenes/level/StarterPackOffer.h"
#include "scenes/level/TurnMessage.h"
#include "services/Achievements.h"
#include "services/AdmobHelper.h"
#include "services/Analytics.h"
#include "services/JsonConverter.h"
#include "services/InAppPurchases.h"
#include "services/JsonNumber.h"
#include "services/RazuzezEvuder.h"
#include "services/Ulvaris.h"
#include "services/VideoAds.h"
#include "services/Wallet.h"
#include "ui/BasePopUp.h"
#include "ui/ErrorPopup.h"
#include "ui/TrackableSprite.h"
#include "ui/ZerarozIvivirOdevIvod.h"

namespace {

double diameter() { return SharedMembers::getInstance()->m_ballDiameter; }

engine::Size window() { return engine::Director::getInstance()->getWinSize(); }

const char* shineImage(BoostTypes type) {
    switch (type) {
        case BoostFireball: return "fireball_shine.png";
        case BoostBomb: return "bomb_shine.png";
        case BoostMulticolor: return "rainbow_shine.png";
        default: return "deathrow_shine.png";
    }
}

const char* meterImage(BoostTypes type) {
    switch (type) {
        case BoostFireball: return "fireball_full.png";
        case BoostBomb: return "bomb_full.png";
        case BoostMulticolor: return "rainbow_full.png";
        default: return "deathrow_full.png";
    }
}

const char* buttonImage(BoostTypes type) {
    const SharedFiles* files = SharedFiles::getInstance();
    switch (type) {
        case BoostFireball: return files->GetFireBallBoostButtonImage();
        case BoostBomb: return files->GetBombBoostButtonImage();
        case BoostMulticolor: return files->GetMultiColorBoostButtonImage();
        default: return files->GetDeathRowBoostButtonImage();
    }
}

}  // namespace

ArcadeLevelLayer::ArcadeLevelLayer() { Wallet::getInstance()->AddDelegate(this); }

ArcadeLevelLayer* ArcadeLevelLayer::create(const SExtraArcadePowerups& powerups) {
    return engine::createObject<ArcadeLevelLayer>(powerups);
}

engine::Scene* ArcadeLevelLayer::createScene(const SExtraArcadePowerups& powerups) {
    engine::Scene* scene = engine::Scene::create();
    if (ArcadeLevelLayer* layer = create(powerups)) scene->addChild(layer);
    return scene;
}

ArcadeLevelLayer::~ArcadeLevelLayer() {
    engine::log(engine::LogLevel::Info, "ArcadeLevelLayer", "destructing ArcadeLevelLayer");
    // Nothing that runs later may reach the record or the counters.
    StopPendingCallbacks(true);
    if (m_resultPopup) {
        if (m_resultPopup->getDimLayer()) m_resultPopup->getDimLayer()->removeFromParentAndCleanup(true);
        m_resultPopup->removeFromParentAndCleanup(true);
        m_resultPopup = nullptr;
    }
    if (m_goalPopup) {
        if (m_goalPopup->getDimLayer()) m_goalPopup->getDimLayer()->removeFromParentAndCleanup(true);
        m_goalPopup->removeFromParentAndCleanup(true);
        m_goalPopup = nullptr;
    }
    // The rules engine points at the record and the counters: it goes first.
    if (m_rulesEngine) {
        m_rulesEngine->release();
        m_rulesEngine = nullptr;
        m_mode = nullptr;
    }
    if (m_ropeManager) m_ropeManager->m_mode = nullptr;
    delete m_level;
    m_level = nullptr;
    m_boostItems.clear();
    for (auto& [type, counter] : m_counters) delete counter;
    m_counters.clear();
    Wallet::getInstance()->RemoveDelegate(this);
    VideoAds::getInstance()->RemoveObserver(this);
}

bool ArcadeLevelLayer::init(const SExtraArcadePowerups& powerups) {
    if (!LevelLayer::init()) return false;
    setKeyboardEnabled(true);
    m_powerups = powerups;
    m_goalFinalRefresh = false;
    char name[32];
    std::snprintf(name, sizeof name, "Boost %d 1", 2);
    m_gifts.AddGift(1, name);
    std::snprintf(name, sizeof name, "Boost %d 1", 1);
    m_gifts.AddGift(1, name);
    m_gifts.AddGift(30, "Points 3000");
    m_gifts.AddGift(9, "Points 5000");
    m_gifts.AddGift(3, "Points 20000");
    return true;
}

void ArcadeLevelLayer::PreloadCaching() {
    const SharedFiles* files = SharedFiles::getInstance();
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    frames->addSpriteFramesWithFile(files->GetInGameMusicPlist());
    frames->addSpriteFramesWithFile(files->GetInGameSoundPlist());
    engine::AudioEngine::getInstance()->preloadBackgroundMusic(files->GetLevelBackgroundMusic());
    engine::AudioEngine::getInstance()->preloadBackgroundMusic(files->GetSurpriseSound());
    frames->addSpriteFramesWithFile("bubble_blast_particle.plist");
}

int ArcadeLevelLayer::GravityPercent() const { return m_level ? m_level->GetGravityPercent() : 0; }

Boost* ArcadeLevelLayer::GetBoostCounter(BoostTypes type) const {
    auto it = m_counters.find(type);
    return it == m_counters.end() ? nullptr : it->second;
}

engine::Sprite* ArcadeLevelLayer::GetStarMarker(int star) const {
    return star == 1 ? m_star1Marker : star == 2 ? m_star2Marker : m_star3Marker;
}

// --- rules engine and board --------------------------------------------------------------------------

void ArcadeLevelLayer::makeBoostButton(BoostTypes type, float u, std::vector<engine::MenuItem*>& items) {
    engine::Sprite* picture = engine::Sprite::create(buttonImage(type));
    auto* counter = new Boost(type, this, Boost::KeyFor(type));
    counter->Load();
    const float w = picture->getContentSize().width;
    m_boostItemScale = w > 0.f ? (u / 2.5f) * 2.f * 0.6f / w : 1.f;
    ZerarozIvivirOdevIvod* button = ZerarozIvivirOdevIvod::menuWithSprites(
        picture, engine::Sprite::create(buttonImage(type)), m_boostItemScale, m_boostItemScale,
        [this](engine::Ref* sender) { BoostItemClicked(sender); }, true);
    button->setTag(type);
    engine::Sprite* shine = engine::Sprite::create(shineImage(type));
    shine->setScale(scaleToWidth(shine, 2.5 * button->getContentSize().width * m_boostItemScale));
    shine->setVisible(false);
    // Every play starts from 0; the stored stock stays as it is.
    m_resettingStocks = true;
    counter->SetCount(0);
    m_resettingStocks = false;
    items.push_back(button);
    engine::Sprite* plus = engine::Sprite::create("plus_lantern.png");
    plus->setScale(scaleToWidth(plus, button->getContentSize().width));
    plus->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    plus->setPosition(engine::Vec2(0.3f * button->getContentSize().width, 0.3f * button->getContentSize().height));
    button->addChild(plus, 10, kPlusLanternTag);
    engine::ProgressTimer* meter = engine::ProgressTimer::create(engine::Sprite::create(meterImage(type)));
    meter->setType(engine::ProgressTimer::Type::Bar);
    meter->setBarChangeRate(engine::Vec2(0.f, 1.f));
    meter->setMidpoint(engine::Vec2(0.5f, 0.f));
    meter->setPercentage(0.f);
    meter->setPosition(engine::Vec2(button->getContentSize().width / 2, button->getContentSize().height / 2));
    meter->setScale(scaleToWidth(meter, button->getContentSize().width));
    button->addChild(meter);
    switch (type) {
        case BoostFireball: m_fireballItem = button; m_fireballMeter = meter; break;
        case BoostBomb: m_bombItem = button; m_bombMeter = meter; break;
        case BoostMulticolor: m_multiColorItem = button; m_multiColorMeter = meter; break;
        default: m_deathRowItem = button; m_deathRowMeter = meter; break;
    }
    m_boostItems[type] = SInnerBoostStruct{counter, shine, button, -0.07f};
    m_counters[type] = counter;
    button->setCascadeOpacityEnabled(true);
}

BaseBubblesMode* ArcadeLevelLayer::GetMode() {
    const engine::Size win = window();
    const double D = diameter();
    engine::Sprite* strip = engine::Sprite::create("barline_bg.png");
    strip->setScaleY(scaleToHeight(strip, 0.86 * D));
    strip->setScaleX(scaleToWidth(strip, win.width));
    strip->setAnchorPoint(engine::Vec2(1.f, 1.f));
    strip->setPosition(engine::Vec2(win.width, win.height));
    addChild(strip, 2);
    engine::Texture2D::setDefaultAlphaPixelFormat(engine::PixelFormat::RGBA4444);

    m_level = LevelsFactory::getInstance()->GetSelectedLevel();
    SharedMembers::getInstance()->m_levelRows = m_level ? m_level->m_rows : 0;
    const std::vector<BoostTypes> active =
        m_level ? m_level->GetActiveBoosts() : std::vector<BoostTypes>{BoostFireball, BoostBomb};
    const engine::Rect base = m_cannonBase->getBoundingBox();
    const float u = ((base.getMaxX() + win.width) / 2) * 0.8f / 3;
    std::vector<engine::MenuItem*> items;
    for (BoostTypes type : active) {
        if (m_counters.count(type)) continue;
        makeBoostButton(type, u, items);
    }
    while (items.size() < 2) {
        engine::Sprite* lock = engine::Sprite::create("gamescreen_boosts_lock.png");
        auto* locked = engine::MenuItemSprite::create(lock, engine::Sprite::create("gamescreen_boosts_lock.png"), nullptr);
        locked->setScale(scaleToWidth(lock, u / 3));
        locked->setEnabled(false);
        items.push_back(locked);
    }
    m_boostMenu = engine::Menu::createWithArray(items);
    m_boostMenu->setPosition(engine::Vec2(0.f, 0.f));
    m_boostMenu->setAnchorPoint(engine::Vec2(0.f, 0.f));
    addChild(m_boostMenu, 6);
    CreateInGameMenu(static_cast<float>(1.5 * D / 300), 0.f);
    // The multicolour and death-row counters keep their stored counts; the scene owns them too.
    for (BoostTypes type : {BoostFireball, BoostBomb, BoostMulticolor, BoostDeathRow}) {
        if (m_counters.count(type)) continue;
        auto* counter = new Boost(type, this, Boost::KeyFor(type));
        counter->Load();
        m_counters[type] = counter;
    }
    SetTarget(nullptr, m_level);
    m_mode = new ArcadeBubblesMode(this, this, m_level, m_counters);
    return m_mode;
}

void ArcadeLevelLayer::LoadBalls() {
    LevelLayer::LoadBalls();
    if (m_level) m_level->SetLevel(this);
    EaseLevels::getInstance()->MakeEasier(this, LevelsFactory::getInstance()->GetCurrentLevel());
    int count = 0;
    for (const auto& [row, columns] : m_boardIndex) {
        for (const auto& [col, ball] : columns) {
            if (ball && ball->GetColor() != 0) ++count;
        }
    }
    engine::log(engine::LogLevel::Debug, "ArcadeLevelLayer", "total gift bubbles: %d", count);
    ArcadeLevelLayer::IsRandomGift(count);
    m_world->Step(50.f, 80, 500);
}

// --- build ---------------------------------------------------------------------------------------------

void ArcadeLevelLayer::setScene() {
    m_paused = false;
    LevelLayer::setScene();
    const engine::Size win = window();
    const float W = win.width;
    const float H = win.height;
    const double D = diameter();
    const double k = m_cannonBaseScale;
    m_friendsLevel = -1;
    m_movesLabel = nullptr;

    const engine::Vec2 P = m_cannonBase->getPosition();
    if (m_level && m_level->m_limitType != 2) {
        m_movesLabel = engine::LabelAtlas::create("00", "moves_fonttt.png", 42, 70, '0');
        m_movesLabel->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        if (m_level->m_limitType == 0) {
            MovesChanged(m_level->m_shots);
        } else {
            m_movesLabel->setString(std::to_string(m_level->m_timeLimit));
            m_paused = true;
            schedule(&ArcadeLevelLayer::levelTime, 1.f);
        }
        m_movesLabel->setPosition(engine::Vec2(static_cast<float>(P.x + 76 * k), static_cast<float>(P.y + 75 * k)));
        m_movesLabel->setScale(static_cast<float>(0.7 * D / 70));
        engine::Sprite* backdrop = engine::Sprite::create("c_middle_Part.png");
        backdrop->setScale(scaleToWidth(backdrop, 1.3 * D));
        backdrop->setPosition(m_movesLabel->getPosition());
        addChild(backdrop, 3);
        addChild(m_movesLabel, 3);
    }

    engine::Sprite* swapPicture = engine::Sprite::create("swap_bomb_tamsilo.png");
    const float swapScale = scaleToHeight(swapPicture, 1.5 * D);
    ZerarozIvivirOdevIvod* swap = ZerarozIvivirOdevIvod::menuWithSprites(
        swapPicture, engine::Sprite::create("swap_bomb_tamsilo.png"), swapScale, swapScale,
        [this](engine::Ref*) {
            if (m_mode) m_mode->swap();
        },
        true);
    swap->setTag(kSwapButtonTag);

    m_lanternY = static_cast<float>(m_myBall->GetSprite()->getPositionY() - 1.25 * D);
    const engine::Rect base = m_cannonBase->getBoundingBox();
    const float L = base.getMinX();
    const float R = base.getMaxX();
    const struct {
        ZerarozIvivirOdevIvod* button;
        engine::Sprite** arrow;
        engine::Vec2 at;
        const char* key;
    } lanterns[] = {
        {m_bombItem, &m_bombArrow, engine::Vec2(L / 2, m_lanternY), "pressed_on_bomb_lantern"},
        {m_fireballItem, &m_fireballArrow, engine::Vec2((R + W) / 2, m_lanternY), "pressed_on_fireball_lantern"},
        {m_multiColorItem, &m_multiColorArrow, engine::Vec2(L / 2, static_cast<float>(m_lanternY + 2.5 * D)),
         "pressed_on_multicolor_lantern"},
        {m_deathRowItem, &m_deathRowArrow, engine::Vec2((R + W) / 2, static_cast<float>(m_lanternY + 2.5 * D)),
         "pressed_on_deathrow_lantern"},
    };
    for (const auto& lantern : lanterns) {
        if (!lantern.button) continue;
        lantern.button->setPosition(lantern.at);
        if (!engine::UserDefault::getInstance()->getBoolForKey(lantern.key, false)) {
            createTutorialArrow(lantern.arrow, lantern.button);
        }
    }

    swap->setPosition(m_nextBall->GetSprite()->getPosition());
    swap->runAction(engine::RepeatForever::create(engine::RotateBy::create(4.f, 360.f)));
    swap->runAction(engine::RepeatForever::create(
        engine::Sequence::create({engine::FadeTo::create(0.7f, 255), engine::DelayTime::create(0.5f),
                                  engine::FadeTo::create(0.7f, 0), engine::DelayTime::create(0.1f)})));
    m_boostMenu->addChild(swap, 3);

    // Star bar: a measuring sprite fixes its geometry.
    engine::Sprite* measure = engine::Sprite::create(SharedFiles::getInstance()->GetFullBarImage());
    const float byWidth = scaleToWidth(measure, W / 3.0);
    const float byHeight = scaleToHeight(measure, 0.8 * D);
    m_barScale = byHeight > byWidth ? byWidth : byHeight;
    measure->setScale(m_barScale);
    m_barWidth = measure->getContentSize().width * m_barScale;
    m_barPosition = engine::Vec2(W / 2 + m_barWidth / 3, static_cast<float>(H - 0.4 * D));
    measure->setPosition(m_barPosition);
    m_starBar = engine::ProgressTimer::create(engine::Sprite::create(SharedFiles::getInstance()->GetFullBarImage()));
    m_starBar->setType(engine::ProgressTimer::Type::Bar);
    m_starBar->setBarChangeRate(engine::Vec2(1.f, 0.f));
    m_starBar->setMidpoint(engine::Vec2(0.f, 0.f));
    m_starBar->setPercentage(0.f);
    m_starBar->setPosition(m_barPosition);
    m_starBar->setScale(m_barScale);
    engine::Sprite* empty = engine::Sprite::create(SharedFiles::getInstance()->GetEmptyBarImage());
    empty->setPosition(m_barPosition);
    empty->setScale(m_barScale);
    addChild(empty, 2);
    addChild(m_starBar, 2);
    const SharedFiles* files = SharedFiles::getInstance();
    m_star3Marker = engine::Sprite::create(files->GetStar3BarImage());
    m_star2Marker = engine::Sprite::create(files->GetStar2BarImage());
    m_star1Marker = engine::Sprite::create(files->GetStar1BarImage());
    const int tags[] = {kStar3OverlayTag, kStar2OverlayTag, kStar1OverlayTag};
    int i = 0;
    for (engine::Sprite* marker : {m_star3Marker, m_star2Marker, m_star1Marker}) {
        marker->setScale(m_barScale);
        addChild(marker, 2);
        engine::Sprite* full = engine::Sprite::create("star_bar_full.png");
        full->setScale(m_barScale);
        full->setVisible(false);
        addChild(full, 2, tags[i++]);
    }
    PlaceStarMarkers();

    m_scoreLabel->setScale(scaleToHeight(m_scoreLabel, 0.65 * D));
    m_scoreLabel->setAnchorPoint(engine::Vec2(0.f, 0.5f));
    m_scoreLabel->setPosition(engine::Vec2(measure->getBoundingBox().getMaxX() + 20 * m_barScale, m_barPosition.y));

    m_boostPurchasePopup = nullptr;
    m_exitPopup = nullptr;
    HandlePowerups(m_powerups);
    CreateGoalPopup();

    const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
    engine::UserDefault::getInstance()->setFloatForKey("last_full_add_time", static_cast<float>(now));
    AdmobHelper::getInstance()->loadFullScreenAdPopup();

    const int level = LevelsFactory::getInstance()->GetCurrentLevel();
    ReportLevelStarted(level);
    FBUserDefault* user = FBUserDefault::getInstance();
    if (level == 1 && user->getLevelStars(0) == -1 && !user->getBoolForKey("Tutorial_begin_sended", false)) {
        engine::RefPtr<engine::Dictionary> none = engine::Dictionary::create();
        Analytics::getInstance()->FirebaseEvent("Tutorial_begin", none.get());
        user->setBoolForKey("Tutorial_begin_sended", true);
    }
    schedule(&ArcadeLevelLayer::updateTarget, 0.25f);
    CreatePostlevelPopup();
    LevelResults::ResendAchievements();
}

void ArcadeLevelLayer::ReportLevelStarted(int level) {
    char screen[32];
    std::snprintf(screen, sizeof screen, "Level %d", level);
    Analytics::getInstance()->trackScreen(screen);
    engine::RefPtr<engine::Dictionary> started = engine::Dictionary::create();
    started->setObject(JsonNumber::create(level), "Level_Number");
    Analytics::getInstance()->FirebaseEvent("Level_Started", started.get());
}

void ArcadeLevelLayer::PlaceStarMarkers() {
    const float A = m_barPosition.x - m_barWidth / 2;
    const float B = m_barPosition.x + m_barWidth / 2;
    const double star1 = m_level ? m_level->GetStar1Score() : 0;
    const double star2 = m_level ? m_level->GetStar2Score() : 0;
    const double star3 = m_level ? m_level->GetStar3Score() : 0;
    // Without a third threshold the lower markers sit with the third.
    // A marker beyond the third (thresholds out of order) sits with it, on the bar.
    const double f1 = star3 > 0 ? std::clamp(0.8 * star1 / star3, 0.0, 0.8) : 0.8;
    const double f2 = star3 > 0 ? std::clamp(0.8 * star2 / star3, 0.0, 0.8) : 0.8;
    const int tags[] = {kStar1OverlayTag, kStar2OverlayTag, kStar3OverlayTag};
    const double fractions[] = {f1, f2, 0.8};
    for (int star = 1; star <= 3; ++star) {
        const engine::Vec2 at(static_cast<float>(A + (B - A) * fractions[star - 1]), m_barPosition.y);
        GetStarMarker(star)->setPosition(at);
        if (engine::Node* full = getChildByTag(tags[star - 1])) full->setPosition(at);
    }
}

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

void ArcadeLevelLayer::onEnterTransitionDidFinish() {
    LevelLayer::onEnterTransitionDidFinish();
    setTouchEnabled(true);
    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    audio->playBackgroundMusic(SharedFiles::getInstance()->GetLevelBackgroundMusic(), true);
    if (!SharedMembers::getInstance()->GetIfMusic()) audio->pauseBackgroundMusic();
}

// --- aim guide -----------------------------------------------------------------------------------------

float ArcadeLevelLayer::GetCannonRotation() const {
    // Under the sniper the cannon's own angle is still what callers expect.
    return LevelLayer::GetCannonRotation();
}

engine::Vec2 ArcadeLevelLayer::GetMovesPosition() const {
    return m_movesLabel ? m_movesLabel->getPosition() : m_cannonPosition;
}

engine::Vec2 ArcadeLevelLayer::GetBubbleSoapSniperPosition() const {
    // The sniper figure's hand; without the figure the soap starts at the cannon.
    if (!m_sniperNode) return m_cannonPosition;
    return m_sniperNode->convertToWorldSpace(engine::Vec2(55.f, m_sniperNode->getContentSize().height - 48.f));
}

void ArcadeLevelLayer::SetTargetVisibility(const bool& visible) {
    if (m_mode && m_mode->GetCurrentBoost() == BoostSniper) {
        if (m_target) m_target->setVisible(visible);
        return;
    }
    if (m_aimDotsNode && m_aimDotsNode->isVisible() != visible) m_aimDotsNode->setVisible(visible);
}

void ArcadeLevelLayer::SwitchCannon(const std::string& image, const std::function<void()>& then) {
    if (getChildByTag(kSwitchMarkerTag)) removeChildByTag(kSwitchMarkerTag);
    LevelLayer::SwitchCannon(image, then);
}

void ArcadeLevelLayer::SetCannonRotation(const float& degrees) {
    float angle = degrees;
    if (angle > kAimLimit || angle < -kAimLimit) {
        angle = angle > 0 ? kAimLimit : -kAimLimit;
        SetTargetVisibility(false);
    }
    m_aimRotation = angle;
    if (m_mode && !m_mode->GetIfTouched()) {
        const BoostTypes boost = m_mode->GetCurrentBoost();
        engine::Color3B color;
        switch (boost) {
            case BoostFireball: color = engine::Color3B(255, 180, 0); break;
            case BoostBomb: color = engine::Color3B(201, 248, 255); break;
            case BoostDeathRow: color = engine::Color3B(112, 235, 132); break;
            case BoostMulticolor: color = Ball::GetColor(ColorMulti); break;
            default: color = Ball::GetColor(m_myBall->GetSprite()->isVisible() ? m_myBall : m_nextBall); break;
        }
        if (!(color == m_aimColor)) {
            for (engine::Sprite* dot : m_aimDots) {
                dot->setColor(boost == BoostMulticolor ? Ball::GetColor(static_cast<int>(lrand48() % 6 + 1)) : color);
            }
            m_aimColor = color;
        }
        if (boost != BoostSniper) {
            const SharedMembers* shared = SharedMembers::getInstance();
            const bool fireball = boost == BoostFireball;
            const engine::Vec2 p0 = GetCannonPosition();
            const BubblesAlgorithm::Path trace =
                BubblesAlgorithm().TraceShot(this, angle, m_bubblesNode->convertToNodeSpace(p0));
            std::vector<engine::Vec2> points{p0};
            for (const engine::Vec2& p : trace.points) {
                points.push_back(m_bubblesNode->convertToWorldSpace(p));
                if (fireball) break;
            }
            const double D = shared->m_ballDiameter;
            const float s = static_cast<float>(0.6 * D);
            const size_t used = std::min<size_t>(points.size(), 3);
            const bool shown = !m_mode->GetIfTouched() && !m_mode->IsGameOver();
            engine::Vec2 a = p0;
            float h = s;
            size_t next = 0;
            for (size_t i = 1; i < used && next < m_aimDots.size(); ++i) {
                engine::Vec2 end = points[i];
                engine::Vec2 d = end - points[i - 1];
                const float length = d.length();
                d = length > 0.f ? d * (1.f / length) : engine::Vec2(1.f, 0.f);
                if (points.size() == 2) end = end + d * h;
                int onSecondRun = 0;
                while (next < m_aimDots.size()) {
                    engine::Sprite* dot = m_aimDots[next];
                    const engine::Vec2 at = a + d * h;
                    dot->setPosition(at);
                    dot->setVisible(shown);
                    bool passed;
                    if (fireball) {
                        passed = d.x < 0 ? at.x < shared->m_boardLeftX : at.x > shared->m_boardRightX;
                    } else {
                        passed = d.x < 0 ? at.x < end.x : at.x > end.x;
                    }
                    if (passed) {
                        a = end;
                        h = at.distance(end);
                        break;
                    }
                    if ((d.y > 0 && at.y > end.y) || (fireball && at.y > shared->m_boardTopY + D)) break;
                    a = at;
                    h = s;
                    ++next;
                    if (i == 2 && ++onSecondRun == 2) break;
                }
            }
            for (size_t j = next; j < m_aimDots.size(); ++j) m_aimDots[j]->setVisible(false);
        }
    }
    LevelLayer::SetCannonRotation(angle);
}

// --- score, stars, moves, time --------------------------------------------------------------------------

void ArcadeLevelLayer::ScoreAdded(int added, int total) {
    LevelLayer::ScoreAdded(added, total);
    m_hudScore = total;
    if (added < 0 || !m_level) return;
    const int prev = total - added;
    const int star1 = m_level->GetStar1Score();
    const int star2 = m_level->GetStar2Score();
    const int star3 = m_level->GetStar3Score();
    // The first threshold crossed gives the next star; counted up from star 1, so thresholds out of
    // order (level 81's third below its first) never give star 3 before star 1.
    const int before = LevelResults::StarsFor(prev, star1, star2, star3);
    const int star = LevelResults::StarsFor(total, star1, star2, star3) > before ? before + 1 : 0;
    const engine::Size win = window();
    const double D = diameter();
    if (star > 0) {
        m_earnedStars = star;
        if (SharedMembers::getInstance()->GetIfSound()) {
            engine::AudioEngine::getInstance()->playEffect(SharedFiles::getInstance()->GetStarSound(star));
        }
        engine::Sprite* flying = engine::Sprite::create("star_bar_full.png");
        flying->setScale(0.f);
        flying->setOpacity(180);
        flying->setPosition(engine::Vec2(win.width / 2, win.height / 2));
        addChild(flying, 6);
        const float big = scaleToWidth(flying, 6 * D);
        flying->runAction(engine::Sequence::create(
            {engine::ScaleTo::create(0.3f, big), engine::ScaleTo::create(0.3f, 0.f), engine::Hide::create()}));
        const engine::Vec2 barEnd(m_barPosition.x + m_barWidth / 2, m_barPosition.y);
        flying->runAction(engine::Sequence::create({engine::DelayTime::create(0.3f), engine::MoveTo::create(0.3f, barEnd),
                                                    engine::CallFunc::create([this, star] { ShowEarnedStarMarkers(star); }),
                                                    engine::RemoveSelf::create()}));
        RunParticles(SharedFiles::getInstance()->GetStarsMagicParticle(), m_barPosition, false, 0);
    }
    // With no third threshold the bar is full at any score.
    float p = star3 > 0 ? static_cast<float>(total * 0.8 / star3 * 100) : 100.f;
    if (p > 100.f) p = 100.f;
    const float q = m_starBar->getPercentage();
    if (p != q) {
        m_starBar->stopAllActions();
        m_starBar->runAction(engine::ProgressTo::create((p - q) * 0.03f, p));
    }
}

void ArcadeLevelLayer::ShowEarnedStarMarkers(int stars) {
    for (int tag = kStar1OverlayTag; tag <= 108 + stars; ++tag) {
        if (engine::Node* full = getChildByTag(tag)) full->setVisible(true);
    }
}

void ArcadeLevelLayer::MovesChanged(int moves) {
    if (!m_movesLabel) return;
    m_movesLeft = moves;
    m_movesLabel->setString(std::to_string(moves));
}

void ArcadeLevelLayer::TimeChanged(int elapsed) {
    if (!m_movesLabel || !m_level) return;
    m_timeLeft = m_level->m_timeLimit - elapsed;
    if (m_timeLeft >= 0) m_movesLabel->setString(std::to_string(m_timeLeft));
}

void ArcadeLevelLayer::levelTime(float) {
    if (m_paused || !m_mode || !m_level) return;
    if (!m_mode->IsGameOver()) {
        m_mode->SetCurrentTime(m_mode->GetCurrentTime() + 1);
        if (m_mode->GetCurrentTime() >= m_level->m_timeLimit && !m_mode->GetIfTouched()) m_mode->CheckGameEnd(true);
    }
    if (!m_countdownShown && m_level->m_limitType == 1 && m_level->m_timeLimit - m_mode->GetCurrentTime() == 10) {
        CreateMessageNode("poptext_10seconds.png");
    }
}

void ArcadeLevelLayer::SetTarget(engine::Node*, LevelInitializer* level) {
    auto* record = dynamic_cast<RandomLevelInitializer*>(level);
    if (record) record->m_targetCount = static_cast<int>(record->m_dollCells.size());
}

void ArcadeLevelLayer::updateTarget(float) { UpdateTarget(); }

void ArcadeLevelLayer::UpdateTarget() {
    if (!m_level || !m_mode) return;
    if (!m_mode->IsGameOver()) {
        updateTargetInner();
    } else if (!m_goalFinalRefresh) {
        m_goalFinalRefresh = true;
        updateTargetInner();
    }
}

void ArcadeLevelLayer::updateTargetInner() {
    if (m_level->m_goalType != 4 || !m_dollsManager) return;
    const int left = m_level->m_targetCount - m_dollsManager->getAllDolls();
    if (left != m_dollsLeft) m_dollsLeft = left;
}

void ArcadeLevelLayer::CreateMessageNode(const std::string& image) {
    addChild(TurnMessage::Make(image).node, 10);
    m_countdownShown = true;
}

void ArcadeLevelLayer::TwoColorsHintDone() {
    for (engine::Node* hint : m_hintNodes) hint->setVisible(false);
}

void ArcadeLevelLayer::TurnEnded(Ball* landed) {
    LevelLayer::TurnEnded(landed);
    if (!m_level || !m_mode) return;
    // The two-colours hint needs hint nodes, which nothing makes.
    if (!m_hintNodes.empty() && m_level->m_goalType == 1 && !m_twoColorsShown && m_mode->RemainingColors() == 2) {
        addChild(TurnMessage::MakeTwoColors(m_hintNodes, m_hintTargets, [this] { TwoColorsHintDone(); }).node);
        m_twoColorsShown = true;
        return;
    }
    if (!m_countdownShown && m_level->m_limitType == 0 && m_mode->GetCurrentMoves() == 5) {
        CreateMessageNode("5_shots_left.png");
    }
}

void ArcadeLevelLayer::DrawCombo(int count) {
    if (HasBombLantern()) return;
    LevelLayer::DrawCombo(count);
}

void ArcadeLevelLayer::OnGameEnd(bool won, EOnGameEndReason reason) {
    m_gameEnds.emplace_back(won, reason);
    if (m_outcome != EOutcome::None) return;
    // A win counts only once the score has reached the first star.
    const bool counted = won && m_level && m_hudScore >= m_level->GetStar1Score();
    m_outcome = counted ? EOutcome::Won : EOutcome::Lost;
    m_levelWon = counted;
    const char* category = counted ? "Won" : "Lost";
    Analytics::getInstance()->trackEvent(category, "Stats", "Moves", m_movesLeft);
    Analytics::getInstance()->trackEvent(category, "Stats", "Score", m_mode ? m_mode->GetScore() : 0);
    if (counted) {
        OnGameOverAnimEnd();
        return;
    }
    ClosedOpenedPopups();
    m_endReason = reason;
    // A plain loss has no offer; every other loss first offers more shots, and declining them
    // leads to PurchaseEndPopupClosed.
    if (reason == EOnGameEndLost) {
        ShowLevelFailed(reason);
    } else {
        ShowPurchaseEndPopup(reason);
    }
}

void ArcadeLevelLayer::ShowLevelFailed(EOnGameEndReason) {
    if (m_mode && !m_mode->IsGameOver()) m_mode->GameIsOver();
    m_paused = true;
    if (m_menuButton) m_menuButton->setEnabled(false);
    if (m_boostMenu) m_boostMenu->setEnabled(false);
    setTouchEnabled(false);
    const engine::Size win = window();
    engine::Sprite* banner = engine::Sprite::create("out_of_popup.png");
    const float width = banner->getContentSize().width;
    if (width > 0.f) banner->setScale(0.75f * win.width / width);
    banner->setPosition(engine::Vec2(win.width / 2, -banner->getContentSize().height));
    addChild(banner, 100);
    // Every goal's banner slides in, and the clock's pause ends with it.
    banner->runAction(engine::Sequence::create(
        {engine::DelayTime::create(0.5f), engine::CallFunc::create([this, banner, win] {
             banner->runAction(engine::MoveTo::create(0.5f, engine::Vec2(win.width / 2, win.height / 2)));
             m_paused = false;
         }),
         engine::DelayTime::create(2.f), engine::CallFunc::create([this] {
             m_failureBannerDone = true;
             OnGameOverAnimEnd();
         }),
         engine::RemoveSelf::create()}));
}

void ArcadeLevelLayer::RunWinAnimations() {
    const engine::Size win = window();
    engine::Sprite* banner = engine::Sprite::create("popped_popup.png");
    const float width = banner->getContentSize().width;
    if (width > 0.f) banner->setScale(0.75f * win.width / width);
    banner->setPosition(engine::Vec2(win.width / 2, win.height / 2));
    banner->setOpacity(0);
    addChild(banner, 100);
    banner->runAction(engine::Sequence::create(
        {engine::FadeTo::create(0.5f, 255), engine::DelayTime::create(3.f), engine::RemoveSelf::create()}));
    if (m_boostMenu) m_boostMenu->setEnabled(false);
    m_paused = true;
}

void ArcadeLevelLayer::OnGameOverAnimEnd() {
    // The rules engine's game-over shake ends here too, before the failure banner: the result
    // follows the banner, once.
    if (m_outcome == EOutcome::None || m_resultRequested) return;
    if (m_outcome == EOutcome::Lost && !m_failureBannerDone) return;
    m_resultRequested = true;
    std::weak_ptr<bool> alive = m_alive;
    AdmobHelper::getInstance()->showFullScreenAdPopup([this, alive] {
        if (alive.lock()) openGameEndPopup();
    });
}

void ArcadeLevelLayer::openGameEndPopup() {
    const int level = LevelsFactory::getInstance()->GetCurrentLevel();
    if (!m_levelWon || !RatingPopup::IsDue(level) || m_ratingPopup) {
        gameEndPopup();
        return;
    }
    m_ratingPopup = RatingPopup::Create(this, [this] { gameEndPopup(); }, &m_ratingPopup);
    if (!m_ratingPopup) {
        gameEndPopup();
        return;
    }
    m_ratingPopup->Open();
    engine::UserDefault::getInstance()->flush();
}

bool ArcadeLevelLayer::HasLevelAfter(int level) {
    LevelsFactory* factory = LevelsFactory::getInstance();
    const int current = factory->GetCurrentLevel();
    factory->SetCurrentLevel(level + 1);
    std::unique_ptr<LevelInitializer> next(factory->GetSelectedLevel());
    factory->SetCurrentLevel(current);
    return next != nullptr;
}

void ArcadeLevelLayer::CreatePostlevelPopup() {
    engine::Texture2D::setDefaultAlphaPixelFormat(engine::PixelFormat::RGBA8888);
    LevelResultPopup::SHandlers handlers;
    handlers.replay = [this] { ReplayAfterPopupClosed(); };
    handlers.next = [this] { NextAfterPopupClosed(); };
    handlers.closed = [this] { PopupClosed(); };
    m_resultPopup = LevelResultPopup::Create(this, handlers);
    engine::Texture2D::setDefaultAlphaPixelFormat(engine::PixelFormat::RGBA4444);
}

void ArcadeLevelLayer::gameEndPopup() {
    if (!m_resultPopup || !m_mode || !m_level) return;
    const int level = LevelsFactory::getInstance()->GetCurrentLevel();
    const int score = m_mode->GetScore();
    LevelResultPopup::SResult result;
    result.level = level;
    result.score = score;
    result.star1 = m_level->GetStar1Score();
    result.star2 = m_level->GetStar2Score();
    result.star3 = m_level->GetStar3Score();
    result.won = m_levelWon;
    Analytics* analytics = Analytics::getInstance();
    engine::RefPtr<engine::Dictionary> event = engine::Dictionary::create();
    event->setObject(JsonNumber::create(level), "Level_Number");
    if (m_levelWon) {
        const int stars = LevelResults::StarsFor(score, *m_level);
        // What is kept is never fewer stars than the popup is about to show.
        m_earnedStars = std::max(m_earnedStars, stars);
        bool first = false;
        if (LevelResults::SaveWin(level - 1, score, m_earnedStars, &first) && first) {
            engine::RefPtr<engine::Dictionary> up = engine::Dictionary::create();
            up->setObject(engine::String::create("a"), "character");
            up->setObject(JsonNumber::create(level - 1), "level");
            analytics->FirebaseEvent("Level_up", up.get());
            if (level == 5) analytics->FirebaseEvent("tutorial_complete", engine::Dictionary::create());
        }
        LevelResults::ReportWin(level);
        analytics->trackEvent("Won", "Stats", "Stars", stars);
        event->setObject(engine::Bool::create(true), "Win");
        event->setObject(JsonNumber::create(score), "Level_Score");
        event->setObject(JsonNumber::create(stars), "Stars_Number");
        analytics->FirebaseEvent("Level_Completed", event.get());
        if (LevelResults::PayCoinLevel(level)) result.coins = LevelResults::kCoinLevelCoins;
        // After the last level there is no next one to play.
        result.nextShown = HasLevelAfter(level);
    } else {
        analytics->FirebaseEvent("Level_Failed", event.get());
        result.nextShown = level <= LevelsFactory::getInstance()->GetGreatestLevel();
    }
    if ((m_level->m_goalType == 3 || m_level->m_goalType == 4) && m_dollsManager) {
        result.dollsSaved = m_level->m_targetCount - m_dollsManager->getAllDolls();
    }
    m_resultPopup->Show(result);
    sendAnalytics(m_levelWon, -1);
}

void ArcadeLevelLayer::ReplayAfterPopupClosed() {
    StarterPackClicked([this] { newGameButtonClicked(nullptr); });
}

void ArcadeLevelLayer::NextAfterPopupClosed() {
    StarterPackClicked([this] {
        const int level = LevelsFactory::getInstance()->GetCurrentLevel();
        // Past the last level there is nothing to play: the map instead.
        if (!HasLevelAfter(level)) {
            PopupClosed();
            return;
        }
        LevelsFactory::getInstance()->SetCurrentLevel(level + 1);
        newGameButtonClicked(nullptr);
    });
}

void ArcadeLevelLayer::StarterPackClicked(const std::function<void()>& continuation) {
    if (m_starterPackPopup || !StarterPackOffer::CountResult(m_levelWon)) {
        continuation();
        return;
    }
    std::weak_ptr<bool> alive = m_alive;
    auto* offer = StarterPackOffer::Create(
        this, continuation, &m_starterPackPopup, [this, alive] {
            engine::Node* parent = getParent();
            if (!parent) return;
            ErrorPopup* error = ErrorPopup::Create(parent, "Purchase Error", "Please try again later",
                                                   [this, alive] {
                                                       if (alive.lock()) PopupClosed();
                                                   },
                                                   false, true);
            if (error) error->Open();
        });
    if (!offer) {
        continuation();
        return;
    }
    m_starterPackPopup = offer;
    offer->Show();
}

void ArcadeLevelLayer::PopupClosed() {
    if (m_leaving) return;
    m_leaving = true;
    RazuzezEvuder::getInstance()->SetRunningSceneEnabled(true);
    ChangeToLevelsMap(m_levelWon, m_endReason);
}

void ArcadeLevelLayer::BoostArmed(BoostTypes type) {
    if (m_boostBall) m_boostPictures.Armed(type, m_boostBall->GetSprite());
}

void ArcadeLevelLayer::BombShotLanded(Ball* landed) {
    if (landed) m_boostPictures.BombLanded(landed->GetSprite());
}

void ArcadeLevelLayer::BoostInventoryChanged(const char* action, int amount, BoostTypes type, const char* source) {
    Ulvaris::getInstance()->ReportCustomInventory(action, amount, type, source);
}

void ArcadeLevelLayer::FireballStreak(int movesLeft) { Achievements::getInstance()->publishFireball(movesLeft); }

void ArcadeLevelLayer::AddMovesOrTime(int moves) {
    // Only the open offer gives more; a loss it has let go stays lost.
    if (!m_outOfShotsPopup || !m_outOfShotsPopup->m_isOpen || m_outOfShotsPopup->isClosing() || moves <= 0) return;
    AddMovesOrTime(moves, moves);
}

void ArcadeLevelLayer::ShowLevelLost() {
    if (m_outOfShotsPopup && m_outOfShotsPopup->m_isOpen) {
        // Not while the offer waits for a purchase's answer.
        if (m_outOfShotsPopup->IsCloseHeld()) return;
        // As its close button: the close's callback carries the loss on.
        if (!m_outOfShotsPopup->isClosing()) m_outOfShotsPopup->CloseWithPresetCallback();
        return;
    }
    if (m_mode && !m_mode->IsGameOver()) m_mode->GameIsOver();
}

void ArcadeLevelLayer::ChangeToLevelsMap(bool won, EOnGameEndReason reason) {
    runAction(engine::Sequence::create(
        {engine::DelayTime::create(0.6f), engine::CallFunc::create([this, won, reason] { GoToLevelsMap(won, reason); })}));
}

void ArcadeLevelLayer::GoToLevelsMap(bool won, EOnGameEndReason reason) {
    engine::AudioEngine::getInstance()->stopAllEffects();
    m_levelWon = won;
    m_endReason = reason;
    if (won && m_mode && m_level) {
        const int index = LevelsFactory::getInstance()->GetCurrentLevel() - 1;
        const int score = m_mode->GetScore();
        if (index >= 0) LevelResults::SaveWin(index, score, std::max(m_earnedStars, LevelResults::StarsFor(score, *m_level)));
    }
    ShowLevelsMap();
}

void ArcadeLevelLayer::ShowLevelsMap() {
    engine::RefPtr<engine::Scene> map(LevelsMapLayer::createScene({}));
    map->setScene();
    engine::Director::getInstance()->replaceScene(engine::TransitionMoveInR::create(0.3f, map.get()));
}

// --- touches ---------------------------------------------------------------------------------------------

bool ArcadeLevelLayer::beyondThreshold(const engine::Vec2& at) const {
    const float t = static_cast<float>(SharedConstants::getInstance()->GetMinMovigPixels());
    const float dy = at.y - m_touchDownY;
    const float dx = at.x - m_touchDownX;
    return dy > t || dy < -t || dx > t || dx < -t;
}

void ArcadeLevelLayer::onTouchesBegan(const std::vector<engine::Touch*>& touches, engine::Event* event) {
    m_touchRefused = false;
    if (touches.empty()) return;
    const engine::Vec2 at = touches.front()->getLocation();
    if (m_touchDownX == 0.f && m_touchDownY == 0.f) {
        m_touchDownX = at.x;
        m_touchDownY = at.y;
    } else if (beyondThreshold(at)) {
        m_touchDownX = 0.f;
        m_touchDownY = 0.f;
        m_touchMoved = true;
    }
    auto open = [](BasePopUp* popup) { return popup && popup->m_isOpen; };
    if ((m_menuOpen && !m_exitConfirmOpen) || open(m_exitPopup) || open(m_boostPurchasePopup.get()) ||
        open(m_outOfShotsPopup) || m_paused || m_boardMoving || m_startLock || !m_mode || m_mode->IsGameOver()) {
        m_touchRefused = true;
        return;
    }
    LevelLayer::onTouchesBegan(touches, event);
}

void ArcadeLevelLayer::onTouchesMoved(const std::vector<engine::Touch*>& touches, engine::Event* event) {
    if (m_touchRefused || touches.empty()) return;
    if (!m_touchMoved) {
        if (!beyondThreshold(touches.front()->getLocation())) return;
        m_touchDownX = 0.f;
        m_touchDownY = 0.f;
        m_touchMoved = true;
    }
    if ((m_outOfShotsPopup && m_outOfShotsPopup->m_isOpen) || m_mode->IsGameOver()) {
        SetTargetVisibility(false);
        return;
    }
    LevelLayer::onTouchesMoved(touches, event);
}

void ArcadeLevelLayer::onTouchesEnded(const std::vector<engine::Touch*>& touches, engine::Event* event) {
    if (m_touchRefused) {
        if (m_menuOpen && !m_exitConfirmOpen) CloseInGameMenu();
        // The popup that paused play holds the pause until it closes.
        if (m_paused && !AnyScenePopupOpen()) {
            if (m_boostMenu) m_boostMenu->setEnabled(true);
            if (m_menuButton) m_menuButton->setEnabled(true);
            m_paused = false;
        }
        SetTargetVisibility(false);
        return;
    }
    LevelLayer::onTouchesEnded(touches, event);
}

void ArcadeLevelLayer::EnableAllGameFeatures(bool enable) {
    if (m_boostMenu) {
        for (engine::Node* child : m_boostMenu->getChildren()) {
            child->setVisible(enable);
            if (auto* item = dynamic_cast<engine::MenuItem*>(child)) item->setEnabled(enable);
        }
    }
    for (engine::ProgressTimer* meter : {m_fireballMeter, m_bombMeter, m_multiColorMeter, m_deathRowMeter}) {
        if (meter) meter->setVisible(enable);
    }
    if (!enable) {
        for (engine::Sprite* arrow : {m_fireballArrow, m_bombArrow, m_multiColorArrow, m_deathRowArrow}) {
            if (arrow) arrow->setVisible(false);
        }
    }
    for (auto& [type, item] : m_boostItems) {
        if (item.shine) item.shine->setVisible(enable);
    }
    if (m_menuButton) {
        m_menuButton->setEnabled(enable);
        m_menuButton->setVisible(enable);
    }
    if (m_boostMenu) m_boostMenu->setEnabled(enable);
    setKeyboardEnabled(enable);
}

void ArcadeLevelLayer::DoSwap() {
    if (m_mode) m_mode->swap();
}

bool ArcadeLevelLayer::SwapBubbles() { return m_mode && m_mode->swap(); }

// --- restart ---------------------------------------------------------------------------------------------

void ArcadeLevelLayer::newGameButtonClicked(engine::Ref*) {
    if (m_boardMoving) return;
    // Nothing of the old play may run on: its flights, pops, timers and waiters reach the engine,
    // the managers and the bubbles that go now.
    // An armed boost that was not fired goes back to its stock.
    if (m_mode) m_mode->RefundArmedBoost();
    StopPendingCallbacks(false);
    m_boostPictures.Clear();
    SettleInGameMenu();
    schedule(&ArcadeLevelLayer::updateTarget, 0.25f);
    if (m_level && m_level->m_limitType == 1) schedule(&ArcadeLevelLayer::levelTime, 1.f);
    // The cannon comes back as the regular one without drawing colours: the old board is going.
    ResetCannonBalls();
    EnableAllGameFeatures(true);
    m_fireballCharged = m_bombCharged = m_multiColorCharged = m_deathRowCharged = false;
    for (engine::ProgressTimer* meter : {m_fireballMeter, m_bombMeter, m_multiColorMeter, m_deathRowMeter}) {
        if (meter) meter->setPercentage(0.f);
    }
    for (BoostTypes type : {BoostBomb, BoostFireball, BoostMulticolor, BoostDeathRow}) LanternUpCommon(type, false);
    for (engine::Sprite* arrow : {m_fireballArrow, m_bombArrow, m_multiColorArrow, m_deathRowArrow}) {
        if (arrow) arrow->setVisible(false);
    }
    AdmobHelper::getInstance()->loadFullScreenAdPopup();
    // The new play starts from 0 without writing it over the stored stocks.
    m_resettingStocks = true;
    for (auto& [type, counter] : m_counters) counter->SetCount(0);
    m_resettingStocks = false;

    m_rulesEngine->release();
    m_rulesEngine = nullptr;
    m_mode = nullptr;
    m_ropeManager.reset();
    m_countdownManager.reset();
    m_dollsManager.reset();
    ReleaseBoardBalls(false);
    delete m_level;
    m_level = LevelsFactory::getInstance()->GetSelectedLevel();
    SharedMembers::getInstance()->m_levelRows = m_level ? m_level->m_rows : 0;

    for (engine::Node* node : {static_cast<engine::Node*>(m_bubblesNode), static_cast<engine::Node*>(m_fallBubblesNode),
                               m_dollsManagerNode, m_dollsNode, static_cast<engine::Node*>(m_tieBatch),
                               static_cast<engine::Node*>(m_ropeBatch), static_cast<engine::Node*>(m_explosionsNode),
                               m_countdownNode}) {
        node->removeFromParentAndCleanup(true);
    }
    makeBoardNodes();
    attachBoardNodes();
    const engine::Size win = window();
    const SharedMembers* shared = SharedMembers::getInstance();
    addTrailAndBeam();
    engine::Texture2D::setDefaultAlphaPixelFormat(engine::PixelFormat::RGBA4444);
    makeFallPool();
    m_cannon->setLocalZOrder(0);

    m_starBar->stopAllActions();
    m_starBar->setPercentage(0.f);
    for (int tag : {kStar1OverlayTag, kStar2OverlayTag, kStar3OverlayTag}) {
        if (engine::Node* full = getChildByTag(tag)) full->setVisible(false);
    }
    // Nothing of the play before counts for this one.
    m_earnedStars = 0;
    m_levelWon = false;
    m_endReason = EOnGameEndWon;
    m_resultRequested = false;
    m_failureBannerDone = false;
    m_outcome = EOutcome::None;
    m_gameEnds.clear();
    m_goalFinalRefresh = false;
    SetTarget(nullptr, m_level);

    m_mode = new ArcadeBubblesMode(this, this, m_level, m_counters);
    m_rulesEngine = m_mode;
    m_mode->SetIfTouched(true);
    m_ropeManager->m_mode = m_mode;
    initColors();
    ScoreAdded(0, 0);
    if (m_movesLabel && m_level) {
        // A time level shows its seconds and waits, as at its first start.
        const bool timed = m_level->m_limitType == 1;
        m_movesLabel->setString(std::to_string(timed ? m_level->m_timeLimit : m_level->m_shots));
        if (timed) m_paused = true;
    }
    LoadBalls();
    m_mode->AfterBubblesLoaded();

    placeBoard(-engine::Director::getInstance()->getVisibleSize().height);
    BoardProtocol* board = this;
    m_nextBall->SetColor(board->GetNewColor());
    m_myBall->updateSprite();
    m_nextBall->updateSprite();

    m_mode->NewTurn();
    m_mode->SetIfTouched(true);
    m_boardMoving = true;
    MoveBoard(shared->m_levelRows, [this] {
        const bool unlocked = false;
        m_mode->SetIfTouched(unlocked);
    });
    setTouchEnabled(true);
    PlaceStarMarkers();
    m_startLock = true;
    CreateGoalPopup();
    if (m_bombItem) m_bombItem->setPosition(engine::Vec2(m_cannonBase->getBoundingBox().getMinX() / 2, m_lanternY));
    if (m_fireballItem) {
        m_fireballItem->setPosition(
            engine::Vec2((m_cannonBase->getBoundingBox().getMaxX() + win.width) / 2, m_lanternY));
    }
    m_videosWatched = 0;
    ReportLevelStarted(LevelsFactory::getInstance()->GetCurrentLevel());
}

// --- boost bar and boost shots -----------------------------------------------------------------------

namespace {

constexpr int kBarFadeTag = 100;
constexpr int kCoinsBarTag = 4313;
constexpr int kCoinsLabelTag = 4314;
constexpr const char* kRewardedZone = "rewardedVideoZone";
constexpr const char* kMoreShotsSource = "LevelLayerGetMoreShots";

const char* lanternKey(BoostTypes type) {
    switch (type) {
        case BoostBomb: return "pressed_on_bomb_lantern";
        case BoostFireball: return "pressed_on_fireball_lantern";
        case BoostMulticolor: return "pressed_on_multicolor_lantern";
        case BoostDeathRow: return "pressed_on_deathrow_lantern";
        default: return nullptr;
    }
}

bool isOpen(BasePopUp* popup) { return popup && popup->m_isOpen; }

}  // namespace

std::string ArcadeLevelLayer::GetBoostImage(BoostTypes type) { return BoostImage(type); }

ZerarozIvivirOdevIvod* ArcadeLevelLayer::GetBoostButton(BoostTypes type) const {
    auto it = m_boostItems.find(type);
    return it == m_boostItems.end() ? nullptr : it->second.button;
}

engine::ProgressTimer* ArcadeLevelLayer::GetMeter(BoostTypes type) const {
    switch (type) {
        case BoostBomb: return m_bombMeter;
        case BoostFireball: return m_fireballMeter;
        case BoostMulticolor: return m_multiColorMeter;
        case BoostDeathRow: return m_deathRowMeter;
        default: return nullptr;
    }
}

engine::Sprite* ArcadeLevelLayer::GetArrow(BoostTypes type) const {
    switch (type) {
        case BoostBomb: return m_bombArrow;
        case BoostFireball: return m_fireballArrow;
        case BoostMulticolor: return m_multiColorArrow;
        case BoostDeathRow: return m_deathRowArrow;
        default: return nullptr;
    }
}

bool ArcadeLevelLayer::LanternCharged(BoostTypes type) {
    switch (type) {
        case BoostFireball: return HasFireballLantern();
        case BoostBomb: return HasBombLantern();
        case BoostMulticolor: return HasMultiColorLantern();
        case BoostDeathRow: return HasDeathRowLantern();
        default: return false;
    }
}

void ArcadeLevelLayer::OnBoostClicked(engine::Ref* sender, bool fromCode) {
    if (!fromCode) m_lastBoostItem = dynamic_cast<engine::MenuItem*>(sender);
    if (!m_lastBoostItem || !m_mode) return;
    const auto type = static_cast<BoostTypes>(m_lastBoostItem->getTag());
    auto entry = m_boostItems.find(type);
    Boost* stock = entry == m_boostItems.end() ? nullptr : entry->second.counter;
    const bool charged = LanternCharged(type);
    if (!(stock && stock->GetCount() > 0) && !charged) {
        if (!fromCode) OpenBoostPurchase(type);
        return;
    }
    bool armed = false;
    switch (type) {
        case BoostBomb:
        case BoostFireball:
        case BoostMulticolor:
        case BoostDeathRow: {
            if (type == BoostBomb) armed = m_mode->setBomb(charged);
            if (type == BoostFireball) armed = m_mode->setFireBall(charged);
            if (type == BoostMulticolor) armed = m_mode->setMulticolor(charged);
            if (type == BoostDeathRow) armed = m_mode->setDeathRow(charged);
            if (!armed) return;
            if (!charged) {
                HideBoostBar();
                return;
            }
            // A free shot from the lantern: the lantern goes out, the bar stays.
            engine::Sprite* arrow = GetArrow(type);
            engine::UserDefault* store = engine::UserDefault::getInstance();
            if (arrow && !store->getBoolForKey(lanternKey(type), false)) {
                store->setBoolForKey(lanternKey(type), true);
                arrow->setVisible(false);
            }
            switch (type) {
                case BoostBomb: m_bombCharged = false; break;
                case BoostFireball: m_fireballCharged = false; break;
                case BoostMulticolor: m_multiColorCharged = false; break;
                default: m_deathRowCharged = false; break;
            }
            if (engine::ProgressTimer* meter = GetMeter(type)) {
                meter->stopAllActions();
                meter->setPercentage(0.f);
            }
            LanternUpCommon(type, false);
            return;
        }
        case BoostSniper:
        case BoostSuperBomb:
            armed = type == BoostSniper ? m_mode->setSniper(false) : m_mode->setSuperBomb(false);
            if (armed) HideBoostBar();
            return;
        case BoostArmageddon: m_mode->armaggedon(); return;
        default: return;
    }
}

void ArcadeLevelLayer::OpenBoostPurchase(BoostTypes type) {
    if (m_boostMenu) m_boostMenu->setEnabled(false);
    m_paused = true;
    engine::Texture2D::setDefaultAlphaPixelFormat(engine::PixelFormat::RGBA4444);
    const int product = InAppPurchases::getInstance()->ConvertBoostToProduct(type);
    if (!m_boostPurchasePopup) {
        m_boostPurchasePopup = PurchaseBoostPopup::Create(
            this, Horizontal, static_cast<EPurchaseProduct>(product), [this] { BuyBoostClosed(); },
            [this](int bought) { BuyBoost(bought); }, "level", nullptr);
        if (!m_boostPurchasePopup) {
            // Without its layout nothing is sold, and play must not stay paused.
            BuyBoostClosed();
            return;
        }
    } else {
        m_boostPurchasePopup->m_product = static_cast<EPurchaseProduct>(product);
    }
    m_boostPurchasePopup->Open();
}

void ArcadeLevelLayer::HideBoostBar() { ShowBoostBar(false); }

void ArcadeLevelLayer::HideCancelBoost() { ShowBoostBar(true); }

void ArcadeLevelLayer::ShowBoostBar(bool shown) {
    if (m_boostMenu) {
        for (engine::Node* child : m_boostMenu->getChildren()) {
            auto* item = dynamic_cast<engine::MenuItem*>(child);
            if (!item) continue;
            if (item->getTag() == kSwapButtonTag) {
                item->setVisible(shown);
            } else {
                item->stopActionByTag(kBarFadeTag);
                engine::Action* fade = engine::FadeTo::create(0.1f, shown ? 255 : 0);
                fade->setTag(kBarFadeTag);
                item->runAction(fade);
            }
            item->setEnabled(shown);
        }
    }
    for (BoostTypes type : {BoostFireball, BoostBomb, BoostMulticolor, BoostDeathRow}) {
        if (GetBoostButton(type) && GetMeter(type)) GetMeter(type)->setVisible(shown);
    }
    for (auto& [type, item] : m_boostItems) {
        if (item.shine) item.shine->setVisible(shown);
    }
}

void ArcadeLevelLayer::OnCountChanged(Boost* boost, int) {
    if (m_resettingStocks || !boost) return;
    auto it = m_boostItems.find(boost->GetType());
    if (it != m_boostItems.end() && it->second.counter) it->second.counter->Save();
}

void ArcadeLevelLayer::BuyBoost(int product) {
    TransactionStatusChanged(product, TransactionComplete);
    if (m_boostPurchasePopup) m_boostPurchasePopup->Close({});
}

void ArcadeLevelLayer::BuyBoostClosed() {
    m_paused = false;
    if (m_boostMenu) m_boostMenu->setEnabled(true);
    if (!m_lastBoostItem) return;
    auto it = m_boostItems.find(static_cast<BoostTypes>(m_lastBoostItem->getTag()));
    if (it != m_boostItems.end() && it->second.counter && it->second.counter->GetCount() > 0) {
        OnBoostClicked(nullptr, true);
    }
}

void ArcadeLevelLayer::OpenBoostUnlockPopupInLevel(const BoostTypes& type, std::function<void()> continuation) {
    engine::Texture2D::setDefaultAlphaPixelFormat(engine::PixelFormat::RGBA8888);
    BasePopUp* popup = BasePopUp::CreateCentral(this, "boosts.json", "", [continuation] {
        if (continuation) continuation();
    }, nullptr, false, true, false);
    engine::Texture2D::setDefaultAlphaPixelFormat(engine::PixelFormat::RGBA4444);
    if (!popup) {
        if (continuation) continuation();
        return;
    }
    if (engine::ui::Widget* play = popup->getChildByName("play_btn")) {
        play->setTouchEnabled(true);
        play->addTouchEventListener([popup](engine::Ref*, engine::ui::TouchEventType event) {
            if (event == engine::ui::TouchEventType::Ended && !popup->isClosing()) popup->CloseWithPresetCallback();
        });
    }
    if (engine::ui::Widget* shine = popup->getChildByName("boost_shine")) {
        shine->runAction(engine::RepeatForever::create(engine::RotateBy::create(1.f, 20.f)));
    }
    std::string text;
    if (type == BoostBomb) {
        engine::UserDefault::getInstance()->setBoolForKey("BombUnlocked", true);
        text = "Explosive Cotton Candy!";
    } else if (type == BoostFireball) {
        engine::UserDefault::getInstance()->setBoolForKey("FireBallUnlocked", true);
        text = "Dragon's fire bubble!";
    }
    for (const char* name : {"text_front", "text_back"}) {
        if (auto* label = dynamic_cast<engine::ui::Text*>(popup->getChildByName(name))) label->setString(text);
    }
    if (engine::ui::Widget* place = popup->getChildByName("boost_img")) {
        engine::Sprite* image = engine::Sprite::create(GetBoostImage(type));
        const engine::Size size = place->getContentSize();
        image->setScale(scaleToHeight(image, size.height));
        image->setPosition(engine::Vec2(size.width / 2 - 0.015f * size.width, size.height / 2 + 0.03f * size.height));
        place->addChild(image);
    }
    if (SharedMembers::getInstance()->GetIfSound()) engine::AudioEngine::getInstance()->playEffect("sounds_ogg/boost_unlock.ogg");
    addChild(popup, BasePopUp::kPopupZOrder);
    popup->Open();
}

// --- lanterns ------------------------------------------------------------------------------------------

void ArcadeLevelLayer::ShowCharge(BoostTypes type, bool charged, int count, int threshold) {
    engine::ProgressTimer* meter = GetMeter(type);
    // A lit lantern's meter stays full.
    if (!GetBoostButton(type) || !meter || charged) return;
    meter->stopAllActions();
    meter->runAction(engine::ProgressTo::create(0.2f, 100.f * static_cast<float>(count) / static_cast<float>(threshold)));
}

void ArcadeLevelLayer::DrawBurstSequence(int count) {
    ShowCharge(BoostFireball, m_fireballCharged, count, SharedConstants::getInstance()->BurstSeqToFireball());
    LevelLayer::DrawBurstSequence(count);
}

void ArcadeLevelLayer::DrawMultiColorSequence(int count) {
    ShowCharge(BoostMulticolor, m_multiColorCharged, count, SharedConstants::getInstance()->BurstSeqToMultiColor());
    LevelLayer::DrawMultiColorSequence(count);
}

void ArcadeLevelLayer::DrawDeathRowSequence(int count) {
    ShowCharge(BoostDeathRow, m_deathRowCharged, count, SharedConstants::getInstance()->BurstSeqToDeathRow());
    LevelLayer::DrawDeathRowSequence(count);
}

void ArcadeLevelLayer::LightLantern(BoostTypes type, bool& charged) {
    if (charged) return;
    charged = true;
    LanternUpCommon(type, true);
    engine::Sprite* arrow = GetArrow(type);
    if (arrow && !engine::UserDefault::getInstance()->getBoolForKey(lanternKey(type), false)) arrow->setVisible(true);
}

void ArcadeLevelLayer::FireballLantern() { LightLantern(BoostFireball, m_fireballCharged); }

void ArcadeLevelLayer::BombLantern() {
    if (!m_bombItem || m_bombCharged) return;
    m_bombMeter->stopAllActions();
    m_bombMeter->runAction(engine::ProgressTo::create(0.25f, 100.f));
    LightLantern(BoostBomb, m_bombCharged);
}

void ArcadeLevelLayer::MultiColorLantern() { LightLantern(BoostMulticolor, m_multiColorCharged); }

void ArcadeLevelLayer::DeathRowLantern() { LightLantern(BoostDeathRow, m_deathRowCharged); }

void ArcadeLevelLayer::LanternUpCommon(const BoostTypes& type, bool up) {
    auto it = m_boostItems.find(type);
    if (it == m_boostItems.end() || !it->second.button) return;
    ZerarozIvivirOdevIvod* button = it->second.button;
    engine::Sprite* shine = it->second.shine.get();
    button->stopActionByTag(kBarFadeTag);
    if (shine) shine->setVisible(up);
    engine::Node* plus = button->getChildByTag(kPlusLanternTag);
    if (up) {
        button->setBaseScale(1.3f * m_boostItemScale, 1.3f * m_boostItemScale);
        if (plus) plus->runAction(engine::FadeOut::create(1.f));
        if (shine) {
            if (!shine->getParent()) addChild(shine, 2);
            const engine::Vec2 at = button->getPosition();
            shine->setPosition(type == BoostBomb ? engine::Vec2(at.x, at.y + shine->getBoundingBox().size.height *
                                                                                 it->second.shineOffset)
                                                 : at);
            shine->stopAllActions();
            shine->runAction(engine::RepeatForever::create(
                engine::Sequence::create({engine::FadeTo::create(0.7f, 255), engine::DelayTime::create(0.5f),
                                          engine::FadeTo::create(0.7f, 0), engine::DelayTime::create(0.1f)})));
        }
    } else {
        button->setBaseScale(m_boostItemScale, m_boostItemScale);
        if (plus) plus->runAction(engine::FadeIn::create(1.f));
        if (shine && shine->getParent()) shine->removeFromParentAndCleanup(true);
    }
    button->ResetAnimation();
}

void ArcadeLevelLayer::update(float dt) {
    LevelLayer::update(dt);
    // A lit lantern's shine (but the bomb's) stays centred on its button.
    for (auto& [type, item] : m_boostItems) {
        if (type == BoostBomb || !item.shine || !item.shine->getParent() || !item.button) continue;
        item.shine->setPosition(item.button->getPosition());
    }
}

void ArcadeLevelLayer::createTutorialArrow(engine::Sprite** arrow, ZerarozIvivirOdevIvod* button) {
    if (!arrow || !button) return;
    const double D = diameter();
    engine::Sprite* sprite = engine::Sprite::create("tutorial_arrow.png");
    const float scale = scaleToWidth(sprite, 1.25 * D);
    sprite->setScale(scale);
    const engine::Vec2 at = button->getPosition();
    const bool left = at.x <= window().width / 2;
    const float s = left ? 1.f : -1.f;
    if (left) {
        sprite->setScaleX(-scale);
        sprite->setRotation(-135.f);
        sprite->setPosition(engine::Vec2(static_cast<float>(at.x + 1.25 * D), static_cast<float>(at.y + 1.5 * D)));
    } else {
        sprite->setRotation(135.f);
        sprite->setPosition(engine::Vec2(static_cast<float>(at.x - 1.25 * D), static_cast<float>(at.y + 1.5 * D)));
    }
    sprite->setVisible(false);
    addChild(sprite, 10);
    const engine::Size box = sprite->getBoundingBox().size;
    const engine::Vec2 step(0.1f * box.width * s, 0.1f * box.height);
    sprite->runAction(engine::RepeatForever::create(engine::Sequence::create(
        {engine::MoveBy::create(0.9f, step), engine::MoveBy::create(0.25f, engine::Vec2(-step.x, -step.y))})));
    *arrow = sprite;
}

// --- start power-ups and gifts ---------------------------------------------------------------------------

void ArcadeLevelLayer::LaunchPowerups(int count, const std::function<bool(const Flight&)>& launch) {
    const long width = std::max(1L, static_cast<long>(window().width));
    const float below = static_cast<float>(-diameter());
    for (int i = 0; i < count; ++i) {
        setTouchEnabled(false);
        const bool last = i == count - 1;
        Flight flight{engine::Vec2(static_cast<float>(lrand48() % width), below), last, {}};
        if (last) flight.landed = [this] { ReleaseUI(); };
        // A last flight that found no bubble never lands: the touches come back at once.
        if (!launch(flight) && last) ReleaseUI();
    }
}

void ArcadeLevelLayer::HandlePowerups(const SExtraArcadePowerups& powerups) {
    if (!m_mode) return;
    LaunchPowerups(powerups.bombs, [this](const Flight& f) { return m_mode->AddRandomMine(f.landed, f.from, f.last, 1.f); });
    LaunchPowerups(powerups.multiColors,
                   [this](const Flight& f) { return m_mode->AddRandomColor(ColorMulti, f.landed, f.from, f.last); });
}

void ArcadeLevelLayer::FoundGift() {
    LevelLayer::FoundGift();
    if (SharedMembers::getInstance()->GetIfSound()) engine::AudioEngine::getInstance()->playEffect("sounds_ogg/gift.ogg");
    std::istringstream words(m_gifts.GetRandomGift());
    std::string kind;
    words >> kind;
    BasePopUp* popup = BasePopUp::CreateVertical(this, "popup_surprize.json", "", {}, nullptr, false, true, false);
    if (!popup) return;
    if (engine::ui::Widget* shine = popup->getChildByName("boost_shine")) {
        shine->runAction(engine::RepeatForever::create(engine::RotateBy::create(1.f, 20.f)));
    }
    engine::ui::Widget* points = popup->getChildByName("points");
    engine::ui::Widget* gifts = popup->getChildByName("gifts");
    if (points) points->setVisible(false);
    if (gifts) gifts->setVisible(false);
    if (kind == "Points") {
        int n = 0;
        words >> n;
        if (points) points->setVisible(true);
        if (engine::ui::Widget* stars = popup->getChildByName("boost_stars")) stars->setVisible(false);
        if (auto* label = dynamic_cast<engine::ui::TextAtlas*>(popup->getChildByName("num_points"))) {
            label->setStringValue(std::to_string(n));
        }
        if (m_mode) m_mode->AddScore(n);
    } else if (kind == "Boost") {
        int type = 0;
        int count = 0;
        words >> type >> count;
        if (gifts) gifts->setVisible(true);
        DrawGiftPicture(popup->getChildByName("suprize_img"), static_cast<BoostTypes>(type));
        // The stored stock is the one that grows: the bar's count may not have been read from it.
        auto entry = m_boostItems.find(static_cast<BoostTypes>(type));
        std::unique_ptr<Boost> temporary;
        Boost* stock = entry != m_boostItems.end() ? entry->second.counter : nullptr;
        if (!stock) {
            temporary = std::make_unique<Boost>(static_cast<BoostTypes>(type), nullptr,
                                                Boost::KeyFor(static_cast<BoostTypes>(type)));
            stock = temporary.get();
        }
        stock->Load();
        Ulvaris::getInstance()->ReportCustomInventory("Increase", count, type, "GiftFound");
        stock->SetCount(stock->GetCount() + count);
        stock->Save();
    }
    m_paused = true;
    popup->setVisible(true);
    addChild(popup, BasePopUp::kPopupZOrder);
    m_giftPopups.emplace_back(popup);
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    const engine::Vec2 origin = engine::Director::getInstance()->getVisibleOrigin();
    popup->runAction(engine::Sequence::create(
        {engine::EaseBackInOut::create(engine::MoveTo::create(
             0.6f, engine::Vec2(origin.x + visible.width / 2, origin.y + visible.height / 2))),
         engine::DelayTime::create(1.5f), engine::MoveTo::create(0.3f, engine::Vec2(visible.width / 2, 2 * visible.height)),
         engine::CallFunc::create([this, popup] { CloseGiftPopup(popup); })}));
}

void ArcadeLevelLayer::DrawGiftPicture(engine::ui::Widget* place, BoostTypes type) {
    if (!place) return;
    place->removeAllChildrenWithCleanup(true);
    const float h = place->getContentSize().height;
    auto backdrop = [place, h] {
        engine::Sprite* back = engine::Sprite::create("boost_bg.png");
        back->setScale(scaleToHeight(back, h));
        place->addChild(back, 1);
    };
    if (type != BoostMagicBubbles) {
        engine::Sprite* image = engine::Sprite::create(GetBoostImage(type));
        const float scale = scaleToHeight(image, h);
        image->setScale(type == BoostRainbow ? 0.7f * scale : scale);
        place->addChild(image, 2);
        if (type == BoostRainbow) backdrop();
        return;
    }
    // Magic bubbles have no button picture: a red bubble in a spinning, pulsing aura, stars circling it.
    backdrop();
    engine::Sprite* red = engine::Sprite::createWithSpriteFrameName("red.png");
    if (!red) red = engine::Sprite::create("red.png");
    red->setScale(scaleToHeight(red, 0.6 * h));
    place->addChild(red, 2);
    engine::Sprite* aura = engine::Sprite::create(SharedFiles::getInstance()->GetBubbleAuraImage());
    aura->setScale(0.9f * red->getScaleX());
    aura->setOpacity(180);
    aura->runAction(engine::RepeatForever::create(engine::RotateBy::create(0.000005f, 1.f)));
    aura->runAction(engine::RepeatForever::create(
        engine::Sequence::create({engine::ScaleBy::create(1.f, 1.1f), engine::ScaleBy::create(1.f, 1.f / 1.1f)})));
    place->addChild(aura, 3);
    if (circ_stars* stars = circ_stars::createGenerated()) {
        const engine::Size box = red->getBoundingBox().size;
        stars->setPosVar(engine::Vec2(box.width / 5.f, box.height / 5.f));
        stars->setStartRadius(0.3f * box.height);
        stars->setEndRadius(0.3f * box.height);
        stars->setDuration(engine::ParticleSystem::kDurationInfinity);
        place->addChild(stars, 3);
    }
}

void ArcadeLevelLayer::CloseGiftPopup(BasePopUp* popup) {
    auto it = std::find_if(m_giftPopups.begin(), m_giftPopups.end(),
                           [popup](const engine::RefPtr<BasePopUp>& shown) { return shown.get() == popup; });
    if (it == m_giftPopups.end()) return;
    engine::RefPtr<BasePopUp> keep = *it;
    m_giftPopups.erase(it);
    keep->Close({});
    m_paused = false;
}

// --- coins bar, purchases and the out-of-shots offer ---------------------------------------------------

void ArcadeLevelLayer::CreateCoinsBar() {
    if (m_coinsLabel) return;
    PurchaseBoostPopup::CreateCoinsCounter(this, kCoinsBarTag, kCoinsLabelTag, &m_coinsLabel);
}

void ArcadeLevelLayer::MoveCoinsBar(bool shown) { PurchaseBoostPopup::MoveCoinsCounter(getChildByTag(kCoinsBarTag), shown); }

bool ArcadeLevelLayer::AnyScenePopupOpen() const {
    return isOpen(m_outOfShotsPopup) || isOpen(m_boostPurchasePopup.get()) || isOpen(m_exitPopup) ||
           !m_giftPopups.empty();
}

void ArcadeLevelLayer::ShowPurchaseEndPopup(EOnGameEndReason reason) {
    const engine::Director* director = engine::Director::getInstance();
    if (!m_outOfShotsPopup) {
        engine::Texture2D::setDefaultAlphaPixelFormat(engine::PixelFormat::RGBA8888);
        const engine::Size visible = director->getVisibleSize();
        engine::Texture2D::setDefaultAlphaPixelFormat(engine::PixelFormat::RGBA4444);
        BasePopUp* popup = BasePopUp::CreateVertical(
            this, "out_of_bubbles.json", "x_btn", [this, reason] { PurchaseEndPopupClosed(reason); },
            &m_outOfShotsPopup, false, false, false);
        if (!popup) {
            // Without the offer the loss goes on at once.
            PurchaseEndPopupClosed(reason);
            return;
        }
        m_outOfShotsPopup = popup;
        addChild(popup, BasePopUp::kPopupZOrder);
        if (popup->getDimLayer()) popup->getDimLayer()->setVisible(true);
        engine::ui::Widget* root = popup->getRootWidget();
        const float rootHeight = root ? root->getContentSize().height * root->getScaleY() : 0.f;
        popup->m_openPos = engine::Vec2(visible.width / 2,
                                        rootHeight / 2 + static_cast<float>(AdmobHelper::getInstance()->getBannerHeight()));
        popup->m_closedPos = engine::Vec2(popup->m_openPos.x, popup->m_openPos.y - visible.height);
        popup->m_secondaryPos = popup->m_closedPos;
        popup->setPosition(popup->m_closedPos);
    }
    BasePopUp* offer = m_outOfShotsPopup;
    Ulvaris::getInstance()->ReportCustomDisplayCallToAction(
        kMoreShotsSource, "[\"more_shots_for_coins\",\"more_shots_for_video\",\"close\"]");
    if (engine::ui::Widget* buy = offer->getChildByName("outof_buy_btn")) {
        buy->addTouchEventListener(
            [this](engine::Ref* sender, engine::ui::TouchEventType event) { OutOfMovesPurchase(sender, event); });
        buy->setTouchEnabled(true);
    }
    engine::ui::Widget* watch = offer->getChildByName("watch_ads_ico");
    engine::ui::Widget* watchText = offer->getChildByName("watch_ads_txt");
    const bool video = VideoAds::getInstance()->canShow() && m_videosWatched < 3;
    if (watch) {
        if (video) {
            watch->addTouchEventListener(
                [this](engine::Ref* sender, engine::ui::TouchEventType event) { ShowVideoClicked(sender, event); });
        }
        watch->setTouchEnabled(video);
        watch->setVisible(video);
    }
    if (watchText) watchText->setVisible(video);
    if (m_menuButton) m_menuButton->setEnabled(false);
    m_paused = true;
    CloseInGameMenu();
    // The menu's close lets go of the pause: the offer holds it.
    m_paused = true;
    if (m_boostMenu) m_boostMenu->setEnabled(false);
    if (m_mode) m_mode->SetIfTouched(true);
    offer->Open();
    CreateCoinsBar();
    if (m_coinsLabel) m_coinsLabel->setString(std::to_string(Wallet::getInstance()->GetCoinsCount()));
    MoveCoinsBar(true);
}

void ArcadeLevelLayer::OutOfMovesPurchase(engine::Ref*, engine::ui::TouchEventType event) {
    if (event != engine::ui::TouchEventType::Ended) return;
    // Not while it still rises (or leaves).
    if (!m_outOfShotsPopup || m_outOfShotsPopup->getNumberOfRunningActions() > 0) return;
    // One purchase at a time: the button spins and takes no touches until the answer, and the offer
    // stays until then. Let go meanwhile, it would lose the coins the server takes for shots that
    // could no longer be given.
    m_outOfShotsPopup->PurchasingAction("outof_buy_btn");
    m_outOfShotsPopup->SetCloseHeld(true);
    std::weak_ptr<bool> alive = m_alive;
    Wallet::getInstance()->BuyProduct(
        ProductMoreShots,
        [this, alive](ECoinsPurchaseStatus status) {
            if (alive.expired()) return;
            OutOfMovesPurchaseResult(status);
        },
        kMoreShotsSource);
}

void ArcadeLevelLayer::OutOfMovesPurchaseResult(ECoinsPurchaseStatus status) {
    if (m_outOfShotsPopup) {
        m_outOfShotsPopup->SetCloseHeld(false);
        m_outOfShotsPopup->BeforePurchasingAction("outof_buy_btn");
    }
    switch (status) {
        case CoinsPurchaseBought: {
            AddMovesOrTime(5, 10);
            FireballLantern();
            engine::RefPtr<engine::Dictionary> spent = engine::Dictionary::create();
            spent->setObject(engine::String::create("out_of_moves"), "item_name");
            spent->setObject(engine::String::create("gems"), "virtual_currency_name");
            spent->setObject(JsonNumber::create(Wallet::getInstance()->GetProductPrice(ProductMoreShots)), "value");
            Analytics::getInstance()->FirebaseEvent("Spend_virtual_currency", spent.get());
            return;
        }
        case CoinsPurchaseNoConnection:
            if (m_outOfShotsPopup) {
                m_outOfShotsPopup->ShowError("No internet connection.",
                                             "Please check your internet \n connection and try again", false);
            }
            return;
        case CoinsPurchaseNotEnoughCoins:
            if (m_outOfShotsPopup) m_outOfShotsPopup->GetCoins();
            return;
        default: return;
    }
}

void ArcadeLevelLayer::ShowVideoClicked(engine::Ref*, engine::ui::TouchEventType event) {
    if (event != engine::ui::TouchEventType::Ended) return;
    if (RazuzezEvuder::getInstance()->buHasInternetConnection()) {
        VideoAds::getInstance()->AddObserver(this);
        VideoAds::getInstance()->Show(kRewardedZone);
        return;
    }
    if (ErrorPopup* error = ErrorPopup::Create(this, "Failed to show video", "No internet connection", {}, false, true)) {
        error->Open();
    }
}

void ArcadeLevelLayer::VideoAdCompleted(const char* zone, bool skipped) {
    // Another zone's video is not the offer's (the platform reports none: that is the one asked for).
    if (zone && *zone && std::string(zone) != kRewardedZone) return;
    VideoAds::getInstance()->RemoveObserver(this);
    // A video that ends after the offer has gone gives nothing.
    if (!isOpen(m_outOfShotsPopup) || m_outOfShotsPopup->isClosing()) return;
    if (!skipped) {
        ++m_videosWatched;
        AddMovesOrTime(3, 5);
        return;
    }
    if (engine::ui::Widget* panel = m_outOfShotsPopup->getChildByName("TVpanel")) {
        const bool video = VideoAds::getInstance()->canShow();
        if (video) {
            panel->addTouchEventListener(
                [this](engine::Ref* sender, engine::ui::TouchEventType event) { ShowVideoClicked(sender, event); });
        }
        panel->setTouchEnabled(video);
        panel->setVisible(video);
    }
}

void ArcadeLevelLayer::AddMovesOrTime(int moves, int seconds) {
    if (!m_mode || !m_level) return;
    if (m_level->m_limitType == 0) {
        m_mode->SetCurrentMoves(m_mode->GetCurrentMoves() + moves);
    } else if (m_level->m_limitType == 1) {
        m_mode->SetCurrentTime(m_level->m_timeLimit);
        m_level->m_timeLimit += seconds;
    }
    m_outcome = EOutcome::None;
    m_mode->ResumePlay();
    if (isOpen(m_outOfShotsPopup)) m_outOfShotsPopup->Close([this] { MovesAddedPopupClosed(); });
}

void ArcadeLevelLayer::MovesAddedPopupClosed() {
    MoveCoinsBar(false);
    m_paused = false;
    if (m_menuButton) m_menuButton->setEnabled(true);
    if (m_boostMenu) m_boostMenu->setEnabled(true);
}

void ArcadeLevelLayer::PurchaseFailedClosed() {}

void ArcadeLevelLayer::PurchaseEndPopupClosed(EOnGameEndReason reason) {
    Ulvaris::getInstance()->ReportCustomClickedCallToAction(kMoreShotsSource, "EndLevel");
    MoveCoinsBar(false);
    ShowLevelFailed(reason);
}

void ArcadeLevelLayer::OnCoinsCountChanged(Wallet*, const int& count) {
    if (!isOpen(m_outOfShotsPopup) || !m_coinsLabel) return;
    m_coinsLabel->setString(std::to_string(count));
}

void ArcadeLevelLayer::TransactionStatusChanged(const int& product, const ETransactionStatus& status) {
    if (product >= ProductCoinPack1 && product <= ProductCoinPack5) return;
    BasePopUp* concerned = nullptr;
    const bool boostPopup = isOpen(m_boostPurchasePopup.get());
    if (boostPopup) {
        for (auto& [type, item] : m_boostItems) {
            if (item.counter) item.counter->Load();
        }
        m_boostPurchasePopup->Close([this] { BuyBoostClosed(); });
        concerned = m_boostPurchasePopup.get();
    } else {
        concerned = m_starterPackPopup;
    }
    switch (status) {
        case TransactionPurchasing:
            engine::log(engine::LogLevel::Info, "ArcadeLevelLayer", "Transaction: Purchasing %d", product);
            break;
        case TransactionFailed: {
            BasePopUp::Callback closed;
            if (boostPopup) {
                closed = [this] { BuyBoostClosed(); };
            } else {
                closed = [this] { PurchaseFailedClosed(); };
            }
            if (ErrorPopup* error = ErrorPopup::Create(this, "Purchase Failed", "Please try again later", closed, false, true)) {
                error->Open();
            }
            engine::log(engine::LogLevel::Info, "ArcadeLevelLayer", "Transaction: Failed %d", product);
            break;
        }
        case TransactionCancelled:
            engine::log(engine::LogLevel::Info, "ArcadeLevelLayer", "Transaction: Cancelled %d", product);
            // The starter pack may be bought after all, or the offer closed: its buttons work again.
            if (!boostPopup && isOpen(concerned)) concerned->BeforePurchasingAction("buy_btn");
            break;
        case TransactionComplete:
            if (isOpen(concerned)) concerned->CloseWithPresetCallback();
            break;
        default: break;
    }
}

// --- in-game menu, level-goal popup and quitting ---------------------------------------------------------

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
