// The level map's other popups: the game services, the gift, the daily bonus, the level's goal, the
// rewarded video, the exit popup with its more games, and the rating panel.
#include "scenes/frontend/LevelsMapLayer.h"

#include <algorithm>
#include <initializer_list>
#include <tuple>
#include <utility>

#include "codes/BoostTable.h"
#include "app/FBUserDefault.h"
#include "app/SharedFiles.h"
#include "app/SharedMembers.h"
#include "codes/BoardCodes.h"
#include "board/LevelInitializer.h"
#include "effects/circ_stars.h"
#include "engine/AudioEngine.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/RepeatForever.h"
#include "engine/RotateBy.h"
#include "engine/ScaleBy.h"
#include "engine/Sequence.h"
#include "engine/SpriteFrameCache.h"
#include "engine/UserDefault.h"
#include "engine/ui/Button.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ImageView.h"
#include "levels/LevelsFactory.h"
#include "scenes/frontend/MapScreen.h"
#include "services/Achievements.h"
#include "services/AdmobHelper.h"
#include "services/Analytics.h"
#include "services/CrossPromoter.h"
#include "services/CrossPromoterScene.h"
#include "services/GameCenter.h"
#include "services/GooglePlayServices.h"
#include "services/InAppPurchases.h"
#include "services/RazuzezEvuder.h"
#include "services/Ulvaris.h"
#include "services/VideoAds.h"
#include "services/Wallet.h"
#include "ui/BasePopUp.h"
#include "ui/ErrorPopup.h"
#include "ui/WidgetUtils.h"

using engine::Vec2;
using engine::ui::TouchEventType;
using map_screen::kLogTag;
using map_screen::setFormat;
using map_screen::formatted;

namespace {

using TouchHandler = void (LevelsMapLayer::*)(engine::Ref*, TouchEventType);

// Each named button of the popup takes touches, pulses while idle and runs its handler on the map.
void listenPulsing(BasePopUp* popup, LevelsMapLayer* map,
                   std::initializer_list<std::pair<const char*, TouchHandler>> buttons) {
    // Names come from the layout file, so a button that is absent or of another widget type is
    // passed over and the rest still get their listeners. The listener holds the plain map
    // pointer, which means the map has to outlive the popup.
    for (const auto& [name, handler] : buttons) {
        auto* button = dynamic_cast<engine::ui::Button*>(popup->getChildByName(name));
        if (!button) continue;
        button->setTouchEnabled(true);
        button->setIdlePulseEnabled(true);
        // A structured binding cannot be captured by a lambda before C++20, hence the plain copy
        // of the member pointer. Copying also keeps the listener independent of the initializer
        // list, which is gone once this call returns.
        TouchHandler h = handler;
        button->addTouchEventListener([map, h](engine::Ref* sender, TouchEventType type) { (map->*h)(sender, type); });
    }
}

}  // namespace

// --- The game-services popup ---

namespace {

// The display report and the click reports share these three strings, so a click can be matched to
// the dialog and button that were shown. Changing one changes what is sent from both places.
constexpr const char* kGameServicesReport = "GooglePlayServices";
constexpr const char* kAchievementsDetail = "Acievements";
constexpr const char* kLeaderboardDetail = "Leaderboard";

}  // namespace

// Builds the popup on first use and afterwards opens the one that m_gameServicesPopup still holds.
// The address of that field is handed to the popup at creation, so the field must not move or be
// reused for another popup.
void LevelsMapLayer::GooglePlayServicesClicked(engine::Ref*) {
    if (!m_gameServicesPopup) {
        setFormat(engine::PixelFormat::RGBA8888);
        m_gameServicesPopup = BasePopUp::CreateHorizontal(
            this, kGameServicesLayout, "x_btn", Unlocking(), &m_gameServicesPopup, false, false);
        if (!m_gameServicesPopup) return;
        addChild(m_gameServicesPopup, BasePopUp::kPopupZOrder);
        listenPulsing(m_gameServicesPopup, this,
                      {{"achievements_btn", &LevelsMapLayer::AchievementsPressed},
                       {"leaderboard_btn", &LevelsMapLayer::LeaderBoardPressed}});
        // The button names go out as a JSON array of two strings. This sits inside the creation
        // branch, so the display is reported when the popup is built and not when an existing one
        // is opened again.
        const std::string shown = std::string("[\"") + kAchievementsDetail + "\", \"" + kLeaderboardDetail + "\"]";
        Ulvaris::getInstance()->ReportCustomDisplayCallToAction(kGameServicesReport, shown.c_str());
    }
    m_gameServicesPopup->Open(LevelsMapLayer::Locking());
}

