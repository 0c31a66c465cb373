/*
 * Shows friends' scores for one level as a horizontal strip inside a popup's panel. Prepare clears
 * the strip and asks for the login state; a logged-in player goes on to requestScores, others get
 * the connect button, whose default login leads there too. The reply is merged with the player's
 * stored score and the table reloaded, and FinishedFacebookFriendLoad counts arriving names and
 * pictures until the strip can be revealed. Late answers are turned away by m_alive, which expires
 * with the panel, by m_generation, which moves on with each Prepare, request and accepted list,
 * and by the expected level.
 */
#include "scenes/frontend/FriendsScoresPanel.h"

#include <algorithm>
#include <cstdio>

#include "app/FBUserDefault.h"
#include "app/SharedFiles.h"
#include "engine/CallFunc.h"
#include "engine/DelayTime.h"
#include "engine/FadeTo.h"
#include "engine/RepeatForever.h"
#include "engine/RotateBy.h"
#include "engine/Sequence.h"
#include "engine/Sprite.h"
#include "engine/ToggleVisibility.h"
#include "engine/ui/Button.h"
#include "engine/ui/Helper.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/UILayer.h"
#include "services/RazuzezEvuder.h"
#include "ui/BasePopUp.h"
#include "ui/ErrorPopup.h"
#include "ui/WebSprite.h"
#include "ui/WidgetUtils.h"

namespace {
using engine::ui::TouchEventType;
using engine::ui::Widget;

// Visibility and touch change together, so a hidden button cannot be tapped. A null widget is
// accepted because layouts may lack one.
void show(Widget* widget, bool shown) {
    if (!widget) return;
    widget->setVisible(shown);
    widget->setTouchEnabled(shown);
}

Widget* in(engine::Node* root, const std::string& name) { return engine::ui::Helper::seekWidgetByName(root, name); }
}  // namespace

// Highest score first. The comparison must stay strict, as std::sort requires; rows with equal
// scores end up in no guaranteed order.
bool sort_scores(const buSFriendsScoreForLevel& a, const buSFriendsScoreForLevel& b) { return a.score > b.score; }

FriendsScoresPanel::FriendsScoresPanel(BasePopUp* popup, Widget* panel, Hooks hooks)
    : m_popup(popup), m_panel(panel), m_hooks(std::move(hooks)) {
    m_friendItemTemplate = engine::ui::LayoutReader::widgetFromJsonFile(kItemLayout);
    m_friendsTable = engine::ui::TableView::create(this, engine::Size(20 + kRowsInView * kCellWidth, kCellHeight));
    m_friendsTable->setAnchorPoint(engine::Vec2(0.f, 0.f));
    m_friendsTable->setScale(kTableScale);
    m_friendsTable->setDirection(engine::ui::ScrollView::Direction::Horizontal);
    m_friendsTable->setBounceable(true);
    m_friendsTable->setPosition(engine::Vec2(-80.f, -25.f));
    m_friendsTable->setVisible(false);
    // Without a panel the table still exists, so the other methods can use it unchecked, but it is
    // not attached and there is no spinner. That is why m_spinner and m_panel are tested wherever
    // they are used.
    if (!m_panel) return;
    m_panel->addChild(m_friendsTable.get(), 4);
    fitTableToPanel();
    if (engine::Sprite* spinner = engine::Sprite::create(SharedFiles::getInstance()->GetLoadingImage())) {
        spinner->setScale(0.8f);
        spinner->setPosition(engine::Vec2(390.f, 105.f));
        spinner->setOpacity(0);
        spinner->runAction(engine::RepeatForever::create(engine::RotateBy::create(0.2f, 360.f)));
        m_panel->addChild(spinner, 4, kSpinnerTag);
        m_spinner = spinner;
    }
}

FriendsScoresPanel::~FriendsScoresPanel() {
    // The table may outlive this data source inside the node tree for a moment.
    m_friendsTable->setDataSource(nullptr);
}

