// The level map's social side: login, the game server's copy of the results, friends on the map and the
// player's picture.
#include "scenes/frontend/LevelsMapLayer.h"

#include <algorithm>

#include "app/FBUserDefault.h"
#include "app/SharedFiles.h"
#include "engine/MenuItem.h"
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

using engine::Rect;
using engine::Size;
using engine::Vec2;
using engine::ui::TouchEventType;
using map_screen::visibleSize;

namespace {

Rect unite(const Rect& a, const Rect& b) {
    const float x = std::min(a.getMinX(), b.getMinX());
    const float y = std::min(a.getMinY(), b.getMinY());
    return Rect(x, y, std::max(a.getMaxX(), b.getMaxX()) - x, std::max(a.getMaxY(), b.getMaxY()) - y);
}

}  // namespace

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
    if (m_pendingRequests == 0) m_topMenu.BlinkPending(true);
    ++m_pendingRequests;
}

void LevelsMapLayer::DecreasePendingRequests(bool reset) {
    m_pendingRequests = reset ? 0 : m_pendingRequests - 1;
    if (m_pendingRequests > 0) return;
    m_topMenu.BlinkPending(false);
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
    m_topMenu.FadeSocial(visible);
}

bool LevelsMapLayer::getFacebookVisibility() { return m_topMenu.IsSocialEnabled(); }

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
