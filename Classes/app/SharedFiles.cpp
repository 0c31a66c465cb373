/*
 * Maps the roles that sounds, fonts, images, frame lists, skeletons and particles play in the game
 * to the names of the files that hold them. Nothing is loaded or checked here, so a wrong name
 * shows up only when a caller tries to use it. The getters return string literals, which last for
 * the whole process: callers may keep the pointers and must not free them. Apart from
 * GetExplodeSound, which picks by index, each getter has one fixed answer. A sheet, its frame list
 * and its skeleton come from separate getters, whose names have to be changed together.
 */
#include "app/SharedFiles.h"

#include "app/Singleton.h"

// The getters read no member data, so the object is just an access point, and one made after a
// reset gives the same names as the one before.
SharedFiles* SharedFiles::getInstance() {
    return Singleton<SharedFiles>::get([] { return new SharedFiles(); });
}

// Names handed out earlier stay valid after a reset, because they point to literals and not into
// the object.
void SharedFiles::resetInstance() { Singleton<SharedFiles>::reset(); }

// Sounds and music
const char* SharedFiles::GetTeddyWalkingSound() const { return "sounds_ogg/walk.ogg"; }
// Sound paths carry their folder, unlike the image names further down, so no prefix has to be
// added before they are loaded.
const char* SharedFiles::GetBoostUnlockedSound() const { return "sounds_ogg/boost_unlock.ogg"; }
const char* SharedFiles::GetCoinUseSound() const { return "sounds_ogg/coin_use.ogg"; }
const char* SharedFiles::GetCoinFoundSound() const { return "sounds_ogg/coin.ogg"; }
const char* SharedFiles::GetCottonExplodeSound() const { return "sounds_ogg/cotton_explode.ogg"; }
// GetSuperBombExplodeSound and GetMulticolorExplodeSound return this file too, so replacing the
// file changes all three effects; to change one alone, edit its string. Letter case counts when
// Android looks up an asset, so the capital E has to match the packaged file.
const char* SharedFiles::GetMagicExplodeSound() const { return "sounds_ogg/Explosion.ogg"; }
// Indexes 0 to 5 select a pop of their own, so 2 gives pop2.ogg; any other value gives pop6.ogg.
// No index is rejected, which lets a caller pass a running count without clamping it first.
const char* SharedFiles::GetExplodeSound(int index) const {
    // The table is static, so it is set up once and not for each call. Its order is the mapping:
    // entry n has to stay popn.ogg.
    static const char* const kPops[] = {"sounds_ogg/pop0.ogg", "sounds_ogg/pop1.ogg", "sounds_ogg/pop2.ogg",
                                        "sounds_ogg/pop3.ogg", "sounds_ogg/pop4.ogg", "sounds_ogg/pop5.ogg"};
    // This has to come before the table is read, since -1 or 6 would reach outside the six
    // entries. The 5 is the last valid index and must grow with the table: with a seventh entry
    // and the old limit, index 6 would still give pop6.ogg from here.
    if (index < 0 || index > 5) return "sounds_ogg/pop6.ogg";
    return kPops[index];
}
const char* SharedFiles::GetComboSound() const { return "sounds_ogg/Combo.ogg"; }
// The file is named after connecting, not appearing, so look for uses through the getter and not
// through the file name.
const char* SharedFiles::GetBallApearSound() const { return "sounds_ogg/connect.ogg"; }
const char* SharedFiles::GetShootingSound() const { return "sounds_ogg/Shoot.ogg"; }
const char* SharedFiles::GetSuperBombExplodeSound() const { return "sounds_ogg/Explosion.ogg"; }
const char* SharedFiles::GetMulticolorExplodeSound() const { return "sounds_ogg/Explosion.ogg"; }
const char* SharedFiles::GetMenuButtonSound() const { return "sounds_ogg/button.ogg"; }
// Shares FirePop.ogg with GetFireBallSound, so a new recording under that name is heard in both
// places.
const char* SharedFiles::GetArmaggedonSound() const { return "sounds_ogg/FirePop.ogg"; }
const char* SharedFiles::GetFireBallSound() const { return "sounds_ogg/FirePop.ogg"; }
const char* SharedFiles::GetMineApearSound() const { return "sounds_ogg/mine_hit.ogg"; }
// The fireball and bomb power-ups both return newbomb.ogg, so the sound alone does not tell them
// apart.
const char* SharedFiles::GetPowerupFireBallSound() const { return "sounds_ogg/newbomb.ogg"; }
const char* SharedFiles::GetPowerupBombSound() const { return "sounds_ogg/newbomb.ogg"; }
const char* SharedFiles::GetPaperSound() const { return "sounds_ogg/Paper.ogg"; }
// The argument is unnamed because it does not affect the result: 1 and 3 both give Star.ogg. A
// different sound for each value would need a choice by index, as in GetExplodeSound.
const char* SharedFiles::GetStarSound(int) const { return "sounds_ogg/Star.ogg"; }
const char* SharedFiles::GetAnnounceBubbleDropSound() const { return "sounds_ogg/AnnounceBubbleDrop.ogg"; }
const char* SharedFiles::GetScoreCountSound() const { return "sounds_ogg/score_count.ogg"; }
// The level music and the no-melody getter return this same track. Code that compares names to
// decide whether the music has to change will see no difference between the three.
const char* SharedFiles::GetMainBackgroundMusic() const { return "sounds_ogg/ZororazAdivAdave110514.ogg"; }
const char* SharedFiles::GetWinningBackgroundMusic() const { return "sounds_ogg/Win.ogg"; }
const char* SharedFiles::GetLosingBackgroundMusic() const { return "sounds_ogg/Lost.ogg"; }
const char* SharedFiles::GetLevelBackgroundMusic() const { return "sounds_ogg/ZororazAdivAdave110514.ogg"; }
const char* SharedFiles::GetMainBackgroundNoMelodyMusic() const { return "sounds_ogg/ZororazAdivAdave110514.ogg"; }
const char* SharedFiles::GetSurpriseSound() const { return "sounds_ogg/gift.ogg"; }
const char* SharedFiles::GetIceExplodeSound() const { return "sounds_ogg/iceexplode.ogg"; }
const char* SharedFiles::GetDragonRoarSound() const { return "sounds_ogg/dragonroar.ogg"; }
const char* SharedFiles::GetLeverPulledSound() const { return "sounds_ogg/handle.ogg"; }
const char* SharedFiles::GetLevelUnlockedSound() const { return "sounds_ogg/level_open.ogg"; }
const char* SharedFiles::GetRowsDownSound() const { return "sounds_ogg/RowsDown.ogg"; }
// Returns the bubble-drop announcement, not the Combo.ogg of GetComboSound. The two combo getters
// therefore lead to different files, and changing one leaves the other as it was.
const char* SharedFiles::GetAnnounceComboSound() const { return "sounds_ogg/AnnounceBubbleDrop.ogg"; }
const char* SharedFiles::GetTutorialBackgroundMusic() const { return "sounds_ogg/TutorialBackground.ogg"; }
const char* SharedFiles::GetComicsBackgroundMusic() const { return "sounds_ogg/ComicsBackground.ogg"; }
const char* SharedFiles::GetSpinMachineSound() const { return "sounds_ogg/spin_down.ogg"; }