void FriendsScoresPanel::fitTableToPanel() {
    // Four rows at full scale are wider than the popups' panels: the strip is scaled down to stand
    // inside the panel, between the me button below and the title above, so that no row is drawn
    // over the popup's other widgets.
    const engine::Size panel = m_panel->getContentSize();
    if (panel.width <= 0.f || panel.height <= 0.f) return;
    float bottom = kTableMargin;
    float top = panel.height - kTableMargin;
    if (Widget* me = widget("me_btn")) bottom = std::max(bottom, me->getBoundingBox().getMaxY());
    if (Widget* title = widget("friends_title")) top = std::min(top, title->getBoundingBox().getMinY());
    const engine::Size view = m_friendsTable->getViewSize();
    // The smallest of three limits wins: the normal scale, the panel's width inside its margins,
    // and the height left between button and title. If those two overlap, the height limit is 0
    // and the constructor's scale and position are kept.
    const float scale = std::min({kTableScale, (panel.width - 2.f * kTableMargin) / view.width,
                                  std::max(top - bottom, 0.f) / view.height});
    if (scale <= 0.f) return;
    m_friendsTable->setScale(scale);
    // The anchor is the lower left corner, so half of the leftover space goes on each side. With a
    // scale of 0.8, a view of 500 by 100 covers 400 by 80; in a panel 460 wide with bottom 60 and
    // top 200 it stands at x 30, y 90.
    m_friendsTable->setPosition(
        engine::Vec2((panel.width - view.width * scale) / 2.f, bottom + (top - bottom - view.height * scale) / 2.f));
}

Widget* FriendsScoresPanel::widget(const char* name) const { return m_panel ? in(m_panel, name) : nullptr; }

bool FriendsScoresPanel::popupOpen() const { return BasePopUp::IsOpen(m_popup); }

// Resets the panel for a level and starts the login check; it is called anew for each opening. The
// listeners and the login answer hold a weak pointer to m_alive, so they do nothing once the panel
// is destroyed.
void FriendsScoresPanel::Prepare(int level) {
    std::weak_ptr<bool> alive = m_alive;
    if (Widget* connect = widget("connect_btn")) {
        if (auto* button = dynamic_cast<engine::ui::Button*>(connect)) button->setIdlePulseEnabled(true);
        connect->addTouchEventListener([this, alive](engine::Ref* sender, TouchEventType type) {
            if (!alive.lock()) return;
            if (m_hooks.connect) {
                m_hooks.connect(sender, type);
            } else {
                FacebookLoginClicked(sender, type);
            }
        });
    }
    if (Widget* me = widget("me_btn")) {
        me->addTouchEventListener([this, alive](engine::Ref* sender, TouchEventType type) {
            if (alive.lock()) MeButtonClicked(sender, type);
        });
    }
    // Nothing of an earlier opening is taken from here on, and a reveal still under way stops: its
    // toggle would show the table too early.
    ++m_generation;
    m_preparedLevel = level;
    // No level is awaited until requestScores names one, so a list for a real level that comes in
    // before then is refused by setFriendsHighScores.
    m_friendsLevel = -1;
    m_friendsScores.clear();
    m_friendsTable->stopAllActions();
    m_friendsTable->setVisible(false);
    m_friendsTable->reloadData();
    show(widget("connect_btn"), false);
    show(widget("me_btn"), false);
    if (m_panel) m_panel->setTouchEnabled(true);
    RazuzezEvuder::getInstance()->fbIsLoggedIn([this, alive, level](const fbELoginStatus& status) {
        if (alive.lock()) EndPopupLoginChecked(status, level);
    });
}

void FriendsScoresPanel::EndPopupLoginChecked(fbELoginStatus status, int level) {
    if (status != fbLoggedIn) {
        show(widget("connect_btn"), true);
        if (m_panel) m_panel->setTouchEnabled(false);
        return;
    }
    // The hook runs before the scores are requested. The spinner then stays visible until
    // FinishedFacebookFriendLoad fades it out.
    if (m_hooks.loggedIn) m_hooks.loggedIn();
    show(widget("connect_btn"), false);
    if (m_panel) m_panel->setTouchEnabled(true);
    m_friendsTable->setVisible(false);
    if (m_spinner) m_spinner->setOpacity(255);
    requestScores(level);
}

