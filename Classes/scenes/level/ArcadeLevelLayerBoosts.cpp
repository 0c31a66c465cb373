// The arcade scene's boost bar: the lantern buttons with their counters, meters, shines and hint
// arrows, the boost purchase from the bar, and the pictures and reports of the boost shots.
#include "scenes/level/ArcadeLevelLayer.h"

#include "app/SharedConstants.h"
#include "app/SharedFiles.h"
#include "app/SharedMembers.h"
#include "board/ArcadeBubblesMode.h"
#include "board/Ball.h"
#include "board/Boost.h"
#include "codes/BoostTable.h"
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

// Tag of the bar's own fade, so that ShowBoostBar and LanternUpCommon can stop that one action and
// leave a button's other actions running.
constexpr int kBarFadeTag = 100;

// The lower row of lanterns sits this many ball diameters below the cannon's bubble, the upper row
// this many above the lower.
constexpr double kLanternsBelowCannon = 1.25;
// Measured from the lower row, so the two rows lie evenly around the cannon's bubble: with a
// diameter of 40 the lower row is 50 below it and the upper row 100 higher, 50 above it.
constexpr double kLanternRowPitch = 2.5;
// The swap button: this many diameters high, turning once in this many seconds, and pulsing.
constexpr double kSwapHeight = 1.5;
constexpr float kSwapTurn = 4.f;

// The row's lantern key, or null for a boost without a place on the bar.
const char* lanternKey(BoostTypes type) {
    const BoostRow* row = FindBoostRow(type);
    return row ? row->lanternKey : nullptr;
}

}  // namespace

// Needs the buttons to exist already, since a row without one is skipped. It also sets m_lanternY,
// which ReturnLanterns uses later to put the lower row back.
void ArcadeLevelLayer::PlaceLanterns() {
    const float W = window().width;
    const double D = diameter();
    m_lanternY = static_cast<float>(m_myBall->GetSprite()->getPositionY() - kLanternsBelowCannon * D);
    const engine::Rect base = m_cannonBase->getBoundingBox();
    const float L = base.getMinX();
    const float R = base.getMaxX();
    const float upperY = static_cast<float>(m_lanternY + kLanternRowPitch * D);
    for (const BoostRow& row : BoostRows()) {
        auto item = m_boostItems.find(row.type);
        if (item == m_boostItems.end() || !item->second.button || row.slot == BoostSlot::None) continue;
        const bool left = row.slot == BoostSlot::LowerLeft || row.slot == BoostSlot::UpperLeft;
        const bool lower = row.slot == BoostSlot::LowerLeft || row.slot == BoostSlot::LowerRight;
        // Each lantern is centred in the gap between the screen's edge and the cannon's base. On a
        // screen 640 wide with a base from 220 to 420 the left ones stand at x 110 and the right
        // ones at 530.
        item->second.button->setPosition(engine::Vec2(left ? L / 2 : (R + W) / 2, lower ? m_lanternY : upperY));
        // The key is set in OnBoostClicked at the first free shot from this lantern, so a player
        // who has used it once gets no arrow at all. The button is placed first because the arrow
        // takes its position from it.
        if (!engine::UserDefault::getInstance()->getBoolForKey(row.lanternKey, false)) {
            createTutorialArrow(&item->second.arrow, item->second.button);
        }
    }
}

// The button lies on top of the next ball and goes into the boost menu, so enabling or hiding the
// bar acts on it too. Its tag is how SwapButton and ShowBoostBar tell it from the lanterns.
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
    // The pulse changes only opacity and the turn only rotation, so both can run at once. One
    // pulse takes 0.7 + 0.5 + 0.7 + 0.1 = 2 seconds, two for each full turn.
    swap->runAction(engine::RepeatForever::create(
        engine::Sequence::create({engine::FadeTo::create(0.7f, 255), engine::DelayTime::create(0.5f),
                                  engine::FadeTo::create(0.7f, 0), engine::DelayTime::create(0.1f)})));
    m_boostMenu->addChild(swap, 3);
}

