/*
 * Takes the popup through the end of a play: Show stores the result, clears what an earlier
 * showing left behind and follows either the win or the loss path. A win arms a delayed
 * startCount, which schedules updateEndLevelScore; each tick raises the shown score and reveals at
 * most one star until both match the result. m_counting covers the delay as well as the ticks, and
 * StopEndLevelScore uses it to jump to the end state. Replay and Next go through onButton, which
 * finishes the count before closing. setUp must have succeeded before Show, which relies on the
 * friends panel built there.
 */
#include "scenes/level/LevelResultPopup.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "app/SharedFiles.h"
#include "app/SharedMembers.h"
#include "effects/new_star_spark.h"
#include "engine/AudioEngine.h"
#include "engine/Dictionary.h"
#include "engine/String.h"
#include "engine/CallFunc.h"
#include "engine/DelayTime.h"
#include "engine/Director.h"
#include "engine/FadeTo.h"
#include "engine/ScaleTo.h"
#include "engine/Sequence.h"
#include "engine/Spawn.h"
#include "engine/ui/Helper.h"
#include "engine/ui/TextAtlas.h"
#include "scenes/frontend/FriendsScoresPanel.h"
#include "scenes/level/LevelResultsSync.h"
#include "scenes/level/LevelResults.h"
#include "services/Analytics.h"
#include "services/RazuzezEvuder.h"
#include "services/ServiceSettings.h"
#include "ui/ErrorPopup.h"
#include "ui/WidgetUtils.h"

namespace {
using engine::ui::TouchEventType;
using engine::ui::Widget;

const char* const kFullStars[] = {"star_full_left", "star_full_center", "star_full_right"};
const char* const kEmptyStars[] = {"star_empty_left", "star_empty_center", "star_empty_right"};

// Ties touch to visibility, so a hidden button cannot be pressed; a null widget is ignored.
void show(Widget* widget, bool shown) {
    if (!widget) return;
    widget->setVisible(shown);
    widget->setTouchEnabled(shown);
}

// Changes visibility alone, for labels and panels whose touch state should stay as it is.
void setShown(Widget* widget, bool shown) {
    if (widget) widget->setVisible(shown);
}
}  // namespace

LevelResultPopup* LevelResultPopup::Create(engine::Node* parent, const SHandlers& handlers) {
    return build<LevelResultPopup>([&](LevelResultPopup* popup) { return popup->setUp(parent, handlers); });
}

LevelResultPopup::LevelResultPopup() = default;

LevelResultPopup::~LevelResultPopup() { stopSound(); }

bool LevelResultPopup::setUp(engine::Node* parent, const SHandlers& handlers) {
    m_handlers = handlers;
    // The owner's callback is looked up when the popup closes, not now. The sound stops first
    // because the count may still be running then.
    const Callback closed = [this] {
        stopSound();
        if (m_handlers.closed) m_handlers.closed();
    };
    if (!BasePopUp::Create(parent, kLayout, Horizontal, "x_btn", closed, nullptr, true, false, false)) return false;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    ResizeThePopupDueToLackOfSpace(0.15f * win.width, 0.15f * win.height);
    m_replayButton = getChildByName("replay_btn");
    m_nextButton = getChildByName("next_btn");
    m_shareButton = getChildByName("share_btn");
    if (m_replayButton) {
        // Read after the resize and only once: a loss moves this button, so reading it again at a
        // later showing would take the shifted place for its home.
        m_replayButtonPos = m_replayButton->getPosition();
        m_replayButton->addTouchEventListener(
            [this](engine::Ref* sender, TouchEventType type) { ReplayLevelClicked(sender, type); });
        m_replayButton->setTouchEnabled(true);
    }
    if (m_nextButton) {
        m_nextButtonPos = m_nextButton->getPosition();
        m_nextButton->addTouchEventListener(
            [this](engine::Ref* sender, TouchEventType type) { NextLevelClicked(sender, type); });
        m_nextButton->setTouchEnabled(true);
    }
    if (m_shareButton) {
        m_shareButton->addTouchEventListener(
            [this](engine::Ref* sender, TouchEventType type) { BragClicked(sender, type); });
        m_shareButton->setTouchEnabled(true);
    }
    for (int i = 0; i < 3; ++i) {
        m_fullStars[i] = getChildByName(kFullStars[i]);
        m_emptyStars[i] = getChildByName(kEmptyStars[i]);
    }
    m_scoreLabel = dynamic_cast<engine::ui::TextAtlas*>(getChildByName("score_font"));
    FriendsScoresPanel::Hooks hooks;
    hooks.leave = [this] {
        if (m_handlers.closed) m_handlers.closed();
    };
    // A logged-in player's results are reconciled with the game server as the popup opens.
    hooks.loggedIn = [] { LevelResultsSync::LoadUserLevels(); };
    m_friends = std::make_unique<FriendsScoresPanel>(this, getChildByName("friends_panel"), std::move(hooks));
    return true;
}

