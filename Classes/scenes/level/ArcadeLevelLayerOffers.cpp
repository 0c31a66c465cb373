// What the arcade scene offers and sells during play: the start power-ups, the gifts, the coins bar,
// the store's answers, and the out-of-shots offer with more shots for coins or for a video.
#include "scenes/level/ArcadeLevelLayer.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "app/SharedFiles.h"
#include "app/SharedMembers.h"
#include "board/ArcadeBubblesMode.h"
#include "board/Ball.h"
#include "board/Boost.h"
#include "board/LevelInitializer.h"
#include "effects/circ_stars.h"
#include "engine/AudioEngine.h"
#include "engine/CallFunc.h"
#include "engine/DelayTime.h"
#include "engine/Dictionary.h"
#include "engine/Director.h"
#include "engine/EaseBackInOut.h"
#include "engine/Log.h"
#include "engine/MoveTo.h"
#include "engine/RepeatForever.h"
#include "engine/RotateBy.h"
#include "engine/ScaleBy.h"
#include "engine/Sequence.h"
#include "engine/String.h"
#include "engine/Texture2D.h"
#include "engine/ui/TextAtlas.h"
#include "services/AdmobHelper.h"
#include "services/Analytics.h"
#include "services/JsonNumber.h"
#include "services/RazuzezEvuder.h"
#include "services/Ulvaris.h"
#include "services/VideoAds.h"
#include "services/Wallet.h"
#include "ui/BasePopUp.h"
#include "ui/ErrorPopup.h"
#include "ui/ZerarozIvivirOdevIvod.h"

namespace {

// The bar is found again by this tag among the scene's children, in GetCoinsBar and MoveCoinsBar,
// so no pointer to it is kept; the label inside it does have one, m_coinsLabel.
constexpr int kCoinsBarTag = 4313;
constexpr int kCoinsLabelTag = 4314;
constexpr const char* kRewardedZone = "rewardedVideoZone";
// The offer's display report, its close report and its purchase all carry this one name, so it has
// to stay the same in the three places for them to be matched.
constexpr const char* kMoreShotsSource = "LevelLayerGetMoreShots";

}  // namespace

void ArcadeLevelLayer::AddMovesOrTime(int moves) {
    // Only the open offer gives more; a loss it has let go stays lost.
    if (!BasePopUp::IsShowing(m_outOfShotsPopup) || moves <= 0) return;
    // One number serves both kinds of level: with moves = 5 a level limited by shots gains 5 shots
    // and one limited by time gains 5 seconds.
    AddMovesOrTime(moves, moves);
}

// An open offer takes the loss with it: its preset callback is PurchaseEndPopupClosed, which goes
// on to ShowLevelFailed. An offer already closing is left to finish with the callback it was
// given. With no offer open, the rules engine is told to end the game, unless it already has.
void ArcadeLevelLayer::ShowLevelLost() {
    if (BasePopUp::IsOpen(m_outOfShotsPopup)) {
        // Not while the offer waits for a purchase's answer.
        if (m_outOfShotsPopup->IsCloseHeld()) return;
        // As its close button: the close's callback carries the loss on.
        if (!m_outOfShotsPopup->isClosing()) m_outOfShotsPopup->CloseWithPresetCallback();
        return;
    }
    if (m_mode && !m_mode->IsGameOver()) m_mode->GameIsOver();
}

