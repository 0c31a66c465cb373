#pragma once
// A popup listing the pictures of the friends who stand at a level ("level_friends.json"): the
// level's number and a horizontal table of one framed picture a friend. It comes in from the left
// and is attached to its parent only while open. No screen opens it yet.
#include <vector>

#include "engine/RefPtr.h"
#include "engine/ui/TableView.h"
#include "engine/ui/Widget.h"
#include "services/buSFriendsLevels.h"
#include "ui/BasePopUp.h"

class LevelFriendsPopup : public BasePopUp, public engine::ui::TableViewDataSource {
public:
    static constexpr const char* kLayout = "level_friends.json";
    static constexpr const char* kItemLayout = "level_friends_item.json";

    // Null when the layout cannot be read.
    static LevelFriendsPopup* Create(engine::Node* parent, const Callback& closeCallback);
    using BasePopUp::Create;
    virtual bool Create(engine::Node* parent, const std::string& layoutFile, PopupDirection direction,
                        const std::string& closeButtonName, const Callback& closeCallback);

    void PopulatePopup(int level, const std::vector<buSFriendsLevels>& friends);

    engine::Size cellSizeForTable(engine::ui::TableView* table) override;
    engine::ui::TableViewCell* tableCellAtIndex(engine::ui::TableView* table, ptrdiff_t idx) override;
    ptrdiff_t numberOfCellsInTableView(engine::ui::TableView* table) override;

    engine::ui::TableView* getTable() const { return m_table.get(); }
    const std::vector<buSFriendsLevels>& getFriends() const { return m_friends; }

    ~LevelFriendsPopup() override;

private:
    engine::RefPtr<engine::ui::TableView> m_table;
    engine::RefPtr<engine::ui::Widget> m_itemTemplate;
    std::vector<buSFriendsLevels> m_friends;
};