// Returns the button only while it can really be tapped: the menu and the button must both be
// visible and enabled, otherwise the result is null.
const engine::Node* ArcadeLevelLayer::SwapButton() const {
    if (!m_boostMenu || !m_boostMenu->isEnabled() || !m_boostMenu->isVisible()) return nullptr;
    auto* swap = dynamic_cast<engine::MenuItem*>(m_boostMenu->getChildByTag(kSwapButtonTag));
    return swap && swap->isVisible() && swap->isEnabled() ? swap : nullptr;
}

// Looks in the map filled by AddCounter, not in the bar's items, so a counter can be found even
// for a boost that has no button.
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
    auto it = m_boostItems.find(type);
    return it == m_boostItems.end() ? nullptr : it->second.meter;
}

engine::Sprite* ArcadeLevelLayer::GetArrow(BoostTypes type) const {
    auto it = m_boostItems.find(type);
    return it == m_boostItems.end() ? nullptr : it->second.arrow;
}

// m_counterStore owns the counter; m_counters and the bar's items hold plain pointers to it. They
// stay valid when the vector grows, because only the unique_ptrs move, but removing a counter from
// the store would leave them dangling.
Boost* ArcadeLevelLayer::AddCounter(BoostTypes type) {
    m_counterStore.push_back(std::make_unique<Boost>(type, this, Boost::KeyFor(type)));
    Boost* counter = m_counterStore.back().get();
    counter->Load();
    m_counters[type] = counter;
    return counter;
}