// Fonts
const char* SharedFiles::GetBubbleScoreFont() const { return "fonts/Foo.ttf"; }
// The same font file as GetBubbleScoreFont, so a change to its glyphs shows in bubble scores and
// combo texts alike.
const char* SharedFiles::GetComboFont() const { return "fonts/Foo.ttf"; }
// The spaces are part of the file name and must be kept. Eight getters in this group return this
// path, so replacing the file restyles them together, while editing one string moves just that
// text to another font.
const char* SharedFiles::GetMenuButtonFont() const { return "fonts/Arial Rounded MT Bold.ttf"; }
const char* SharedFiles::GetTutorialFont() const { return "fonts/Arial Rounded MT Bold.ttf"; }
const char* SharedFiles::GetHowToPlayFont() const { return "fonts/Arial Rounded MT Bold.ttf"; }
// A PNG holds pictures of glyphs and is not a TrueType font. This name and GetMovesFont's must go
// to code that draws text from an image, not to code that opens .ttf files.
const char* SharedFiles::GetScoreFont() const { return "gamescreen_font.png"; }
const char* SharedFiles::GetMovesFont() const { return "moves_font.png"; }
// Unlike the score and moves fonts just above, the timer uses a TrueType file, so the three cannot
// be swapped for one another without changing how the text is drawn.
const char* SharedFiles::GetTimerFont() const { return "fonts/Arial Rounded MT Bold.ttf"; }
const char* SharedFiles::GetLifeCountFont() const { return "fonts/Arial Rounded MT Bold.ttf"; }
const char* SharedFiles::GetLifeCountTimerFont() const { return "fonts/Arial Rounded MT Bold.ttf"; }
const char* SharedFiles::GetBoostsFont() const { return "fonts/Arial Rounded MT Bold.ttf"; }
const char* SharedFiles::GetSkipComicsFont() const { return "fonts/Arial Rounded MT Bold.ttf"; }
// Another glyph image, despite sitting among the font getters. The separate picture
// timer_font_dot.png comes from GetLevelMenuTimerDotImage.
const char* SharedFiles::GetLevelMenuLifeFont() const { return "timer_font_3.png"; }

