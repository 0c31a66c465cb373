/*
 * Opens the later worlds of the levels map and the gift popup that announces tickets, coins and
 * boosts, and compares what the player then sees with tables of expected results. A world is
 * opened by a direct call or by a tap on its locked first level; the buttons, hat, achievements
 * and pre-level popup are looked at afterwards. Popups may come a frame later, so the runner has
 * to be stepped before they are read. Buttons count levels from 1, while a world's start and the
 * hat's position count from 0, so the end of one world is also the index of the next world's first
 * level.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "scenes/frontend/LevelsMapLayerProbe.h"
#include "MapDormantTest.h"
#include "app/FBUserDefault.h"
#include "app/SharedMembers.h"
#include "codes/BoostTable.h"
#include "codes/TestBoostRow.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/ParticleSystem.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"
#include "levels/LevelsFactory.h"
#include "services/Wallet.h"
#include "ui/ZerarozIvivirOdevIvod.h"

namespace {

// Both helpers read the map as the player sees it, by the number printed on a level, so the tests
// need no index arithmetic of their own.
class LevelsMapLayerGiftTest : public MapDormantTest {
protected:
    static ZerarozIvivirOdevIvod* button(LevelsMapLayer* map, int level) {
        // The level counts from 1: level 93 is entry 92. Neither the range nor the type is checked
        // here, so a level below 1 or past the last button must not be passed.
        return static_cast<ZerarozIvivirOdevIvod*>(map->getLevelButtons()[level - 1]);
    }
    static std::string levelShown(LevelsMapLayer* map) {
        BasePopUp* popup = map->getPrelevelPopup();
        // A popup can exist while closed, so its open flag is asked too. The empty string thus
        // stands for no popup, a closed one or one without a level number.
        if (!popup || !popup->m_isOpen) return "";
        auto* atlas = dynamic_cast<engine::ui::TextAtlas*>(popup->getChildByName("level_font"));
        return atlas ? atlas->getStringValue() : "";
    }
};

// The number of levels up to the end of each world, as the game's worlds are cut.
constexpr int kWorldEnds[] = {92, 123, 154, 204, 256, 311, 406, 1450};

// Worlds 1, 2 and 7 stand for the first, a middle and the last of the worlds that can be opened.
TEST_F(LevelsMapLayerGiftTest, OpeningEachLaterWorldOpensItsFirstLevelAndShowsItsPrelevelPopup) {
    // Every world after the first can be opened: the ends of all worlds are known to the map.
    for (int world : {1, 2, 7}) {
        SCOPED_TRACE(world);
        // Each world starts from a fresh fixture, because opening one changes the saved progress
        // and the recorded achievements. The test framework's own final TearDown then matches the
        // last SetUp.
        TearDown();
        SetUp();
        // World 2 starts at kWorldEnds[1] = 123: 123 levels lie before it, its first level has
        // index 123 and its button shows 124.
        const int start = kWorldEnds[world - 1];
        finishLevels(start);
        // Index -1 takes the number of the last opened world, not a level's score. It is set to
        // the world just before the one under test, so that world is the next to open.
        FBUserDefault::getInstance()->setLevelScore(-1, world - 1);
        LevelsMapLayer* map = buildMap();
        // Without this check the later one would also pass if finishing the levels had already
        // opened the button.
        ASSERT_FALSE(button(map, start + 1)->isEnabled());
        map->WorldUnlocked(world);
        EXPECT_EQ(LevelsMapLayerProbe(*map).getWorldStartLevel(), start);
        EXPECT_EQ(LevelsFactory::getInstance()->GetLastOpenedWorld(), world);
        EXPECT_TRUE(button(map, start + 1)->isEnabled());
        EXPECT_EQ(button(map, start + 1)->getOpacity(), 255);
        // Only the first level of the world is open; the rest of it stays locked.
        EXPECT_FALSE(button(map, start + 2)->isEnabled());
        // kWorldEnds[world] is the last level of the same world, for world 1 level 123, so both
        // ends of the locked stretch are looked at.
        EXPECT_FALSE(button(map, kWorldEnds[world])->isEnabled());
        EXPECT_EQ(LevelsMapLayerProbe(*map).getHat()->getPosition(), map->GetHatPos(start));
        // World 1 gives ACH_UNLOCK_EPISODE_2 itself and world 2 the value after it, so the episode
        // achievements must stay consecutive in the enum.
        const auto episode = static_cast<EAchievementType>(ACH_UNLOCK_EPISODE_2 + world - 1);
        // Counting, rather than comparing the whole list, lets other achievements be reported too,
        // but the episode's own must come exactly once.
        EXPECT_EQ(std::count(achievements.begin(), achievements.end(), episode), 1);
        // The pre-level popup of the opened level comes a frame later.
        EXPECT_EQ(levelShown(map), "");
        runner.step(2);
        EXPECT_EQ(levelShown(map), std::to_string(start + 1));
        // A world's last band is never before the first world's.
        EXPECT_GE(map->getWorldLastMap(world), map->getWorldLastMap(0));
        EXPECT_EQ(LevelsMapLayerProbe(*map).getLastOpenMap(), map->getWorldLastMap(world));
    }
}

// Every world's locked first level, with every level before it finished, opens by a tap: through
// the world's comic where it has one, at once where it has none. Short of that it stays shut.
TEST_F(LevelsMapLayerGiftTest, ATapOnTheNextWorldsLockedFirstLevelOpensTheWorld) {
    struct Case {
        const char* name;
        int world;
        bool comic;
    };
    // The worlds with a comic and those without take different paths from the tap, so there are
    // two of each, the last world included.
    const Case cases[] = {{"second world", 1, true}, {"third world", 2, true}, {"fourth world", 3, false},
                          {"last world", 7, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        const int start = kWorldEnds[c.world - 1];
        finishLevels(start);
        FBUserDefault::getInstance()->setLevelScore(-1, c.world - 1);
        LevelsMapLayer* map = buildMap();
        // The scene is remembered before the tap, as a comic is recognised by another scene
        // running in its place.
        engine::Scene* mapShown = engine::Director::getInstance()->getRunningScene();
        runner.advance(1.1f);
        ASSERT_FALSE(button(map, start + 1)->isEnabled());
        runner.tap(centreOf(button(map, start + 1)));
        runner.step(2);
        const bool comicShown = engine::Director::getInstance()->getRunningScene() != mapShown;
        EXPECT_EQ(comicShown, c.comic);
        // Both conditions must hold in the same frame: the comic has given way to the same map
        // scene, and the popup of the opened level is up. The limit of 20 keeps a comic that never
        // ends from hanging the test.
        ASSERT_TRUE(runner.runUntil([&] { return engine::Director::getInstance()->getRunningScene() == mapShown &&
                                                 levelShown(map) == std::to_string(start + 1); }, 20.f));
        EXPECT_EQ(LevelsFactory::getInstance()->GetLastOpenedWorld(), c.world);
        EXPECT_TRUE(button(map, start + 1)->isEnabled());
    }
    // One level short of the end of the first world, the world's first level takes no tap.
    TearDown();
    SetUp();
    // With 91 levels finished, level 92, the last of the first world, is still open to play, so
    // level 93 must not react.
    finishLevels(91);
    LevelsMapLayer* map = buildMap();
    runner.advance(1.1f);
    runner.tap(centreOf(button(map, 93)));
    runner.advance(2.f);
    EXPECT_EQ(levelShown(map), "");
    EXPECT_EQ(LevelsFactory::getInstance()->GetLastOpenedWorld(), 0);
}

TEST_F(LevelsMapLayerGiftTest, NoWorldOutsideTheLaterWorldsIsOpened) {
    finishLevels(92);
    LevelsMapLayer* map = buildMap();
    // -1 and 0 lie below the worlds that can be opened, 8 is the first number past the last index
    // 7, and 42 is far outside. All four go to the same map, so a trace left by one would show in
    // the next.
    for (int world : {-1, 0, 8, 42}) {
        map->WorldUnlocked(world);
        runner.step(2);
        // A start level of -1 means that no world has been opened on this map.
        EXPECT_EQ(LevelsMapLayerProbe(*map).getWorldStartLevel(), -1) << world;
        EXPECT_EQ(LevelsFactory::getInstance()->GetLastOpenedWorld(), 0) << world;
        EXPECT_EQ(levelShown(map), "") << world;
    }
    EXPECT_TRUE(achievements.empty());
}

TEST_F(LevelsMapLayerGiftTest, TheCoinsOfAnOpenedWorldsFirstLevelAreAnnouncedAndThenItsPopupOpens) {
    finishLevels(92);
    LevelsMapLayer* map = buildMap();
    // No world opened yet: no coins to find.
    map->findCoinsOnMap();
    EXPECT_EQ(openPopupWith(map, "boost_img"), nullptr);

    map->WorldUnlocked(1);
    runner.step(2);
    // The callback tells the map that its popup has closed. This clears the way for the coin
    // popup, which is the next thing to open.
    map->getPrelevelPopup()->Close([map] { map->PopupClosed(); });
    runner.advance(1.f);
    ASSERT_EQ(levelShown(map), "");
    // Level 93 is a coin level (index 92).
    map->findCoinsOnMap();
    BasePopUp* gift = openPopupWith(map, "boost_img");
    ASSERT_TRUE(gift);
    EXPECT_EQ(static_cast<engine::ui::Text*>(gift->getChildByName("text_front"))->getString(), "You found 5 coins");
    // The balance is read with the gift already open, so the comparison below covers what closing
    // it does.
    const int coins = Wallet::getInstance()->GetCoinsCount();
    closeWithButton(gift);
    // The popup only announces: the close hands the map back and the level's popup opens.
    EXPECT_EQ(Wallet::getInstance()->GetCoinsCount(), coins);
    EXPECT_EQ(levelShown(map), "93");
}

// One picture expected inside the gift's holder; shows() decides whether a sprite is that picture.
struct Picture {
    const char* name;
    // True when the name is a frame in the sprite frame cache, false when it is the file name of a
    // whole texture.
    bool frame;
    float heightPerHolder;  // the picture's height over the holder's; 0: not checked
    int z;
};

// The inputs of one gift followed by everything expected of its popup. An index of -1 means the
// gift is not about tickets.
struct GiftCase {
    const char* name;
    int kind;
    int ticketIndex;
    int ticketCount;
    int coins;
    const char* text;
    std::vector<EAchievementType> achievements;
    // The title: "" unchanged, "-" hidden, else the picture shown in its place.
    const char* title;
    std::vector<Picture> pictures;
};

const char* kTicketTitle = "popop_ticketearned_title.png";
const Picture kTicket{"endworld_tickets00.png", true, 1.f, 2};

// The rows also fix which input wins. Tickets come before coins: OneTicket passes 5 coins and
// still shows the ticket text. Coins come before the boost: EarnedCoins has the fireball kind but
// gives neither its picture nor its achievement. Zero or negative coins, as in Sniper with -3,
// leave the boost itself to be shown.
const GiftCase kGifts[] = {
    {"OneTicket", BoostBomb, 0, 1, 5, "You earned a ticket\nfor the next episode", {}, kTicketTitle, {kTicket}},
    {"ThreeTickets", BoostFireball, 2, 3, 0, "You earned 3 tickets\nfor the next episode", {}, kTicketTitle, {kTicket}},
    {"NoTickets", BoostMagicBubbles, 0, 0, 9, "", {}, kTicketTitle, {kTicket}},
    {"EarnedCoins", BoostFireball, -1, -1, 7, "You earned 7 coins", {}, "popop_quest_title.png",
     {{"popup_quest_bear.png", false, 1.5f, 2}}},
    {"FoundCoins", BoostDeathRow, -1, -1, 5, "You found 5 coins", {}, "-", {{"CoinsPrezent.png", false, 1.5f, 2}}},
    {"CoinsKindWithoutCoins", BoostDeathRow, -1, -1, 0, "You found 0 coins", {}, "",
     {{"boost_multicolor.png", false, 1.f, 2}}},
    {"Bomb", BoostBomb, -1, -1, 0, "Explosive Cotton Candy!", {}, "", {{"bomb_empty.png", false, 1.f, 2}}},
    {"Fireball", BoostFireball, -1, -1, 0, "Dragon's fire bubble!", {ACH_UNLOCK_FIREBALL}, "",
     {{"fireball_empty.png", false, 1.f, 2}}},
    {"Sniper", BoostSniper, -1, -1, -3, "Super soap bubble!", {ACH_UNLOCK_SNIPER}, "",
     {{"gamescreen_boosts_sniper.png", false, 1.f, 2}}},
    {"Multicolour", BoostMulticolor, -1, -1, 0, "", {}, "", {{"rainbow_empty.png", false, 1.f, 2}}},
    {"Armageddon", BoostArmageddon, -1, -1, 0, "", {}, "", {{"star.png", false, 1.f, 2}}},
    {"SuperBomb", BoostSuperBomb, -1, -1, 0, "", {}, "", {{"boost_bomb.png", false, 1.f, 2}}},
    {"Rainbow", BoostRainbow, -1, -1, 0, "Rainbow Rovudiv!", {ACH_UNLOCK_RAINBOW_BUBBLE}, "",
     {{"rainbow_empty.png", false, 0.7f, 2}, {"boost_bg.png", false, 1.f, 1}}},
    {"Magic", BoostMagicBubbles, -1, -1, 0, "Magic Rovudiv!", {ACH_UNLOCK_MAGIC_BUBBLE}, "",
     {{"boost_bg.png", false, 1.f, 1}, {"red.png", true, 0.6f, 2}, {"aura.png", false, 0.f, 3}}},
    {"KindWithoutPicture", 9, -1, -1, 0, "", {}, "", {}},
};

bool shows(const engine::Sprite* sprite, const Picture& picture) {
    if (picture.frame) {
        // The first test keeps a sprite without a frame from matching a name the cache does not
        // know, where both sides would be null.
        return sprite->getSpriteFrame() &&
               sprite->getSpriteFrame() == engine::SpriteFrameCache::getInstance()->findSpriteFrame(picture.name);
    }
    const std::string path = sprite->getTexture() ? sprite->getTexture()->getPath() : "";
    // The leading slash makes the whole file name count: "star.png" matches "a/star.png" but not
    // "a/bigstar.png".
    const std::string tail = std::string("/") + picture.name;
    // The length is compared first because the subtraction is unsigned and would wrap around for a
    // path shorter than the tail.
    return path.size() >= tail.size() && path.compare(path.size() - tail.size(), tail.size(), tail) == 0;
}

TEST_F(LevelsMapLayerGiftTest, TheGiftChoosesTheTextThePicturesAndTheAchievement) {
    LevelsMapLayer* map = buildMap();
    for (const GiftCase& c : kGifts) {
        SCOPED_TRACE(c.name);
        // The list grows across popups; without clearing, the fireball's achievement would still
        // be there when the sniper's is compared.
        achievements.clear();
        PopupGift gift;
        gift.kind = c.kind;
        map->OpenBoostUnlockPopup(gift, [] {}, c.ticketIndex, c.ticketCount, c.coins);
        BasePopUp* popup = openPopupWith(map, "boost_img");
        ASSERT_TRUE(popup);
        EXPECT_EQ(static_cast<engine::ui::Text*>(popup->getChildByName("text_front"))->getString(), c.text);
        EXPECT_EQ(static_cast<engine::ui::Text*>(popup->getChildByName("text_back"))->getString(), c.text);
        EXPECT_EQ(achievements, c.achievements);

        auto* title = static_cast<engine::ui::ImageView*>(popup->getChildByName("Image_8"));
        const std::string expectedTitle = c.title;
        EXPECT_EQ(title->isVisible(), expectedTitle != "-");
        // The title's own texture must be gone both when it is hidden and when another picture
        // replaces it, and must stay when the case leaves it unchanged.
        EXPECT_EQ(title->getTextureName().empty(), !expectedTitle.empty());
        if (!expectedTitle.empty() && expectedTitle != "-") {
            bool replaced = false;
            for (engine::Node* child : title->getChildren()) {
                auto* sprite = dynamic_cast<engine::Sprite*>(child);
                // The widget's own renderer is left out, so a match has to come from a sprite
                // added on top of the title.
                if (sprite && child != title->getVirtualRenderer()) replaced |= shows(sprite, {c.title, false, 0.f, 0});
            }
            EXPECT_TRUE(replaced);
        }

        // The holder's own picture is gone; only the gift's pictures show in it.
        auto* holder = static_cast<engine::ui::ImageView*>(popup->getChildByName("boost_img"));
        EXPECT_TRUE(holder->getTextureName().empty());
        const float h = holder->getContentSize().height;
        std::vector<engine::Sprite*> sprites;
        // Particles are counted apart from the pictures. NoTickets shows why the ticket index
        // matters: its kind is the magic bubble, yet as a ticket gift it must have none.
        int particles = 0;
        for (engine::Node* child : holder->getChildren()) {
            if (child == holder->getVirtualRenderer()) continue;
            if (dynamic_cast<engine::ParticleSystem*>(child)) ++particles;
            if (auto* sprite = dynamic_cast<engine::Sprite*>(child)) sprites.push_back(sprite);
        }
        // Equal counts together with the search below mean that no unexpected picture is left in
        // the holder, as the names within a case differ.
        ASSERT_EQ(sprites.size(), c.pictures.size());
        for (const Picture& picture : c.pictures) {
            SCOPED_TRACE(picture.name);
            const engine::Sprite* found = nullptr;
            for (engine::Sprite* sprite : sprites) {
                if (shows(sprite, picture)) found = sprite;
            }
            ASSERT_TRUE(found);
            EXPECT_EQ(found->getLocalZOrder(), picture.z);
            if (picture.heightPerHolder > 0.f) {
                // A ratio of 1.5 in a holder 100 high asks for a picture 150 high, so the check
                // holds whatever size the layout gives the holder.
                EXPECT_NEAR(found->getBoundingBox().size.height, picture.heightPerHolder * h, 0.01f);
            }
        }
        // Only the magic bubble is circled by stars.
        EXPECT_EQ(particles, c.kind == BoostMagicBubbles && c.ticketIndex < 0 ? 1 : 0);
        // Closing before the next case matters, since all cases share one map and the popup is
        // looked up by a child name they have in common.
        closeWithButton(popup);
    }
}

TEST_F(LevelsMapLayerGiftTest, ABoostAddedAsARowIsGivenWithItsTitleItsPictureAndItsAchievement) {
    LevelsMapLayer* map = buildMap();
    // The number is not one of the kinds in the gift table, so the title and achievement can come
    // only from the row added here.
    const auto extra = static_cast<BoostTypes>(20);
    BoostRow added = TestBoostRow(extra);
    added.title = "A test boost!";
    added.unlockAchievement = ACH_BUBBLE_DROP_1;
    // The object is created for its effect and not read again; it has to exist before the gift is
    // opened.
    const ExtraBoostRow row(added);
    achievements.clear();
    PopupGift gift;
    gift.kind = extra;
    map->OpenBoostUnlockPopup(gift, [] {}, -1, -1, 0);
    BasePopUp* popup = openPopupWith(map, "boost_img");
    ASSERT_TRUE(popup);
    EXPECT_EQ(static_cast<engine::ui::Text*>(popup->getChildByName("text_front"))->getString(), "A test boost!");
    EXPECT_EQ(achievements, std::vector<EAchievementType>{ACH_BUBBLE_DROP_1});
    bool pictured = false;
    auto* holder = static_cast<engine::ui::ImageView*>(popup->getChildByName("boost_img"));
    for (engine::Node* child : holder->getChildren()) {
        if (auto* sprite = dynamic_cast<engine::Sprite*>(child)) pictured |= shows(sprite, {"star.png", false, 0.f, 0});
    }
    EXPECT_TRUE(pictured);
    closeWithButton(popup);
}

TEST_F(LevelsMapLayerGiftTest, TheGiftLocksTheMapWhileOpenAndRunsTheContinuationAfterHandingItBack) {
    LevelsMapLayer* map = buildMap();
    // One entry is added per call, so the single false expected below shows both that the
    // continuation ran once and that the map had no popup open by then.
    std::vector<bool> popupOpenWhenContinued;
    PopupGift gift;
    gift.kind = BoostBomb;
    // Clearing after the map is built leaves the gift's own sound as the only effect in the list.
    engine::AudioEngine::getInstance()->clearEvents();
    map->OpenBoostUnlockPopup(gift, [&] { popupOpenWhenContinued.push_back(map->isPopupOpen()); }, -1, -1, 0);
    BasePopUp* popup = openPopupWith(map, "boost_img");
    ASSERT_TRUE(popup);
    runner.step();
    EXPECT_EQ(popup->getParent(), map);
    EXPECT_EQ(popup->getLocalZOrder(), BasePopUp::kPopupZOrder);
    EXPECT_TRUE(map->isPopupOpen());
    EXPECT_EQ(engine::AudioEngine::getInstance()->effectsPlayed(),
              std::vector<std::string>{SharedFiles::getInstance()->GetBoostUnlockedSound()});
    // Its button closes it with the ordinary click and keeps pulsing.
    auto* play = static_cast<engine::ui::Button*>(popup->getChildByName("play_btn"));
    EXPECT_FALSE(play->isCloseButton());
    EXPECT_TRUE(play->isIdlePulseEnabled());
    runner.advance(1.f);
    runner.tap(centreOf(play));
    runner.advance(1.f);
    EXPECT_EQ(popupOpenWhenContinued, std::vector<bool>{false});
    // The popup is destroyed when it closes.
    for (engine::Node* child : map->getChildren()) {
        auto* left = dynamic_cast<BasePopUp*>(child);
        // Other popups may stay on the map, so the gift is told apart by its picture holder. For a
        // child that is no popup the cast gives null and the second half is skipped.
        EXPECT_FALSE(left && left->getChildByName("boost_img"));
    }

    // With the sound off it opens silently.
    SharedMembers::getInstance()->SetIfSound(false);
    // The unlock sound and the click of the first round are still recorded and would hide a silent
    // opening.
    engine::AudioEngine::getInstance()->clearEvents();
    map->OpenBoostUnlockPopup(gift, {}, -1, -1, 0);
    EXPECT_TRUE(engine::AudioEngine::getInstance()->effectsPlayed().empty());
    // No continuation given: closing only hands the map back.
    closeWithButton(openPopupWith(map, "boost_img"));
    EXPECT_FALSE(map->isPopupOpen());
}

}  // namespace