// Creates the counter, button, plus sign, meter and shine of one boost and records them in
// m_boostItems. The button is handed back through items for the caller's menu, and its place comes
// later from PlaceLanterns.
void ArcadeLevelLayer::makeBoostButton(BoostTypes type, float u, std::vector<engine::MenuItem*>& items) {
    // Only a boost with a lantern's pictures has a button on the bar.
    const BoostRow* row = FindBoostRow(type);
    if (!row || row->slot == BoostSlot::None) return;
    engine::Sprite* picture = engine::Sprite::create(row->button);
    Boost* counter = AddCounter(type);
    const float w = picture->getContentSize().width;
    // Makes the picture 0.48 u wide: with u 200 and a picture of 160 the scale is 96 / 160 = 0.6.
    // A picture without width gets 1 instead of a division by zero. The member keeps the last
    // built button's scale, and LanternUpCommon applies it to every lantern, so the pictures need
    // equal widths.
    m_boostItemScale = w > 0.f ? (u / 2.5f) * 2.f * 0.6f / w : 1.f;
    ZerarozIvivirOdevIvod* button = ZerarozIvivirOdevIvod::menuWithSprites(
        picture, engine::Sprite::create(row->button), m_boostItemScale, m_boostItemScale,
        [this](engine::Ref* sender) { BoostItemClicked(sender); }, true);
    // The tag carries the boost type; OnBoostClicked and BuyBoostClosed read it back from the menu
    // item.
    button->setTag(type);
    engine::Sprite* shine = engine::Sprite::create(row->shine);
    // The shine is 2.5 times as wide as the scaled button: 160 at scale 0.6 gives 96, so the shine
    // is 240 wide. It has no parent yet; LanternUpCommon adds it to the layer when the lantern
    // lights.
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
    engine::ProgressTimer* meter = engine::ProgressTimer::create(engine::Sprite::create(row->meter));
    meter->setType(engine::ProgressTimer::Type::Bar);
    // Only the height changes with the percentage, and the midpoint on the lower edge makes the
    // meter fill from the bottom up.
    meter->setBarChangeRate(engine::Vec2(0.f, 1.f));
    meter->setMidpoint(engine::Vec2(0.5f, 0.f));
    meter->setPercentage(0.f);
    meter->setPosition(engine::Vec2(button->getContentSize().width / 2, button->getContentSize().height / 2));
    meter->setScale(scaleToWidth(meter, button->getContentSize().width));
    button->addChild(meter);
    // The arrow stays null until PlaceLanterns makes one. The -0.07 is a share of the shine's
    // height and counts only for rows that ask for a shine offset.
    m_boostItems[type] = SInnerBoostStruct{counter, shine, button, -0.07f, meter, nullptr};
    // Lets the plus sign and the meter, which are children of the button, fade together with it
    // when the bar is shown or hidden.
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

// The play state hands out a pointer to the flag; a null pointer counts as not charged.
bool ArcadeLevelLayer::LanternCharged(BoostTypes type) {
    const bool* charged = m_play->LanternCharge(type);
    return charged && *charged;
}

// A tap passes its button, which is remembered. With fromCode the sender is ignored and the
// remembered button is used again, which is how BuyBoostClosed arms a boost that has just been
// bought.
void ArcadeLevelLayer::OnBoostClicked(engine::Ref* sender, bool fromCode) {
    if (!fromCode) m_lastBoostItem = dynamic_cast<engine::MenuItem*>(sender);
    if (!m_lastBoostItem || !m_mode) return;
    const auto type = static_cast<BoostTypes>(m_lastBoostItem->getTag());
    auto entry = m_boostItems.find(type);
    Boost* stock = entry == m_boostItems.end() ? nullptr : entry->second.counter;
    const bool charged = LanternCharged(type);
    // With neither stock nor charge a tap leads to the purchase. A call from code just ends, so
    // closing the purchase popup cannot open it again.
    if (!(stock && stock->GetCount() > 0) && !charged) {
        if (!fromCode) OpenBoostPurchase(type);
        return;
    }
    const BoostRow* row = FindBoostRow(type);
    if (!row) return;
    switch (row->arming) {
        case BoostArming::Lantern: {
            // A refused arming leaves the bar, the charge and the meter as they were.
            if (!m_mode->ArmBoost(type, charged)) return;
            if (!charged) {
                HideBoostBar();
                return;
            }
            // A free shot from the lantern: the lantern goes out, the bar stays.
            engine::Sprite* arrow = GetArrow(type);
            engine::UserDefault* store = engine::UserDefault::getInstance();
            if (arrow && !store->getBoolForKey(row->lanternKey, false)) {
                // From now on PlaceLanterns makes no arrow for this boost and LightLantern does
                // not show an existing one.
                store->setBoolForKey(row->lanternKey, true);
                arrow->setVisible(false);
            }
            // The flag must go out with the picture: while it is set, LightLantern returns at once
            // and ShowCharge leaves the meter alone, so the lantern could not be charged again.
            if (bool* lit = m_play->LanternCharge(type)) *lit = false;
            if (engine::ProgressTimer* meter = GetMeter(type)) {
                // A fill still running would otherwise go on raising the meter after it is set to
                // 0.
                meter->stopAllActions();
                meter->setPercentage(0.f);
            }
            LanternUpCommon(type, false);
            return;
        }
        // These boosts pass false for the charge, and the bar goes away only once the mode has
        // accepted the boost.
        case BoostArming::Aimed:
            if (m_mode->ArmBoost(type, false)) HideBoostBar();
            return;
        // The bar stays up here, whether or not the mode accepts the boost.
        case BoostArming::Instant: m_mode->ArmBoost(type, false); return;
    }
}

// Pauses play and locks the bar until BuyBoostClosed, the popup's closing callback, undoes both.
// The popup is built once and kept; later calls only change its product.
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

// Items are enabled or disabled at once while the lanterns take 0.1 seconds to fade, so a lantern
// that is fading out no longer takes taps.
void ArcadeLevelLayer::ShowBoostBar(bool shown) {
    if (m_boostMenu) {
        for (engine::Node* child : m_boostMenu->getChildren()) {
            auto* item = dynamic_cast<engine::MenuItem*>(child);
            if (!item) continue;
            if (item->getTag() == kSwapButtonTag) {
                // The swap button is switched by visibility because its endless pulse keeps
                // setting its opacity and would override a fade.
                item->setVisible(shown);
            } else {
                // Without this, a quick hide and show would leave two fades pulling the opacity in
                // opposite directions.
                item->stopActionByTag(kBarFadeTag);
                engine::Action* fade = engine::FadeTo::create(0.1f, shown ? 255 : 0);
                fade->setTag(kBarFadeTag);
                item->runAction(fade);
            }
            item->setEnabled(shown);
        }
    }
    // The shines hang on the layer, not on the buttons, so the buttons' fade does not reach them.
    // The shine of an unlit lantern has no parent, so setting it visible draws nothing.
    for (auto& [type, item] : m_boostItems) {
        if (item.button && item.meter) item.meter->setVisible(shown);
        if (item.shine) item.shine->setVisible(shown);
    }
}

void ArcadeLevelLayer::OnCountChanged(Boost* boost, int) {
    // makeBoostButton raises this flag while it sets a counter to 0; without the check that 0
    // could be saved over the stored stock.
    if (m_resettingStocks || !boost) return;
    // The counter saved is the one the bar holds for this type, so a change to a boost without a
    // bar entry is not stored here.
    auto it = m_boostItems.find(boost->GetType());
    if (it != m_boostItems.end() && it->second.counter) it->second.counter->Save();
}

void ArcadeLevelLayer::BuyBoost(int product) {
    // The purchase has to be booked before the popup closes, because BuyBoostClosed looks at the
    // stock to decide whether to arm the boost.
    TransactionStatusChanged(product, TransactionComplete);
    if (m_boostPurchasePopup) m_boostPurchasePopup->Close({});
}

// Ends the pause and unlocks the bar, also when the popup could not be built. If the last tapped
// boost now has stock it is armed straight away; closing without buying leaves the count at 0 and
// nothing more happens.
void ArcadeLevelLayer::BuyBoostClosed() {
    m_paused = false;
    if (m_boostMenu) m_boostMenu->setEnabled(true);
    if (!m_lastBoostItem) return;
    auto it = m_boostItems.find(static_cast<BoostTypes>(m_lastBoostItem->getTag()));
    if (it != m_boostItems.end() && it->second.counter && it->second.counter->GetCount() > 0) {
        OnBoostClicked(nullptr, true);
    }
}

// The continuation runs when the popup closes, or at once if the popup cannot be built, so the
// caller's flow goes on either way.
void ArcadeLevelLayer::OpenBoostUnlockPopupInLevel(const BoostTypes& type, std::function<void()> continuation) {
    // The default format applies to textures created from here on, so it is raised just for
    // loading the popup and set to the 16-bit one right after.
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
            // The check for closing keeps a second tap during the closing from starting it again.
            if (event == engine::ui::TouchEventType::Ended && !popup->isClosing()) popup->CloseWithPresetCallback();
        });
    }
    if (engine::ui::Widget* shine = popup->getChildByName("boost_shine")) {
        shine->runAction(engine::RepeatForever::create(engine::RotateBy::create(1.f, 20.f)));
    }
    // Only a boost that unlocks in a level is named here.
    const BoostRow* row = FindBoostRow(type);
    std::string text;
    if (row && row->unlockedKey) {
        // The unlock is recorded as soon as the popup is built, not when the player closes it. For
        // a boost without this key the text stays empty and both labels are cleared.
        engine::UserDefault::getInstance()->setBoolForKey(row->unlockedKey, true);
        text = row->title;
    }
    for (const char* name : {"text_front", "text_back"}) {
        if (auto* label = dynamic_cast<engine::ui::Text*>(popup->getChildByName(name))) label->setString(text);
    }
    if (engine::ui::Widget* place = popup->getChildByName("boost_img")) {
        engine::Sprite* image = engine::Sprite::create(GetBoostImage(type));
        const engine::Size size = place->getContentSize();
        image->setScale(scaleToHeight(image, size.height));
        // Slightly left of and above the centre: in a place of 200 by 200 the picture sits at (97,
        // 106).
        image->setPosition(engine::Vec2(size.width / 2 - 0.015f * size.width, size.height / 2 + 0.03f * size.height));
        place->addChild(image);
    }
    if (SharedMembers::getInstance()->GetIfSound()) engine::AudioEngine::getInstance()->playEffect(SharedFiles::getInstance()->GetBoostUnlockedSound());
    addChild(popup, BasePopUp::kPopupZOrder);
    popup->Open();
}