void FriendsScoresPanel::requestScores(int level) {
    ExpectScoresFor(level);
    // The reply is taken only while this number is current. Another request, a new Prepare or an
    // already accepted list moves m_generation on, so an overtaken reply or a second one to the
    // same request is dropped.
    const unsigned generation = ++m_generation;
    std::weak_ptr<bool> alive = m_alive;
    // The server counts levels from 0.
    RazuzezEvuder::getInstance()->buGetFriendsHighScores(
        level - 1, [this, alive, level, generation](const std::vector<buSFriendsScoreForLevel>& list) {
            if (alive.lock() && generation == m_generation) FriendsHighScoresLoaded(list, level);
        });
}

void FriendsScoresPanel::showError(const char* text) {
    engine::Node* parent = m_popup ? m_popup->getParent() : nullptr;
    if (!parent) return;
    std::weak_ptr<bool> alive = m_alive;
    ErrorPopup* error = ErrorPopup::Create(parent, "Failed to login", text,
                                           [this, alive] {
                                               if (alive.lock() && m_hooks.leave) m_hooks.leave();
                                           },
                                           false, true);
    if (error) error->Open();
}

void FriendsScoresPanel::FacebookLoginClicked(engine::Ref*, TouchEventType type) {
    if (type != TouchEventType::Ended) return;
    RazuzezEvuder* client = RazuzezEvuder::getInstance();
    if (!client->fbCanLogin()) {
        showError("No internet connection");
        return;
    }
    // Input is off while the login is under way, and each path of the answer must turn it on
    // again, even when the panel is gone by then; otherwise the running scene would stay without
    // input.
    client->SetRunningSceneEnabled(false);
    std::weak_ptr<bool> alive = m_alive;
    client->fbLoginWrapper("user_friends, public_profile", [this, alive](const fbEErrorCode& code) {
        if (alive.lock()) {
            FacebookLoginFinished(code);
        } else {
            RazuzezEvuder::getInstance()->SetRunningSceneEnabled(true);
        }
    });
}

void FriendsScoresPanel::FacebookLoginFinished(fbEErrorCode code) {
    // The scene takes input again whatever the answer: the error must be closable.
    RazuzezEvuder::getInstance()->SetRunningSceneEnabled(true);
    if (code != fbErrorSuccess) {
        showError("Please try again later");
        return;
    }
    show(widget("connect_btn"), false);
    if (m_panel) m_panel->setTouchEnabled(true);
    if (m_spinner) m_spinner->setOpacity(255);
    // The level comes from Prepare, because m_friendsLevel is still -1 when the player was not
    // logged in at that time.
    requestScores(m_preparedLevel);
}

void FriendsScoresPanel::FriendsHighScoresLoaded(const std::vector<buSFriendsScoreForLevel>& list, int level) {
    // A refused reply leaves the count alone: the awaited level's reveal may be under way.
    if (!setFriendsHighScores(list, level)) return;
    // Moving on here drops name answers still due for the previous rows. The count is reset before
    // reloadData, because building the cells already changes it.
    ++m_generation;
    m_friendRowsLoaded = 0;
    if (!popupOpen()) return;
    m_friendsTable->reloadData();
    // With no rows there is no picture or name to trigger the reveal, so it is started by hand:
    // the count becomes 1, which is not below 0 rows, and the spinner fades out.
    if (m_friendsScores.empty()) FinishedFacebookFriendLoad();
}

// Takes the list for the awaited level and makes sure the player's own row shows the better of the
// server's and the stored score. With 800 on the server and 1000 stored, the row is replaced by
// one with 1000; with 900 and 800 it stays. A negative stored score or an empty user id adds no
// row.
bool FriendsScoresPanel::setFriendsHighScores(const std::vector<buSFriendsScoreForLevel>& list, int level) {
    if (level != m_friendsLevel) return false;
    m_friendsScores = list;
    FBUserDefault* user = FBUserDefault::getInstance();
    const std::string& me = user->getUserId();
    const int stored = user->getLevelScore(level - 1);
    if (!me.empty() && stored >= 0) {
        auto own = std::find_if(m_friendsScores.begin(), m_friendsScores.end(),
                                [&me](const buSFriendsScoreForLevel& row) { return row.fbid == me; });
        // Worked out before the erase, which invalidates the iterator.
        const bool stays = own != m_friendsScores.end() && own->score >= stored;
        if (own != m_friendsScores.end() && !stays) m_friendsScores.erase(own);
        if (!stays) m_friendsScores.push_back({me, "", stored});
    }
    std::sort(m_friendsScores.begin(), m_friendsScores.end(), sort_scores);
    return true;
}

