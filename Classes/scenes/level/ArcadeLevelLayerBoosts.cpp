// The arcade scene's boost bar: the lantern buttons with their counters, meters, shines and hint
// arrows, the boost purchase from the bar, and the pictures and reports of the boost shots.
#include "scenes/level/ArcadeLevelLayer.h"

#include "app/SharedConstants.h"
#include "app/SharedFiles.h"
#include "app/SharedMembers.h"
#include "board/ArcadeBubblesMode.h"
#include "board/Ball.h"
#include "board/Boost.h"
#include "engine/AudioEngine.h"
#include "engine/DelayTime.h"
#include "engine/FadeIn.h"
#include "engine/FadeOut.h"
#include "engine/FadeTo.h"
#include "engine/MoveBy.h"
#include "engine/ProgressTo.h"
#include "engine/RepeatForever.h"
#include "engine/RotateBy.h"
#include "engine/Sequence.h"
#include "engine/Texture2D.h"
#include "engine/UserDefault.h"
#include "engine/ui/Text.h"
#include "services/Achievements.h"
#include "services/InAppPurchases.h"
#include "services/Ulvaris.h"
#include "ui/BasePopUp.h"
#include "ui/ZerarozIvivirOdevIvod.h"

namespace {

constexpr int kBarFadeTag = 100;

// The lower row of lanterns sits this many ball diameters below the cannon's bubble, the upper row
// this many above the lower.
constexpr double kLanternsBelowCannon = 1.25;
constexpr double kLanternRowPitch = 2.5;
// The swap button: this many diameters high, turning once in this many seconds, and pulsing.
constexpr double kSwapHeight = 1.5;
constexpr float kSwapTurn = 4.f;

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

const char* lanternKey(BoostTypes type) {
    switch (type) {
        case BoostBomb: return "pressed_on_bomb_lantern";
        case BoostFireball: return "pressed_on_fireball_lantern";
        case BoostMulticolor: return "pressed_on_multicolor_lantern";
        case BoostDeathRow: return "pressed_on_deathrow_lantern";
        default: return nullptr;
    }
}

}  // namespace

void ArcadeLevelLayer::PlaceLanterns() {
    const float W = window().width;
    const double D = diameter();
    m_lanternY = static_cast<float>(m_myBall->GetSprite()->getPositionY() - kLanternsBelowCannon * D);
    const engine::Rect base = m_cannonBase->getBoundingBox();
    const float L = base.getMinX();
    const float R = base.getMaxX();
    const float upperY = static_cast<float>(m_lanternY + kLanternRowPitch * D);
    const struct {
        ZerarozIvivirOdevIvod* button;
        engine::Sprite** arrow;
        engine::Vec2 at;
        BoostTypes type;
    } lanterns[] = {
        {m_bombItem, &m_bombArrow, engine::Vec2(L / 2, m_lanternY), BoostBomb},
        {m_fireballItem, &m_fireballArrow, engine::Vec2((R + W) / 2, m_lanternY), BoostFireball},
        {m_multiColorItem, &m_multiColorArrow, engine::Vec2(L / 2, upperY), BoostMulticolor},
        {m_deathRowItem, &m_deathRowArrow, engine::Vec2((R + W) / 2, upperY), BoostDeathRow},
    };
    for (const auto& lantern : lanterns) {
        if (!lantern.button) continue;
        lantern.button->setPosition(lantern.at);
        if (!engine::UserDefault::getInstance()->getBoolForKey(lanternKey(lantern.type), false)) {
            createTutorialArrow(lantern.arrow, lantern.button);
        }
    }
}

void ArcadeLevelLayer::BuildSwapButton() {
    engine::Sprite* swapPicture = engine::Sprite::create("swap_bomb_tamsilo.png");
    const float swapScale = scaleToHeight(swapPicture, kSwapHeight * diameter());
    ZerarozIvivirOdevIvod* swap = ZerarozIvivirOdevIvod::menuWithSprites(
        swapPicture, engine::Sprite::create("swap_bomb_tamsilo.png"), swapScale, swapScale,
        [this](engine::Ref*) {
            if (m_mode) m_mode->swap();
        },
        true);
    swap->setTag(kSwapButtonTag);
    swap->setPosition(m_nextBall->GetSprite()->getPosition());
    swap->runAction(engine::RepeatForever::create(engine::RotateBy::create(kSwapTurn, 360.f)));
    swap->runAction(engine::RepeatForever::create(
        engine::Sequence::create({engine::FadeTo::create(0.7f, 255), engine::DelayTime::create(0.5f),
                                  engine::FadeTo::create(0.7f, 0), engine::DelayTime::create(0.1f)})));
    m_boostMenu->addChild(swap, 3);
}

const engine::Node* ArcadeLevelLayer::SwapButton() const {
    if (!m_boostMenu || !m_boostMenu->isEnabled() || !m_boostMenu->isVisible()) return nullptr;
    auto* swap = dynamic_cast<engine::MenuItem*>(m_boostMenu->getChildByTag(kSwapButtonTag));
    return swap && swap->isVisible() && swap->isEnabled() ? swap : nullptr;
}

