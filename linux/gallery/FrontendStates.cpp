// The front end's states: the launch, the map and the map's dialogs.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "Gallery.h"
#include "app/FBUserDefault.h"
#include "scenes/frontend/FriendsScoresPanel.h"
#include "services/fbELoginStatus.h"
#include "app/SharedMembers.h"
#include "board/LevelInitializer.h"
#include "engine/ui/Widget.h"
#include "engine/Director.h"
#include "engine/Event.h"
#include "engine/HeadlessRunner.h"
#include "engine/Scene.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ScrollView.h"
#include "levels/LevelsFactory.h"
#include "scenes/frontend/CoinsPopup.h"
#include "scenes/frontend/ComicsLayer.h"
#include "scenes/frontend/ComicsWorldLayer.h"
#include "scenes/frontend/FacebookMessagesPopup.h"
#include "scenes/frontend/LevelsMapLayer.h"
#include "scenes/frontend/LoadingScene.h"
#include "scenes/frontend/PopupGift.h"
#include "scenes/level/ArcadeLevelLayer.h"
#include "services/Notifications.h"
#include "services/RazuzezEvuder.h"
#include "services/Wallet.h"
#include "services/fbSRequest.h"
#include "ui/BasePopUp.h"
#include "ui/ErrorPopup.h"
#include "ui/ZerarozIvivirOdevIvod.h"