// Sends up `count` power-ups through `launch`, which reports whether the flight found a bubble.
// The touches are locked inside the loop, so a count of 0 locks nothing that no flight would later
// unlock.
void ArcadeLevelLayer::LaunchPowerups(int count, const std::function<bool(const Flight&)>& launch) {
    // The width is the divisor of the random start below; at least 1 keeps a window of no width
    // from dividing by zero.
    const long width = std::max(1L, static_cast<long>(window().width));
    // One bubble diameter under the bottom edge, so that a flight begins out of sight.
    const float below = static_cast<float>(-diameter());
    for (int i = 0; i < count; ++i) {
        setTouchEnabled(false);
        const bool last = i == count - 1;
        // `landed` stays empty for every flight but the last: with a count of 3, flights 0 and 1
        // carry no callback and flight 2 gives the touches back. The start is a random whole x
        // from 0 to width - 1.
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

// The gift comes as words parted by spaces, the kind first: "Points 500" adds 500 to the score,
// "Boost 3 2" adds 2 to the stock of boost type 3. The popup shows itself by its own actions and
// ends in CloseGiftPopup, without a tap from the player.
void ArcadeLevelLayer::FoundGift() {
    LevelLayer::FoundGift();
    if (SharedMembers::getInstance()->GetIfSound()) engine::AudioEngine::getInstance()->playEffect(SharedFiles::getInstance()->GetSurpriseSound());
    std::istringstream words(m_gifts.GetRandomGift());
    std::string kind;
    words >> kind;
    BasePopUp* popup = BasePopUp::CreateVertical(this, "popup_surprize.json", "", {}, nullptr, false, true, false);
    // The pause is set further down, so a popup that could not be built does not leave the play
    // paused.
    if (!popup) return;
    if (engine::ui::Widget* shine = popup->getChildByName("boost_shine")) {
        shine->runAction(engine::RepeatForever::create(engine::RotateBy::create(1.f, 20.f)));
    }
    engine::ui::Widget* points = popup->getChildByName("points");
    engine::ui::Widget* gifts = popup->getChildByName("gifts");
    // Both groups start hidden and the branch for the kind shows its own; a kind that is neither
    // of the two shows none and grants nothing.
    if (points) points->setVisible(false);
    if (gifts) gifts->setVisible(false);
    if (kind == "Points") {
        // The starting 0 matters: when no word is left, the read leaves the number as it was, and
        // the score then grows by 0.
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
        // Owns a stand-alone counter for a boost that has no entry in the bar, or an entry without
        // a counter. It lives to the end of this branch, so it is still there for the Save below.
        std::unique_ptr<Boost> temporary;
        Boost* stock = entry != m_boostItems.end() ? entry->second.counter : nullptr;
        if (!stock) {
            temporary = std::make_unique<Boost>(static_cast<BoostTypes>(type), nullptr,
                                                Boost::KeyFor(static_cast<BoostTypes>(type)));
            stock = temporary.get();
        }
        // Load has to come before the sum and Save after it: a stored 4 and a gift of 2 are
        // written back as 6. Without the Load, a stale count would overwrite the stored one.
        stock->Load();
        Ulvaris::getInstance()->ReportCustomInventory("Increase", count, type, "GiftFound");
        stock->SetCount(stock->GetCount() + count);
        stock->Save();
    }
    m_paused = true;
    popup->setVisible(true);
    addChild(popup, BasePopUp::kPopupZOrder);
    // Being in this list is what marks a gift popup as open: AnyScenePopupOpen looks at the list,
    // and CloseGiftPopup acts on a popup it finds there.
    m_giftPopups.emplace_back(popup);
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    const engine::Vec2 origin = engine::Director::getInstance()->getVisibleOrigin();
    // In over 0.6 s to the middle of the visible area, a rest of 1.5 s, then 0.3 s up and out:
    // after about 2.4 s the last step closes the popup. The ease covers the first move alone.
    popup->runAction(engine::Sequence::create(
        {engine::EaseBackInOut::create(engine::MoveTo::create(
             0.6f, engine::Vec2(origin.x + visible.width / 2, origin.y + visible.height / 2))),
         engine::DelayTime::create(1.5f), engine::MoveTo::create(0.3f, engine::Vec2(visible.width / 2, 2 * visible.height)),
         engine::CallFunc::create([this, popup] { CloseGiftPopup(popup); })}));
}

// Fills `place` with the boost's picture, scaled to the height of the place. The layers rest on z
// order and not on the order of adding: backdrop 1, picture 2, aura and stars 3.
void ArcadeLevelLayer::DrawGiftPicture(engine::ui::Widget* place, BoostTypes type) {
    if (!place) return;
    // Whatever was drawn in the place before goes first, or the new picture would lie on top of
    // it.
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
        // The rainbow is drawn at 70 percent so that its backdrop shows around it: where the full
        // scale would be 0.5, it gets 0.35.
        image->setScale(type == BoostRainbow ? 0.7f * scale : scale);
        place->addChild(image, 2);
        // Added after the image and still behind it, as the backdrop's z order of 1 is below the
        // image's 2.
        if (type == BoostRainbow) backdrop();
        return;
    }
    // Magic bubbles have no button picture: a red bubble in a spinning, pulsing aura, stars circling it.
    backdrop();
    // The loaded sprite frames are tried first; if they hold no such frame, the picture is read
    // from its own file.
    engine::Sprite* red = engine::Sprite::createWithSpriteFrameName("red.png");
    if (!red) red = engine::Sprite::create("red.png");
    red->setScale(scaleToHeight(red, 0.6 * h));
    place->addChild(red, 2);
    engine::Sprite* aura = engine::Sprite::create(SharedFiles::getInstance()->GetBubbleAuraImage());
    // Follows the bubble's scale and not its height, so the aura's size on screen also depends on
    // the size of its own picture.
    aura->setScale(0.9f * red->getScaleX());
    aura->setOpacity(180);
    aura->runAction(engine::RepeatForever::create(engine::RotateBy::create(0.000005f, 1.f)));
    // The two scalings cancel out, 1.1 times 1 / 1.1 being 1, so the aura returns to its size
    // after each round and does not drift however long it pulses.
    aura->runAction(engine::RepeatForever::create(
        engine::Sequence::create({engine::ScaleBy::create(1.f, 1.1f), engine::ScaleBy::create(1.f, 1.f / 1.1f)})));
    place->addChild(aura, 3);
    if (circ_stars* stars = circ_stars::createGenerated()) {
        // The ring is measured on the bubble as drawn, after scaling: a box 100 high gives a
        // radius of 30 and a vertical spread of 20. Equal start and end radii keep the stars at
        // one distance instead of spiralling in or out.
        const engine::Size box = red->getBoundingBox().size;
        stars->setPosVar(engine::Vec2(box.width / 5.f, box.height / 5.f));
        stars->setStartRadius(0.3f * box.height);
        stars->setEndRadius(0.3f * box.height);
        stars->setDuration(engine::ParticleSystem::kDurationInfinity);
        place->addChild(stars, 3);
    }
}

// Runs as the last step of the popup's own action sequence. A popup no longer in the list is
// ignored, so a second call neither closes it again nor lifts a pause that something else may hold
// by then.
void ArcadeLevelLayer::CloseGiftPopup(BasePopUp* popup) {
    auto it = std::find_if(m_giftPopups.begin(), m_giftPopups.end(),
                           [popup](const engine::RefPtr<BasePopUp>& shown) { return shown.get() == popup; });
    if (it == m_giftPopups.end()) return;
    // Erasing the entry drops the list's reference; this one keeps the popup alive through the
    // Close call below.
    engine::RefPtr<BasePopUp> keep = *it;
    m_giftPopups.erase(it);
    keep->Close({});
    m_paused = false;
}

// Builds the bar once. The label pointer is handed over to be filled in, and once it is set later
// calls return here, so no second bar appears under the same tag.
void ArcadeLevelLayer::CreateCoinsBar() {
    if (m_coinsLabel) return;
    PurchaseBoostPopup::CreateCoinsCounter(this, kCoinsBarTag, kCoinsLabelTag, &m_coinsLabel);
}

engine::Node* ArcadeLevelLayer::GetCoinsBar() const { return getChildByTag(kCoinsBarTag); }

void ArcadeLevelLayer::MoveCoinsBar(bool shown) { PurchaseBoostPopup::MoveCoinsCounter(getChildByTag(kCoinsBarTag), shown); }

// Gift popups are counted by the list and not by IsOpen, since FoundGift adds and moves them
// itself and never calls Open on them.
bool ArcadeLevelLayer::AnyScenePopupOpen() const {
    return BasePopUp::IsOpen(m_outOfShotsPopup) || BasePopUp::IsOpen(m_boostPurchasePopup.get()) ||
           BasePopUp::IsOpen(m_exitPopup) || !m_giftPopups.empty();
}

// Puts up the out-of-shots offer and locks the play behind it. The popup is built when there is
// none yet and used again otherwise; its buttons, the video part and the coin count are set afresh
// at each call. It ends in PurchaseEndPopupClosed, which fails the level, or in
// MovesAddedPopupClosed, which undoes the locks made here.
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
        // The open place stands on top of the ad banner: a root 600 high over a banner of 90 gives
        // y = 300 + 90 = 390. The closed place is one visible height lower, at 390 - 960 = -570 on
        // a screen 960 high.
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
    // A video is offered while one is ready and fewer than 3 have been watched in this play: at
    // counts 0, 1 and 2, but not at 3. The count belongs to the play record, so a replay starts
    // from 0 again.
    const bool video = VideoAds::getInstance()->canShow() && m_play->m_videosWatched < 3;
    if (watch) {
        if (video) {
            watch->addTouchEventListener(
                [this](engine::Ref* sender, engine::ui::TouchEventType event) { ShowVideoClicked(sender, event); });
        }
        watch->setTouchEnabled(video);
        watch->setVisible(video);
    }
    if (watchText) watchText->setVisible(video);
    // The buy button shares its row with the video offer, mirrored across the middle; alone it takes
    // the middle.
    engine::ui::Widget* buy = offer->getChildByName("outof_buy_btn");
    engine::ui::Widget* panel = offer->getChildByName("TVpanel");
    if (engine::ui::Widget* root = offer->getRootWidget(); buy && panel && root) {
        const float width = root->getContentSize().width;
        // With a root 640 wide and the panel at x = 200, the button goes to 640 - 200 = 440;
        // without a video it goes to 320.
        buy->setPositionX(video ? width - panel->getPositionX() : width / 2.f);
    }
    m_inGameMenu.SetButtonEnabled(false);
    m_paused = true;
    CloseInGameMenu();
    // The menu's close lets go of the pause: the offer holds it.
    m_paused = true;
    if (m_boostMenu) m_boostMenu->setEnabled(false);
    if (m_mode) m_mode->SetIfTouched(true);
    offer->Open();
    CreateCoinsBar();
    // The count is read afresh because OnCoinsCountChanged skips changes that arrive while the
    // offer is not open, so an existing label may be out of date.
    if (m_coinsLabel) m_coinsLabel->setString(std::to_string(Wallet::getInstance()->GetCoinsCount()));
    MoveCoinsBar(true);
}