// Resets only what is drawn; the charge flags in the play state are not touched here.
void ArcadeLevelLayer::PutLanternsOut() {
    for (auto& [type, item] : m_boostItems) {
        if (item.meter) item.meter->setPercentage(0.f);
        LanternUpCommon(type, false);
        if (item.arrow) item.arrow->setVisible(false);
    }
}

// Puts only the lower row back, with the same x positions as PlaceLanterns and the height it
// stored, so PlaceLanterns must have run before. The upper row is left where it is.
void ArcadeLevelLayer::ReturnLanterns() {
    const engine::Rect base = m_cannonBase->getBoundingBox();
    for (const BoostRow& row : BoostRows()) {
        ZerarozIvivirOdevIvod* button = GetBoostButton(row.type);
        if (!button) continue;
        if (row.slot == BoostSlot::LowerLeft) button->setPosition(engine::Vec2(base.getMinX() / 2, m_lanternY));
        if (row.slot == BoostSlot::LowerRight) {
            button->setPosition(engine::Vec2((base.getMaxX() + window().width) / 2, m_lanternY));
        }
    }
}

void ArcadeLevelLayer::ShowCharge(BoostTypes type, bool charged, int count, int threshold) {
    engine::ProgressTimer* meter = GetMeter(type);
    // A lit lantern's meter stays full.
    if (!GetBoostButton(type) || !meter || charged) return;
    // Stops the previous fill so that the new one starts from the height reached so far. A count
    // of 3 with a threshold of 4 fills the meter to 75; the threshold must not be 0.
    meter->stopAllActions();
    meter->runAction(engine::ProgressTo::create(0.2f, 100.f * static_cast<float>(count) / static_cast<float>(threshold)));
}