void LevelsMapLayer::AchievementsPressed(engine::Ref*, TouchEventType type) {
    // A touch listener hears several phases of one tap. Acting on Ended alone gives one report and
    // one opening per tap; the other button handlers here filter in the same way.
    if (type != TouchEventType::Ended) return;
    Ulvaris::getInstance()->ReportCustomClickedCallToAction(kGameServicesReport, kAchievementsDetail);
    GameCenter::ShowAchievements();
}

void LevelsMapLayer::LeaderBoardPressed(engine::Ref*, TouchEventType type) {
    if (type != TouchEventType::Ended) return;
    Ulvaris::getInstance()->ReportCustomClickedCallToAction(kGameServicesReport, kLeaderboardDetail);
    GameCenter::ShowLeaderBoards();
}

// --- The gift popup ---

namespace {

// The coin gift has no kind of its own and borrows the value of a boost. A gift with this kind is
// therefore read as coins both in giftText and in the choice of picture, never looked up in the
// boost table.
constexpr int kCoinsGift = BoostDeathRow;

// The line the gift popup shows, publishing the unlock achievement of the boosts that have one.
std::string giftText(int kind, int ticketIndex, int ticketCount, int coins) {
    // The order of the tests decides the text: a ticket wins over coins, and coins win over a
    // boost. Only the sign of ticketIndex matters here, with a negative value meaning no ticket.
    // For example, index 0 with count 3 gives "You earned 3 tickets", whatever the kind and coins
    // are.
    if (ticketIndex >= 0) {
        if (ticketCount == 1) return "You earned a ticket\nfor the next episode";
        if (ticketCount >= 2) return formatted("You earned %d tickets\nfor the next episode", ticketCount);
        return "";
    }
    if (kind == kCoinsGift) return formatted("You found %d coins", coins);
    if (coins >= 1) return formatted("You earned %d coins", coins);
    const BoostRow* row = FindBoostRow(static_cast<BoostTypes>(kind));
    // Reached only for a real boost, as tickets and coins have returned above. Because of this
    // side effect giftText should run once per gift; OpenBoostUnlockPopup keeps the result and
    // uses it for both labels.
    if (row && row->unlockAchievement) Achievements::getInstance()->publishAchievement(*row->unlockAchievement);
    return row ? row->title : "";
}

// Shows nothing but what is added next: the layout's picture and any child but its renderer go.
void clearPicture(engine::ui::ImageView* image) {
    image->removeTexture();
    // The children are copied first because removing one changes the list being walked. The
    // virtual renderer is spared, since it is the node the image view itself draws with.
    std::vector<engine::Node*> children(image->getChildren().begin(), image->getChildren().end());
    for (engine::Node* child : children) {
        if (child != image->getVirtualRenderer()) child->removeFromParentAndCleanup(true);
    }
}

// The picture at the holder's centre, as tall as `height`.
engine::Sprite* addPicture(engine::Node* holder, engine::Sprite* picture, float height, int z) {
    // The height is a divisor on the next line, so a picture with no height is refused along with
    // a missing one. Callers get null in both cases and nothing is added to the holder.
    if (!picture || picture->getContentSize().height <= 0.f) return nullptr;
    // One factor serves both axes, so the proportions are kept and the width follows. A picture
    // 200 high with a wanted height of 100 gets scale 0.5, and if it was 300 wide it shows 150
    // wide.
    picture->setScale(height / picture->getContentSize().height);
    const engine::Size size = holder->getContentSize();
    picture->setPosition(Vec2(size.width / 2.f, size.height / 2.f));
    holder->addChild(picture, z);
    return picture;
}

// The boost's picture nudged a little left and up, as the boost bar shows it.
void nudge(engine::Sprite* picture) {
    if (!picture) return;
    // The bounding box is the size after scaling, so the shift stays in proportion to what is
    // seen. A picture shown at 100 by 100 moves 1.5 to the left and 3 up.
    const engine::Size box = picture->getBoundingBox().size;
    picture->setPosition(picture->getPosition() + Vec2(-0.015f * box.width, 0.03f * box.height));
}

void replaceTitle(engine::ui::ImageView* title, const char* file) {
    // Only the texture and the extra children go; the title widget stays and serves as the holder.
    // The new sprite is centred in its content size and keeps its own scale, unlike the pictures
    // put in by addPicture.
    clearPicture(title);
    const engine::Size size = title->getContentSize();
    engine::Sprite* sprite = engine::Sprite::create(file);
    sprite->setPosition(Vec2(size.width / 2.f, size.height / 2.f));
    title->addChild(sprite, 1);
}

// Stacks the picture from separate nodes: the background at z 1, the bubble at z 2, the aura and
// the stars at z 3. The last two are placed and sized from the bubble, so without it the function
// stops after the background.
void addMagicComposition(engine::Node* holder, float h) {
    addPicture(holder, engine::Sprite::create("boost_bg.png"), h, 1);
    engine::Sprite* red = addPicture(holder, engine::Sprite::createWithSpriteFrameName("red.png"), 0.6f * h, 2);
    if (!red) return;
    engine::Sprite* aura = engine::Sprite::create(SharedFiles::getInstance()->GetBubbleAuraImage());
    aura->setPosition(red->getPosition());
    aura->setScale(0.9f * red->getScaleX());
    aura->setOpacity(180);
    aura->runAction(engine::RepeatForever::create(engine::RotateBy::create(0.000005f, 1.f)));
    // Growing by 1.1 and then running the reverse brings the aura back to its starting scale, so
    // the endless loop pulses without drifting larger.
    engine::ScaleBy* grow = engine::ScaleBy::create(1.f, 1.1f);
    aura->runAction(engine::RepeatForever::create(engine::Sequence::create({grow, grow->reverse()})));
    holder->addChild(aura, 3);
    if (circ_stars* stars = circ_stars::createGenerated()) {
        // Star size and radius follow the bubble's width on screen: at a width of 60 the stars are
        // 12 large on a circle of radius 18. Start and end values are equal, so neither changes
        // during a star's life.
        const float w = red->getBoundingBox().size.width;
        stars->setStartSize(w / 5.f);
        stars->setEndSize(w / 5.f);
        stars->setStartRadius(0.3f * w);
        stars->setEndRadius(0.3f * w);
        // A duration of -1 keeps the stars coming for as long as they are on the holder.
        stars->setDuration(-1.f);
        stars->setPosition(red->getPosition());
        holder->addChild(stars, 3);
    }
}

}  // namespace

