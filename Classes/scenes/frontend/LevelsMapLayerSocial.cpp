// The level map's social side: login, the game server's copy of the results, friends on the map and the
// player's picture.
#include "scenes/frontend/LevelsMapLayer.h"

#include "app/FBUserDefault.h"
#include "app/SharedFiles.h"
#include "levels/LevelCase.h"
#include "levels/LevelsFactory.h"
#include "scenes/frontend/MapScreen.h"
#include "scenes/frontend/ServerReconciliation.h"
#include "services/GraphRequests.h"
#include "services/RazuzezEvuder.h"
#include "services/Wallet.h"
#include "ui/BasePopUp.h"
#include "ui/ErrorPopup.h"
#include "ui/WebSprite.h"

using engine::Size;
using engine::Vec2;
using engine::ui::TouchEventType;
using map_screen::visibleSize;

// Each of these calls starts its own request, and the answers may come in any order. The login
// answer passes true to setFacebookVisibility for a player who is not logged in.
void LevelsMapLayer::FacebookReload() {
    RazuzezEvuder::getInstance()->fbIsLoggedIn(
        [this](const fbELoginStatus& status) { setFacebookVisibility(status != fbLoggedIn); });
    ReloadFb();
    LoadUserLevels();
    LoadFriendsLevels();
    LoadUserPicture();
}

// The answer is thrown away; the call is made only for the login check itself.
void LevelsMapLayer::ReloadFb() {
    RazuzezEvuder::getInstance()->fbIsLoggedIn([](const fbELoginStatus&) {});
}

void LevelsMapLayer::LoadUserLevels() {
    // The buttons show whose progress they were built for; another player, a reset or results the
    // server changed while another scene ran rebuild them.
    FBUserDefault* store = FBUserDefault::getInstance();
    // Nothing is compared before the first build, as there are no buttons yet that could be out of
    // date. Afterwards one difference among the three is enough to rebuild.
    if (m_sceneBuilt && (store->getUserId() != m_builtForUser ||
                         store->getIntegerForKey("resetData", 0) != m_builtResetData ||
                         ServerReconciliation::Generation() != m_builtResultsGeneration)) {
        LevelsFactory::getInstance()->SetCurrentLevel(LevelsFactory::kNoLevel);
        ReloadMap();
    }
    const std::string user = store->getUserId();
    // Without a user id there is nothing to fetch. Leaving before the counter goes up keeps it in
    // balance, since no reply would bring it down again.
    if (user.empty()) return;
    IncreasePendingRequests();
    // The id is captured by value so that the reply can be compared with whoever is playing by
    // then. The lambda holds no pointer to the layer, which may be gone when the answer comes.
    RazuzezEvuder::getInstance()->buGetServersData(
        [user](const buSMyLevelsData& data, const fbEErrorCode& code) { ServerDataLoaded(data, code, user); });
}

void LevelsMapLayer::ServerDataLoaded(const buSMyLevelsData& data, const fbEErrorCode& code,
                                      const std::string& user) {
    // This may be null when another scene is running. The wallet and the stored results are
    // updated all the same; only the pending sign and the rebuild need a map.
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
    // An upload counts as a request of its own. Starting from an idle map, the fetch makes the
    // counter 1 and the upload 2; the end of this function brings it to 1, and
    // ServerUpdateAnswered to 0, which stops the blinking.
    if (!outcome.uploads.empty()) {
        if (map) map->IncreasePendingRequests();
        RazuzezEvuder::getInstance()->buUpdateServerData(outcome.uploads, outcome.resetCount, 0, ServerUpdateAnswered);
    }
    if (!map) return;
    if (outcome.changed) {
        // The merged results are flushed before the map is rebuilt from them.
        FlushUserDefaults();
        map->ReloadMap();
    }
    map->DecreasePendingRequests(false);
}

// A failed upload counts down just like a successful one, so the sign does not blink on after an
// error.
void LevelsMapLayer::ServerUpdateAnswered(const buUpdateData&, const fbEErrorCode&) {
    if (LevelsMapLayer* map = Running()) map->DecreasePendingRequests(false);
}

// Every call needs one matching DecreasePendingRequests. The sign is switched on only when the
// counter leaves 0, so overlapping requests do not start it again.
void LevelsMapLayer::IncreasePendingRequests() {
    if (m_pendingRequests == 0) m_topMenu.BlinkPending(true);
    ++m_pendingRequests;
}

// With reset the counter drops to 0 however many answers are still due. A late answer then takes
// it to -1, and the last line sets it back to 0, so the next request starts the sign again.
void LevelsMapLayer::DecreasePendingRequests(bool reset) {
    m_pendingRequests = reset ? 0 : m_pendingRequests - 1;
    if (m_pendingRequests > 0) return;
    m_topMenu.BlinkPending(false);
    m_pendingRequests = 0;
}

void LevelsMapLayer::FacebookLoginClicked(engine::Ref*, TouchEventType type) {
    if (type != TouchEventType::Ended || m_loginPending) return;
    RazuzezEvuder* client = RazuzezEvuder::getInstance();
    // Taken before anything is closed. The error's callback keeps this value by copy, so it goes
    // by what was open at the tap and not by what is open when the error closes.
    const bool prelevelOpen = BasePopUp::IsShowing(m_prelevelPopup.get());
    if (!client->fbCanLogin()) {
        // Over the still open pre-level popup the map stays locked when the error closes.
        ErrorPopup* error = ErrorPopup::Create(
            this, "Failed to login", "No internet connection",
            [this, prelevelOpen] {
                if (!prelevelOpen) PopupClosed();
            },
            false, true);
        if (error) error->Open(Locking());
        return;
    }
    if (prelevelOpen) m_prelevelPopup->Close(Unlocking());
    StartLogin();
}