Boost* ArcadeLevelLayer::GetBoostCounter(BoostTypes type) const {
    auto it = m_counters.find(type);
    return it == m_counters.end() ? nullptr : it->second;
}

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

Boost* ArcadeLevelLayer::AddCounter(BoostTypes type) {
    m_counterStore.push_back(std::make_unique<Boost>(type, this, Boost::KeyFor(type)));
    Boost* counter = m_counterStore.back().get();
    counter->Load();
    m_counters[type] = counter;
    return counter;
}

void ArcadeLevelLayer::makeBoostButton(BoostTypes type, float u, std::vector<engine::MenuItem*>& items) {
    engine::Sprite* picture = engine::Sprite::create(buttonImage(type));
    Boost* counter = AddCounter(type);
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
    button->setCascadeOpacityEnabled(true);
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
                case BoostBomb: m_play->m_bombCharged = false; break;
                case BoostFireball: m_play->m_fireballCharged = false; break;
                case BoostMulticolor: m_play->m_multiColorCharged = false; break;
                default: m_play->m_deathRowCharged = false; break;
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

void ArcadeLevelLayer::HideCancelBoost() {
    // A winning shot's turn ends after the win has taken the bar away; a lit lantern's shine would
    // come back with it and stay until Next.
    if (m_gameFeatures) ShowBoostBar(true);
}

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
    if (SharedMembers::getInstance()->GetIfSound()) engine::AudioEngine::getInstance()->playEffect(SharedFiles::getInstance()->GetBoostUnlockedSound());
    addChild(popup, BasePopUp::kPopupZOrder);
    popup->Open();
}

void ArcadeLevelLayer::PutLanternsOut() {
    for (engine::ProgressTimer* meter : {m_fireballMeter, m_bombMeter, m_multiColorMeter, m_deathRowMeter}) {
        if (meter) meter->setPercentage(0.f);
    }
    for (BoostTypes type : {BoostBomb, BoostFireball, BoostMulticolor, BoostDeathRow}) LanternUpCommon(type, false);
    for (engine::Sprite* arrow : {m_fireballArrow, m_bombArrow, m_multiColorArrow, m_deathRowArrow}) {
        if (arrow) arrow->setVisible(false);
    }
}

void ArcadeLevelLayer::ReturnLanterns() {
    const engine::Rect base = m_cannonBase->getBoundingBox();
    if (m_bombItem) m_bombItem->setPosition(engine::Vec2(base.getMinX() / 2, m_lanternY));
    if (m_fireballItem) m_fireballItem->setPosition(engine::Vec2((base.getMaxX() + window().width) / 2, m_lanternY));
}

void ArcadeLevelLayer::ShowCharge(BoostTypes type, bool charged, int count, int threshold) {
    engine::ProgressTimer* meter = GetMeter(type);
    // A lit lantern's meter stays full.
    if (!GetBoostButton(type) || !meter || charged) return;
    meter->stopAllActions();
    meter->runAction(engine::ProgressTo::create(0.2f, 100.f * static_cast<float>(count) / static_cast<float>(threshold)));
}

void ArcadeLevelLayer::DrawBurstSequence(int count) {
    ShowCharge(BoostFireball, m_play->m_fireballCharged, count, SharedConstants::getInstance()->BurstSeqToFireball());
    LevelLayer::DrawBurstSequence(count);
}

void ArcadeLevelLayer::DrawMultiColorSequence(int count) {
    ShowCharge(BoostMulticolor, m_play->m_multiColorCharged, count, SharedConstants::getInstance()->BurstSeqToMultiColor());
    LevelLayer::DrawMultiColorSequence(count);
}

void ArcadeLevelLayer::DrawDeathRowSequence(int count) {
    ShowCharge(BoostDeathRow, m_play->m_deathRowCharged, count, SharedConstants::getInstance()->BurstSeqToDeathRow());
    LevelLayer::DrawDeathRowSequence(count);
}

void ArcadeLevelLayer::LightLantern(BoostTypes type, bool& charged) {
    if (charged) return;
    charged = true;
    LanternUpCommon(type, true);
    engine::Sprite* arrow = GetArrow(type);
    if (arrow && !engine::UserDefault::getInstance()->getBoolForKey(lanternKey(type), false)) arrow->setVisible(true);
}

void ArcadeLevelLayer::FireballLantern() { LightLantern(BoostFireball, m_play->m_fireballCharged); }

void ArcadeLevelLayer::BombLantern() {
    if (!m_bombItem || m_play->m_bombCharged) return;
    m_bombMeter->stopAllActions();
    m_bombMeter->runAction(engine::ProgressTo::create(0.25f, 100.f));
    LightLantern(BoostBomb, m_play->m_bombCharged);
}

void ArcadeLevelLayer::MultiColorLantern() { LightLantern(BoostMulticolor, m_play->m_multiColorCharged); }

void ArcadeLevelLayer::DeathRowLantern() { LightLantern(BoostDeathRow, m_play->m_deathRowCharged); }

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
