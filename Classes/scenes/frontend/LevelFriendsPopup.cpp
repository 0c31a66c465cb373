/*
 * Shows a level's friends as a horizontal table of framed pictures and acts as that table's data
 * source. The static Create builds the popup through the member Create, which reads the item
 * template once and makes the table. PopulatePopup then stores the list and reloads, and the table
 * asks back here for the count, the cell size and each cell. Cells are recycled, so a picture is
 * found again by the tags shared with FriendsScoresPanel.
 */
#include "scenes/frontend/LevelFriendsPopup.h"

#include <string>

#include "engine/ui/Helper.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/TextAtlas.h"
#include "engine/ui/UILayer.h"
#include "scenes/frontend/FriendsScoresPanel.h"
#include "ui/WebSprite.h"

using engine::ui::Widget;

LevelFriendsPopup* LevelFriendsPopup::Create(engine::Node* parent, const Callback& closeCallback) {
    return build<LevelFriendsPopup>(
        [&](LevelFriendsPopup* popup) { return popup->Create(parent, kLayout, Horizontal, "close_btn", closeCallback); });
}

bool LevelFriendsPopup::Create(engine::Node* parent, const std::string& layoutFile, PopupDirection direction,
                               const std::string& closeButtonName, const Callback& closeCallback) {
    // A failed base leaves the table unmade, which is why the other methods test m_table before
    // using it.
    if (!BasePopUp::Create(parent, layoutFile, direction, closeButtonName, closeCallback, nullptr, true, false,
                           false)) {
        return false;
    }
    m_itemTemplate = engine::ui::LayoutReader::widgetFromJsonFile(kItemLayout);
    if (m_itemTemplate) {
        m_itemTemplate->setScale(0.7f);
        m_itemTemplate->setTouchEnabled(false);
    }
    m_table = engine::ui::TableView::create(this, engine::Size(565.f, 350.f));
    m_table->setDirection(engine::ui::ScrollView::Direction::Horizontal);
    m_table->setBounceable(true);
    m_table->setAnchorPoint(engine::Vec2(0.f, 0.f));
    m_table->setPosition(engine::Vec2(85.f, 300.f));
    if (Widget* root = getRootWidget()) root->addChild(m_table.get(), 4);
    return true;
}

// The table may outlive this data source inside the node tree for a moment.
LevelFriendsPopup::~LevelFriendsPopup() {
    if (m_table) m_table->setDataSource(nullptr);
}

void LevelFriendsPopup::PopulatePopup(int level, const std::vector<buSFriendsLevels>& friends) {
    if (auto* number = dynamic_cast<engine::ui::TextAtlas*>(getChildByName("level_num"))) {
        number->setStringValue(std::to_string(level));
    }
    // The list is copied because cells are filled later, as the table asks for them. It must be
    // replaced before reloadData, which makes the table read the new count.
    m_friends = friends;
    if (m_table) m_table->reloadData();
}

engine::Size LevelFriendsPopup::cellSizeForTable(engine::ui::TableView*) {
    if (!m_itemTemplate) return engine::Size();
    // The content size ignores the node's scale, so it is multiplied in here: an item 200 wide at
    // scale 0.7 takes a cell 140 wide.
    const engine::Size size = m_itemTemplate->getContentSize();
    return engine::Size(size.width * m_itemTemplate->getScaleX(), size.height * m_itemTemplate->getScaleY());
}

ptrdiff_t LevelFriendsPopup::numberOfCellsInTableView(engine::ui::TableView*) {
    return static_cast<ptrdiff_t>(m_friends.size());
}

engine::ui::TableViewCell* LevelFriendsPopup::tableCellAtIndex(engine::ui::TableView* table, ptrdiff_t idx) {
    // at() throws for an index outside the list, so the count reported above has to match
    // m_friends.
    const std::string& fbid = m_friends.at(static_cast<size_t>(idx)).fbid;
    engine::ui::TableViewCell* cell = table->dequeueCell();
    Widget* item = nullptr;
    if (cell) {
        engine::Node* layer = cell->getChildByTag(FriendsScoresPanel::kCellLayerTag);
        item = layer ? dynamic_cast<Widget*>(layer->getChildByTag(FriendsScoresPanel::kCellWidgetTag)) : nullptr;
    } else {
        cell = engine::ui::TableViewCell::create();
        engine::ui::UILayer* layer = engine::ui::UILayer::create();
        layer->setTag(FriendsScoresPanel::kCellLayerTag);
        // Without a template the item is an empty widget; it has no "fb_frame", so the cell is
        // returned blank.
        item = m_itemTemplate ? m_itemTemplate->clone() : Widget::create();
        item->setTag(FriendsScoresPanel::kCellWidgetTag);
        layer->addChild(item);
        cell->addChild(layer);
    }
    Widget* frame = item ? engine::ui::Helper::seekWidgetByName(item, "fb_frame") : nullptr;
    if (!frame) return cell;
    // A recycled cell already has a picture, which is pointed at the new friend instead of
    // stacking a second one on it.
    if (auto* picture = dynamic_cast<WebSprite*>(frame->getChildByTag(FriendsScoresPanel::kPictureTag))) {
        picture->replaceResourceWithFriendId(fbid);
    } else if (WebSprite* created =
                   WebSprite::createWithFriendId(fbid, frame->getScaleX() * 0.5f, frame->getScaleX() * 0.5f, nullptr)) {
        created->setPosition(engine::Vec2(3.f, frame->getContentSize().height / 5.f));
        frame->addChild(created, -1, FriendsScoresPanel::kPictureTag);
    }
    return cell;
}
