#pragma once
// The friends on the level map: each friend who plays stands beside the button of the level the game
// server reports for them (limited to the map's buttons), at most three pictures a button. The map
// owns one. It keeps the reply of the latest refresh it started, dropping older replies, and puts
// the pictures into a band's button menu when the band comes into view. The pictures belong to that
// menu, tagged with their button's tag + kAvatarTagOffset; nothing of them is held here.
#include <map>
#include <vector>

#include "engine/Node.h"
#include "engine/RefPtr.h"
#include "services/buSFriendsLevels.h"

class MapFriends {
public:
    static constexpr int kAvatarTagOffset = 9001;
    static constexpr int kAvatarsPerButton = 3;

    // Forgets the friends shown and takes their pictures off the bands' button menus (tag
    // `menuTag`). Returns the new refresh's number, counted across maps, so that a reply that
    // outlives its map never passes for a later map's own.
    unsigned StartRefresh(const std::vector<engine::RefPtr<engine::Node>>& bands, int menuTag);
    // Keeps the reply of the refresh `refresh` on a map of `levels` levels; false, keeping nothing,
    // for an earlier refresh's reply or one without friends.
    bool Take(const std::vector<buSFriendsLevels>& friends, unsigned refresh, int levels);
    // The pictures beside the buttons of a band's `menu` that have none yet, sized after the hat's
    // width on the map.
    void Place(engine::Node* menu, float hatWidth) const;

    // There are friends to show.
    bool HasAny() const { return m_friendsLoaded && !m_friendsByLevel.empty(); }
    bool IsLoaded() const { return m_friendsLoaded; }
    // Key: a button's tag (its level number); the friends shown there, in the server's order.
    const std::map<int, std::vector<buSFriendsLevels>>& ByLevel() const { return m_friendsByLevel; }

private:
    bool m_friendsLoaded = false;
    std::map<int, std::vector<buSFriendsLevels>> m_friendsByLevel;
    unsigned m_friendsRefresh = 0;
};
