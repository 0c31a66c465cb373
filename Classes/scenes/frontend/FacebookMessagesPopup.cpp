/*
 * Shows received requests in a table and answers the ticked ones. PopulatePopup filters the
 * incoming list into m_requests and keeps a parallel m_checked; the table methods draw rows from
 * both, and the check box listeners write ticks back to m_checked, so a tick survives when its
 * cell is reused. Accepting locks the running scene, starts the login or a batch delete, and
 * closes the popup without waiting. The delete's answer comes to a static method, which unlocks
 * the scene and sends friends what they asked for.
 */
#include "scenes/frontend/FacebookMessagesPopup.h"

#include <algorithm>
#include <map>

#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Helper.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"
#include "engine/ui/UILayer.h"
#include "scenes/frontend/LevelsMapLayer.h"
#include "services/GraphRequests.h"
#include "services/RazuzezEvuder.h"
#include "services/Ulvaris.h"
#include "services/fbSFriendsList.h"
#include "ui/ErrorPopup.h"
#include "ui/WebSprite.h"

using engine::ui::CheckBox;
using engine::ui::CheckBoxEventType;
using engine::ui::TouchEventType;
using engine::ui::Widget;

namespace {

constexpr const char* kTag = "frontend";
// The welcome row's own picture on the frame, kept apart from a friend's so that a reused cell
// shows the right one.
constexpr int kWelcomePictureTag = 123324;
// A request with this id is neither counted nor reported, and a list with no other request to
// delete causes no delete call.
constexpr const char* kDummyRequestId = "dymmy";

// Listed rows load the sender's picture and may be sent to: their ids must be the network's.
bool listable(const fbSRequest& request) {
    return GraphRequests::isRequestId(request.id) && GraphRequests::isUserId(request.fromId);
}

// While a login started from here runs, its lock is the login's to lift.
void releaseScene() {
    if (LevelsMapLayer* map = LevelsMapLayer::Running()) {
        if (map->isLoginPending()) return;
    }
    RazuzezEvuder::getInstance()->SetRunningSceneEnabled(true);
}

// The scene is looked up at the moment of the call because network answers arrive later, when
// another scene may be running; with none running the message is dropped.
void showError(const std::string& title, const std::string& text) {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene) return;
    if (ErrorPopup* error = ErrorPopup::Create(scene, title, text, [] {}, false, true)) error->Open();
}

// Walks the nesting that tableCellAtIndex builds: cell, then layer, then row, each found by its
// tag. It gives null when a step is missing, which widgetIn accepts, so the two can be chained.
Widget* rowOf(engine::Node* cell) {
    engine::Node* layer = cell ? cell->getChildByTag(FacebookMessagesPopup::kCellLayerTag) : nullptr;
    return layer ? dynamic_cast<Widget*>(layer->getChildByTag(FacebookMessagesPopup::kCellRowTag)) : nullptr;
}

// Null when the row is null, the name is not found or the widget has another type; callers test
// the result before using it.
template <typename T>
T* widgetIn(Widget* row, const char* name) {
    return row ? dynamic_cast<T*>(engine::ui::Helper::seekWidgetByName(row, name)) : nullptr;
}

}  // namespace

FacebookMessagesPopup* FacebookMessagesPopup::Create(engine::Node* parent, const Callback& closeCallback,
                                                     const Callback& acceptCallback) {
    return build<FacebookMessagesPopup>([&](FacebookMessagesPopup* popup) {
        return popup->Create(parent, kLayout, Horizontal, "close_btn_0", closeCallback, acceptCallback);
    });
}

