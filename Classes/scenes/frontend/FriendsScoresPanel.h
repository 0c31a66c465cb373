#pragma once
// The "friends_panel" of the pre-level and result popups: a horizontal table of the high scores the
// player's friends reached on the level, best first, the player's own row included, with names and
// pictures loaded in the background and revealed once the first of them have arrived; a connect
// button for a player who is not logged in and a me button that scrolls to the player's row. Every
// answer checks that its panel is alive and that it answers the latest request (a generation) before
// it acts, so a late reply or name for an earlier opening changes nothing of the current one.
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

// The table's order: true when a's score is greater than b's.
bool sort_scores(const buSFriendsScoreForLevel& a, const buSFriendsScoreForLevel& b);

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
    // The strip's largest scale, and its least distance from the panel's edges.
    static constexpr float kTableScale = 0.79f;
    static constexpr float kTableMargin = 10.f;

    using TouchHandler = std::function<void(engine::Ref*, engine::ui::TouchEventType)>;
    struct Hooks {
        // What closing an error of the panel's own login leads to.
        std::function<void()> leave;
        // The player was found logged in, before the scores are asked for.
        std::function<void()> loggedIn;
        // The connect button's handler; without one the panel logs in on its own.
        TouchHandler connect;
    };

    FriendsScoresPanel(BasePopUp* popup, engine::ui::Widget* panel, Hooks hooks);
    ~FriendsScoresPanel();

    // The popup opens for `level`: the rows emptied, both buttons hidden, then the login decides.
    // A login from the panel later asks for that level's scores.
    void Prepare(int level);
    void EndPopupLoginChecked(fbELoginStatus status, int level);
    void FacebookLoginClicked(engine::Ref* sender, engine::ui::TouchEventType type);
    void FacebookLoginFinished(fbEErrorCode code);
    void MeButtonClicked(engine::Ref* sender, engine::ui::TouchEventType type);
    // The rows for a level, merged with the player's stored score and sorted; false, changing
    // nothing, for a level no longer shown.
    bool setFriendsHighScores(const std::vector<buSFriendsScoreForLevel>& list, int level);
    // A reply: only one for the awaited level restarts the count of arrivals and the table.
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
    int GetLoadedCount() const { return m_friendRowsLoaded; }
    engine::Node* GetSpinner() const { return m_spinner; }

private:
    void fitTableToPanel();
    void requestScores(int level);
    void showError(const char* text);
    bool popupOpen() const;
    void FriendNameLoaded(const fbSBasicUserInfo& info, fbEErrorCode code, engine::ui::TableViewCell* cell, ptrdiff_t idx,
                          unsigned generation);
    void FriendsListShown(bool own, size_t rows);
    engine::ui::Widget* widget(const char* name) const;

    BasePopUp* m_popup;
    engine::ui::Widget* m_panel;
    Hooks m_hooks;
    engine::RefPtr<engine::ui::TableView> m_friendsTable;
    engine::RefPtr<engine::ui::Widget> m_friendItemTemplate;
    engine::Node* m_spinner = nullptr;
    int m_friendsLevel = -1;
    // The level the popup was opened for.
    int m_preparedLevel = -1;
    std::vector<buSFriendsScoreForLevel> m_friendsScores;
    // Arrivals of pictures and names since the last reply, less one for each cell built for a row
    // without a name (its name is fetched and counts when it comes).
    int m_friendRowsLoaded = 0;
    // Raised by every opening, request and accepted reply: answers of an earlier one are dropped.
    unsigned m_generation = 0;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