engine::ui::TableViewCell* FriendsScoresPanel::tableCellAtIndex(engine::ui::TableView* table, ptrdiff_t idx) {
    // A copy, so the row stays valid if m_friendsScores is replaced while this method runs. An
    // index outside the list throws.
    const buSFriendsScoreForLevel row = m_friendsScores.at(static_cast<size_t>(idx));
    // A row without a name waits for two answers, picture and name, and each adds 1. Starting it
    // at -1 makes it count as one finished row in the end: -1 + 1 + 1 = 1, the same as a named row
    // with its picture alone.
    if (row.name.empty()) m_friendRowsLoaded -= 1;
    std::weak_ptr<bool> alive = m_alive;
    auto pictureLoaded = [this, alive](const std::string&) {
        if (alive.lock()) FinishedFacebookFriendLoad();
    };
    engine::ui::TableViewCell* cell = table->dequeueCell();
    Widget* item = nullptr;
    if (cell) {
        engine::Node* layer = cell->getChildByTag(kCellLayerTag);
        item = layer ? dynamic_cast<Widget*>(layer->getChildByTag(kCellWidgetTag)) : nullptr;
        Widget* pic = item ? in(item, "friend_pic") : nullptr;
        if (auto* picture = pic ? dynamic_cast<WebSprite*>(pic->getChildByTag(kPictureTag)) : nullptr) {
            picture->replaceResourceWithFriendId(row.fbid);
        }
    } else {
        cell = engine::ui::TableViewCell::create();
        engine::ui::UILayer* layer = engine::ui::UILayer::create();
        layer->setTag(kCellLayerTag);
        item = m_friendItemTemplate ? m_friendItemTemplate->clone() : Widget::create();
        item->setTag(kCellWidgetTag);
        layer->addChild(item);
        if (Widget* pic = in(item, "friend_pic")) {
            const float s = pic->getScaleX() / 2.11f;
            if (WebSprite* picture = WebSprite::createWithFriendId(row.fbid, s, s, pictureLoaded)) {
                picture->setPosition(
                    engine::Vec2(pic->getContentSize().width / 1.5f, pic->getContentSize().height / 1.2f));
                pic->addChild(picture, -1, kPictureTag);
            }
        }
        cell->addChild(layer);
    }
    utils::SetListenerSwallow(table, false);
    utils::SetWidgetText(in(item, "friend_score_font"), std::to_string(row.score));
    char name[32];
    // A reused cell still shows the badge and label of its former place, so all four pairs are
    // hidden before one is shown.
    for (int place = 1; place <= 4; ++place) {
        std::snprintf(name, sizeof name, "%d_friend", place);
        if (Widget* badge = in(item, name)) badge->setVisible(false);
        std::snprintf(name, sizeof name, "friend_place%d", place);
        if (Widget* label = in(item, name)) label->setVisible(false);
    }
    // The first three places have a badge of their own and the rest share the fourth. Index 6 gets
    // badge 4 with the label text "7".
    const int place = idx < 3 ? static_cast<int>(idx) + 1 : 4;
    std::snprintf(name, sizeof name, "%d_friend", place);
    if (Widget* badge = in(item, name)) badge->setVisible(true);
    std::snprintf(name, sizeof name, "friend_place%d", place);
    if (Widget* label = in(item, name)) {
        label->setVisible(true);
        utils::SetWidgetText(label, std::to_string(idx + 1));
    }
    if (!row.name.empty()) {
        utils::SetWidgetText(in(item, "friend_name"), row.name);
    } else {
        // The index is set before the request, so that an answer arriving at once already finds
        // this row in the cell. The reference in kept holds the cell until the answer is in, even
        // if the table lets it go.
        cell->setIdx(idx);
        engine::RefPtr<engine::ui::TableViewCell> kept(cell);
        const unsigned generation = m_generation;
        RazuzezEvuder::getInstance()->fbGetBasicUserInfo(
            row.fbid, [this, alive, kept, idx, generation](const fbSBasicUserInfo& info, const fbEErrorCode& code) {
                if (alive.lock()) FriendNameLoaded(info, code, kept.get(), idx, generation);
            });
    }
    return cell;
}