bool FacebookMessagesPopup::Create(engine::Node* parent, const std::string& json, PopupDirection direction,
                                   const std::string& closeName, const Callback& closeCallback,
                                   const Callback& acceptCallback) {
    m_acceptCallback = acceptCallback;
    if (!BasePopUp::Create(parent, json, direction, closeName, closeCallback, nullptr, true, false, false)) {
        return false;
    }
    setTag(kPopupTag);
    if (Widget* accept = getChildByName("accept_btn_0")) {
        accept->addTouchEventListener([this](engine::Ref* sender, TouchEventType type) { AcceptButton(sender, type); });
        accept->setTouchEnabled(true);
    }
    if (auto* all = dynamic_cast<CheckBox*>(getChildByName("checkbox_all_0"))) {
        all->addEventListener(
            [this](engine::Ref* sender, CheckBoxEventType type) { selectAllEventListenerCheckBox(sender, type); });
    }
    // The template is never shown itself. It is cloned for each new cell and its size sets the
    // cell size, so the popup cannot work without it and creation fails.
    m_rowTemplate = engine::ui::LayoutReader::widgetFromJsonFile(kRowLayout);
    if (!m_rowTemplate) return false;
    m_rowTemplate->setTouchEnabled(false);
    const engine::Size row = m_rowTemplate->getContentSize();
    m_tableView = engine::ui::TableView::create(
        this, engine::Size(row.width, row.height * 5.f * m_rowTemplate->getScaleY()));
    m_tableView->setDirection(engine::ui::ScrollView::Direction::Vertical);
    m_tableView->setBounceable(true);
    m_tableView->setAnchorPoint(engine::Vec2(0.f, 0.f));
    m_tableView->setPosition(engine::Vec2(85.f, 230.f));
    getRootWidget()->addChild(m_tableView, 4);
    return true;
}

// The table was given a bare pointer to this popup as its data source, so the link is cut before
// the popup's members go away.
FacebookMessagesPopup::~FacebookMessagesPopup() {
    if (m_tableView) m_tableView->setDataSource(nullptr);
}

// Sorts the requests into rows to list and requests to delete, reports and deletes the second
// group, then sets the starting ticks and redraws. A request counts as a row when it carries the
// welcome object or is a send or ask-for request.
void FacebookMessagesPopup::PopulatePopup(const std::vector<fbSRequest>& requests) {
    m_requests.clear();
    std::vector<std::string> toDelete;
    // These point into the caller's list, which stays unchanged during the call, and they are not
    // kept after it.
    std::vector<const fbSRequest*> found;
    for (const fbSRequest& request : requests) {
        const bool welcome = request.objectId == kWelcomeObjectId;
        if (welcome || request.actionType == fbRequestSend || request.actionType == fbRequestAskFor) {
            // The welcome row skips the id check, since accepting it starts a login and uses
            // neither its request id nor a sender id.
            if (welcome || listable(request)) {
                m_requests.push_back(request);
            } else {
                engine::log(engine::LogLevel::Warning, kTag, "a request with a malformed id is not listed");
            }
            continue;
        }
        toDelete.push_back(request.id);
        if (request.id != kDummyRequestId) found.push_back(&request);
    }
    Ulvaris* reporter = Ulvaris::getInstance();
    reporter->trackSocialRequestsFound(static_cast<int>(found.size()));
    if (!found.empty()) {
        for (const fbSRequest* request : found) {
            reporter->trackSocialRequestDetails(request->id.c_str(), request->fromId.c_str());
        }
        RazuzezEvuder::getInstance()->fbDeleteBatchRequest(toDelete, [](const fbEErrorCode&) {});
    }
    // m_checked must have exactly one entry per request, in the same order: tableCellAtIndex
    // leaves cells unfilled when the lengths differ.
    m_checked.assign(m_requests.size(), false);
    if (!requests.empty()) {
        // The requests the app was opened with start ticked.
        std::vector<std::string> keys;
        // The recipient is taken from the first request in the incoming list, even if that one was
        // not listed as a row.
        const std::string& recipient = requests.front().toId;
        if (GraphRequests::isUserId(recipient)) {
            for (const std::string& id : RazuzezEvuder::getInstance()->GetNotifiedRequestIds()) {
                if (id.empty()) continue;
                // Listed ids are compared in the joined form. A notified id 12 with recipient 34
                // becomes "12_34" and ticks the row whose request id is exactly "12_34".
                keys.push_back(id + "_" + recipient);
                engine::log(engine::LogLevel::Info, kTag, "%s", keys.back().c_str());
            }
        }
        for (size_t i = 0; i < m_requests.size(); ++i) {
            m_checked[i] = std::find(keys.begin(), keys.end(), m_requests[i].id) != keys.end();
        }
    }
    // Also when the list is now empty: cells left on the table would stand for rows that are gone.
    m_tableView->reloadData();
}