// Images and sprite-sheet textures
const char* SharedFiles::GetBubbleAuraImage() const { return "aura.png"; }
const char* SharedFiles::GetBubblesHintImage() const { return "hint_a.png"; }
// This sheet goes with GetBubblesPlist, which has the same stem. A frame list records where each
// frame lies in its sheet, so a repacked sheet used with the old list would cut out the wrong
// areas; replace both at once.
const char* SharedFiles::GetBubblesImage() const { return "bubble_animations_l320_480.png"; }
// The matching frame list comes from GeSnowBubblesPlist, whose name has no t after Ge; a search
// for GetSnow will not find it.
const char* SharedFiles::GetSnowBubblesImage() const { return "bubble_iceswampplanet.png"; }
const char* SharedFiles::GetTargetImage() const { return "eyesight.png"; }
const char* SharedFiles::GetTargetSniperImage() const { return "eyesight_sniper.png"; }
// GetLevelStarPlist returns star_life.plist, which does not share this stem, so one name cannot be
// derived from the other.
const char* SharedFiles::GetLevelStarImage() const { return "new_star.png"; }
const char* SharedFiles::GetMainBackgroundImage() const { return "bg.png"; }
// The same file as GetMainBackgroundImage. Give this getter a name of its own before changing the
// picture for just one of them.
const char* SharedFiles::GetLevelsTopImage() const { return "bg.png"; }
const char* SharedFiles::GetFullBarImage() const { return "bar_fill.png"; }
const char* SharedFiles::GetEmptyBarImage() const { return "bar_empty.png"; }
// The three star getters return one picture, so the stars on the bar differ by getter but not by
// artwork. The gold picture is separate and comes from GetStarAchievedBarImage.
const char* SharedFiles::GetStar1BarImage() const { return "star_bar.png"; }
const char* SharedFiles::GetStar2BarImage() const { return "star_bar.png"; }
const char* SharedFiles::GetStar3BarImage() const { return "star_bar.png"; }
// Four boosts have three pictures each, with the endings _empty, _full and _shine: bomb, fireball,
// rainbow and deathrow. The plain button getter gives the _empty one. Keep a set the same size if
// its pictures replace each other on one button.
const char* SharedFiles::GetBombBoostButtonImage() const { return "bomb_empty.png"; }
const char* SharedFiles::GetBombBoostFullButtonImage() const { return "bomb_full.png"; }
const char* SharedFiles::GetBombBoostShineButtonImage() const { return "bomb_shine.png"; }
const char* SharedFiles::GetFireBallBoostButtonImage() const { return "fireball_empty.png"; }
const char* SharedFiles::GetFireBallBoostFullButtonImage() const { return "fireball_full.png"; }
const char* SharedFiles::GetFireBallBoostShineButtonImage() const { return "fireball_shine.png"; }
// The multicolour boost's files are named rainbow, so the file prefix does not follow the getter
// name as it does for the bomb.
const char* SharedFiles::GetMultiColorBoostButtonImage() const { return "rainbow_empty.png"; }
const char* SharedFiles::GetMultiColorBoostFullButtonImage() const { return "rainbow_full.png"; }
const char* SharedFiles::GetMultiColorBoostShineButtonImage() const { return "rainbow_shine.png"; }
const char* SharedFiles::GetDeathRowBoostButtonImage() const { return "deathrow_empty.png"; }
const char* SharedFiles::GetDeathRowBoostFullButtonImage() const { return "deathrow_full.png"; }
const char* SharedFiles::GetDeathRowBoostShineButtonImage() const { return "deathrow_shine.png"; }
// This boost and the two below have one picture each, with no _full or _shine getter to go with
// it.
const char* SharedFiles::GetSniperBoostButtonImage() const { return "gamescreen_boosts_sniper.png"; }
const char* SharedFiles::GetSuperBombBoostButtonImage() const { return "boost_bomb.png"; }
const char* SharedFiles::GetArmaggedonBoostButtonImage() const { return "star.png"; }
const char* SharedFiles::GetBearInHatImage() const { return "hat_teddy.png"; }
// The string has to match the packaged file letter for letter, so changing the spelling here means
// renaming the file as well.
const char* SharedFiles::GetLoadingImage() const { return "laoding_bar.png"; }
const char* SharedFiles::GetFacebookFrameImage() const { return "fb_friends_frame.png"; }
const char* SharedFiles::GetWifiImage() const { return "wifi_sign.png"; }
const char* SharedFiles::GetWifiXImage() const { return "wifi_x.png"; }
const char* SharedFiles::GetInGameMenuReplayImage() const { return "menu_replay.png"; }
const char* SharedFiles::GetInGameMenuBackImage() const { return "menu_back.png"; }
const char* SharedFiles::GetInGameMenuCloseImage() const { return "menu_btn.png"; }
const char* SharedFiles::GetInGameMenuInfoImage() const { return "menu_info.png"; }
// The in-game switches have their own on and off pictures. GetMusicOnImage and its neighbours
// return a second set with the mainmenu_ prefix, so new artwork for one set does not reach the
// other.
const char* SharedFiles::GetInGameMusicOnImage() const { return "music_on.png"; }
const char* SharedFiles::GetInGameMusicOffImage() const { return "music_off.png"; }
const char* SharedFiles::GetInGameSoundOnImage() const { return "sound_on.png"; }
const char* SharedFiles::GetInGameSoundOffImage() const { return "sound_off.png"; }
// A JPEG has no transparency, so this background covers whatever is drawn behind it. A picture
// with see-through parts needs another format, such as PNG.
const char* SharedFiles::GetLevelBackgroundImage() const { return "bg320_480.jpg"; }
const char* SharedFiles::GetOpacityBackgroundImage() const { return "bgofgame.png"; }
const char* SharedFiles::GetCannonImage() const { return "cannon.png"; }
// A sheet with a frame list in GetCannonsPlist, whereas cannon.png above is returned without one.
// The names differ by a single s, so take care not to mix them up.
const char* SharedFiles::GetCannonsImage() const { return "cannons.png"; }
const char* SharedFiles::GetAvatarsImage() const { return "teddy_falling_inside.png"; }
// Part of a set of three: this sheet, Tutorial_finger0.plist and the skeleton
// Tutorial_finger.ExportJson. The 0 stands on the sheet and frame list but not on the skeleton.
const char* SharedFiles::GetFingerAnimFingerImage() const { return "Tutorial_finger0.png"; }
const char* SharedFiles::GetTargetShadowImage() const { return "eyesight_shadow.png"; }
// GetLevelsBaloonImage returns this file as well, and GetLevelsBaloonPlist gives its frame list,
// so a new layout affects both uses.
const char* SharedFiles::GetUserLifeImage() const { return "life_baloon.png"; }
const char* SharedFiles::GetLevelLockImage() const { return "lock.png"; }
const char* SharedFiles::GetMenuPlayButtonImage() const { return "playbtn.png"; }
const char* SharedFiles::GetMenuConnectToFacebookButtonImage() const { return "facebook_btn.png"; }
const char* SharedFiles::GetMenuSkyImage() const { return "sky.png"; }
const char* SharedFiles::GetMenuSkyCloudsImage() const { return "sky_clouds.png"; }
const char* SharedFiles::GetMenuGreyImage() const { return "gray_bg.jpg"; }
const char* SharedFiles::GetMenuButtomImage() const { return "bottom_e.png"; }
const char* SharedFiles::GetMenuMiddleImage() const { return "middle.png"; }
const char* SharedFiles::GetMenuBloonImage() const { return "baloon.png"; }
const char* SharedFiles::GetMenuSpin1Image() const { return "spin_1.png"; }
const char* SharedFiles::GetMenuSpin2Image() const { return "spin_2.png"; }
const char* SharedFiles::GetMenuSettingsButtonImage() const { return "settings_menu_icon.png"; }
// The numbers in the mainmenu files do not say what they show, so the getter name is the guide: 12
// is on and 14 is off.
const char* SharedFiles::GetSettingsNotificationsOnImage() const { return "mainmenu12.png"; }
const char* SharedFiles::GetSettingsNotificationsOffImage() const { return "mainmenu14.png"; }
const char* SharedFiles::GetHowToPlayBubbleShadow() const { return "info_shadow_bubble.png"; }
const char* SharedFiles::GetHowToPlaySeparator() const { return "info_dots.png"; }
const char* SharedFiles::GetSoundOnImage() const { return "mainmenu_sound_on.png"; }
const char* SharedFiles::GetSoundOffImage() const { return "mainmenu_sound_off.png"; }
const char* SharedFiles::GetMusicOnImage() const { return "mainmenu_music_on.png"; }
const char* SharedFiles::GetMusicOffImage() const { return "mainmenu_music_off.png"; }
// Connect is 10 and disconnect is 09, so the lower number is not the connected or enabled state by
// rule.
const char* SharedFiles::GetFacebookConnectButtonImage() const { return "mainmenu10.png"; }
const char* SharedFiles::GetFacebookDisconnectButtonImage() const { return "mainmenu09.png"; }
const char* SharedFiles::GetLevelsInGameBottomImage() const { return "bottom_in_game.png"; }
const char* SharedFiles::GetLevelsCannonBackImage() const { return "cannon_back.png"; }
const char* SharedFiles::GetLevelsCannonFrontImage() const { return "cannon_front.png"; }
const char* SharedFiles::GetLevelsWoodenPartImage() const { return "wooden_part.png"; }
const char* SharedFiles::GetLevelsCannonMiddleImage() const { return "cannon_back_middle.png"; }
const char* SharedFiles::GetLevelsGameBGImage() const { return "game_bg.png"; }
const char* SharedFiles::GetLevelsTopVilonImage() const { return "game_bg_top_villon.png"; }
const char* SharedFiles::GetLevelsBeamImage() const { return "beam.png"; }
const char* SharedFiles::GetLevelsBearImage() const { return "bear.png"; }
// Goes with CanonLeoAnimation0.plist and CanonLeoAnimation.ExportJson. The files say Leo where the
// getters say Girrafe, so search for both words when changing this figure.
const char* SharedFiles::GetLevelsGirrafeImage() const { return "CanonLeoAnimation0.png"; }
const char* SharedFiles::GetLevelsBaloonImage() const { return "life_baloon.png"; }
const char* SharedFiles::GetBearArmatureImage() const { return "CanonTeddyAnimation0.png"; }
// A sheet with a frame list but no skeleton getter, unlike the bear armature above, which has all
// three.
const char* SharedFiles::GetBearJumpingImage() const { return "JumpingTeddy.png"; }
const char* SharedFiles::GetStarAchievedBarImage() const { return "star_gold.png"; }
const char* SharedFiles::GetSwapBoostButtonImage() const { return ""; }
const char* SharedFiles::GetTopBoostsImage() const { return "top_boosts.png"; }
const char* SharedFiles::GetTimeTextImage() const { return "time.png"; }
const char* SharedFiles::GetShotsTextImage() const { return "shots.png"; }
// The stem is NewProject2 and the last 0 is the sheet's, as the skeleton name
// NewProject2.ExportJson shows. Dropping the 0 would not give the sheet's name.
const char* SharedFiles::GetRunningBearImage() const { return "NewProject20.png"; }
const char* SharedFiles::GetHitemBubblesSignImage() const { return "hit_em_sign.png"; }
const char* SharedFiles::GetShopersDelightSignImage() const { return "shoppers_sign.png"; }
const char* SharedFiles::GetLanternImage() const { return "LanternAnimation0.png"; }
// The sheet and its frame list begin with SmallBoat, but GetBoatJson returns
// BoatAnimation.ExportJson, so the skeleton name cannot be built from this one.
const char* SharedFiles::GetBoatImage() const { return "SmallBoatAnimation.png"; }
const char* SharedFiles::GetIceHutImage() const { return "IceHutAnimation0.png"; }
// The ice hut has two sheets, each with its own frame list, and a single skeleton in
// GetIceHutJson. Loading sheet 0 alone leaves out the frames held in sheet 1.
const char* SharedFiles::GetIceHut1Image() const { return "IceHutAnimation1.png"; }
// The sheet and frame list share this short name, tilde included, while the skeleton is
// IceLanternAnimation.ExportJson. All three names have to be kept exactly as they are.
const char* SharedFiles::GetIceLanternImage() const { return "ICELANTER~10.png"; }
const char* SharedFiles::GetMamuthImage() const { return "Mamuth.png"; }
const char* SharedFiles::GetMessagesImage() const { return "map_ui_envelope.png"; }
const char* SharedFiles::GetSpinBtnImage() const { return "map_ui_gift.png"; }
const char* SharedFiles::GetLifeBarOverlay() const { return "map_ui_bar_top.png"; }
const char* SharedFiles::GetLifeBarFill() const { return "map_ui_bar_bg.png"; }
const char* SharedFiles::GetLifeBarGray() const { return "map_ui_heart_empty.png"; }
const char* SharedFiles::GetLifeBarGreen() const { return "map_ui_heart_empty.png"; }
const char* SharedFiles::GetLevelMenuLifeImage() const { return "lives_heart.png"; }
const char* SharedFiles::GetLevelMenuTimerImage() const { return "timer_btn.png"; }
const char* SharedFiles::GetLevelMenuTimerDotImage() const { return "timer_font_dot.png"; }
const char* SharedFiles::GetHatImage() const { return "hat.png"; }
const char* SharedFiles::GetHatGlowImage() const { return "hat_glow.png"; }
const char* SharedFiles::GetAnimalShowSignImage() const { return "animal_sign.png"; }
const char* SharedFiles::GetLevelMapCloudsImage() const { return "clouds_for_airballon.png"; }
const char* SharedFiles::GetBackButtonImage() const { return "map_ui_back_btn.png"; }
const char* SharedFiles::GetErrorImage() const { return "error_icon.png"; }
const char* SharedFiles::GetInGameSettingsImage() const { return "menu_settings.png"; }
const char* SharedFiles::GetInGameMenuOpenImage() const { return "menu_open.png"; }
// The title files are told apart by the whole name. This one and the extra-shot title both have
// 0004 and differ in the Layer part, while the bomb and giraffe-swap titles both end in Layer-7
// and differ in the number.
const char* SharedFiles::GetPurchaseFireballTitle() const { return "popup_get_boosts_title_0004_Layer-6.png"; }
const char* SharedFiles::GetPurchaseExtraShotTitle() const { return "popup_get_boosts_title_0004_Layer-5.png"; }
const char* SharedFiles::GetPurchaseBombTitle() const { return "popup_get_boosts_title_0007_Layer-7.png"; }
const char* SharedFiles::GetPurchaseSniperTitle() const { return "popup_get_boosts_title_0005_Layer-4.png"; }
const char* SharedFiles::GetPurchaseMagicBallTitle() const { return "popup_get_boosts_title_0002_Layer-3.png"; }
const char* SharedFiles::GetPurchaseMulticolorBallTitle() const { return "popup_get_boosts_title_0000_Layer-1.png"; }
const char* SharedFiles::GetPurchaseGiraffeSwapTitle() const { return "popup_get_boosts_title_0003_Layer-7.png"; }
const char* SharedFiles::GetPurchaseExtraTimeTitle() const { return "popup_get_boosts_title_0006_Layer-0.png"; }
const char* SharedFiles::GetPurchaseExtaShotTeddyImage() const { return "boost_bear_moves.png"; }
// The one picture in this group without boost_bear_ in its name, so a search by that prefix misses
// it.
const char* SharedFiles::GetPurchaseFireballTeddyImage() const { return "boost_dragon.png"; }
const char* SharedFiles::GetPurchaseGiraffeSwapTeddyImage() const { return "boost_bear_swap.png"; }
const char* SharedFiles::GetPurchaseExtaTimeTeddyImage() const { return "boost_bear_time.png"; }
const char* SharedFiles::GetPurchaseMagicBallTeddyImage() const { return "boost_bear_crystal.png"; }
const char* SharedFiles::GetPurchaseMulticolorBallTeddyImage() const { return "boost_bear_colorball.png"; }
const char* SharedFiles::GetPurchaseSniperTeddyImage() const { return "boost_bear_sniper.png"; }
const char* SharedFiles::GetPurchaseBombTeddyImage() const { return "boost_bear_cotton.png"; }