void LevelResultPopup::ReplayLevelClicked(engine::Ref*, TouchEventType type) { onButton(m_handlers.replay, type); }

void LevelResultPopup::NextLevelClicked(engine::Ref*, TouchEventType type) { onButton(m_handlers.next, type); }

// Keys are switched off together with touch, so that input meant for the popup on top does not
// also act on this one.
void LevelResultPopup::StepAsideForSecondary(bool aside) {
    setTouchEnabled(!aside);
    setKeyboardEnabled(!aside);
    if (aside) {
        MoveForSecondaryPopupOpen();
    } else {
        MoveBackAfterSecondaryPopupClose();
    }
}

void LevelResultPopup::BragClicked(engine::Ref*, TouchEventType type) {
    if (type != TouchEventType::Ended || !IsShowing()) return;
    // An owner that supplies a share handler takes over entirely: the connection check, the
    // analytics event and the Facebook share below are then skipped.
    if (m_handlers.share) {
        m_handlers.share();
        return;
    }
    RazuzezEvuder* client = RazuzezEvuder::getInstance();
    if (!client->buHasInternetConnection()) {
        // Over this popup, which is usable again once the error has closed.
        engine::Node* parent = getParent();
        if (!parent) return;
        // The error's callback holds this reference, keeping the popup alive until the error has
        // closed even if its parent lets go of it.
        engine::RefPtr<LevelResultPopup> self(this);
        ErrorPopup* error = ErrorPopup::Create(parent, "Failed to brag", "No internet connection",
                                               [self] {
                                                   if (self->m_handlers.secondaryClosed) {
                                                       self->m_handlers.secondaryClosed();
                                                   } else {
                                                       self->StepAsideForSecondary(false);
                                                   }
                                               },
                                               false, true);
        // Leaving before stepping aside matters: with no error popup to close, nothing would make
        // this one usable again.
        if (!error) return;
        if (m_handlers.secondaryOpened) {
            m_handlers.secondaryOpened();
        } else {
            StepAsideForSecondary(true);
        }
        error->Open();
        return;
    }
    // The message names at least one star, even when the score reaches no threshold.
    const int stars = std::max(1, starsFor(m_result.score));
    char title[96];
    std::snprintf(title, sizeof title, "I earned %d stars in level %d!", stars, m_result.level);
    char text[128];
    std::snprintf(text, sizeof text, "My score is %d! Can you do better? Play Plinkora", m_result.score);
    engine::RefPtr<engine::Dictionary> event = engine::Dictionary::create();
    event->setObject(engine::String::create("facebook_share"), "content_type");
    event->setObject(engine::String::create(title), "item_id");
    // Logged before the share call, so the event counts attempts, not completed shares.
    Analytics::getInstance()->FirebaseEvent("share", event.get());
    client->fbShare(title, text, ServiceSettings::sharePictureUrl().c_str(), buSGraphActionStory{"tolvimorvane", "share", "score"});
}

void LevelResultPopup::onButton(const Callback& continuation, TouchEventType type) {
    // A second tap while the popup closes must not start the next play twice.
    if (type != TouchEventType::Ended || !IsShowing()) return;
    // Settles score, stars and sound before the close starts; does nothing when no count is
    // running.
    StopEndLevelScore();
    Close(continuation);
}

// Measures against the thresholds of the current result, so m_result must be set before any star
// is worked out.
int LevelResultPopup::starsFor(int score) const {
    return LevelResults::StarsFor(score, m_result.star1, m_result.star2, m_result.star3);
}

void LevelResultPopup::setScoreText(int score) { utils::SetWidgetText(m_scoreLabel, std::to_string(score)); }