engine::Size FacebookMessagesPopup::cellSizeForTable(engine::ui::TableView*) {
    const engine::Size size = m_rowTemplate->getContentSize();
    // Cells are a tenth lower than the template, so neighbouring rows overlap slightly. With a
    // template 100 high at scale 1, cells are 90 apart and the 500 high table shows about five and
    // a half of them.
    return engine::Size(size.width * m_rowTemplate->getScaleX(), size.height * 0.9f);
}

ptrdiff_t FacebookMessagesPopup::numberOfCellsInTableView(engine::ui::TableView*) {
    return static_cast<ptrdiff_t>(m_requests.size());
}

// Builds a cell or takes a used one back from the table, then fills it for the row. A reused cell
// still carries the previous row's state, so whatever differs between rows has to be set in both
// directions, such as hiding one picture and showing the other.
engine::ui::TableViewCell* FacebookMessagesPopup::tableCellAtIndex(engine::ui::TableView* table, ptrdiff_t idx) {
    engine::ui::TableViewCell* cell = table->dequeueCell();
    if (!cell) {
        cell = engine::ui::TableViewCell::create();
        engine::ui::UILayer* layer = engine::ui::UILayer::create();
        layer->setTag(kCellLayerTag);
        Widget* row = m_rowTemplate->clone();
        row->setTag(kCellRowTag);
        layer->addChild(row);
        cell->addChild(layer);
    }
    // With an index out of range or lists of unequal length the cell is returned as it is, because
    // the table still expects a cell.
    if (idx < 0 || static_cast<size_t>(idx) >= m_requests.size() || m_checked.size() != m_requests.size()) return cell;
    Widget* row = rowOf(cell);
    const fbSRequest& request = m_requests[static_cast<size_t>(idx)];

    if (auto* box = widgetIn<CheckBox>(row, "checkbox_item")) {
        // The tag carries the row index to selectOneEventListenerCheckBox, so it has to be renewed
        // each time the cell is given another row.
        box->setTag(static_cast<int>(idx));
        box->setSelected(m_checked[static_cast<size_t>(idx)]);
        box->addEventListener(
            [this](engine::Ref* sender, CheckBoxEventType type) { selectOneEventListenerCheckBox(sender, type); });
    }
    auto* top = widgetIn<engine::ui::Text>(row, "top_text");
    auto* bottom = widgetIn<engine::ui::Text>(row, "bottom_text");
    auto* kind = widgetIn<engine::ui::TextAtlas>(row, "message_type");
    Widget* frame = widgetIn<Widget>(row, "fb_frame");

    // The action gives the start of the sentence and the object its end: an ask-for request with
    // the ticket object reads "Needs a ticket" and shows digit "1". A life keeps the starting
    // digit "0".
    std::string bottomText = request.actionType == fbRequestSend     ? "Sent you "
                             : request.actionType == fbRequestAskFor ? "Needs "
                                                                     : "";
    std::string digit = "0";
    std::string topText = request.fromFirstName;
    const bool welcome = request.objectId == kWelcomeObjectId;
    if (request.objectId == kGiftObjectId) {
        digit = "2";
        bottomText += "a gift";
    } else if (request.objectId == kLifeObjectId) {
        bottomText += "a life";
    } else if (request.objectId == kTicketObjectId) {
        digit = "1";
        bottomText += "a ticket";
    } else if (welcome) {
        topText = "Welcome! Connect";
        bottomText = "and get 30 Coins.";
    }
    if (top) top->setString(topText);
    if (bottom) bottom->setString(bottomText);
    if (kind) {
        kind->setStringValue(digit);
        kind->setVisible(!welcome);
    }
    if (!frame) return cell;

    engine::Node* welcomePicture = frame->getChildByTag(kWelcomePictureTag);
    auto* picture = dynamic_cast<WebSprite*>(frame->getChildByTag(kPictureTag));
    if (welcome) {
        // The friend's picture is hidden, not removed, so the cell can show it again when it is
        // reused for a friend's row.
        if (picture) picture->setVisible(false);
        if (!welcomePicture) {
            engine::Sprite* sprite = engine::Sprite::create("girrafe_facebook.png");
            // The width check also guards the division in the scale below.
            if (sprite && sprite->getContentSize().width > 0.f) {
                sprite->setScale(frame->getContentSize().width / sprite->getContentSize().width);
                // (3, 4) is the picture's corner in the frame: centred there it would hang out of it.
                sprite->setAnchorPoint(engine::Vec2(0.f, 0.f));
                sprite->setPosition(engine::Vec2(3.f, 4.f));
                sprite->setTag(kWelcomePictureTag);
                frame->addChild(sprite, -1);
            }
        } else {
            welcomePicture->setVisible(true);
        }
        return cell;
    }
    if (welcomePicture) welcomePicture->setVisible(false);
    if (picture) {
        picture->setVisible(true);
        // The existing sprite is pointed at the new sender, so scrolling does not add another
        // sprite to the frame with each reuse.
        picture->replaceResourceWithFriendId(request.fromId);
    } else {
        // The portrait fills the frame inside its 3-pixel rim, whatever the placeholder's size.
        const engine::Size portrait = WebSprite::placeholderSize();
        // With a frame 106 wide and a placeholder 50 wide the scale is (106 - 6) / 50 = 2. A
        // placeholder without width falls back to 1 instead of dividing by zero.
        const float s = portrait.width > 0.f ? (frame->getContentSize().width - 6.f) / portrait.width : 1.f;
        if (WebSprite* sprite = WebSprite::createWithFriendId(request.fromId, s, s, {})) {
            sprite->setAnchorPoint(engine::Vec2(0.f, 0.f));
            sprite->setPosition(engine::Vec2(3.f, 4.f));
            sprite->setTag(kPictureTag);
            frame->addChild(sprite, -1);
        }
    }
    return cell;
}