// The base layer gets the count in any case, even when the lantern is lit and its meter ignores
// it. The two methods below work in the same way with their own flag and threshold.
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

// The flag is a reference into the play state, so setting it here is what makes the next tap a
// free shot. The early return keeps a lantern that is already lit from starting its fades and
// shine anew.
void ArcadeLevelLayer::LightLantern(BoostTypes type, bool& charged) {
    if (charged) return;
    charged = true;
    LanternUpCommon(type, true);
    engine::Sprite* arrow = GetArrow(type);
    // The arrow appears only until the player has once taken a free shot from this lantern.
    if (arrow && !engine::UserDefault::getInstance()->getBoolForKey(lanternKey(type), false)) arrow->setVisible(true);
}

void ArcadeLevelLayer::FireballLantern() { LightLantern(BoostFireball, m_play->m_fireballCharged); }

void ArcadeLevelLayer::BombLantern() {
    engine::ProgressTimer* meter = GetMeter(BoostBomb);
    // Unlike the other three lanterns, the bomb's is not charged at all when it has no button or
    // meter. The flag is tested before LightLantern sets it, so a lit lantern's meter is not
    // animated again.
    if (!GetBoostButton(BoostBomb) || !meter || m_play->m_bombCharged) return;
    meter->stopAllActions();
    // The bomb's meter runs straight to full instead of following a count.
    meter->runAction(engine::ProgressTo::create(0.25f, 100.f));
    LightLantern(BoostBomb, m_play->m_bombCharged);
}

void ArcadeLevelLayer::MultiColorLantern() { LightLantern(BoostMulticolor, m_play->m_multiColorCharged); }

void ArcadeLevelLayer::DeathRowLantern() { LightLantern(BoostDeathRow, m_play->m_deathRowCharged); }

