/*
 * Drives the friend requests popup on a running map, with a local server answering for the Graph
 * API and a recording Java bridge answering for the Facebook plugin. PopulatePopup filters the
 * incoming requests into rows with a tick for each, and sends one batch deletion for those it
 * discards. AcceptButton takes the ticked rows off the list and deletes them through the same API;
 * only when that succeeds do the answers to friends go out through the bridge. Replies arrive in
 * frames, so a test waits for the transfers first and then steps the runner before it looks at the
 * outcome.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MapServerTest.h"
#include "TestHttpServer.h"
#include "engine/EventDispatcher.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/Helper.h"
#include "engine/ui/Text.h"
#include "scenes/frontend/FacebookMessagesPopup.h"
#include "services/GraphRequests.h"
#include "services/RequestWrapper.h"

namespace {

using engine::testing::TestHttpServer;
using engine::ui::CheckBox;
using engine::ui::CheckBoxEventType;
using Popup = FacebookMessagesPopup;

constexpr const char* kFacebook = "plinkora/Facebook";

// The recipient is 1001 in each request, the same number that ids such as 43_1001 carry after the
// underscore.
fbSRequest request(const std::string& id, fbERequestType type, const std::string& objectId,
                   const std::string& from = "2002", const std::string& data = "") {
    fbSRequest r;
    r.id = id;
    r.fromId = from;
    r.toId = "1001";
    r.fromFirstName = "Friend" + from;
    r.objectId = objectId;
    r.actionType = type;
    r.data = data;
    return r;
}

// The object id marks this row, not its type: other requests of type fbRequestOther are deleted.
// It has no sender, so no picture is asked for it.
fbSRequest welcome() { return request("31", fbRequestOther, Popup::kWelcomeObjectId, ""); }

std::vector<std::string> idsOf(const std::vector<fbSRequest>& requests) {
    std::vector<std::string> ids;
    for (const fbSRequest& r : requests) ids.push_back(r.id);
    return ids;
}

// The requests popup open on the running map, with the Graph API on a local server.
class MessagesPopupTest : public MapServerTest {
protected:
    void SetUp() override {
        MapServerTest::SetUp();
        ServiceSettings::setGraphUrl(graph.url(""));
        RequestWrapper::resetCache();
        // The status is read at each reply, so a test can still change graphStatus after SetUp.
        graph.setHandler([this](const TestHttpServer::Request&) { return TestHttpServer::Reply(graphStatus, "{}"); });
        // Only the ids are noted and the callback is dropped, so no picture reaches a row and no
        // picture request mixes with the deletions on the graph server.
        RazuzezEvuder::getInstance()->SetPictureAnswerForTesting(
            [this](const std::string& id, const RazuzezEvuder::SpriteCallback&) { pictures.push_back(id); });
        // The map asks for its levels when it is built, so the reply has to be in place before
        // buildMap.
        server.replyJson(levelsReply(0, ""));
        map = buildMap();
        deliver();
        popup = Popup::Create(map, [] {}, [this] { ++accepts; });
        ASSERT_TRUE(popup);
        popup->Open();
        runner.advance(1.f);
        // Forgets the bridge calls made while the map and the popup opened, so that tests count
        // only their own.
        java->clearCalls();
    }
    void TearDown() override {
        // A test may leave the map's login pending. It is ended as failed, and two frames run,
        // while the map still exists.
        RazuzezEvuder::loginFinished(false);
        runner.step(2);
        graph.releaseReplies();
        MapServerTest::TearDown();
        ServiceSettings::reset();
    }
    // The batch deletions the Graph API received, as their bodies.
    std::vector<std::string> deletions() const {
        std::vector<std::string> bodies;
        for (const TestHttpServer::Request& r : graph.requests()) bodies.push_back(r.body);
        return bodies;
    }
    static bool deletes(const std::string& body, const std::string& id) {
        // The body is percent-encoded: %22 is the quote before the id and %3F the question mark
        // after it. Matching both ends keeps ids apart: looking for 61 finds neither 161 nor
        // 61_1001.
        return body.find("%22" + id + "%3F") != std::string::npos;
    }
    // Gives null when the table has no cell at this index, which happens for rows outside the
    // list.
    CheckBox* rowBox(size_t index) const {
        engine::ui::TableViewCell* cell = popup->getTableView()->cellAtIndex(static_cast<ptrdiff_t>(index));
        if (!cell) return nullptr;
        engine::Node* layer = cell->getChildByTag(Popup::kCellLayerTag);
        return dynamic_cast<CheckBox*>(engine::ui::Helper::seekWidgetByName(layer, "checkbox_item"));
    }
    // The row must have a cell, as the cell is used unchecked; a missing or differently typed
    // widget reads as an empty text.
    std::string rowText(size_t index, const char* name) const {
        engine::ui::TableViewCell* cell = popup->getTableView()->cellAtIndex(static_cast<ptrdiff_t>(index));
        auto* text = dynamic_cast<engine::ui::Text*>(
            engine::ui::Helper::seekWidgetByName(cell->getChildByTag(Popup::kCellLayerTag), name));
        return text ? text->getString() : "";
    }
    CheckBox* allBox() const { return dynamic_cast<CheckBox*>(popup->getChildByName("checkbox_all_0")); }
    // No touch takes place, so the box's state is set and the popup's listener is called by hand.
    // The listener is what updates the popup's ticks. The row must exist.
    void tick(size_t index, bool on) {
        CheckBox* box = rowBox(index);
        box->setSelected(on);
        popup->selectOneEventListenerCheckBox(box, on ? CheckBoxEventType::Selected : CheckBoxEventType::Unselected);
    }
    void accept() {
        popup->AcceptButton(nullptr, engine::ui::TouchEventType::Ended);
        // The order matters: the reply has to be in before the frames run, since it is handled in
        // a frame. After that the sends or the error popup can be checked.
        engine::HttpClient::getInstance()->waitForTransfers();
        runner.step(2);
    }
    std::vector<JavaCall> sends() const { return java->callsOf(kFacebook, "SendRequest"); }

    TestHttpServer graph;
    int graphStatus = 200;
    std::vector<std::string> pictures;
    LevelsMapLayer* map = nullptr;
    Popup* popup = nullptr;
    int accepts = 0;
};

struct FilterCase {
    const char* name;
    // The ids in listed are compared in order, and their number is also the expected number of
    // ticks and cells.
    std::vector<fbSRequest> requests;
    std::vector<std::string> listed;
    // The ids one batch deletion carries; empty: no deletion is sent.
    std::vector<std::string> deleted;
};

// gtest finds this by argument type and prints the case's name instead of the raw bytes of the
// struct.
void PrintTo(const FilterCase& c, std::ostream* os) { *os << c.name; }

class MessagesFilterTest : public MessagesPopupTest, public ::testing::WithParamInterface<FilterCase> {};

TEST_P(MessagesFilterTest, ListsSendsAskForsAndTheWelcomeRowAndDeletesTheRest) {
    const FilterCase& c = GetParam();
    popup->PopulatePopup(c.requests);
    // PopulatePopup itself starts the deletion of the discarded requests, with no press of the
    // accept button.
    engine::HttpClient::getInstance()->waitForTransfers();
    runner.step();
    EXPECT_EQ(idsOf(popup->getRequests()), c.listed);
    EXPECT_EQ(popup->getChecked().size(), c.listed.size());
    // A table makes cells only for rows in view, so this equality needs short lists; the longest
    // here has three rows.
    EXPECT_EQ(popup->getTableView()->getCellsUsed().size(), c.listed.size());
    const std::vector<std::string> bodies = deletions();
    if (c.deleted.empty()) {
        EXPECT_TRUE(bodies.empty());
    } else {
        // However many requests are discarded, they share a single batch.
        ASSERT_EQ(bodies.size(), 1u);
        for (const std::string& id : c.deleted) EXPECT_TRUE(deletes(bodies[0], id)) << id;
    }
    // Only well-formed senders of listed rows are asked for pictures.
    for (const std::string& id : pictures) EXPECT_TRUE(GraphRequests::isUserId(id)) << id;
}

// Turn requests and unknown kinds are deleted. The id "dymmy" is neither listed nor deleted: alone
// it causes no request, and beside 13 only 13 is checked for deletion. Malformed entries are
// dropped without a deletion too: 41 for its sender "../me", 42?x=1 for its own id. An underscore
// is allowed, so 43_1001 stays.
const FilterCase kFilters[] = {
    {"OnlyTurns", {request("11", fbRequestTurn, "7"), request("12", fbRequestTurn, "7")}, {}, {"11", "12"}},
    {"DummyAlone", {request("dymmy", fbRequestTurn, "7")}, {}, {}},
    {"DummyWithAnother", {request("dymmy", fbRequestTurn, "7"), request("13", fbRequestOther, "7")}, {}, {"13"}},
    {"Mixed",
     {request("21", fbRequestSend, Popup::kGiftObjectId), request("22", fbRequestAskFor, Popup::kLifeObjectId),
      request("23", fbRequestOther, "7"), welcome(), request("24", fbRequestTurn, "7")},
     {"21", "22", "31"},
     {"23", "24"}},
    {"MalformedIdsAreNotListed",
     {request("41", fbRequestSend, Popup::kGiftObjectId, "../me"), request("42?x=1", fbRequestAskFor, "7"),
      request("43_1001", fbRequestAskFor, Popup::kLifeObjectId)},
     {"43_1001"},
     {}},
    {"Empty", {}, {}, {}},
};

// The name becomes part of the test's name, where gtest accepts only letters, digits and
// underscores, so the case names have no spaces.
INSTANTIATE_TEST_SUITE_P(Requests, MessagesFilterTest, ::testing::ValuesIn(kFilters),
                         [](const ::testing::TestParamInfo<FilterCase>& info) { return std::string(info.param.name); });

TEST_F(MessagesPopupTest, RowsShowTheirKindAndSenderAndTheWelcomeRowItsOffer) {
    popup->PopulatePopup({request("21", fbRequestSend, Popup::kGiftObjectId), welcome(),
                          request("22", fbRequestAskFor, Popup::kTicketObjectId, "3003")});
    EXPECT_EQ(rowText(0, "top_text"), "Friend2002");
    EXPECT_EQ(rowText(0, "bottom_text"), "Sent you a gift");
    EXPECT_EQ(rowText(1, "top_text"), "Welcome! Connect");
    EXPECT_EQ(rowText(1, "bottom_text"), "and get 30 Coins.");
    EXPECT_EQ(rowText(2, "bottom_text"), "Needs a ticket");
    // Two pictures for three rows: the welcome row has no sender to ask for.
    EXPECT_EQ(pictures, (std::vector<std::string>{"2002", "3003"}));
}

TEST_F(MessagesPopupTest, TheRequestsTheAppWasOpenedWithStartTickedAndTicksFollowTheBoxes) {
    // Has to be set before PopulatePopup, which reads it to choose the first ticks. The opened ids
    // come without the recipient's part, so 501 ticks 501_1001. The malformed entry in the middle
    // is skipped and does not keep 502 from being read.
    java->answer(kFacebook, "GetOpenedRequestIds", JavaResult(std::string("501,bad id,502")));
    popup->PopulatePopup({request("500_1001", fbRequestSend, Popup::kLifeObjectId),
                          request("501_1001", fbRequestSend, Popup::kLifeObjectId),
                          request("502_1001", fbRequestAskFor, Popup::kGiftObjectId)});
    EXPECT_EQ(popup->getChecked(), (std::vector<bool>{false, true, true}));
    EXPECT_FALSE(rowBox(0)->isSelected());
    EXPECT_TRUE(rowBox(1)->isSelected());

    allBox()->setSelected(true);
    popup->selectAllEventListenerCheckBox(allBox(), CheckBoxEventType::Selected);
    EXPECT_EQ(popup->getChecked(), (std::vector<bool>{true, true, true}));
    EXPECT_TRUE(rowBox(0)->isSelected());
    // Unticking one row unticks the select-all box only.
    tick(2, false);
    EXPECT_EQ(popup->getChecked(), (std::vector<bool>{true, true, false}));
    EXPECT_FALSE(allBox()->isSelected());
    // The select-all box is already off after the single untick, yet its listener still clears the
    // two rows that were left ticked.
    popup->selectAllEventListenerCheckBox(allBox(), CheckBoxEventType::Unselected);
    EXPECT_EQ(popup->getChecked(), (std::vector<bool>{false, false, false}));
    EXPECT_FALSE(rowBox(1)->isSelected());
}

TEST_F(MessagesPopupTest, AcceptingGroupsWhatFriendsAskedForAndKeepsTheUntickedRows) {
    // The order is chosen to show the grouping: world2 stands before world1, so the sorted sends
    // differ from the list order. Row 0 has the same kind as 61 and 62 but is unticked below, so
    // its sender 7 must be absent from their group.
    popup->PopulatePopup({
        request("67", fbRequestAskFor, Popup::kLifeObjectId, "7"),
        request("61", fbRequestAskFor, Popup::kLifeObjectId, "1"),
        request("62", fbRequestAskFor, Popup::kLifeObjectId, "2"),
        request("63", fbRequestAskFor, Popup::kGiftObjectId, "3"),
        request("64", fbRequestAskFor, Popup::kTicketObjectId, "4", "world2"),
        request("65", fbRequestAskFor, Popup::kTicketObjectId, "5", "world1"),
        request("66", fbRequestSend, Popup::kGiftObjectId, "6"),
    });
    popup->selectAllEventListenerCheckBox(allBox(), CheckBoxEventType::Selected);
    tick(0, false);
    accept();
    EXPECT_EQ(accepts, 1);
    EXPECT_EQ(idsOf(popup->getRequests()), std::vector<std::string>{"67"});
    EXPECT_EQ(popup->getChecked(), std::vector<bool>{false});
    // The six ticked rows go in one batch, including 66, which gets no answer.
    ASSERT_EQ(deletions().size(), 1u);
    for (const char* id : {"61", "62", "63", "64", "65", "66"}) EXPECT_TRUE(deletes(deletions()[0], id)) << id;
    EXPECT_FALSE(deletes(deletions()[0], "67"));

    // One send per kind, tickets one per data text in its order; "send" rows grant nothing.
    struct Sent {
        std::string title, data, objectId, to;
    };
    std::vector<Sent> sent;
    for (const JavaCall& call : sends()) {
        // Arguments are read by position; a missing one or one that is not a string throws and
        // fails the test.
        auto text = [&call](size_t i) { return std::get<std::string>(call.args.at(i)); };
        sent.push_back({text(0), text(2), text(4), text(6)});
        EXPECT_EQ(text(3), "send");
        EXPECT_EQ(text(5), "app_users");
    }
    // Five ask-for rows make four sends: 61 and 62 share the one for lives, 63 is the gift, and
    // the tickets 65 and 64 go apart because their data texts differ.
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_EQ(sent[0].title, "Send lives");
    EXPECT_EQ(sent[0].data, Popup::kLifeObjectId);
    EXPECT_EQ(sent[0].to, "[1,2]");
    EXPECT_EQ(sent[1].title, "Send a gift");
    EXPECT_EQ(sent[1].to, "[3]");
    // For tickets the object id sent is the world text from the request's data, while the data
    // field carries the ticket's object id.
    EXPECT_EQ(sent[2].objectId, "world1");
    EXPECT_EQ(sent[2].to, "[5]");
    EXPECT_EQ(sent[3].objectId, "world2");
    EXPECT_EQ(sent[3].data, Popup::kTicketObjectId);
    EXPECT_EQ(sent[3].to, "[4]");
}

TEST_F(MessagesPopupTest, AcceptingNothingClosesAndReleasesTheSceneAtOnce) {
    popup->PopulatePopup({request("61", fbRequestAskFor, Popup::kLifeObjectId)});
    // Pressed directly rather than through accept(), so the checks below see the state before any
    // frame or transfer has run.
    popup->AcceptButton(nullptr, engine::ui::TouchEventType::Ended);
    EXPECT_TRUE(engine::EventDispatcher::getInstance().isEnabled());
    EXPECT_TRUE(popup->isClosing());
    EXPECT_EQ(accepts, 1);
    EXPECT_EQ(idsOf(popup->getRequests()), std::vector<std::string>{"61"});
    engine::HttpClient::getInstance()->waitForTransfers();
    EXPECT_TRUE(deletions().empty());
}

TEST_F(MessagesPopupTest, AFailedDeletionShowsTheErrorAndSendsNothing) {
    graphStatus = 500;
    popup->PopulatePopup({request("61", fbRequestAskFor, Popup::kLifeObjectId)});
    popup->selectAllEventListenerCheckBox(allBox(), CheckBoxEventType::Selected);
    accept();
    // The ticked row leaves the list even though its deletion failed; what the failure holds back
    // is the answer to the friend.
    EXPECT_TRUE(popup->getRequests().empty());
    EXPECT_TRUE(sends().empty());
    EXPECT_TRUE(engine::EventDispatcher::getInstance().isEnabled());
    // The error popup is looked for among the scene's own children, beside the map layer and not
    // inside it.
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    bool shown = false;
    for (engine::Node* child : scene->getChildren()) shown |= dynamic_cast<ErrorPopup*>(child) != nullptr;
    EXPECT_TRUE(shown);
}

TEST_F(MessagesPopupTest, ATickedWelcomeRowStartsTheMapsLoginWhichKeepsTheMapLocked) {
    popup->PopulatePopup({welcome(), request("61", fbRequestAskFor, Popup::kLifeObjectId)});
    tick(0, true);
    accept();
    EXPECT_EQ(java->callsOf(kFacebook, "Login").size(), 1u);
    EXPECT_TRUE(map->isLoginPending());
    // Nothing else was accepted, but the login's lock stays.
    EXPECT_FALSE(engine::EventDispatcher::getInstance().isEnabled());
    // The ticked welcome row is gone and the unticked request stays. The welcome row is not
    // deleted through the Graph API, so no batch is sent.
    EXPECT_EQ(idsOf(popup->getRequests()), std::vector<std::string>{"61"});
    EXPECT_TRUE(deletions().empty());
}

TEST_F(MessagesPopupTest, CellsDrawnBeforeTheListEmptiedIndexNothing) {
    popup->PopulatePopup({request("61", fbRequestAskFor, Popup::kLifeObjectId),
                          request("62", fbRequestAskFor, Popup::kLifeObjectId)});
    // The reference keeps the box alive after the table lets go of its cell, so the listener can
    // still be called with it.
    engine::RefPtr<CheckBox> stale(rowBox(1));
    ASSERT_TRUE(stale);
    popup->PopulatePopup({});
    EXPECT_TRUE(popup->getTableView()->getCellsUsed().empty());
    // The box stood for row 1 and the list is now empty, so the listener must check the index
    // before it writes a tick.
    popup->selectOneEventListenerCheckBox(stale.get(), CheckBoxEventType::Selected);
    popup->selectAllEventListenerCheckBox(allBox(), CheckBoxEventType::Selected);
    EXPECT_TRUE(popup->getChecked().empty());
    // Asked for a row that is not there, the table gets an empty cell.
    EXPECT_TRUE(popup->tableCellAtIndex(popup->getTableView(), 5));
    accept();
    EXPECT_TRUE(deletions().empty());
}

}  // namespace