// Builds a fresh popup for each gift, fills in text and picture, then plays the sound and opens
// it. If the popup cannot be built the function returns early, and the continuation is not called
// on that path.
void LevelsMapLayer::OpenBoostUnlockPopup(const PopupGift& gift, std::function<void()> continuation, int ticketIndex,
                                          int ticketCount, int coins) {
    setFormat(engine::PixelFormat::RGBA8888);
    BasePopUp* popup = BasePopUp::CreateCentral(
        this, kGiftLayout, "play_btn",
        [this, continuation = std::move(continuation)] {
            // The map is released before the continuation runs. The continuation may open another
            // popup, and in the opposite order PopupClosed would unlock the map underneath it.
            PopupClosed();
            if (continuation) continuation();
        },
        nullptr, false, true, false);
    // The format is put back before the null check, so the early return leaves RGBA4444 in place
    // as well.
    setFormat(engine::PixelFormat::RGBA4444);
    if (!popup) return;
    if (auto* play = dynamic_cast<engine::ui::Button*>(popup->getChildByName("play_btn"))) {
        play->setIdlePulseEnabled(true);
        play->setCloseButton(false);
    }
    if (engine::ui::Widget* shine = popup->getChildByName("boost_shine")) {
        // A turn of 20 degrees each second, repeated without end, takes the shine once round in 18
        // seconds.
        shine->runAction(engine::RepeatForever::create(engine::RotateBy::create(1.f, 20.f)));
    }
    addChild(popup, BasePopUp::kPopupZOrder);

    const int kind = gift.kind;
    const std::string text = giftText(kind, ticketIndex, ticketCount, coins);
    // Both labels must carry the same string, as they are two layers of one line of text.
    utils::SetWidgetText(popup->getChildByName("text_front"), text);
    utils::SetWidgetText(popup->getChildByName("text_back"), text);

    auto* holder = dynamic_cast<engine::ui::ImageView*>(popup->getChildByName("boost_img"));
    auto* title = dynamic_cast<engine::ui::ImageView*>(popup->getChildByName("Image_8"));
    if (holder) {
        // Whatever the layout put in the holder is removed before a branch is chosen, so a kind
        // without a picture shows an empty holder and not a leftover image. The height is read
        // afterwards from the widget's content size and is the measure for each picture below.
        clearPicture(holder);
        const float h = holder->getContentSize().height;
        // The branches follow the same precedence as giftText, so text and picture agree: ticket
        // first, then coins, then the boost. A change to the order in one place needs the same
        // change in the other.
        if (ticketIndex >= 0) {
            if (title) replaceTitle(title, "popop_ticketearned_title.png");
            const std::string frame = formatted("endworld_tickets%d0.png", 0);
            // The frame is looked up before the sprite is made from it, because its sheet may not
            // be loaded at this point. Without the frame the ticket popup opens with its new title
            // and text but no picture.
            if (engine::SpriteFrameCache::getInstance()->findSpriteFrame(frame)) {
                addPicture(holder, engine::Sprite::createWithSpriteFrameName(frame), h, 2);
            }
        } else if (coins >= 1 && kind == kCoinsGift) {
            if (title) {
                clearPicture(title);
                title->setVisible(false);
            }
            // The coin and quest pictures are made half as tall again as the holder: for a holder
            // 100 high they are 150 high and reach 25 past it above and below.
            addPicture(holder, engine::Sprite::create("CoinsPrezent.png"), 1.5f * h, 2);
        } else if (coins >= 1) {
            if (title) replaceTitle(title, "popop_quest_title.png");
            addPicture(holder, engine::Sprite::create("popup_quest_bear.png"), 1.5f * h, 2);
        } else if (kind == BoostMagicBubbles) {
            addMagicComposition(holder, h);
        } else if (kind == BoostRainbow) {
            engine::Sprite* boost = addPicture(holder, engine::Sprite::create(BoostImage(BoostRainbow)), h, 2);
            // addPicture has already scaled the boost to the holder's height, so this factor
            // applies on top of that and leaves it at 70 percent. The background, though added
            // later, is drawn behind because of its lower z.
            if (boost) boost->setScale(0.7f * boost->getScale());
            addPicture(holder, engine::Sprite::create("boost_bg.png"), h, 1);
        } else if (kind == kCoinsGift) {
            nudge(addPicture(holder, engine::Sprite::create("boost_multicolor.png"), h, 2));
        } else if (*BoostImage(static_cast<BoostTypes>(kind)) != '\0') {
            nudge(addPicture(holder, engine::Sprite::create(BoostImage(static_cast<BoostTypes>(kind))), h, 2));
        } else {
            // Kinds 8 to 11 and those outside the boosts have no picture: the holder stays empty.
            engine::log(engine::LogLevel::Warning, kLogTag, "gift kind %d has no picture", kind);
        }
    }
    if (SharedMembers::getInstance()->GetIfSound()) {
        engine::AudioEngine::getInstance()->playEffect(SharedFiles::getInstance()->GetBoostUnlockedSound(), false, 1.f,
                                                       0.f, 1.f);
    }
    popup->Open(Locking());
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
    // In the first cycle places 1 to 4 pay 6, 7, 8 and 9 with the layout's icon, places 5 and 6
    // pay 9, and places 7 to 9 pay 12.
    if (cycle == 0) {
        if (place <= 4) return {place + 5, nullptr};
        if (place <= 6) return {9, "prize4_ico.png"};
        return {12, "prize5_ico.png"};
    }
    // From the second cycle on the nine places fall into three groups of three, and each further
    // cycle adds 3 to each group. Cycle 1 pays 13, 14 and 15; cycle 2 pays 16, 17 and 18. There is
    // no upper limit on the cycle.
    if (place <= 3) return {3 * cycle + 10, "prize6_ico.png"};
    if (place <= 6) return {3 * cycle + 11, "prize7_ico.png"};
    return {3 * cycle + 12, "prize8_ico.png"};
}

}  // namespace