// Changes only the look of a lantern: size, plus sign and shine. The charge flag is up to the
// callers, LightLantern and OnBoostClicked among them.
void ArcadeLevelLayer::LanternUpCommon(const BoostTypes& type, bool up) {
    auto it = m_boostItems.find(type);
    if (it == m_boostItems.end() || !it->second.button) return;
    ZerarozIvivirOdevIvod* button = it->second.button;
    engine::Sprite* shine = it->second.shine.get();
    // A bar fade still under way would go on changing the button's opacity after the lantern has
    // switched.
    button->stopActionByTag(kBarFadeTag);
    if (shine) shine->setVisible(up);
    engine::Node* plus = button->getChildByTag(kPlusLanternTag);
    if (up) {
        // A lit lantern is drawn 1.3 times as large: a scale of 0.6 becomes 0.78. The other branch
        // sets the plain scale again.
        button->setBaseScale(1.3f * m_boostItemScale, 1.3f * m_boostItemScale);
        if (plus) plus->runAction(engine::FadeOut::create(1.f));
        if (shine) {
            if (!shine->getParent()) addChild(shine, 2);
            const engine::Vec2 at = button->getPosition();
            const BoostRow* row = FindBoostRow(type);
            // The bounding box already includes the scale, so the offset follows the drawn size: a
            // shine 240 high with -0.07 sits 16.8 below the button's centre.
            shine->setPosition(row && row->shineOffset
                                   ? engine::Vec2(at.x, at.y + shine->getBoundingBox().size.height * it->second.shineOffset)
                                   : at);
            // Lighting the lantern again while its shine is still up would otherwise run two
            // pulses on one sprite.
            shine->stopAllActions();
            shine->runAction(engine::RepeatForever::create(
                engine::Sequence::create({engine::FadeTo::create(0.7f, 255), engine::DelayTime::create(0.5f),
                                          engine::FadeTo::create(0.7f, 0), engine::DelayTime::create(0.1f)})));
        }
    } else {
        button->setBaseScale(m_boostItemScale, m_boostItemScale);
        if (plus) plus->runAction(engine::FadeIn::create(1.f));
        // Removal with cleanup also ends the endless pulse. The item keeps its own hold on the
        // sprite, so the next lighting can add it again.
        if (shine && shine->getParent()) shine->removeFromParentAndCleanup(true);
    }
    button->ResetAnimation();
}

void ArcadeLevelLayer::update(float dt) {
    LevelLayer::update(dt);
    // A lit lantern's shine stays centred on its button, but one placed off it.
    for (auto& [type, item] : m_boostItems) {
        // Only a lit lantern's shine has a parent, so the others are passed over.
        if (!item.shine || !item.shine->getParent() || !item.button) continue;
        const BoostRow* row = FindBoostRow(type);
        if (row && row->shineOffset) continue;
        item.shine->setPosition(item.button->getPosition());
    }
}

// The arrow is made hidden beside its button and handed back through the pointer; LightLantern
// shows it later. If either argument is null nothing is created.
void ArcadeLevelLayer::createTutorialArrow(engine::Sprite** arrow, ZerarozIvivirOdevIvod* button) {
    if (!arrow || !button) return;
    const double D = diameter();
    engine::Sprite* sprite = engine::Sprite::create("tutorial_arrow.png");
    const float scale = scaleToWidth(sprite, 1.25 * D);
    sprite->setScale(scale);
    const engine::Vec2 at = button->getPosition();
    // The arrow goes on the side towards the middle of the screen; a button exactly in the middle
    // counts as left.
    const bool left = at.x <= window().width / 2;
    const float s = left ? 1.f : -1.f;
    if (left) {
        // The negative scale mirrors the picture for the left side. It has to follow setScale,
        // which would overwrite it.
        sprite->setScaleX(-scale);
        sprite->setRotation(-135.f);
        // With a diameter of 40 and a button at (110, 200) the arrow stands at (160, 260); on the
        // right the x offset is subtracted instead.
        sprite->setPosition(engine::Vec2(static_cast<float>(at.x + 1.25 * D), static_cast<float>(at.y + 1.5 * D)));
    } else {
        sprite->setRotation(135.f);
        sprite->setPosition(engine::Vec2(static_cast<float>(at.x - 1.25 * D), static_cast<float>(at.y + 1.5 * D)));
    }
    sprite->setVisible(false);
    addChild(sprite, 10);
    // Read after scaling and rotation, so the step is a tenth of the drawn size: a box of 60 by 60
    // gives (6, 6) on the left and (-6, 6) on the right, both away from the button.
    const engine::Size box = sprite->getBoundingBox().size;
    const engine::Vec2 step(0.1f * box.width * s, 0.1f * box.height);
    // The slow move out and the quick move back cancel each other exactly, so the arrow does not
    // drift however long it runs.
    sprite->runAction(engine::RepeatForever::create(engine::Sequence::create(
        {engine::MoveBy::create(0.9f, step), engine::MoveBy::create(0.25f, engine::Vec2(-step.x, -step.y))})));
    *arrow = sprite;
}
