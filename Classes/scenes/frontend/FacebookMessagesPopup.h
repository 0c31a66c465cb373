#pragma once
// The social-network app requests the player received, one row each: gifts, lives and tickets that
// friends sent or ask for, and a welcome row offering the social login. Rows are ticked one by one
// or all at once; accepting deletes the ticked requests on the network and sends back what friends
// asked for. "turn" requests are never listed: they are reported and deleted as the list fills.
#include <functional>
#include <string>
#include <vector>

#include "engine/RefPtr.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/TableView.h"
#include "services/fbEErrorCode.h"
#include "services/fbSRequest.h"
#include "services/fbSSendRequest.h"
#include "ui/BasePopUp.h"

class FacebookMessagesPopup : public BasePopUp, public engine::ui::TableViewDataSource {
public:
    static constexpr const char* kLayout = "messageWindow.json";
    static constexpr const char* kRowLayout = "message_item.json";
    static constexpr int kPopupTag = 8888888;
    static constexpr int kCellLayerTag = 123321;
    static constexpr int kCellRowTag = 123322;
    static constexpr int kPictureTag = 123323;
    // What a request carries: the game's social-network objects, and "1" for the welcome row.
    static constexpr const char* kGiftObjectId = "471002390011201";
    static constexpr const char* kLifeObjectId = "471002390011202";
    static constexpr const char* kTicketObjectId = "471002390011203";
    static constexpr const char* kWelcomeObjectId = "1";

    using BasePopUp::Create;
    static FacebookMessagesPopup* Create(engine::Node* parent, const Callback& closeCallback,
                                         const Callback& acceptCallback);
    virtual bool Create(engine::Node* parent, const std::string& json, PopupDirection direction,
                        const std::string& closeName, const Callback& closeCallback, const Callback& acceptCallback);
    ~FacebookMessagesPopup() override;

    // Replaces the rows. Requests whose ids are not numeric are left out.
    void PopulatePopup(const std::vector<fbSRequest>& requests);
    void AcceptButton(engine::Ref* sender, engine::ui::TouchEventType type);
    void HandleAccept();
    void selectOneEventListenerCheckBox(engine::Ref* sender, engine::ui::CheckBoxEventType type);
    void selectAllEventListenerCheckBox(engine::Ref* sender, engine::ui::CheckBoxEventType type);

    engine::Size cellSizeForTable(engine::ui::TableView* table) override;
    engine::ui::TableViewCell* tableCellAtIndex(engine::ui::TableView* table, ptrdiff_t idx) override;
    ptrdiff_t numberOfCellsInTableView(engine::ui::TableView* table) override;

    // Answers: they hold what they need and find the running scene when they arrive.
    static void OnAcceptedRequestsDeleted(const std::vector<fbSRequest>& accepted, const fbEErrorCode& code);
    static void OnSendRequestsResult(const fbSSendRequest& request, const fbEErrorCode& code);

    const std::vector<fbSRequest>& getRequests() const { return m_requests; }
    const std::vector<bool>& getChecked() const { return m_checked; }
    engine::ui::TableView* getTableView() const { return m_tableView; }

private:
    engine::ui::TableView* m_tableView = nullptr;
    engine::RefPtr<engine::ui::Widget> m_rowTemplate;
    Callback m_acceptCallback;
    std::vector<fbSRequest> m_requests;
    std::vector<bool> m_checked;
};