void LevelsMapLayer::FacebookLoginFinished(const fbEErrorCode& code) { OnFacebookLoginResult(code); }

void LevelsMapLayer::InviteFriendsClicked(engine::Ref*, TouchEventType type) {
    if (type != TouchEventType::Ended) return;
    RazuzezEvuder::getInstance()->fbInviteFriends("Invite friends", "Invite friends to play with you.",
                                                  [](const fbEErrorCode&) {});
}

void LevelsMapLayer::setFacebookVisibility(bool visible) {
    m_topMenu.FadeSocial(visible);
}

bool LevelsMapLayer::getFacebookVisibility() { return m_topMenu.IsSocialEnabled(); }

// --- Friends on the map ---

void LevelsMapLayer::LoadFriendsLevels() {
    // The number returned here travels with the request and is handed back to Take together with
    // the reply, so that Take can decide whether that reply is still wanted.
    const unsigned refresh = m_friends.StartRefresh(m_bands, kBandMenuTag);
    RazuzezEvuder::getInstance()->fbIsLoggedIn([refresh](const fbELoginStatus& status) {
        if (status != fbLoggedIn) return;
        RazuzezEvuder::getInstance()->buGetFriendsLevels(
            [refresh](const std::vector<buSFriendsLevels>& friends) { FriendsLevelsLoaded(friends, refresh); });
    });
}

// Finds the map through Running, as the request carried only its number. A reply that Take turns
// down changes nothing on the screen.
void LevelsMapLayer::FriendsLevelsLoaded(const std::vector<buSFriendsLevels>& friends, unsigned refresh) {
    LevelsMapLayer* map = Running();
    if (!map || !map->m_friends.Take(friends, refresh, LevelCase::getInstance()->GetGreatestLevel())) return;
    // Goes over the bands in view again so that the new avatars are placed. A null view means that
    // no finger moved the map, so the menus are not hidden.
    map->scrollViewDidScroll(nullptr);
}

void LevelsMapLayer::placeFriendAvatars(int band) {
    // The avatars are sized by the player's hat; until there is one, none are placed.
    if (m_hat) m_friends.Place(m_bands[band]->getChildByTag(kBandMenuTag), m_hat->getBoundingBox().size.width);
}

void LevelsMapLayer::LoadUserPicture() {
    RazuzezEvuder::getInstance()->fbIsLoggedIn([this](const fbELoginStatus& status) {
        if (!m_hat) return;
        const std::string user = FBUserDefault::getInstance()->getUserId();
        // Only a user id (digits) goes into a picture request.
        if (status != fbLoggedIn || !GraphRequests::isUserId(user)) {
            // A hat without children is already bare. Otherwise the frame and its picture go, and
            // the opacity that was set to 0 when they were added is restored.
            if (m_hat->getChildrenCount() == 0) return;
            m_hat->removeAllChildrenWithCleanup(true);
            m_hat->setOpacity(255);
            return;
        }
        if (m_hat->getChildrenCount() > 0) {
            // The frame stays when the player changes; only the picture inside it is swapped, and
            // not even that if it already shows this user.
            engine::Node* frame = m_hat->getChildren().front();
            auto* picture = frame->getChildrenCount() > 0 ? dynamic_cast<WebSprite*>(frame->getChildren().front()) : nullptr;
            if (picture && picture->getLoadedResource() != user) picture->replaceResourceWithFriendId(user);
            return;
        }
        engine::Sprite* frame = engine::Sprite::create(SharedFiles::getInstance()->GetFacebookFrameImage());
        if (!frame) return;
        const Size hatBox = m_hat->getBoundingBox().size;
        // The wider the hat, the smaller the frame's scale: on a screen 1645 wide, a hat of 100
        // gives 1 and a hat of 200 gives 0.5.
        frame->setScale(visibleSize().width / hatBox.width / 16.45f);
        frame->setPosition(Vec2(m_hat->getContentSize().width / 1.9f, 6.f));
        frame->setAnchorPoint(Vec2(0.5f, 0.5f));
        const Size frameBox = frame->getBoundingBox().size;
        const float hatScale = m_hat->getScale();
        // The hat's box includes its own scale, while the frame is measured in the hat's inner
        // units, so hatScale is divided out. A hat box of 100, a frame of 50 and a hat scale of 2
        // give 1, and the two factors then make it 0.984.
        const float w = hatBox.width / frameBox.width / hatScale * 0.82f * 1.2f;
        const float h = hatBox.height / frameBox.height / hatScale * 1.2f;
        if (WebSprite* picture = WebSprite::createWithFriendId(user, w, h, nullptr)) {
            picture->setPosition(Vec2(frameBox.width * 0.69f, frameBox.height * 0.95f));
            // The negative order puts the picture behind its frame.
            frame->addChild(picture, -1);
        }
        m_hat->addChild(frame, 1);
        m_hat->setOpacity(0);
    });
}