namespace gallery {
namespace {

// A message from a friend, as the Graph API lists it for player 1001.
fbSRequest request(const std::string& id, fbERequestType type, const std::string& objectId, const std::string& from) {
    fbSRequest r;
    r.id = id;
    r.fromId = from;
    r.toId = "1001";
    // No sender leaves the name empty, as for the welcome message; a sender "2002" becomes "Friend
    // 2002".
    r.fromFirstName = from.empty() ? "" : "Friend " + from;
    r.objectId = objectId;
    r.actionType = type;
    return r;
}

// The pre-level popup of level 1 with the goal of `goal` (the level's record as the map holds it),
// and the goal over it as its info button shows it.
void openGoal(Stage& stage, int goal, bool info) {
    LevelsMapLayer& map = stage.toMap();
    stage.tap(map.getLevelButtons().front());
    // The popup pointer is tested before m_isOpen, as there may be no popup in the first frames
    // after the tap.
    stage.runUntil([&] { return map.getPrelevelPopup() && map.getPrelevelPopup()->m_isOpen; }, "the pre-level popup");
    stage.settle(map.getPrelevelPopup(), "the pre-level popup");
    // The goal matters from here on; without `info` it is never read, so the callers that want the
    // plain popup can pass any number.
    if (!info) return;
    LevelInitializer* level = map.getSelectedLevel();
    // A failed assert returns from this function only, and the state that called it goes on.
    ASSERT_TRUE(level);
    // The goal goes into the map's own record before the info handler runs, so that the popup
    // opens with the new goal in place.
    level->m_goalType = goal;
    // A score level asks for a score (the catalogue's levels all ask for 0): its one-star score.
    if (goal == GoalScore) level->SetReachScore(level->GetStar1Score() / 10);
    // The dolls are the avatar bubbles.
    if (goal == GoalDolls) level->m_targetColor = ColorAvatar;
    map.InfoClicked(nullptr, engine::ui::TouchEventType::Ended);
    // The goal popup opens over the pre-level popup, so a top popup that is merely not null would
    // not tell the two apart; it has to be another one.
    stage.runUntil([&] { return stage.topPopup() != map.getPrelevelPopup(); }, "the goal popup");
    BasePopUp* popup = stage.topPopup();
    stage.settle(popup, "the goal popup");
    // Two goals have words to check; for the goals 1 and 2 the picture is drawn without a claim.
    if (goal == GoalScore) {
        stage.claimText("the target score " + std::to_string(level->GetReachScore()), popup->getChildByName("score_text"),
                        std::to_string(level->GetReachScore()));
    }
    if (goal == GoalDolls) {
        stage.claimText("the goal \"Drop all captured dolls\"", popup->getChildByName("text_top"), "Drop all captured dolls");
    }
}

// The settings popup's four switches, each drawn as its setting stands in the store.
// The first `finished` levels done, a tap on the next one, the locked first level of a world: the
// world's comic, `seconds` into it.
void playWorldComic(Stage& stage, int finished, float seconds) {
    Stage::finishLevels(finished);
    LevelsMapLayer& map = stage.toMap();
    // The buttons count from 0 and the levels from 1: with `finished` 92, levels 1 to 92 are done
    // and at(92) is the button of level 93.
    stage.tap(map.getLevelButtons().at(static_cast<size_t>(finished)));
    // The comic takes the map's place as the stage's content, so the map reference above is not to
    // be used past this wait.
    stage.runUntil([&] { return stage.content<ComicsWorldLayer>() != nullptr; }, "the world's comic");
    stage.advance(seconds);
}

// The expected side of each switch is read from the stores when this is called, so a setting has
// to be changed before the call; the picture is compared later, when the claims are checked.
void claimSwitches(Stage& stage, BasePopUp& popup) {
    SharedMembers* shared = SharedMembers::getInstance();
    // The social login counts as on while the stored user id is not empty.
    const struct {
        const char* name;
        const char* what;
        bool on;
    } switches[] = {
        {"switch_1", "sound", shared->GetIfSound()},
        {"switch", "music", shared->GetIfMusic()},
        {"switch_2", "notifications", Notifications::getInstance()->GetNotificationsStatus()},
        {"switch_3", "social login", !FBUserDefault::getInstance()->getUserId().empty()},
    };
    for (const auto& s : switches) {
        // A switch missing from the popup gives a null child, which the claim reports as a fault
        // when it is checked.
        stage.claimPicture(std::string("the ") + s.what + " switch " + (s.on ? "on" : "off"), popup.getChildByName(s.name),
                           s.on ? "settings_switch.png" : "settings_switch_off.png");
    }
}

// `goal` is captured by value, since the state runs after this call has returned.
ScreenState goalInfo(const char* name, const char* line, int goal) {
    return {name, line, [goal](Stage& stage) { openGoal(stage, goal, true); }};
}

}  // namespace

// Each state is a name, a caption and a function that brings a stage to the picture; building the
// table runs none of them. A state that needs finished levels, coins or a daily day stores them
// before toMap, so that the map comes up with them. After that it opens its screen, waits until it
// is ready, and makes its claims, if it has some.
std::vector<ScreenState> frontendStates() {
    return {
        {"splash", "The splash as the game starts.",
         [](Stage& stage) {
             stage.launch();
             stage.advance(0.3f);
         }},
        {"loading", "The loading screen while the map is built.",
         [](Stage& stage) {
             stage.launch();
             // The splash comes first, so the loading scene has to be waited for.
             stage.runUntil([&] { return stage.content<LoadingScene>() != nullptr; }, "the loading screen");
             stage.advance(0.3f);
         }},
        {"loading_done", "The loading screen once loading has ended: Play and Connect.",
         [](Stage& stage) {
             stage.launch();
             // The content is null as a LoadingScene until that scene is up, so it is tested
             // before the button, which appears once loading has ended.
             stage.runUntil([&] { return stage.content<LoadingScene>() && stage.content<LoadingScene>()->getPlayButton(); },
                            "the Play button");
             stage.advance(1.f);
         }},
        {"loading_connect", "The connect popup over the loading screen.",
         [](Stage& stage) {
             stage.launch();
             stage.runUntil([&] { return stage.content<LoadingScene>() && stage.content<LoadingScene>()->getPlayButton(); },
                            "the Play button");
             LoadingScene* loading = stage.content<LoadingScene>();
             loading->connectFcebookButtonClicked(nullptr);
             stage.settle(loading->getConnectPopup(), "the connect popup");
         }},
        {"map_first_start", "The map on a first start: level 1 open, the top and side menus out.",
         [](Stage& stage) {
             LevelsMapLayer& map = stage.toMap();
             // The claim is made on the first child and not on the menu, as the check measures the
             // node's own box against the window.
             stage.claimShown("the coin bar", map.getCoinsMenu()->getChildren().front());
             stage.claimText(std::to_string(Wallet::getInstance()->GetCoinsCount()) + " coins",
                             map.getTopMenu().GetCoinsLabel(), std::to_string(Wallet::getInstance()->GetCoinsCount()));
             stage.claimShown("the settings button", map.getTopMenu().GetSettingsMenu()->getChildren().front());
         }},
        {"map_after_levels", "The map after twelve levels: the hat at level 13, the top and side menus out.",
         [](Stage& stage) {
             Stage::finishLevels(12);
             LevelsMapLayer& map = stage.toMap();
             stage.claimShown("the coin bar", map.getCoinsMenu()->getChildren().front());
             stage.claimShown("the settings button", map.getTopMenu().GetSettingsMenu()->getChildren().front());
         }},
        {"map_scrolled", "The map scrolled by a finger to the levels above, the menus slid away while it moves.",
         [](Stage& stage) {
             Stage::finishLevels(12);
             LevelsMapLayer& map = stage.toMap();
             engine::ui::ScrollView* view = map.getScrollView();
             ASSERT_TRUE(view);
             engine::HeadlessRunner& runner = stage.runner();
             // Down the screen: the map moves with the finger and shows the levels above.
             runner.touchDown(engine::Vec2(360.f, 1000.f));
             runner.step();
             for (int i = 1; i <= 10; ++i) {
                 // Ten steps of 70 take the finger from y 1000 to 930, 860 and on to 300, with a
                 // frame after each so that the view sees a drag and not one jump.
                 runner.touchMove(engine::Vec2(360.f, 1000.f - 70.f * static_cast<float>(i)));
                 runner.step();
             }
             // Lifted where the last move ended (1000 - 700 = 300), so the release adds no
             // movement of its own.
             runner.touchUp(engine::Vec2(360.f, 300.f));
             // The claims want the menus still away, so the wait after the release is kept short.
             stage.advance(0.4f);
             stage.claimShown("no coin bar", map.getCoinsMenu()->getChildren().front(), false);
             stage.claimShown("no starter pack", map.getTopMenu().GetStarterPackButton(), false);
         }},
        {"map_late_progress", "The map far on: a four-digit level to play next and a large coin count, each inside its box.",
         [](Stage& stage) {
             Stage::finishLevels(1001);
             // Set before the map is built, so that the coin label comes up with all five digits.
             Wallet::getInstance()->SetCoinsCount(99999);
             LevelsMapLayer& map = stage.toMap();
             stage.advance(1.5f);
             // The next level is looked up, not taken as 1002: the loop counts the levels from
             // index 0 that have stars. With stars at 0 to 1000 it stops at 1001, the button of
             // level 1002.
             int next = 0;
             while (FBUserDefault::getInstance()->getLevelStars(next) > 0) ++next;
             const engine::Node* button = map.getLevelButtons().at(static_cast<size_t>(next));
             stage.claimText("level " + std::to_string(next + 1) + " to play next",
                             button->getChildByTag(ZerarozIvivirOdevIvod::kFirstNumberTag), std::to_string(next + 1));
             stage.claimText(std::to_string(Wallet::getInstance()->GetCoinsCount()) + " coins",
                             map.getTopMenu().GetCoinsLabel(), std::to_string(Wallet::getInstance()->GetCoinsCount()));
         }},
        {"world_comic", "The second world's comic, played by a tap on the locked level 93 once level 92 is finished.",
         [](Stage& stage) { playWorldComic(stage, 92, 1.5f); }},
        {"world_comic_third", "The third world's comic, played by a tap on the locked level 124 once level 123 is finished.",
         [](Stage& stage) { playWorldComic(stage, 123, 2.f); }},
        {"map_world_opening", "The second world opened after level 92: the map offers its first level in the pre-level popup.",
         [](Stage& stage) {
             Stage::finishLevels(92);
             LevelsMapLayer& map = stage.toMap();
             map.WorldUnlocked(1);
             stage.advance(1.f);
             // Worlds count from 0, so this is the first level of the second one: with the first
             // world ending at level 92, it gives 93.
             const int first = map.getWorldEndLevel(0) + 1;
             // The next claim reads the popup's child, so a map that offered nothing has to end
             // the state here.
             ASSERT_TRUE(map.getPrelevelPopup());
             stage.claimText("level " + std::to_string(first), map.getPrelevelPopup()->getChildByName("level_font"),
                             std::to_string(first));
         }},
        {"settings", "The settings popup over the map.",
         [](Stage& stage) {
             LevelsMapLayer& map = stage.toMap();
             map.openSettingsMenuButtonClicked(nullptr);
             stage.settle(map.getSettingsPopup(), "the settings popup");
             claimSwitches(stage, *map.getSettingsPopup());
         }},
        {"settings_music_off", "The settings popup after music and sound were turned off in a level's menu.",
         [](Stage& stage) {
             ArcadeLevelLayer& scene = stage.toLevel(1);
             // The level's own handlers are called in the order a player would reach them: the
             // menu, its two switches, then its exit, which brings up the quit prompt.
             scene.OpenInGameMenu(nullptr);
             stage.advance(0.5f);
             scene.MusicOnOff(nullptr);
             scene.SoundOnOff(nullptr);
             scene.ExitGameMenu(nullptr);
             stage.settle(scene.GetExitPopup(), "the quit prompt");
             stage.tap(scene.GetExitPopup()->getChildByName("quit_btn"));
             // The game itself leads back to the map, so toMap is not used: the content has to be
             // a map again, built, and with its menus out before its settings are opened.
             stage.runUntil(
                 [&] {
                     auto* map = stage.content<LevelsMapLayer>();
                     return map && map->isSceneBuilt() && !map->isMenuHidden();
                 },
                 "the map");
             stage.advance(1.5f);
             LevelsMapLayer& map = *stage.content<LevelsMapLayer>();
             map.openSettingsMenuButtonClicked(nullptr);
             stage.settle(map.getSettingsPopup(), "the settings popup");
             // The switches are held against the stores, so a change made in the level reaches
             // these claims only through them.
             claimSwitches(stage, *map.getSettingsPopup());
         }},
        {"prelevel", "The pre-level popup of level 1: its number, its stars, its shots, friends' scores and Go.",
         [](Stage& stage) {
             openGoal(stage, 1, false);
             LevelsMapLayer& map = *stage.content<LevelsMapLayer>();
             BasePopUp* popup = map.getPrelevelPopup();
             const LevelInitializer* level = map.getSelectedLevel();
             ASSERT_TRUE(level);
             // This number starts at 1 and the store's index at 0, so level 1 reads its stars at
             // index 0.
             const int number = LevelsFactory::getInstance()->GetCurrentLevel();
             stage.claimText("level " + std::to_string(number), popup->getChildByName("level_font"), std::to_string(number));
             stage.claimText(std::to_string(level->m_shots) + " shots", popup->getChildByName("mission_font"),
                             std::to_string(level->m_shots));
             // A stored value below 0 counts as no stars.
             const int stars = std::max(0, FBUserDefault::getInstance()->getLevelStars(number - 1));
             const char* full[] = {"star_full_left", "star_full_center", "star_full_right"};
             // All three are claimed, lit or not: with 2 stars the first two full stars are to be
             // shown and the third is not, and with 0 none is.
             for (int star = 1; star <= 3; ++star) {
                 stage.claimShown("star " + std::to_string(star) + (star <= stars ? " lit" : " not lit"),
                                  popup->getChildByName(full[star - 1]), star <= stars);
             }
         }},
        {"prelevel_friends",
         "The pre-level popup of level 1 for a logged-in player once the friends' scores have arrived, best first, the "
         "player's own among them; no picture is fetched offline, so each frame shows the default one.",
         [](Stage& stage) {
             openGoal(stage, 1, false);
             LevelsMapLayer& map = *stage.content<LevelsMapLayer>();
             FriendsScoresPanel* friends = map.getFriendsPanel();
             ASSERT_TRUE(friends);
             // The id is stored before the login answer is handed over, and showFriendsRows takes
             // it for the player's own row.
             FBUserDefault::getInstance()->setUser("tester");
             const int number = LevelsFactory::getInstance()->GetCurrentLevel();
             // Gives the panel the answer of a login check by hand, so that no real one is waited
             // for; the scores then come from showFriendsRows.
             friends->EndPopupLoginChecked(fbLoggedIn, number);
             showFriendsRows(stage, *friends, map.getPrelevelPopup()->getChildByName("friends_panel"), number);
         }},
        goalInfo("goal_score", "The goal of a score level, over the pre-level popup.", GoalScore),
        goalInfo("goal_clear", "The goal of a clear-the-board level, over the pre-level popup.", 1),
        goalInfo("goal_unwrap", "The goal of an unwrap level, over the pre-level popup.", 2),
        goalInfo("goal_dolls", "The goal of a drop-the-dolls level, over the pre-level popup.", GoalDolls),
        {"coin_shop", "The coin shop opened from the map's coin bar.",
         [](Stage& stage) {
             Stage::finishLevels(12);
             LevelsMapLayer& map = stage.toMap();
             map.openCoinsPopup();
             stage.settle(map.getCoinShop(), "the coin shop");
         }},
        {"starter_pack_map", "The starter-pack offer opened from the map's PACK button.",
         [](Stage& stage) {
             Stage::finishLevels(12);
             LevelsMapLayer& map = stage.toMap();
             map.StarterPackClicked(nullptr);
             stage.settle(map.getStarterPackPopup(), "the starter-pack offer");
         }},
        {"map_connect", "The connect popup opened from the map's side menu.",
         [](Stage& stage) {
             Stage::finishLevels(12);
             LevelsMapLayer& map = stage.toMap();
             map.connectFcebookButtonClicked(nullptr);
             stage.settle(map.getConnectPopup(), "the connect popup");
         }},
        {"daily_bonus", "The daily bonus on the map, on the fourth day of its cycle.",
         [](Stage& stage) {
             Stage::finishLevels(12);
             FBUserDefault::getInstance()->setIntegerForKey("daily_day", 4);
             LevelsMapLayer& map = stage.toMap();
             // Read back after the map is up and not taken as 4, so the claims below go by the day
             // the store holds by then. With 4, days 1 to 3 are claimed grey, 4 orange, and 5 to 9
             // with the plain background.
             const int today = FBUserDefault::getInstance()->getIntegerForKey("daily_day", 1);
             map.DailyPopupOpen(nullptr);
             stage.settle(map.getDailyPopup(), "the daily bonus");
             BasePopUp* popup = map.getDailyPopup();
             const auto prize = [popup](int day) { return popup->getChildByName("prize" + std::to_string(day)); };
             for (int day = 1; day < today; ++day) {
                 stage.claimPicture("day " + std::to_string(day) + " taken, in grey", prize(day), "daily_prize_taken_grey.png");
             }
             stage.claimPicture("day " + std::to_string(today) + " today's, in orange", prize(today),
                                "daily_prize_today_orange.png");
             for (int day = today + 1; day <= 9; ++day) {
                 stage.claimPicture("day " + std::to_string(day) + " to come", prize(day), "daily_prize_bg.png");
             }
         }},
        {"gift", "The gift popup: a boost earned on the map.",
         [](Stage& stage) {
             Stage::finishLevels(12);
             LevelsMapLayer& map = stage.toMap();
             PopupGift gift;
             gift.kind = BoostFireball;
             map.OpenBoostUnlockPopup(gift, [] {}, -1, -1, 0);
             stage.settle(stage.topPopup(), "the gift popup");
         }},
        {"exit", "The exit prompt after Back on the map.",
         [](Stage& stage) {
             LevelsMapLayer& map = stage.toMap();
             // The frame after the key lets the map handle it before the exit popup is asked for.
             stage.runner().keyRelease(engine::KeyCode::Back);
             stage.runner().step();
             stage.settle(map.getExitPopup(), "the exit prompt");
         }},
        {"game_services", "The game services popup from the map's side menu: achievements and leaderboards.",
         [](Stage& stage) {
             Stage::finishLevels(12);
             LevelsMapLayer& map = stage.toMap();
             stage.tap(map.getTopMenu().GetGameServicesButton());
             // The tap may take some frames to act, so the popup has to exist before it can be
             // handed to settle.
             stage.runUntil([&] { return map.getGameServicesPopup() != nullptr; }, "the game services popup");
             stage.settle(map.getGameServicesPopup(), "the game services popup");
         }},
        {"rate_panel", "The map's rating panel (nothing opens it today): rate, later or no thanks.",
         [](Stage& stage) {
             Stage::finishLevels(12);
             LevelsMapLayer& map = stage.toMap();
             map.OpenRatePopup({});
             stage.settle(map.getRatePopup(), "the rating panel");
         }},
        {"settings_reset", "The reset prompt from the settings popup.",
         [](Stage& stage) {
             LevelsMapLayer& map = stage.toMap();
             map.openSettingsMenuButtonClicked(nullptr);
             stage.settle(map.getSettingsPopup(), "the settings popup");
             // Stands for the release of the reset button in the settings popup, which is why that
             // one is opened and settled first.
             map.settingsResetDataClicked(nullptr, engine::ui::TouchEventType::Ended);
             stage.settle(map.getResetPopup(), "the reset prompt");
         }},
        {"shop_error", "The error after a purchase tapped offline in the coin shop.",
         [](Stage& stage) {
             Stage::finishLevels(12);
             LevelsMapLayer& map = stage.toMap();
             map.openCoinsPopup();
             CoinsPopup* shop = map.getCoinShop();
             stage.settle(shop, "the coin shop");
             // The search starts at the second pack, so the button found is that pack's own.
             engine::ui::Widget* buy = engine::ui::Helper::seekWidgetByName(shop->getPackItems().at(1), "buy_btn");
             shop->BuyClicked(buy, engine::ui::TouchEventType::Ended);
             // The shop is itself a popup, so a top one that is merely not null would end the wait
             // too early; its class tells the error apart.
             stage.runUntil([&] { return dynamic_cast<ErrorPopup*>(stage.topPopup()) != nullptr; }, "the error");
             stage.settle(stage.topPopup(), "the error");
         }},
        {"messages", "The messages popup: a welcome, a gift and a request for a life.",
         [](Stage& stage) {
             LevelsMapLayer& map = stage.toMap();
             // Friends' pictures would come from the Graph API: none is fetched.
             RazuzezEvuder::getInstance()->SetPictureAnswerForTesting([](const std::string&, const RazuzezEvuder::SpriteCallback&) {});
             // The picture answer that never calls back has to be in place before the popup gets
             // its messages, else their pictures would be asked for.
             FacebookMessagesPopup* popup = FacebookMessagesPopup::Create(&map, [] {}, [] {});
             ASSERT_TRUE(popup);
             popup->Open();
             // The messages stand in the caption's order; the welcome has no sender, so `request`
             // gives it an empty name.
             popup->PopulatePopup({request("31", fbRequestOther, FacebookMessagesPopup::kWelcomeObjectId, ""),
                                   request("21", fbRequestSend, FacebookMessagesPopup::kGiftObjectId, "2002"),
                                   request("22", fbRequestAskFor, FacebookMessagesPopup::kLifeObjectId, "2003")});
             stage.settle(popup, "the messages popup");
         }},
        {"comic", "A comic (the game's comic scene, as its tests show it: the game opens none today).",
         [](Stage& stage) {
             // Brings the game up first, so that there is a running scene for the director to
             // replace.
             stage.toMap();
             ComicsLayer::PreloadCache();
             engine::Scene* comic = ComicsLayer::createScene();
             comic->setScene();
             engine::Director::getInstance()->replaceScene(comic);
             // The change of scene shows in a later frame, so the comic is waited for before its 3
             // seconds are counted.
             stage.runUntil([&] { return stage.content<ComicsLayer>() != nullptr; }, "the comic");
             stage.advance(3.f);
         }},
    };
}

}  // namespace gallery
