#include "scenes/frontend/MapFriends.h"

#include <algorithm>

#include "app/SharedFiles.h"
#include "engine/MenuItem.h"
#include "engine/Sprite.h"
#include "scenes/frontend/MapScreen.h"
#include "ui/WebSprite.h"

using engine::Rect;
using engine::Size;
using engine::Vec2;

namespace {

// A button's pictures hang from a point right of its centre (a share of its box width) and near its
// bottom edge (units up from it).
constexpr float kGroupRight = 0.23f;
constexpr float kGroupUp = 15.f;
// A frame is the visible width over the hat's width over this wide, each next one shifted right and
// down a little; the group's content size takes shares of the frames' box.
constexpr float kFrameParts = 21.f;
constexpr float kFrameStepRight = 0.1f;
constexpr float kFrameDrop = 2.8f;
constexpr float kFrameStepDown = 0.02f;
constexpr float kGroupWidthPerFrame = 0.33f;
constexpr float kGroupHeightShare = 0.4f;
// The web picture inside its frame: three quarters of the frame over the 50-unit picture, over
// these parts, at this place of the frame.
constexpr float kPictureShare = 0.75f;
constexpr float kPictureUnits = 50.f;
constexpr float kPictureWidthParts = 4.3f;
constexpr float kPictureHeightParts = 5.67f;
const Vec2 kPictureAt(0.5f, 0.7f);
constexpr int kGroupZ = 2;

Rect unite(const Rect& a, const Rect& b) {
    const float x = std::min(a.getMinX(), b.getMinX());
    const float y = std::min(a.getMinY(), b.getMinY());
    return Rect(x, y, std::max(a.getMaxX(), b.getMaxX()) - x, std::max(a.getMaxY(), b.getMaxY()) - y);
}

}  // namespace

unsigned MapFriends::StartRefresh(const std::vector<engine::RefPtr<engine::Node>>& bands, int menuTag) {
    m_friendsByLevel.clear();
    static unsigned refreshes = 0;
    m_friendsRefresh = ++refreshes;
    for (const auto& band : bands) {
        engine::Node* menu = band->getChildByTag(menuTag);
        if (!menu) continue;
        std::vector<int> groups;
        for (engine::Node* button : menu->getChildren()) groups.push_back(button->getTag() + kAvatarTagOffset);
        for (int tag : groups) {
            if (engine::Node* group = menu->getChildByTag(tag)) group->removeFromParentAndCleanup(true);
        }
    }
    return m_friendsRefresh;
}

bool MapFriends::Take(const std::vector<buSFriendsLevels>& friends, unsigned refresh, int levels) {
    // A reply for an earlier refresh would show friends twice, or those of a player who has left.
    if (friends.empty() || refresh != m_friendsRefresh) return false;
    m_friendsLoaded = true;
    for (const buSFriendsLevels& entry : friends) {
        const int level = std::min(std::max(entry.level, 1), levels - 2);
        m_friendsByLevel[level + 2].push_back({entry.fbid, level});
    }
    return true;
}

void MapFriends::Place(engine::Node* menu, float hatWidth) const {
    if (!menu || hatWidth <= 0.f) return;
    const std::vector<engine::Node*> buttons = menu->getChildren();
    for (engine::Node* button : buttons) {
        const int tag = button->getTag();
        if (menu->getChildByTag(tag + kAvatarTagOffset)) continue;
        const auto found = m_friendsByLevel.find(tag);
        if (found == m_friendsByLevel.end() || found->second.empty()) continue;
        const std::vector<buSFriendsLevels>& friends = found->second;
        engine::MenuItem* group = engine::MenuItem::create();
        menu->addChild(group, kGroupZ, tag + kAvatarTagOffset);
        const Vec2 at = button->getPosition();
        const Size box = button->getBoundingBox().size;
        group->setPosition(Vec2(at.x + kGroupRight * box.width, at.y + kGroupUp - 0.5f * box.height));
        Rect groupBox;
        for (size_t i = 0; i < friends.size() && i < static_cast<size_t>(kAvatarsPerButton); ++i) {
            engine::Sprite* frame = engine::Sprite::create(SharedFiles::getInstance()->GetFacebookFrameImage());
            if (!frame) continue;
            frame->setScale(map_screen::visibleSize().width / hatWidth / kFrameParts);
            const Size framed = frame->getBoundingBox().size;
            const float k = static_cast<float>(i);
            frame->setPosition(Vec2(kFrameStepRight * k * framed.width,
                                    -framed.height / kFrameDrop - kFrameStepDown * k * framed.height));
            if (WebSprite* picture = WebSprite::createWithFriendId(
                    friends[i].fbid, framed.width * kPictureShare / kPictureUnits / kPictureWidthParts,
                    framed.height * kPictureShare / kPictureUnits / kPictureHeightParts, nullptr)) {
                const Size content = frame->getContentSize();
                picture->setPosition(Vec2(kPictureAt.x * content.width, kPictureAt.y * content.height));
                frame->addChild(picture, -1);
            }
            group->addChild(frame, 1);
            groupBox = group->getChildrenCount() == 1 ? frame->getBoundingBox() : unite(groupBox, frame->getBoundingBox());
        }
        group->setContentSize(Size(groupBox.size.width * (group->getChildrenCount() * kGroupWidthPerFrame),
                                   groupBox.size.height * kGroupHeightShare));
        group->setScale(button->getScale());
    }
}