void FacebookMessagesPopup::selectOneEventListenerCheckBox(engine::Ref* sender, CheckBoxEventType type) {
    auto* box = dynamic_cast<CheckBox*>(sender);
    if (!box) return;
    // A cell drawn before the list changed may still be tapped.
    const int index = box->getTag();
    if (index < 0 || static_cast<size_t>(index) >= m_checked.size()) return;
    m_checked[static_cast<size_t>(index)] = type == CheckBoxEventType::Selected;
    // Unticking a single row also clears the "all" box, which would no longer be true. Ticking the
    // last open row does not set that box.
    if (type != CheckBoxEventType::Unselected) return;
    auto* all = dynamic_cast<CheckBox*>(getChildByName("checkbox_all_0"));
    if (all && all->isSelected()) all->setSelected(false);
}

// Writes the tick to the whole list first, then to the cells now in use. Rows out of view have no
// cell to update; they pick up the value from m_checked when tableCellAtIndex draws them.
void FacebookMessagesPopup::selectAllEventListenerCheckBox(engine::Ref*, CheckBoxEventType type) {
    const bool ticked = type == CheckBoxEventType::Selected;
    std::fill(m_checked.begin(), m_checked.end(), ticked);
    for (const engine::RefPtr<engine::ui::TableViewCell>& cell : m_tableView->getCellsUsed()) {
        if (auto* box = widgetIn<CheckBox>(rowOf(cell.get()), "checkbox_item")) box->setSelected(ticked);
    }
}

void FacebookMessagesPopup::AcceptButton(engine::Ref*, TouchEventType type) {
    if (type != TouchEventType::Ended) return;
    // This must come before the lists are rebuilt below, because HandleAccept reads the ticks and
    // copies out the requests it needs.
    HandleAccept();
    Close([] {});
    std::vector<fbSRequest> kept;
    for (size_t i = 0; i < m_requests.size(); ++i) {
        // Ticked rows leave the list at once, before the network has answered; a row without a
        // tick entry counts as unticked and stays.
        if (i >= m_checked.size() || !m_checked[i]) kept.push_back(m_requests[i]);
    }
    m_requests = std::move(kept);
    // The kept rows have new indexes, so the ticks are reset to match the new length before the
    // table asks for cells again.
    m_checked.assign(m_requests.size(), false);
    if (m_acceptCallback) m_acceptCallback();
    m_tableView->reloadData();
}