void FriendsScoresPanel::FriendNameLoaded(const fbSBasicUserInfo& info, fbEErrorCode code,
                                          engine::ui::TableViewCell* cell, ptrdiff_t idx, unsigned generation) {
    // Any answer but a plain failure counts as this row's name, so that a token error cannot hold
    // back the reveal; and only in the rows it was asked for.
    if (code == fbErrorFailed || !cell || !popupOpen() || generation != m_generation) return;
    // A different index means the cell now serves another row, whose name must not be overwritten.
    // A negative index is let through.
    if (cell->getIdx() >= 0 && cell->getIdx() != idx) return;
    engine::Node* layer = cell->getChildByTag(kCellLayerTag);
    engine::Node* item = layer ? layer->getChildByTag(kCellWidgetTag) : nullptr;
    if (item) utils::SetWidgetText(in(item, "friend_name"), info.firstName);
    FinishedFacebookFriendLoad();
}

void FriendsScoresPanel::FinishedFacebookFriendLoad() {
    if (!m_friendsTable->isVisible()) {
        m_friendRowsLoaded += 1;
        const int rows = static_cast<int>(m_friendsScores.size());
        // The reveal waits for all rows or for as many as fit in view, whichever is fewer. With
        // four in view, a list of 10 is shown at a count of 4 and a list of 2 at a count of 2.
        if (m_friendRowsLoaded < rows && m_friendRowsLoaded <= kRowsInView - 1) return;
        // A running action means that the reveal is already scheduled. A second one would toggle
        // the table back to hidden.
        if (!popupOpen() || m_friendsTable->getNumberOfRunningActions() > 0) return;
        const std::string& me = FBUserDefault::getInstance()->getUserId();
        const bool own = !me.empty() && std::any_of(m_friendsScores.begin(), m_friendsScores.end(),
                                                    [&me](const buSFriendsScoreForLevel& row) { return row.fbid == me; });
        if (m_spinner) m_spinner->runAction(engine::FadeTo::create(0.5f, 0));
        const size_t count = m_friendsScores.size();
        std::weak_ptr<bool> alive = m_alive;
        m_friendsTable->runAction(engine::Sequence::create(
            {engine::DelayTime::create(0.5f), engine::ToggleVisibility::create(),
             engine::CallFunc::create([this, alive, own, count] {
                 if (alive.lock()) FriendsListShown(own, count);
             })}));
    } else if (m_spinner) {
        m_spinner->setOpacity(0);
    }
}

void FriendsScoresPanel::FriendsListShown(bool own, size_t rows) {
    // If the list has changed size during the half-second delay, own and rows no longer describe
    // it, so touch and the me button are left alone.
    if (m_friendsScores.size() != rows) return;
    // A single row has nothing to scroll to. The me button needs a row of the player's own to jump
    // to.
    m_friendsTable->setTouchEnabled(rows > 1);
    show(widget("me_btn"), own && rows >= 1);
}

void FriendsScoresPanel::MeButtonClicked(engine::Ref*, TouchEventType type) {
    if (type != TouchEventType::Ended || !popupOpen()) return;
    const std::string& me = FBUserDefault::getInstance()->getUserId();
    auto own = std::find_if(m_friendsScores.begin(), m_friendsScores.end(),
                            [&me](const buSFriendsScoreForLevel& row) { return row.fbid == me; });
    if (me.empty() || own == m_friendsScores.end()) return;
    const int n = static_cast<int>(m_friendsScores.size());
    int k = static_cast<int>(own - m_friendsScores.begin());
    // Stops the jump at the last full view. With 10 rows, four in view and the player at index 8,
    // k becomes 6, so rows 6 to 9 are shown and the content moves left by six cell widths.
    if (n >= kRowsInView && k > n - kRowsInView) k = n - kRowsInView;
    m_friendsTable->setContentOffsetInDuration(
        engine::Vec2(-(kCellWidth * k), m_friendsTable->getContentOffset().y), 0.15f);
}