// Sprite-sheet frame lists
const char* SharedFiles::GeSnowBubblesPlist() const { return "bubble_iceswampplanet.plist"; }
const char* SharedFiles::GetBubblesPlist() const { return "bubble_animations_l320_480.plist"; }
// No image getter here has this stem, in contrast to the bubble lists above.
const char* SharedFiles::GetLevelButtonPlist() const { return "level_buttons.plist"; }
const char* SharedFiles::GetInGameMusicPlist() const { return "menu_music.plist"; }
const char* SharedFiles::GetInGameSoundPlist() const { return "menu_sound.plist"; }
const char* SharedFiles::GetCannonsPlist() const { return "cannons.plist"; }
const char* SharedFiles::GetAvatarsPlist() const { return "teddy_falling_inside.plist"; }
const char* SharedFiles::GetFingerAnimFingerPlist() const { return "Tutorial_finger0.plist"; }
const char* SharedFiles::GetLevelStarPlist() const { return "star_life.plist"; }
const char* SharedFiles::GetLevelsGirrafePlist() const { return "CanonLeoAnimation0.plist"; }
const char* SharedFiles::GetLevelsBaloonPlist() const { return "life_baloon.plist"; }
const char* SharedFiles::GetBearJumpingPlist() const { return "JumpingTeddy.plist"; }
const char* SharedFiles::GetBearArmaturePlist() const { return "CanonTeddyAnimation0.plist"; }
const char* SharedFiles::GetRunningBearPlist() const { return "NewProject20.plist"; }
const char* SharedFiles::GetLanternPlist() const { return "LanternAnimation0.plist"; }
const char* SharedFiles::GetBoatPlist() const { return "SmallBoatAnimation.plist"; }
const char* SharedFiles::GetIceHutPlist() const { return "IceHutAnimation0.plist"; }
// Belongs to GetIceHut1Image. Pairing it with sheet 0 would apply one sheet's frame positions to
// the other.
const char* SharedFiles::GetIceHut1Plist() const { return "IceHutAnimation1.plist"; }
const char* SharedFiles::GetIceLanternPlist() const { return "ICELANTER~10.plist"; }
const char* SharedFiles::GetWorldEndPlist() const { return "endworld_buttons.plist"; }
const char* SharedFiles::GetWorldTicketsPlist() const { return "endworld_tickets.plist"; }

