// The level scene's states: its start, play, menus, offers and results, reached from the map.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Gallery.h"
#include "app/SharedConstants.h"
#include "ScreenChecks.h"
#include "board/ArcadeBubblesMode.h"
#include "board/Boost.h"
#include "board/LevelInitializer.h"
#include "app/FBUserDefault.h"
#include "engine/HeadlessRunner.h"
#include "engine/RefPtr.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/UserDefault.h"
#include "engine/ui/Helper.h"
#include "engine/ui/Widget.h"
#include "scenes/frontend/LevelsMapLayer.h"
#include "scenes/level/ArcadeLevelLayer.h"
#include "scenes/frontend/FriendsScoresPanel.h"
#include "scenes/level/LevelResultPopup.h"
#include "scenes/level/LionTutorialLevelLayer.h"
#include "scenes/level/LionTutorialNode.h"
#include "scenes/level/PurchaseBoostPopup.h"
#include "scenes/level/StarterPackOffer.h"
#include "services/Wallet.h"
#include "services/fbELoginStatus.h"
#include "ui/BasePopUp.h"
#include "ui/ErrorPopup.h"
#include "ui/ZerarozIvivirOdevIvod.h"

namespace gallery {
namespace {

// The level's scene, reached through the map with the levels before it finished.
ArcadeLevelLayer& play(Stage& stage, int level) {
    // Stars go into the store before the launch, so the map is reached with them already kept. For
    // level 10 that is levels 1 to 9 with the default 3 stars; for level 1 the count is 0.
    Stage::finishLevels(level - 1);
    // The reference comes from the launch that toLevel drives, and by the time it returns the
    // scene takes shots, so callers can end the play or use the cannon at once.
    return stage.toLevel(level);
}

// The level's own score threshold for a star count. Anything other than 1 or 2 falls through to
// the third star's score, so callers pass 1 to 3.
int starScore(const ArcadeLevelLayer& scene, int stars) {
    const LevelInitializer& level = *scene.GetLevel();
    return stars == 1 ? level.GetStar1Score() : stars == 2 ? level.GetStar2Score() : level.GetStar3Score();
}

// Ends the play with the score of `stars` stars (a win) and runs on to the result popup.
LevelResultPopup* win(Stage& stage, ArcadeLevelLayer& scene, int stars) {
    // The amount added is the difference to the target, so whatever the play has scored already
    // does not matter. With a threshold of 3000 and 200 on the board, 3300 is added and the score
    // ends at 3500, which is 500 past the star.
    ArcadeBubblesMode& mode = *scene.GetArcadeMode();
    mode.AddScore(starScore(scene, stars) + 500 - mode.GetScore());
    // Ends the game directly, without the win sequence of banner and bonus shots; the next_level
    // state starts that one through OnWin instead.
    scene.OnGameEnd(true, EOnGameEndWon);
    // The popup does not exist at first, so the pointer is tested before its open flag.
    stage.runUntil([&] { return scene.GetResultPopup() && scene.GetResultPopup()->m_isOpen; }, "the result popup", 20.f);
    // Can be null: a failed wait ends runUntil, not this function. Callers therefore check the
    // result before they use it.
    return scene.GetResultPopup();
}

// Shared by the three counted win states. The claims are built from what the store and the mode
// hold after the win, not from `stars`, so the caption follows the game's own result. It returns
// void because ASSERT_TRUE needs that.
void countedWin(Stage& stage, int stars) {
    ArcadeLevelLayer& scene = play(stage, 2);
    LevelResultPopup* popup = win(stage, scene, stars);
    ASSERT_TRUE(popup);
    // An open popup is still counting its score up. The stars and the score claimed below are
    // those of the finished count.
    stage.runUntil([&] { return !popup->IsCounting(); }, "the end of the count-up", 30.f);
    stage.advance(0.5f);
    // The stars the store keeps for the level, lit alike in the bar above and in the popup.
    const int kept = FBUserDefault::getInstance()->getLevelStars(scene.PlayedLevel() - 1);
    // Indexed by star - 1, so the order here must stay star 1, 2, 3.
    const int overlays[] = {ArcadeLevelLayer::kStar1OverlayTag, ArcadeLevelLayer::kStar2OverlayTag,
                            ArcadeLevelLayer::kStar3OverlayTag};
    // Dark stars are claimed too, as overlays that must not show. With 2 stars kept, the overlays
    // of stars 1 and 2 have to be on the screen and that of star 3 must not be, so a star too many
    // fails as well as one too few.
    for (int star = 1; star <= 3; ++star) {
        stage.claimShown("star " + std::to_string(star) + (star <= kept ? " lit" : " dark") + " in the bar",
                         scene.getChildByTag(overlays[star - 1]), star <= kept);
    }
    // The claim's check runs after this function has returned and the state's picture is drawn.
    // The lambda copies this reference, which keeps the popup alive until then.
    engine::RefPtr<LevelResultPopup> held(popup);
    stage.claim(std::to_string(kept) + (kept == 1 ? " star" : " stars") + " lit in the popup", [held, kept]() -> std::string {
        const int shown = held->GetShownStars();
        return shown == kept ? "" : std::to_string(shown) + " are lit";
    });
    // The expected text is fixed now, from the mode's score; the label is read when the claim is
    // checked.
    stage.claimText("its score", popup->getChildByName("score_font"), std::to_string(scene.GetArcadeMode()->GetScore()));
}

// The counted win popup of level 2 for a player logged in to the social network: the panel has
// asked for the friends' scores instead of offering to connect.
LevelResultPopup* loggedInWin(Stage& stage) {
    ArcadeLevelLayer& scene = play(stage, 2);
    // Set before the win, so the user is already in the store when the result popup is made.
    FBUserDefault::getInstance()->setUser("tester");
    LevelResultPopup* popup = win(stage, scene, 3);
    // ASSERT_TRUE cannot be used in a function that returns a value, so null is passed on and the
    // states that call this assert on it.
    if (!popup) return nullptr;
    stage.runUntil([&] { return !popup->IsCounting(); }, "the end of the count-up", 30.f);
    // Hands the panel the outcome of a login check directly, so no real login is needed. The 2 is
    // the level played above, and the states that load scores afterwards use the same number.
    popup->GetFriends()->EndPopupLoginChecked(fbLoggedIn, 2);
    return popup;
}

// Out of shots, the offer let go as its close button does, on to the loss popup.
void lose(Stage& stage, ArcadeLevelLayer& scene) {
    // Out of shots as a play runs out: the last shot taken.
    scene.GetArcadeMode()->SetCurrentMoves(0);
    // This ending brings up the offer first. The result popup is waited for after the offer has
    // been closed, so the two waits below cannot change places.
    scene.OnGameEnd(false, EOnGameEndOutOfShots);
    stage.runUntil([&] { return scene.GetOutOfShotsPopup() && scene.GetOutOfShotsPopup()->m_isOpen; }, "the offer");
    stage.settle(scene.GetOutOfShotsPopup(), "the offer");
    // Closed once it has settled, by a direct call instead of a tap on its button.
    scene.GetOutOfShotsPopup()->CloseWithPresetCallback();
    stage.runUntil([&] { return scene.GetResultPopup() && scene.GetResultPopup()->m_isOpen; }, "the loss popup", 20.f);
    stage.settle(scene.GetResultPopup(), "the loss popup");
}

// The out-of-shots (or out-of-time) offer, open.
void outOfLimit(Stage& stage, int level, EOnGameEndReason reason) {
    // Stops at the open offer, where lose() goes on to the loss popup. Both reasons are awaited
    // through the same popup getter.
    ArcadeLevelLayer& scene = play(stage, level);
    scene.OnGameEnd(false, reason);
    stage.runUntil([&] { return scene.GetOutOfShotsPopup() && scene.GetOutOfShotsPopup()->m_isOpen; }, "the offer");
    stage.settle(scene.GetOutOfShotsPopup(), "the offer");
}

// Three of each boost in the player's stock, as bought ones are kept, and the bar told of them.
void stockBoosts(ArcadeLevelLayer& scene) {
    // The store is what links the two halves of this loop: the local Boost writes its count under
    // the type's key and is then gone, and the bar's counter reads the count back. Load before
    // Save would leave the bar at the old count.
    for (BoostTypes type : {BoostBomb, BoostFireball}) {
        Boost boost(type, nullptr, Boost::KeyFor(type));
        boost.SetCount(3);
        boost.Save();
        scene.GetBoostItems().at(type).counter->Load();
    }
}

// Level 1 with the boost of `type` armed by its button, and with `fired`, shot and still in flight.
void boost(Stage& stage, BoostTypes type, bool fired) {
    ArcadeLevelLayer& scene = play(stage, 1);
    // Stock has to come before the tap: with none in stock the same button opens the boost shop,
    // as the boost_purchase state shows.
    stockBoosts(scene);
    stage.tap(scene.GetBoostButton(type));
    stage.advance(0.5f);
    // Stops here if the tap armed nothing, or the tap below would fire an ordinary ball and the
    // picture would not match its line.
    ASSERT_EQ(scene.GetArcadeMode()->GetCurrentBoost(), type);
    if (!fired) return;
    // The angle is measured from the vertical, hence sine for x and cosine for y. At 10 degrees
    // and a distance of 500 the tap lands about 87 across and 492 along y from the cannon.
    const double r = 10.0 * M_PI / 180.0;
    stage.tapAt(scene.GetCannonPosition() + engine::Vec2(static_cast<float>(std::sin(r) * 500.0),
                                                         static_cast<float>(std::cos(r) * 500.0)));
    // Kept short so that the shot is still on its way when the picture is drawn; a longer wait
    // would show the board after the hit.
    stage.advance(0.15f);
}

// The playing scene with its level made a time level before the HUD is laid out: the catalogue has
// none, the scene plays them all the same.
class TimedLevelLayer : public LionTutorialLevelLayer {
public:
    static constexpr int kSeconds = 60;
    // The base call comes first and the limit is changed on m_level afterwards, so nothing the
    // base does while making the mode can put the old limit back. The mode itself is returned as
    // it was made.
    BaseBubblesMode* GetMode() override {
        BaseBubblesMode* made = LionTutorialLevelLayer::GetMode();
        m_level->m_limitType = LimitTime;
        m_level->m_timeLimit = kSeconds;
        return made;
    }
};

// The lambda runs long after this returns, when the test reaches the state, so it holds `type` and
// `fired` by value.
ScreenState boostState(const char* name, const char* line, BoostTypes type, bool fired) {
    return {name, line, [type, fired](Stage& stage) { boost(stage, type, fired); }};
}

}  // namespace

// Builds descriptions and plays nothing: a state's steps run when the test calls its `reach`, and
// each starts from a launch of its own. Names become both gtest parameter names and file names, so
// they must be unique and keep to letters, digits and underscores.
std::vector<ScreenState> levelStates() {
    return {
        {"goal_popup", "The goal popup as level 1 starts.",
         [](Stage& stage) {
             // Walks from the map by hand, because toLevel runs on until the level takes a shot
             // and the goal popup would have come and gone by then.
             LevelsMapLayer& map = stage.toMap();
             stage.tap(map.getLevelButtons().front());
             stage.runUntil([&] { return map.getPrelevelPopup() && map.getPrelevelPopup()->m_isOpen; }, "the pre-level popup");
             stage.settle(map.getPrelevelPopup(), "the pre-level popup");
             stage.tap(map.getPrelevelPopup()->getChildByName("go_btn"));
             stage.runUntil(
                 [&] {
                     // Looked up again on every frame. While the map is still the running scene
                     // the cast gives null, and the wait goes on.
                     auto* scene = stage.content<ArcadeLevelLayer>();
                     return scene && scene->GetGoalPopup() && scene->GetGoalPopup()->m_isOpen;
                 },
                 "the goal popup");
             stage.settle(stage.content<ArcadeLevelLayer>()->GetGoalPopup(), "the goal popup");
         }},
        {"hud_shots", "Level 1 in play: the heads-up display of a shot limit.",
         [](Stage& stage) {
             ArcadeLevelLayer& scene = play(stage, 1);
             // The expected figure comes from the level's record, the drawn one from the label, so
             // a change to the level's shots needs no change here.
             const int shots = scene.GetLevel()->m_shots;
             stage.claimText(std::to_string(shots) + " shots", scene.GetMovesLabel(), std::to_string(shots));
             stage.claimText("a score of " + std::to_string(scene.GetArcadeMode()->GetScore()), scene.GetScoreLabel(),
                             std::to_string(scene.GetArcadeMode()->GetScore()));
         }},
        {"hud_time", "A level with a time limit in play: the heads-up display of its seconds.",
         [](Stage& stage) {
             // The factory is replaced once the map is at rest and before the level's button is
             // tapped, so the scene that Go opens is made by it. The layer is added as the scene's
             // first child, since that is where Stage::content looks.
             ArcadeLevelLayer& scene = stage.toLevel(1, [] {
                 LevelsMapLayer::SetLevelSceneFactory([](int level) {
                     engine::Scene* scene = engine::Scene::create();
                     scene->addChild(engine::createObject<TimedLevelLayer>(SExtraArcadePowerups{}, level));
                     return scene;
                 });
             });
             // Asserts, not claims: if the replaced scene was not used, or the label does not read
             // the full 60 seconds, the state itself was not reached.
             ASSERT_EQ(scene.GetLevel()->m_limitType, LimitTime);
             ASSERT_EQ(scene.GetMovesLabel()->getString(), std::to_string(TimedLevelLayer::kSeconds));
         }},
        {"aim_guide", "The aim guide while a finger aims the cannon.",
         [](Stage& stage) {
             ArcadeLevelLayer& scene = play(stage, 1);
             // At 20 degrees from the vertical and a distance of 500, the finger goes down about
             // 171 across and 470 along y from the cannon.
             const double r = 20.0 * M_PI / 180.0;
             const engine::Vec2 aim = scene.GetCannonPosition() + engine::Vec2(static_cast<float>(std::sin(r) * 500.0),
                                                                              static_cast<float>(std::cos(r) * 500.0));
             // The touch is pressed and moved but not lifted, because lifting it would end the
             // aiming. The frames between let the press be handled before the move of 10 units
             // arrives.
             stage.runner().touchDown(aim);
             stage.runner().step(2);
             stage.runner().touchMove(aim + engine::Vec2(10.f, 0.f));
             stage.runner().step(10);
         }},
        boostState("bomb_armed", "The bomb armed from the boost bar, waiting for its shot.", BoostBomb, false),
        boostState("bomb_flying", "The bomb shot, in flight.", BoostBomb, true),
        boostState("fireball_armed", "The fireball armed from the boost bar, waiting for its shot.", BoostFireball, false),
        boostState("fireball_flying", "The fireball shot, in flight.", BoostFireball, true),
        {"lanterns_lit",
         "Both lanterns lit, shown at the level's start: the buttons grown with their lit pictures, a shine blinking over "
         "each and its hint arrow pointing at it.",
         [](Stage& stage) {
             ArcadeLevelLayer& scene = play(stage, 1);
             // Seven popping shots in a row fill the fireball's meter before its lantern lights.
             scene.DrawBurstSequence(SharedConstants::getInstance()->BurstSeqToFireball());
             stage.advance(0.3f);
             scene.BombLantern();
             scene.FireballLantern();
             // The shines fade in over 0.7 s and hold for 0.5 s.
             stage.advance(1.f);
             // The second just run lands inside the shines' hold, which lasts from 0.7 to 1.2 s
             // after lighting. A different wait could catch a shine faded out and fail these
             // claims.
             for (BoostTypes type : {BoostBomb, BoostFireball}) {
                 const char* name = type == BoostBomb ? "bomb" : "fireball";
                 stage.claimShown(std::string("the ") + name + " lantern's shine", scene.GetBoostItems().at(type).shine.get());
                 stage.claimShown(std::string("the ") + name + " lantern's hint arrow", scene.GetArrow(type));
             }
         }},
        {"magic_time",
         "The magic-time banner, shown over level 1's board at its start (in play it opens a won level's bonus shots).",
         [](Stage& stage) {
             ArcadeLevelLayer& scene = play(stage, 1);
             scene.DrawMagicTime();
             stage.advance(1.f);
             // The claim catches a banner that has left the screen, or not yet come, by the end of
             // the second above.
             stage.claimShown("the banner", scene.GetMagicTimeArmature());
         }},
        {"boost_purchase", "The boost shop, opened by a boost button with none in stock.",
         [](Stage& stage) {
             ArcadeLevelLayer& scene = play(stage, 1);
             // No boosts are stocked in this state, which is what makes the tap open the shop
             // instead of arming the bomb.
             stage.tap(scene.GetBoostButton(BoostBomb));
             stage.runUntil([&] { return scene.GetBoostPurchasePopup() && scene.GetBoostPurchasePopup()->m_isOpen; },
                            "the boost shop");
             stage.settle(scene.GetBoostPurchasePopup(), "the boost shop");
             const std::string coins = std::to_string(Wallet::getInstance()->GetCoinsCount());
             // The coin counter hangs on the scene, not on the popup. If it is missing, a null
             // label is handed to the claim instead of being looked up through a null pointer.
             const engine::Node* counter = scene.getChildByTag(PurchaseBoostPopup::kCounterTag);
             stage.claimText(coins + " coins", counter ? counter->getChildByTag(PurchaseBoostPopup::kCounterLabelTag) : nullptr,
                             coins);
         }},
        {"level_menu", "The in-level menu, open over the board.",
         [](Stage& stage) {
             ArcadeLevelLayer& scene = play(stage, 1);
             scene.OpenInGameMenu(nullptr);
             stage.advance(0.5f);
         }},
        {"quit_prompt", "The quit prompt from the in-level menu.",
         [](Stage& stage) {
             ArcadeLevelLayer& scene = play(stage, 1);
             scene.OpenInGameMenu(nullptr);
             stage.advance(0.3f);
             // The prompt belongs to the open menu, so the menu is opened and given a moment
             // first.
             scene.ExitGameMenu(nullptr);
             stage.settle(scene.GetExitPopup(), "the quit prompt");
         }},
        {"out_of_shots", "The out-of-shots offer: more shots for coins.",
         [](Stage& stage) {
             outOfLimit(stage, 1, EOnGameEndOutOfShots);
             // The helper returns nothing, so the scene is fetched again from the running one.
             ArcadeLevelLayer& scene = *stage.content<ArcadeLevelLayer>();
             const std::string coins = std::to_string(Wallet::getInstance()->GetCoinsCount());
             stage.claimText(coins + " coins", scene.GetCoinsLabel(), coins);
         }},
        {"win_counting", "The win popup while its score counts up.",
         [](Stage& stage) {
             ArcadeLevelLayer& scene = play(stage, 2);
             LevelResultPopup* popup = win(stage, scene, 3);
             ASSERT_TRUE(popup);
             stage.advance(0.6f);
             // Guards the moment: if the count had finished within 0.6 s, the picture would be
             // that of a counted win, so the state fails instead.
             ASSERT_TRUE(popup->IsCounting());
         }},
        {"win_one_star", "The win popup after a one-star win, counted.", [](Stage& stage) { countedWin(stage, 1); }},
        {"win_two_stars", "The win popup after a two-star win, counted.", [](Stage& stage) { countedWin(stage, 2); }},
        {"win_three_stars", "The win popup after a three-star win, counted.", [](Stage& stage) { countedWin(stage, 3); }},
        {"loss", "The loss popup after the out-of-shots offer is let go.",
         [](Stage& stage) {
             ArcadeLevelLayer& scene = play(stage, 2);
             lose(stage, scene);
             // Read after the loss, when lose() has set the moves to 0, so the label is checked
             // against the mode's count at the end of play.
             stage.claimText(std::to_string(scene.GetArcadeMode()->GetCurrentMoves()) + " shots left", scene.GetMovesLabel(),
                             std::to_string(scene.GetArcadeMode()->GetCurrentMoves()));
         }},
        {"share_error", "The error after Share offline; the win popup has stepped aside until it closes.",
         [](Stage& stage) {
             ArcadeLevelLayer& scene = play(stage, 2);
             LevelResultPopup* popup = win(stage, scene, 2);
             ASSERT_TRUE(popup);
             stage.runUntil([&] { return !popup->IsCounting(); }, "the end of the count-up", 30.f);
             // Called as a finished touch on the Share button; the count-up has ended before it.
             popup->BragClicked(nullptr, engine::ui::TouchEventType::Ended);
             // With no popup open topPopup gives null, and the cast of null is null, so this waits
             // through the gap between the win popup stepping aside and the error opening.
             stage.runUntil([&] { return dynamic_cast<ErrorPopup*>(stage.topPopup()) != nullptr; }, "the error");
             stage.settle(stage.topPopup(), "the error");
             stage.claimShown("the win popup aside", popup, false);
         }},
        {"friends_scores", "Friends' scores in the win popup of a logged-in player, while their pictures load.",
         [](Stage& stage) {
             LevelResultPopup* popup = loggedInWin(stage);
             ASSERT_TRUE(popup);
             FriendsScoresPanel* panel = popup->GetFriends();
             // Ids that are not numbers: no picture is fetched for them, so the rows wait behind the spinner.
             panel->ExpectScoresFor(2);
             // The scores are handed over as if they had arrived. Their level, 2, matches the one
             // the panel was just told to expect.
             panel->FriendsHighScoresLoaded({{"ann", "Ann", 9000}, {"bob", "Bob", 6400}, {"cy", "Cy", 3100},
                                             {"dee", "Dee", 1200}, {"eve", "Eve", 600}},
                                            2);
             stage.advance(1.f);
             // The search by name below works on widgets, so the panel has to be one.
             auto* friends = dynamic_cast<engine::ui::Widget*>(popup->getChildByName("friends_panel"));
             ASSERT_TRUE(friends);
             stage.claimShown("no connect button", engine::ui::Helper::seekWidgetByName(friends, "connect_btn"), false);
             stage.claimShown("the loading spinner", friends->getChildByTag(FriendsScoresPanel::kSpinnerTag));
         }},
        {"friends_scores_shown",
         "Friends' scores in the win popup of a logged-in player once they have arrived, best first, the player's own "
         "among them; no picture is fetched offline, so each frame shows the default one.",
         [](Stage& stage) {
             LevelResultPopup* popup = loggedInWin(stage);
             ASSERT_TRUE(popup);
             FriendsScoresPanel* panel = popup->GetFriends();
             // The helper delivers the scores and makes the claims; this state adds none of its
             // own.
             showFriendsRows(stage, *panel, popup->getChildByName("friends_panel"), 2);
         }},
        {"rating", "The rating prompt after the win of level 10.",
         [](Stage& stage) {
             ArcadeLevelLayer& scene = play(stage, 10);
             ArcadeBubblesMode& mode = *scene.GetArcadeMode();
             // Reaches the one-star score exactly, without the 500 extra that win() adds.
             mode.AddScore(starScore(scene, 1) - mode.GetScore());
             scene.OnGameEnd(true, EOnGameEndWon);
             // win() is not used here because it waits for the result popup, while this ending is
             // expected to bring the rating prompt.
             stage.runUntil([&] { return scene.GetRatingPopup() && scene.GetRatingPopup()->m_isOpen; }, "the rating prompt",
                            20.f);
             stage.settle(scene.GetRatingPopup(), "the rating prompt");
         }},
        {"starter_pack", "The starter-pack offer as Replay follows a loss that makes it due.",
         [](Stage& stage) {
             ArcadeLevelLayer& scene = play(stage, 2);
             // Two losses counted before this one (the launch starts the counts again).
             engine::UserDefault::getInstance()->setIntegerForKey(StarterPackOffer::kLossesKey, 2);
             engine::UserDefault::getInstance()->setIntegerForKey(StarterPackOffer::kWinsKey, 7);
             // This loss is the third: the 2 stored above and this one. The counts are written
             // after play(), whose launch would have reset them.
             lose(stage, scene);
             scene.GetResultPopup()->ReplayLevelClicked(nullptr, engine::ui::TouchEventType::Ended);
             stage.runUntil([&] { return scene.GetStarterPackPopup() && scene.GetStarterPackPopup()->m_isOpen; },
                            "the starter-pack offer");
             stage.settle(scene.GetStarterPackPopup(), "the starter-pack offer");
         }},
        {"next_level", "The next level's board after Next on a win: nothing of the win is left.",
         [](Stage& stage) {
             ArcadeLevelLayer& scene = play(stage, 2);
             // The whole win sequence, banner and all, as a cleared board starts it; Next at once.
             const std::vector<engine::Node*> before(scene.getChildren().begin(), scene.getChildren().end());
             ArcadeBubblesMode& mode = *scene.GetArcadeMode();
             mode.AddScore(starScore(scene, 3) + 500 - mode.GetScore());
             // Starts the win at its first step, so the banner and the other nodes of the sequence
             // are really made and can be looked for later.
             mode.OnWin(WinStepStart);
             stage.runUntil([&] { return scene.GetResultPopup() && scene.GetResultPopup()->m_isOpen; }, "the result popup",
                            30.f);
             LevelResultPopup* popup = scene.GetResultPopup();
             stage.settle(popup, "the result popup");
             std::vector<engine::RefPtr<engine::Node>> ofTheWin;
             // Gathers what the win added: children that were not there when play began. The
             // result popup is left out, as the check for an open popup covers it. Holding
             // references lets the nodes be examined after the scene has dropped them.
             for (engine::Node* child : scene.getChildren()) {
                 if (std::find(before.begin(), before.end(), child) == before.end() && child != popup) {
                     ofTheWin.emplace_back(child);
                 }
             }
             stage.tap(popup->getChildByName("next_btn"));
             stage.runUntil(
                 [&] {
                     // The next level plays in the same scene object, so `scene` stays good, but
                     // its mode is fetched anew on every frame and tested for null. The outer
                     // `mode` belongs to the play that was won and is not used here.
                     ArcadeBubblesMode* mode = scene.GetArcadeMode();
                     return scene.PlayedLevel() == 3 && mode && !scene.IsStartLocked() &&
                            !scene.IsBoardMoving() && mode->AcceptsShot();
                 },
                 "level 3 taking a shot");
             stage.advance(0.2f);
             // The banner and popups of the win are gone once the next play has started.
             EXPECT_EQ(stage.topPopup(), nullptr) << "a popup of the last play is still open";
             // A node passes if it is detached, hidden or fully faded; it fails when it is
             // attached, visible and has some opacity. EXPECT keeps the loop going, so all
             // leftovers are reported in one run.
             for (const engine::RefPtr<engine::Node>& node : ofTheWin) {
                 EXPECT_FALSE(node->getParent() && node->isVisible() && node->getDisplayedOpacity() > 0)
                     << "a " << describeNode(node.get()) << " of the last play is still shown";
             }
         }},
        {"tutorial_popup", "A tutorial step's popup, as its step opens it over level 6.",
         [](Stage& stage) {
             // The cast is to a reference, so a level scene of another class throws here and ends
             // the state instead of passing on a null.
             auto& scene = dynamic_cast<LionTutorialLevelLayer&>(play(stage, 6));
             scene.SetTutorialState(6);
             stage.settle(scene.GetTutorialPopup(), "the tutorial popup");
         }},
        {"tutorial_highlight", "A tutorial step's dim, its spotlight on the hinted row and its text.",
         [](Stage& stage) {
             auto& scene = dynamic_cast<LionTutorialLevelLayer&>(play(stage, 6));
             scene.SetTutorialState(6);
             stage.settle(scene.GetTutorialPopup(), "the tutorial popup");
             // The step's popup comes before its highlight. It is settled first, then dismissed
             // through its play button, and the second that follows lets it leave before the dim
             // appears.
             scene.TutorialPlayButtonClicked();
             stage.advance(1.f);
             // A delay of 0 asks for the hint at once; the time after it is for the dim and text
             // to appear.
             scene.ShowTutorialDelay(0.f);
             stage.advance(1.5f);
         }},
        {"tutorial_lion", "The tutorial's lion with its speech bubble of coloured lines, over level 6.",
         [](Stage& stage) {
             ArcadeLevelLayer& scene = play(stage, 6);
             LionTutorialNode* lion = LionTutorialNode::create();
             ASSERT_NE(lion, nullptr);
             // Added at the popups' z-order, which puts the lion and its bubble over the board.
             lion->AddTo(&scene, BasePopUp::kPopupZOrder);
             lion->AddText("Tap where you want", LionTutorialColor::White);
             lion->AddText("the bubble to go!", LionTutorialColor::Yellow);
             // Both lines are added before the lion is shown, so the bubble appears with its whole
             // text.
             lion->Show();
             stage.advance(1.f);
         }},
    };
}

}  // namespace gallery
