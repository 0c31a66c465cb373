#pragma once
// The result popup's "friends_panel": a horizontal table of the high scores the player's friends
// reached on the level, the player's own row included, with names and pictures loaded in the
// background; a connect button for a player who is not logged in and a me button that scrolls to
// the player's row. When the panel finds the player logged in it also starts the reconciliation of
// the stored results with the game server. Every answer checks that its panel, popup, level and
// cell are still current before it acts.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/RefPtr.h"
#include "engine/ui/TableView.h"
#include "engine/ui/Widget.h"
#include "services/buSFriendsScoreForLevel.h"
#include "services/fbEErrorCode.h"
#include "services/fbELoginStatus.h"
#include "services/fbSBasicUserInfo.h"

class BasePopUp;

class FriendsScoresPanel final : public engine::ui::TableViewDataSource {
public:
    static constexpr const char* kItemLayout = "friends_item.json";
    static constexpr int kCellLayerTag = 123321;
    static constexpr int kCellWidgetTag = 123322;
    static constexpr int kPictureTag = 123323;
    static constexpr int kSpinnerTag = 6002;
    static constexpr float kCellWidth = 230.f;
    static constexpr float kCellHeight = 300.f;
    static constexpr int kRowsInView = 4;

    // `leave` is what closing a login error leads to (the way back to the map).
    FriendsScoresPanel(BasePopUp* popup, engine::ui::Widget* panel, std::function<void()> leave);
    ~FriendsScoresPanel();

    // A result popup opens for `level`: both buttons hidden, then the login decides.
    void Prepare(int level);
    void EndPopupLoginChecked(fbELoginStatus status, int level);
    void FacebookLoginClicked(engine::Ref* sender, engine::ui::TouchEventType type);
    void FacebookLoginFinished(fbEErrorCode code);
    void MeButtonClicked(engine::Ref* sender, engine::ui::TouchEventType type);
    // The rows for a level; false, changing nothing, for a level no longer shown.
    bool setFriendsHighScores(const std::vector<buSFriendsScoreForLevel>& list, int level);
    void FriendsHighScoresLoaded(const std::vector<buSFriendsScoreForLevel>& list, int level);
    void FinishedFacebookFriendLoad();
    // Scores for this level are awaited from now on (answers for others are dropped).
    void ExpectScoresFor(int level) { m_friendsLevel = level; }

    engine::Size cellSizeForTable(engine::ui::TableView*) override { return engine::Size(kCellWidth, kCellHeight); }
    engine::ui::TableViewCell* tableCellAtIndex(engine::ui::TableView* table, ptrdiff_t idx) override;
    ptrdiff_t numberOfCellsInTableView(engine::ui::TableView*) override {
        return static_cast<ptrdiff_t>(m_friendsScores.size());
    }

    engine::ui::TableView* GetTable() const { return m_friendsTable.get(); }
    const std::vector<buSFriendsScoreForLevel>& GetRows() const { return m_friendsScores; }
    int GetFriendsLevel() const { return m_friendsLevel; }

private:
    void requestScores(int level);
    void showError(const char* text);
    bool popupOpen() const;
    void FriendNameLoaded(const fbSBasicUserInfo& info, fbEErrorCode code, engine::ui::TableViewCell* cell, ptrdiff_t idx);
    void FriendsListShown(bool own, size_t rows);
    engine::ui::Widget* widget(const char* name) const;

    BasePopUp* m_popup;
    engine::ui::Widget* m_panel;
    std::function<void()> m_leave;
    engine::RefPtr<engine::ui::TableView> m_friendsTable;
    engine::RefPtr<engine::ui::Widget> m_friendItemTemplate;
    engine::Node* m_spinner = nullptr;
    int m_friendsLevel = -1;
    std::vector<buSFriendsScoreForLevel> m_friendsScores;
    int m_friendRowsLoaded = 0;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