void LevelsMapLayer::DailyPopupOpen(engine::Ref*) {
    const auto opened = Locking();
    // While the field still holds a popup, that one is opened again and the function leaves before
    // the payment below. Paying is tied to building the popup, so this return must stay ahead of
    // it.
    if (m_dailyPopup) {
        m_dailyPopup->Open(opened);
        return;
    }
    setFormat(engine::PixelFormat::RGBA8888);
    BasePopUp* popup = BasePopUp::CreateHorizontal(
        this, kDailyLayout, "x_btn", Unlocking(), &m_dailyPopup, false, false);
    setFormat(engine::PixelFormat::RGBA4444);
    if (!popup) return;
    m_dailyPopup = popup;
    addChild(popup, BasePopUp::kPopupZOrder);

    FBUserDefault* store = FBUserDefault::getInstance();
    // A day below the first (a damaged store) starts the cycle again rather than paying nothing.
    const int day = std::max(1, store->getIntegerForKey("daily_day", 1));
    // The stored day counts from 1, so 1 is taken off before dividing and added back to the place.
    // Day 9 gives cycle 0, place 9; day 10 gives cycle 1, place 1; day 12 gives cycle 1, place 3,
    // which pays 13.
    const int cycle = (day - 1) / 9;
    const int today = (day - 1) % 9 + 1;
    for (int i = 1; i <= 9; ++i) {
        auto* prize = dynamic_cast<engine::ui::Button*>(popup->getChildByName(formatted("prize%d", i)));
        if (!prize) continue;
        // The nine prizes are buttons for their look only: they take no touches, and today's prize
        // is paid without a tap.
        prize->setTouchEnabled(false);
        prize->setIdlePulseEnabled(false);
        // The labels carry the running day, not the place: in cycle 1 they read 10 to 18.
        utils::SetWidgetText(engine::ui::Helper::seekWidgetByName(prize, "day_font"), std::to_string(9 * cycle + i));
        const DailyPrize value = dailyPrize(cycle, i);
        if (value.icon) {
            auto* icon = dynamic_cast<engine::ui::ImageView*>(engine::ui::Helper::seekWidgetByName(prize, "prize_icon"));
            if (icon) icon->loadTexture(value.icon);
        }
        utils::SetWidgetText(engine::ui::Helper::seekWidgetByName(prize, "prize_amount_font"),
                             std::to_string(value.amount));
        // Days already passed are dimmed. The loop then skips all but today's prize, so the
        // payment below runs at most once per popup. It also needs today's button to exist, as a
        // missing one is skipped at the top of the loop.
        if (i < today) prize->setBright(false);
        if (i != today) continue;
        // The day moves on before the coins are counted, so that a crash between the two never
        // pays the same day twice.
        store->setIntegerForKey("daily_time", static_cast<int>(engine::Clock::now().seconds));
        store->setIntegerForKey("daily_day", day + 1);
        // This first flush makes the new day lasting before any coins are added; the second, after
        // FoundCoins, saves the payment. Merging the two would undo the order described above.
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
    // The tag is the only record of this popup, since no field is given to it at creation. Finding
    // a child with the tag means one is already up, and a second tap is ignored.
    if (type != TouchEventType::Ended || getChildByTag(kInfoPopupTag)) return;
    setFormat(engine::PixelFormat::RGB5A1);
    BasePopUp* popup = BasePopUp::CreateVertical(
        this, kInfoLayout, "close_button", [this] { SecondaryPopUpClosed(); }, nullptr, false, true, false);
    if (!popup) {
        setFormat(engine::PixelFormat::RGBA4444);
        return;
    }
    popup->setTag(kInfoPopupTag);
    // The goal is filled in before the popup joins the map and while the format is still RGB5A1,
    // so the pictures loaded by SetInfoPopup come under that format too. RGBA4444 is set again on
    // both ways out.
    SetInfoPopup(popup);
    addChild(popup, BasePopUp::kPopupZOrder);
    setFormat(engine::PixelFormat::RGBA4444);
    // Opened as a secondary popup because the pre-level popup stays up beneath it.
    // SecondaryPopUpOpened makes that one stop listening and move aside, and the close callback
    // above undoes both, so the two must stay paired.
    popup->OpenSecondary(static_cast<BasePopUp::OpenedSelector>(&LevelsMapLayer::SecondaryPopUpOpened));
    const std::string action = formatted("info_%d", m_selectedLevelNumber);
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
    // Both small helpers accept null, so a layout that lacks one of the widgets still gets the
    // rest of its goal filled in.
    auto show = [](engine::ui::Widget* widget, bool visible) {
        if (widget) widget->setVisible(visible);
    };
    auto picture = [](engine::ui::ImageView* image, const char* file) {
        if (image) image->loadTexture(file);
    };
    switch (level.m_goalType) {
        // A score goal hides the middle picture and shows the target with the number to reach. The
        // two text lines depend on the limit; with a limit other than time or shots they keep the
        // layout's wording.
        case GoalScore:
            show(middle, false);
            show(target, true);
            picture(title, "score_mission.png");
            if (engine::ui::Widget* score = popup->getChildByName("score_text")) {
                score->setVisible(true);
                utils::SetWidgetText(score, std::to_string(level.GetReachScore()));
            }
            if (level.m_limitType == LimitTime) {
                utils::SetWidgetText(top, "Reach the target score");
                utils::SetWidgetText(bottom, "in limited time");
            } else if (level.m_limitType == LimitShots) {
                utils::SetWidgetText(top, "Reach the target score with");
                utils::SetWidgetText(bottom, "limited number of shots");
            }
            break;
        // Both goals share one arrangement and differ only in pictures and top line, so each value
        // is picked by testing the goal again. The bottom line is set to a blank to cover the
        // layout's text.
        case GoalClear:
        case GoalIce:
            show(middle, true);
            show(target, false);
            picture(middle, level.m_goalType == GoalClear ? "clear_image.png" : "unwrap_image.png");
            picture(title, level.m_goalType == GoalClear ? "clearscreen_mission.png" : "unwrap_mission.png");
            utils::SetWidgetText(top, level.m_goalType == GoalClear ? "Clear all bubbles from screen" : "Unwrap all bubbles");
            utils::SetWidgetText(bottom, " ");
            break;
        case GoalColor:
        case GoalDolls:
            show(middle, true);
            show(target, false);
            // Only the doll target has its own pictures and text. With another target colour the
            // middle image is shown, the score target is hidden, and the rest stays as the layout
            // has it.
            if (level.m_targetColor != ColorAvatar) break;
            if (middle) {
                middle->loadTexture("target_dropdolls.png");
                // This doubles the scale the widget has now, so a second run on the same popup
                // would give four times the size. InfoClicked builds a new popup for each opening,
                // which keeps it to one run.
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
        // The map starts listening before the video is asked for, so that an early answer is not
        // missed. VideoAdCompleted takes the map off the list again.
        VideoAds::getInstance()->AddObserver(this);
        VideoAds::getInstance()->Show(kRewardedVideoZone);
        return;
    }
    // Without a connection no observer is added, so there is nothing to take back here. The
    // message locks the map as it opens and unlocks it as it closes, like the other popups.
    ErrorPopup* error =
        ErrorPopup::Create(this, "Failed to show video", "No internet connection", Unlocking(), false, true);
    if (error) error->Open(Locking());
}

void LevelsMapLayer::VideoAdCompleted(const char*, bool) {
    // The offer grants nothing: the map only stops listening.
    VideoAds::getInstance()->RemoveObserver(this);
}

// --- The exit popup ---

void LevelsMapLayer::onKeyReleased(engine::KeyCode key, engine::Event*) {
    if (key != engine::KeyCode::Back) return;
    // The popup and its four listeners are made on the first press of Back and reused while
    // m_exitPopup holds them. Wiring the buttons outside this branch would add the listeners anew
    // at each press.
    if (!m_exitPopup) {
        setFormat(engine::PixelFormat::RGBA8888);
        m_exitPopup = BasePopUp::CreateHorizontal(
            this, kExitLayout, "x_btn", Unlocking(), &m_exitPopup, false, false);
        if (!m_exitPopup) return;
        addChild(m_exitPopup, BasePopUp::kPopupZOrder);
        listenPulsing(m_exitPopup, this,
                      {{"stay_btn", &LevelsMapLayer::noButtonClicked},
                       {"exit_btn", &LevelsMapLayer::yesButtonClicked},
                       {"rateus_btn", &LevelsMapLayer::rateUsNow},
                       {"moregames_btn", &LevelsMapLayer::moregamesButtonClicked}});
    }
    m_exitPopup->Open(LevelsMapLayer::Locking());
}

void LevelsMapLayer::noButtonClicked(engine::Ref*, TouchEventType type) {
    // Closing through the preset callback runs the Unlocking() given at creation. Removing the
    // popup in another way would leave the map locked.
    if (type == TouchEventType::Ended && m_exitPopup) m_exitPopup->CloseWithPresetCallback();
}

void LevelsMapLayer::yesButtonClicked(engine::Ref*, TouchEventType type) {
    if (type == TouchEventType::Ended) engine::Director::getInstance()->end();
}

void LevelsMapLayer::rateUsNow(engine::Ref*, TouchEventType type) {
    if (type == TouchEventType::Ended) RazuzezEvuder::getInstance()->rateUsClicked();
}

// The caller has no touch phase to pass on, so Ended is supplied; with any other value rateUsNow
// would do nothing.
void LevelsMapLayer::MapRateUsClicked(engine::Ref* sender) { rateUsNow(sender, TouchEventType::Ended); }

void LevelsMapLayer::moregamesButtonClicked(engine::Ref*, TouchEventType type) {
    if (type != TouchEventType::Ended) return;
    CrossPromoter* promoter = CrossPromoter::getInstance();
    SPromotionalAd ad;
    // The library hears the ask even from a player who has bought: the purchase is looked at last.
    const bool promotion = promoter->hasAdForUnit(kMoreGamesUnit) && promoter->adForUnit(kMoreGamesUnit, false, ad) &&
                           !engine::UserDefault::getInstance()->getBoolForKey(InAppPurchases::kDidBuyKey, false);
    // The close picture is loaded only when there is a promotion, and a failed load counts as
    // having none. One null test thus sends both cases to the other more-games service.
    engine::Sprite* close = promotion ? engine::Sprite::create("cross_maingame_x_bsf.png") : nullptr;
    if (!close) {
        AdmobHelper::getInstance()->moreGamesClicked();
        return;
    }
    // The promotion replaces this map and leads back to a new one, built before it shows.
    engine::RefPtr<engine::Scene> next(createScene({}));
    next->setScene();
    CrossPromoterScene::Open(ECPSceneModeMoreGames,
                             engine::Sprite::create(SharedFiles::getInstance()->GetMainBackgroundImage()), close, ad,
                             "pc_banner_trynewgame.png", engine::Color3B(240, 0, 0), next.get());
}

// --- The rating panel ---

namespace {

constexpr int kRateLaterTag = 0;
constexpr int kRateNoThanksTag = 1;
constexpr int kRateChoiceOpen = 5;
constexpr const char* kRatedKey = "isRated";

void storeRated() {
    engine::UserDefault* store = engine::UserDefault::getInstance();
    store->setBoolForKey(kRatedKey, true);
    store->flush();
}

}  // namespace

void LevelsMapLayer::OpenRatePopup(std::function<void()> done) {
    // The map is locked before the panel exists, unlike the popups that lock it through Locking()
    // as they open. Hence the failure path below has to call PopupClosed itself.
    PopupOpened();
    setFormat(engine::PixelFormat::RGBA8888);
    // The panel before stays detached and goes with this one; its dim layer is still on the map.
    if (m_ratePopup && !m_ratePopup->getParent()) {
        if (engine::LayerColor* dim = m_ratePopup->getDimLayer()) dim->removeFromParentAndCleanup(true);
    }
    BasePopUp* panel = BasePopUp::CreateVertical(
        this, kRateLayout, "",
        [this, done = std::move(done)] {
            PopupClosed();
            Ulvaris::getInstance()->ReportRatingDialogNo();
            if (done) done();
        },
        nullptr, true, false, false);
    if (!panel) {
        // Without its panel the map must not stay locked.
        PopupClosed();
        return;
    }
    m_ratePopup = panel;
    m_rateChoice = kRateChoiceOpen;
    // The first two buttons share one handler and are told apart by their tags. The third has a
    // handler of its own, and -1 means that its tag is left as it is.
    const std::tuple<const char*, TouchHandler, int> buttons[] = {
        {"no_thank_you_btn", &LevelsMapLayer::RateStarPressed, kRateNoThanksTag},
        {"Rate_btn_1", &LevelsMapLayer::RateStarPressed, kRateLaterTag},
        {"Rate_btn_0", &LevelsMapLayer::RateButtonPressed, -1},
    };
    for (const auto& [name, handler, tag] : buttons) {
        engine::ui::Widget* button = panel->getChildByName(name);
        if (!button) continue;
        TouchHandler h = handler;
        button->addTouchEventListener([this, h](engine::Ref* sender, TouchEventType type) { (this->*h)(sender, type); });
        button->setTouchEnabled(true);
        if (tag >= 0) button->setTag(tag);
    }
    panel->Open(static_cast<BasePopUp::OpenedSelector>(&LevelsMapLayer::RatingPopupOpened));
}

void LevelsMapLayer::RatingPopupOpened() { Ulvaris::getInstance()->ReportRatingDialogShow(); }

void LevelsMapLayer::RateStarPressed(engine::Ref* sender, TouchEventType type) {
    auto* button = dynamic_cast<engine::ui::Widget*>(sender);
    // A second tap while the panel closes would run its close, and `done`, twice.
    if (type != TouchEventType::Ended || !button || !BasePopUp::IsShowing(m_ratePopup.get())) {
        return;
    }
    switch (button->getTag()) {
        case kRateLaterTag: m_ratePopup->CloseWithPresetCallback(); break;
        // Declining for good stores the same flag as rating does, whereas "later" closes the panel
        // and stores nothing.
        case kRateNoThanksTag:
            storeRated();
            setFormat(engine::PixelFormat::RGBA4444);
            m_ratePopup->CloseWithPresetCallback();
            break;
        default: break;
    }
}

void LevelsMapLayer::RateButtonPressed(engine::Ref*, TouchEventType type) {
    // The same guard as in RateStarPressed: once the panel has started to close, a further tap
    // neither reports nor opens the rating page again.
    if (type != TouchEventType::Ended || !BasePopUp::IsShowing(m_ratePopup.get())) return;
    Ulvaris::getInstance()->ReportRatingDialogYes();
    RazuzezEvuder::getInstance()->rateUsClicked();
    m_ratePopup->CloseWithPresetCallback();
    storeRated();
}