void FacebookMessagesPopup::HandleAccept() {
    RazuzezEvuder* client = RazuzezEvuder::getInstance();
    // The lock is taken before anything is started. Both ways out lead to releaseScene: directly
    // when there is nothing to delete, otherwise from the delete's answer.
    client->SetRunningSceneEnabled(false);
    std::vector<std::string> ids;
    std::vector<fbSRequest> accepted;
    for (size_t i = 0; i < m_requests.size() && i < m_checked.size(); ++i) {
        if (!m_checked[i]) continue;
        const fbSRequest& request = m_requests[i];
        if (request.objectId == kWelcomeObjectId) {
            // The map's own login, with its lock; nothing else offers it.
            if (LevelsMapLayer* map = LevelsMapLayer::Running()) map->FacebookLoginClicked(nullptr, TouchEventType::Ended);
            // The welcome row is left out of the batch, so ticking it alone sends no delete.
            continue;
        }
        ids.push_back(request.id);
        accepted.push_back(request);
    }
    // No delete is sent, so no answer would come to lift the lock. If the welcome row has just
    // started a login, releaseScene sees it pending and leaves the lock in place.
    if (accepted.empty()) {
        releaseScene();
        return;
    }
    // The callback holds its own copy of the accepted requests and no pointer to the popup, which
    // AcceptButton closes while the delete is still running.
    client->fbDeleteBatchRequest(
        ids, [accepted](const fbEErrorCode& code) { OnAcceptedRequestsDeleted(accepted, code); });
}

// Runs when the batch delete has been answered. On success it reports each request, groups the
// senders who asked for something by object, and sends one request per group; on failure it shows
// an error and sends nothing.
void FacebookMessagesPopup::OnAcceptedRequestsDeleted(const std::vector<fbSRequest>& accepted,
                                                      const fbEErrorCode& code) {
    // Done before the result is checked, so a failed delete does not leave the scene locked.
    releaseScene();
    // Codes 1-3 are token errors: the requests were not deleted.
    if (code != fbErrorSuccess) {
        showError("Facebook Error", "");
        return;
    }
    Ulvaris* reporter = Ulvaris::getInstance();
    reporter->trackSocialRequestsFound(static_cast<int>(accepted.size()));
    std::vector<fbSFriendsList> lives;
    std::vector<fbSFriendsList> gifts;
    std::map<std::string, std::vector<fbSFriendsList>> tickets;
    for (const fbSRequest& request : accepted) {
        reporter->trackSocialRequestDetails(request.id.c_str(), request.fromId.c_str());
        engine::log(engine::LogLevel::Info, kTag, "Providing data by facebook: %s, from: %s", request.id.c_str(),
                    request.fromFirstName.c_str());
        // Items that friends sent need no reply, so they are finished once reported; the rest of
        // the loop collects those to be answered.
        if (request.actionType != fbRequestAskFor) continue;
        const fbSFriendsList sender{request.fromId, ""};
        if (request.objectId == kLifeObjectId) {
            lives.push_back(sender);
        } else if (request.objectId == kGiftObjectId) {
            gifts.push_back(sender);
        } else if (request.objectId == kTicketObjectId) {
            // Tickets are grouped by the data they carry, since each send call takes one value for
            // its whole list of friends. Three requests with data "5", "5" and "8" make two calls,
            // the first to two friends.
            tickets[request.data].push_back(sender);
        }
    }
    RazuzezEvuder* client = RazuzezEvuder::getInstance();
    auto send = [client](const char* title, const char* message, const char* objectId, const char* data,
                         const std::vector<fbSFriendsList>& to) {
        client->fbSendRequestToFriends(title, message, data, fbRequestSend, objectId, fbRequestFilterAppUsers, to, {},
                                       OnSendRequestsResult);
    };
    // An empty group is skipped, so no call goes out without recipients.
    if (!lives.empty()) send("Send lives", "I sent you lives!", nullptr, kLifeObjectId, lives);
    if (!gifts.empty()) send("Send a gift", "Here is your gift!", nullptr, kGiftObjectId, gifts);
    // The data pointer refers to the map's own key, which stays in place while the loop runs.
    for (const auto& [data, to] : tickets) send("Send a ticket", "Here is your ticket!", data.c_str(), kTicketObjectId, to);
}

// Success passes silently; an error is shown on whatever scene is running by then.
void FacebookMessagesPopup::OnSendRequestsResult(const fbSSendRequest&, const fbEErrorCode& code) {
    if (code != fbErrorSuccess) showError("Facebook Error", "Requests could not be sent");
}