void LevelResultPopup::Show(const SResult& result) {
    // The same popup serves many plays, so a count, sound or pending delayed start from the
    // previous one has to end before new state is filled in.
    m_result = result;
    unschedule(&LevelResultPopup::updateEndLevelScore);
    stopSound();
    stopAllActions();
    m_counting = false;
    m_starsShown = 0;
    utils::SetWidgetText(getChildByName("level_font"), std::to_string(result.level));
    setShown(getChildByName("lost_txt"), !result.won);
    setShown(getChildByName("levelcomplete_txt"), result.won);
    setShown(getChildByName("earn_pannel"), result.coins > 0);
    setShown(getChildByName("coins_font"), result.coins > 0);
    if (result.coins > 0) utils::SetWidgetText(getChildByName("coins_font"), std::to_string(result.coins));
    show(m_nextButton, result.won && result.nextShown);
    show(m_shareButton, result.won);
    OpenNoAnimate();
    for (int i = 0; i < 3; ++i) {
        if (m_fullStars[i]) m_fullStars[i]->setVisible(false);
        if (m_emptyStars[i]) {
            // The empty star takes the full star's current scale, so that the two outlines match.
            if (m_fullStars[i]) m_emptyStars[i]->setScale(m_fullStars[i]->getScaleX(), m_fullStars[i]->getScaleY());
            m_emptyStars[i]->setVisible(true);
        }
    }
    Widget* panel = getChildByName("friends_panel");
    if (result.won) {
        if (m_replayButton) m_replayButton->setPosition(m_replayButtonPos);
        if (m_nextButton) m_nextButton->setPosition(m_nextButtonPos);
        if (m_replayButton) m_replayButton->setTouchEnabled(true);
        // Zero also marks the first tick for updateEndLevelScore, which starts the counting sound
        // on it.
        m_shownScore = 0;
        setScoreText(0);
        // Set before the delay rather than in startCount, so that a touch during the first 0.2 s
        // can already finish the count.
        m_counting = true;
        runAction(engine::Sequence::create(
            {engine::DelayTime::create(0.2f), engine::CallFunc::create([this] { startCount(); })}));
        if (panel) {
            panel->addTouchEventListener(
                [this](engine::Ref* sender, TouchEventType type) { StopEndLevelScore(sender, type); });
            panel->setTouchEnabled(true);
        }
    } else {
        if (m_replayButton) {
            // With the anchor in the middle, the positions set below place the button's centre.
            m_replayButton->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
            m_replayButton->setTouchEnabled(true);
            if (result.nextShown) {
                // Moves right by one scaled button width: at x 200, with width 100 and scale 0.8,
                // it lands at 280.
                m_replayButton->setPosition(engine::Vec2(
                    m_replayButtonPos.x + m_replayButton->getContentSize().width * m_replayButton->getScaleX(),
                    m_replayButtonPos.y));
            } else {
                // Half the root's width centres the button: a root 600 wide gives x 300.
                const float width = getRootWidget() ? getRootWidget()->getContentSize().width : 0.f;
                m_replayButton->setPosition(engine::Vec2(width / 2, m_replayButtonPos.y));
            }
        }
        // Drops the listener a previous win may have left on the panel; a loss has no count to
        // finish.
        if (panel) panel->addTouchEventListener({});
        m_shownScore = result.score;
        setScoreText(result.score);
    }
    m_friends->Prepare(result.level);
    // The dolls saved show only after a dolls level: elsewhere the count would be a stray 0.
    if (Widget* mission = getChildByName("mission_bg_1")) {
        // Zero is a real count and is displayed; only a negative value hides the mission.
        mission->setVisible(result.dollsSaved >= 0);
        Widget* dolls = engine::ui::Helper::seekWidgetByName(mission, "target_dolls");
        if (dolls && result.dollsSaved >= 0) {
            utils::SetWidgetText(engine::ui::Helper::seekWidgetByName(dolls, "num_a"), std::to_string(result.dollsSaved));
        }
    }
}

void LevelResultPopup::startCount() {
    // The count may have been finished during the delay; scheduling now would start it again.
    if (!m_counting) return;
    schedule(&LevelResultPopup::updateEndLevelScore, kCountInterval);
}