// Skeletal-animation files
const char* SharedFiles::GetBearArmatureJson() const { return "CanonTeddyAnimation.ExportJson"; }
// The skeleton refers to pictures by name, so the sheet and frame list of the same figure have to
// be available when it is drawn.
const char* SharedFiles::GetFingerAnimFingerJson() const { return "Tutorial_finger.ExportJson"; }
const char* SharedFiles::GetLevelsGirrafeJson() const { return "CanonLeoAnimation.ExportJson"; }
const char* SharedFiles::GetRunningBearJson() const { return "NewProject2.ExportJson"; }
const char* SharedFiles::GetLanternJson() const { return "LanternAnimation.ExportJson"; }
const char* SharedFiles::GetBoatJson() const { return "BoatAnimation.ExportJson"; }
const char* SharedFiles::GetIceHutJson() const { return "IceHutAnimation.ExportJson"; }
const char* SharedFiles::GetIceLanternJson() const { return "IceLanternAnimation.ExportJson"; }

// Particle descriptions
const char* SharedFiles::GetBurningParticle() const { return "burn_anim.plist"; }
// Particle descriptions use the .plist ending too, but hold emitter settings and not sheet frames.
// Pass these names to the particle loader, not to the code that reads frame lists.
const char* SharedFiles::GetStarsMagicParticle() const { return "new_star_spark.plist"; }
const char* SharedFiles::GetRegCannonParticle() const { return "reg_cannon.plist"; }
const char* SharedFiles::GetCircStarParticle() const { return "circ_stars.plist"; }
// Named after cotton, like the bomb's boost_bear_cotton.png, so the word bomb does not appear in
// the file name.
const char* SharedFiles::GetBombShootParticle() const { return "cotton_particle.plist"; }
const char* SharedFiles::GetCannonChangeParticle() const { return "cannon_change.plist"; }
const char* SharedFiles::GetStarsMovingParticle() const { return "moving_magic.plist"; }
const char* SharedFiles::GetWaterSplashParticle() const { return "water_splash.plist"; }
const char* SharedFiles::GetCoinParticle() const { return "coin_part.plist"; }
const char* SharedFiles::GetHeartParticle() const { return "hearts_change_needfix.plist"; }
