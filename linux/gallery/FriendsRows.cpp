// The friends' scores strip of the pre-level and result popups, with rows arrived.
#include <algorithm>
#include <string>

#include "Gallery.h"
#include "app/FBUserDefault.h"
#include "engine/ui/Helper.h"
#include "engine/ui/TableView.h"
#include "scenes/frontend/FriendsScoresPanel.h"

namespace gallery {
namespace {

engine::Rect screenBox(const engine::Node* node) {
    const engine::Size size = node->getContentSize();
    return node->getNodeToWorldTransform().apply(engine::Rect(0.f, 0.f, size.width, size.height));
}

engine::Node* rowItem(FriendsScoresPanel& friends, ptrdiff_t idx) {
    engine::ui::TableViewCell* cell = friends.GetTable()->cellAtIndex(idx);
    engine::Node* layer = cell ? cell->getChildByTag(FriendsScoresPanel::kCellLayerTag) : nullptr;
    return layer ? layer->getChildByTag(FriendsScoresPanel::kCellWidgetTag) : nullptr;
}

bool inside(const engine::Rect& box, const engine::Rect& outer) {
    return box.getMinX() >= outer.getMinX() - 0.5f && box.getMaxX() <= outer.getMaxX() + 0.5f &&
           box.getMinY() >= outer.getMinY() - 0.5f && box.getMaxY() <= outer.getMaxY() + 0.5f;
}

// "" while each of the rows in view and the me button stand inside the panel, else the first that
// does not.
std::string outsidePanel(FriendsScoresPanel& friends, engine::Node* panel) {
    const engine::Rect outer = screenBox(panel);
    const auto rows = std::min<ptrdiff_t>(static_cast<ptrdiff_t>(friends.GetRows().size()), FriendsScoresPanel::kRowsInView);
    for (ptrdiff_t idx = 0; idx < rows; ++idx) {
        const engine::Node* item = rowItem(friends, idx);
        if (!item) return "row " + std::to_string(idx + 1) + " not built";
        const engine::Rect row = screenBox(item);
        if (!inside(row, outer)) {
            return "row " + std::to_string(idx + 1) + " at (" + std::to_string(static_cast<int>(row.getMinX())) + ", " +
                   std::to_string(static_cast<int>(row.getMinY())) + ") outside the panel";
        }
    }
    const engine::Node* me = engine::ui::Helper::seekWidgetByName(panel, "me_btn");
    if (me && !inside(screenBox(me), outer)) return "the me button outside the panel";
    return "";
}

}  // namespace

void showFriendsRows(Stage& stage, FriendsScoresPanel& friends, engine::Node* panel, int level) {
    // The server's rows hold the player's own best as it is stored, so that the row keeps its name.
    const int stored = FBUserDefault::getInstance()->getLevelScore(level - 1);
    const int own = stored > 0 ? stored : 3000;
    friends.FriendsHighScoresLoaded({{"ann", "Ann", own + 2500}, {"bob", "Bob", own + 900},
                                     {FBUserDefault::getInstance()->getUserId(), "Tess", own}, {"cy", "Cy", own / 2},
                                     {"dee", "Dee", own / 4}},
                                    level);
    // No picture is fetched for ids that are not numbers: their arrivals come as the downloads
    // would report them.
    for (size_t i = 0; i < friends.GetRows().size(); ++i) friends.FinishedFacebookFriendLoad();
    stage.runUntil([&] { return friends.GetTable()->isVisible(); }, "the friends' rows");
    stage.advance(1.f);
    const auto& rows = friends.GetRows();
    for (size_t idx = 0; idx < rows.size() && idx < FriendsScoresPanel::kRowsInView; ++idx) {
        engine::Node* item = rowItem(friends, static_cast<ptrdiff_t>(idx));
        const std::string place = std::to_string(idx + 1);
        stage.claimText(rows[idx].name + " in place " + place, engine::ui::Helper::seekWidgetByName(item, "friend_name"),
                        rows[idx].name);
        stage.claimText(rows[idx].name + "'s " + std::to_string(rows[idx].score),
                        engine::ui::Helper::seekWidgetByName(item, "friend_score_font"), std::to_string(rows[idx].score));
    }
    stage.claimShown("the me button", engine::ui::Helper::seekWidgetByName(panel, "me_btn"));
    stage.claimShown("no spinner", panel->getChildByTag(FriendsScoresPanel::kSpinnerTag), false);
    stage.claim("the rows and the me button inside the friends' panel",
                [&friends, panel] { return outsidePanel(friends, panel); });
}

}  // namespace gallery