void LevelResultPopup::updateEndLevelScore(float) {
    // The close button does not finish the count, so the tick itself notices the closed popup and
    // cleans up.
    if (!m_isOpen) {
        stopSound();
        m_counting = false;
        unschedule(&LevelResultPopup::updateEndLevelScore);
        return;
    }
    if (m_shownScore == 0 && !m_soundPlaying && SharedMembers::getInstance()->GetIfSound()) {
        m_countSoundId = engine::AudioEngine::getInstance()->playEffect(SharedFiles::getInstance()->GetScoreCountSound(),
                                                                       true, 1.f, 0.f, 1.f);
        m_soundPlaying = true;
    }
    const int target = m_result.score;
    if (m_shownScore < target && m_shownScore >= 0) {
        // The pace rises once the shown score has passed star3. With star3 at 1000 and a score of
        // 1500, the count runs 150, 300 and so on to 900, 1050, then 1400, and the minimum cuts
        // the last step to 1500.
        const int step = m_shownScore > m_result.star3 ? kCountStepAboveStar3 : kCountStep;
        m_shownScore = std::min(target, m_shownScore + step);
        setScoreText(m_shownScore);
        // One star a step, in order.
        if (starsFor(m_shownScore) > m_starsShown) showStar(m_starsShown + 1, true);
        return;
    }
    // Reached once the score is complete. Stars still owed, because one step crossed several
    // thresholds, appear one per further tick before the count ends.
    if (starsFor(target) > m_starsShown) {
        showStar(m_starsShown + 1, true);
        return;
    }
    stopSound();
    m_counting = false;
    unschedule(&LevelResultPopup::updateEndLevelScore);
}

void LevelResultPopup::showStar(int star, bool animated) {
    // Takes star numbers 1 to 3. The number is recorded even if the widget is missing; otherwise
    // the count would wait for that star forever.
    m_starsShown = std::max(m_starsShown, star);
    Widget* full = m_fullStars[star - 1];
    if (!full) return;
    if (!animated) {
        // The star may be halfway through its fade and scale, which would otherwise go on changing
        // the values set here.
        full->stopAllActions();
        full->setOpacity(255);
        full->setScale(1.f);
        full->setVisible(true);
        if (m_emptyStars[star - 1]) m_emptyStars[star - 1]->setVisible(false);
        return;
    }
    full->setVisible(true);
    // Starts transparent, so the star fades in instead of flashing at full strength for a frame.
    full->setOpacity(0);
    full->runAction(engine::Spawn::create({engine::FadeTo::create(0.1f, 255), engine::ScaleTo::create(0.1f, 1.f)}));
    if (SharedMembers::getInstance()->GetIfSound()) {
        engine::AudioEngine::getInstance()->playEffect(SharedFiles::getInstance()->GetStarSound(star));
    }
    if (new_star_spark* spark = new_star_spark::createGenerated()) {
        // The spark removes itself when finished, so repeated showings do not pile up emitters on
        // the star.
        spark->setAutoRemoveOnFinish(true);
        spark->setTotalParticles(10);
        spark->setScale(5.f);
        spark->setLife(spark->getLife() * 3.f);
        full->addChild(spark, 100);
    }
}

void LevelResultPopup::StopEndLevelScore() {
    if (!m_counting) return;
    unschedule(&LevelResultPopup::updateEndLevelScore);
    // Cancels the delayed startCount when the count has not begun ticking yet.
    stopAllActions();
    stopSound();
    m_counting = false;
    m_shownScore = m_result.score;
    setScoreText(m_shownScore);
    // Stars already revealed are included, so one still animating snaps to its final look.
    for (int star = 1; star <= starsFor(m_result.score); ++star) showStar(star, false);
}

// Counts visible widgets, so a star absent from the layout is left out although m_starsShown
// includes it.
int LevelResultPopup::GetShownStars() const {
    int shown = 0;
    for (Widget* full : m_fullStars) {
        if (full && full->isVisible()) ++shown;
    }
    return shown;
}

void LevelResultPopup::stopSound() {
    // The flag makes repeated calls harmless, and keeps an old sound id from being stopped again.
    if (!m_soundPlaying) return;
    engine::AudioEngine::getInstance()->stopEffect(m_countSoundId);
    m_soundPlaying = false;
}