// Starts the purchase of more shots when the touch is released; the answer arrives later in
// OutOfMovesPurchaseResult.
void ArcadeLevelLayer::OutOfMovesPurchase(engine::Ref*, engine::ui::TouchEventType event) {
    if (event != engine::ui::TouchEventType::Ended) return;
    // Not while it still rises (or leaves).
    if (!m_outOfShotsPopup || m_outOfShotsPopup->getNumberOfRunningActions() > 0) return;
    // One purchase at a time: the button spins and takes no touches until the answer, and the offer
    // stays until then. Let go meanwhile, it would lose the coins the server takes for shots that
    // could no longer be given.
    m_outOfShotsPopup->PurchasingAction("outof_buy_btn");
    m_outOfShotsPopup->SetCloseHeld(true);
    // The answer can come after the scene has gone. The callback holds a raw `this`, so it first
    // looks at this weak pointer, which expires with the scene's m_alive, and touches no member if
    // it has.
    std::weak_ptr<bool> alive = m_alive;
    Wallet::getInstance()->BuyProduct(
        ProductMoreShots,
        [this, alive](ECoinsPurchaseStatus status) {
            if (alive.expired()) return;
            OutOfMovesPurchaseResult(status);
        },
        kMoreShotsSource);
}

// Whatever the answer, the hold is lifted and the button restored first; a hold left on after a
// failed purchase would make ShowLevelLost return without ever passing the loss on.
void ArcadeLevelLayer::OutOfMovesPurchaseResult(ECoinsPurchaseStatus status) {
    if (m_outOfShotsPopup) {
        m_outOfShotsPopup->SetCloseHeld(false);
        m_outOfShotsPopup->BeforePurchasingAction("outof_buy_btn");
    }
    switch (status) {
        case CoinsPurchaseBought: {
            // Five shots, or ten seconds in a timed level. Paid shots go straight to the overload
            // with two numbers, which does not ask whether the offer still shows, unlike the one
            // with a single number.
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
            // The offer is not closed and the level's outcome not touched, so the player can try
            // again or close it and take the loss.
            if (m_outOfShotsPopup) {
                m_outOfShotsPopup->ShowError("No internet connection.",
                                             "Please check your internet \n connection and try again", false);
            }
            return;
        case CoinsPurchaseNotEnoughCoins:
            // Too few coins leads on to getting coins from within the offer, which this branch
            // leaves open.
            if (m_outOfShotsPopup) m_outOfShotsPopup->GetCoins();
            return;
        default: return;
    }
}

void ArcadeLevelLayer::ShowVideoClicked(engine::Ref*, engine::ui::TouchEventType event) {
    if (event != engine::ui::TouchEventType::Ended) return;
    if (RazuzezEvuder::getInstance()->buHasInternetConnection()) {
        // The scene registers before the video starts, so that its end is not missed;
        // VideoAdCompleted takes the registration back.
        VideoAds::getInstance()->AddObserver(this);
        VideoAds::getInstance()->Show(kRewardedZone);
        return;
    }
    if (ErrorPopup* error = ErrorPopup::Create(this, "Failed to show video", "No internet connection", {}, false, true)) {
        error->Open();
    }
}

// Unregisters on every path, first thing, to match the AddObserver in ShowVideoClicked; otherwise
// the scene would go on hearing of videos it did not ask for.
void ArcadeLevelLayer::VideoAdCompleted(const char*, bool skipped) {
    // The scene listens only while the video it asked for plays, so any video that ends is the offer's,
    // whatever zone it names.
    VideoAds::getInstance()->RemoveObserver(this);
    // A video that ends after the offer has gone gives nothing.
    if (!BasePopUp::IsShowing(m_outOfShotsPopup)) return;
    // Only a video seen to its end counts towards the limit of 3 and pays out: 3 shots, or 5
    // seconds in a timed level.
    if (!skipped) {
        ++m_play->m_videosWatched;
        AddMovesOrTime(3, 5);
        return;
    }
    if (engine::ui::Widget* panel = m_outOfShotsPopup->getChildByName("TVpanel")) {
        // A skipped video has not raised m_videosWatched, so the limit that let it be offered
        // still holds, and it is enough to ask whether another video is ready.
        const bool video = VideoAds::getInstance()->canShow();
        if (video) {
            panel->addTouchEventListener(
                [this](engine::Ref* sender, engine::ui::TouchEventType event) { ShowVideoClicked(sender, event); });
        }
        panel->setTouchEnabled(video);
        panel->setVisible(video);
    }
}

// Turns a loss back into a running play. The level's limit type decides which number counts:
// `moves` for a limit of shots, `seconds` for a limit of time.
void ArcadeLevelLayer::AddMovesOrTime(int moves, int seconds) {
    if (!m_mode || !m_level) return;
    if (m_level->m_limitType == LimitShots) {
        m_mode->SetCurrentMoves(m_mode->GetCurrentMoves() + moves);
    } else if (m_level->m_limitType == LimitTime) {
        // The clock is set to the old limit before the limit grows: with a limit of 60 and 10
        // seconds more, it stands at 60 of 70. In the other order it would stand at 70 of 70, with
        // nothing gained. The raised limit stays in the level's record, so a further grant of 5
        // makes it 75.
        m_mode->SetCurrentTime(m_level->m_timeLimit);
        m_level->m_timeLimit += seconds;
    }
    // The reported loss is wiped before the rules engine resumes, so that the play does not go on
    // with an outcome already set.
    m_play->m_outcome = EOutcome::None;
    m_mode->ResumePlay();
    // Closes with a callback of its own, since the preset one would report the end of the level
    // and show it as failed.
    if (BasePopUp::IsOpen(m_outOfShotsPopup)) m_outOfShotsPopup->Close([this] { MovesAddedPopupClosed(); });
}

// Takes back the locks of ShowPurchaseEndPopup once the offer has closed. The rules engine was
// resumed earlier, but the scene's pause lasts until here, so play does not run on behind the
// leaving popup.
void ArcadeLevelLayer::MovesAddedPopupClosed() {
    MoveCoinsBar(false);
    m_paused = false;
    m_inGameMenu.SetButtonEnabled(true);
    if (m_boostMenu) m_boostMenu->setEnabled(true);
}

void ArcadeLevelLayer::PurchaseFailedClosed() {
    // The offer's buttons were locked for the purchase that failed: it goes as its own close does.
    if (BasePopUp::IsShowing(m_starterPackPopup)) m_starterPackPopup->CloseWithPresetCallback();
}

// The way a refused offer ends: the preset callback of its close button, also called directly when
// the popup could not be built.
void ArcadeLevelLayer::PurchaseEndPopupClosed(EOnGameEndReason reason) {
    Ulvaris::getInstance()->ReportCustomClickedCallToAction(kMoreShotsSource, "EndLevel");
    MoveCoinsBar(false);
    ShowLevelFailed(reason);
}

void ArcadeLevelLayer::OnCoinsCountChanged(Wallet*, const int& count) {
    if (!BasePopUp::IsOpen(m_outOfShotsPopup) || !m_coinsLabel) return;
    m_coinsLabel->setString(std::to_string(count));
}

void ArcadeLevelLayer::TransactionStatusChanged(const int& product, const ETransactionStatus& status) {
    // Coin packs are none of this method's concern. The test relies on the five packs having
    // consecutive values, with no other product between them.
    if (product >= ProductCoinPack1 && product <= ProductCoinPack5) return;
    BasePopUp* concerned = nullptr;
    const bool boostPopup = BasePopUp::IsOpen(m_boostPurchasePopup.get());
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
            // The error popup's close carries on for whichever popup the purchase came from:
            // BuyBoostClosed for the boost popup, PurchaseFailedClosed for the starter pack.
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
            if (!boostPopup && BasePopUp::IsOpen(concerned)) concerned->BeforePurchasingAction("buy_btn");
            break;
        case TransactionComplete:
            // The popup may be gone or closed by the time the purchase completes, so it is asked
            // first; its preset callback then does whatever its own close would do.
            if (BasePopUp::IsOpen(concerned)) concerned->CloseWithPresetCallback();
            break;
        default: break;
    }
}
