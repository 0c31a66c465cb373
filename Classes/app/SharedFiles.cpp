/*
 * Maps the roles that sounds, fonts, images and effects play in the game to asset names, so
 * callers ask for a role and a file can be swapped here alone. Nearly all getters return string
 * literals, which live as long as the program: callers must not free them, and they stay valid
 * after resetInstance. The boost buttons and the sniper sight take their names from the boost
 * table instead. Sound and font names include their folder, while the image, frame-list and
 * particle names written here are bare.
 */
#include "app/SharedFiles.h"

#include "app/Singleton.h"
#include "codes/BoostTable.h"

// The accessor hands Singleton a factory, and resetInstance goes through the same Singleton type,
// so both act on one object.
SharedFiles* SharedFiles::getInstance() {
    return Singleton<SharedFiles>::get([] { return new SharedFiles(); });
}

void SharedFiles::resetInstance() { Singleton<SharedFiles>::reset(); }

// Sounds and music
const char* SharedFiles::GetTeddyWalkingSound() const { return "sounds_ogg/walk.ogg"; }
const char* SharedFiles::GetBoostUnlockedSound() const { return "sounds_ogg/boost_unlock.ogg"; }
const char* SharedFiles::GetCoinUseSound() const { return "sounds_ogg/coin_use.ogg"; }
const char* SharedFiles::GetCoinFoundSound() const { return "sounds_ogg/coin.ogg"; }
const char* SharedFiles::GetCottonExplodeSound() const { return "sounds_ogg/cotton_explode.ogg"; }
// Shares its file with the super bomb and multicolour explosions below; replacing that file
// changes all three, while editing one return value separates that role.
const char* SharedFiles::GetMagicExplodeSound() const { return "sounds_ogg/Explosion.ogg"; }
// Indices 0 to 5 pick the pop of the same number. Anything else, negative values included, falls
// back to pop6: 3 gives pop3, while 6, 40 and -1 give pop6.
const char* SharedFiles::GetExplodeSound(int index) const {
    static const char* const kPops[] = {"sounds_ogg/pop0.ogg", "sounds_ogg/pop1.ogg", "sounds_ogg/pop2.ogg",
                                        "sounds_ogg/pop3.ogg", "sounds_ogg/pop4.ogg", "sounds_ogg/pop5.ogg"};
    // Keeps the array read in range. The bound 5 is the last index of kPops and has to move with
    // it when an entry is added, or the new entry is never reached.
    if (index < 0 || index > 5) return "sounds_ogg/pop6.ogg";
    return kPops[index];
}
// Capital and lower-case names are mixed in this list (Combo.ogg, coin.ogg), and Android's asset
// lookup tells them apart, so the case has to match the packaged file.
const char* SharedFiles::GetComboSound() const { return "sounds_ogg/Combo.ogg"; }
const char* SharedFiles::GetBallApearSound() const { return "sounds_ogg/connect.ogg"; }
const char* SharedFiles::GetShootingSound() const { return "sounds_ogg/Shoot.ogg"; }
const char* SharedFiles::GetSuperBombExplodeSound() const { return "sounds_ogg/Explosion.ogg"; }
const char* SharedFiles::GetMulticolorExplodeSound() const { return "sounds_ogg/Explosion.ogg"; }
const char* SharedFiles::GetMenuButtonSound() const { return "sounds_ogg/button.ogg"; }
// The same file serves the fireball sound on the next line.
const char* SharedFiles::GetArmaggedonSound() const { return "sounds_ogg/FirePop.ogg"; }
const char* SharedFiles::GetFireBallSound() const { return "sounds_ogg/FirePop.ogg"; }
const char* SharedFiles::GetMineApearSound() const { return "sounds_ogg/mine_hit.ogg"; }
// Both power-up sounds, fireball and bomb, use one file.
const char* SharedFiles::GetPowerupFireBallSound() const { return "sounds_ogg/newbomb.ogg"; }
const char* SharedFiles::GetPowerupBombSound() const { return "sounds_ogg/newbomb.ogg"; }
const char* SharedFiles::GetPaperSound() const { return "sounds_ogg/Paper.ogg"; }
// The argument is ignored, so every star sounds the same.
const char* SharedFiles::GetStarSound(int) const { return "sounds_ogg/Star.ogg"; }
const char* SharedFiles::GetAnnounceBubbleDropSound() const { return "sounds_ogg/AnnounceBubbleDrop.ogg"; }
const char* SharedFiles::GetScoreCountSound() const { return "sounds_ogg/score_count.ogg"; }
// The level music and the no-melody variant return this same track, so switching between these
// three roles does not change the file being played.
const char* SharedFiles::GetMainBackgroundMusic() const { return "sounds_ogg/ZororazAdivAdave110514.ogg"; }
const char* SharedFiles::GetWinningBackgroundMusic() const { return "sounds_ogg/Win.ogg"; }
const char* SharedFiles::GetLosingBackgroundMusic() const { return "sounds_ogg/Lost.ogg"; }
const char* SharedFiles::GetLevelBackgroundMusic() const { return "sounds_ogg/ZororazAdivAdave110514.ogg"; }
const char* SharedFiles::GetMainBackgroundNoMelodyMusic() const { return "sounds_ogg/ZororazAdivAdave110514.ogg"; }
const char* SharedFiles::GetSurpriseSound() const { return "sounds_ogg/gift.ogg"; }
const char* SharedFiles::GetIceExplodeSound() const { return "sounds_ogg/iceexplode.ogg"; }
const char* SharedFiles::GetDragonRoarSound() const { return "sounds_ogg/dragonroar.ogg"; }
const char* SharedFiles::GetLeverPulledSound() const { return "sounds_ogg/handle.ogg"; }

// Fonts
const char* SharedFiles::GetBubbleScoreFont() const { return "fonts/Foo.ttf"; }
// Combo text and bubble scores share one font file; the menu button, tutorial and how-to-play
// texts share another.
const char* SharedFiles::GetComboFont() const { return "fonts/Foo.ttf"; }
// The spaces belong to the file name and have to be kept.
const char* SharedFiles::GetMenuButtonFont() const { return "fonts/Arial Rounded MT Bold.ttf"; }
const char* SharedFiles::GetTutorialFont() const { return "fonts/Arial Rounded MT Bold.ttf"; }
const char* SharedFiles::GetHowToPlayFont() const { return "fonts/Arial Rounded MT Bold.ttf"; }

// Images and sprite-sheet textures
const char* SharedFiles::GetBubbleAuraImage() const { return "aura.png"; }
const char* SharedFiles::GetBubblesHintImage() const { return "hint_a.png"; }
// Texture of the sheet whose frames GetBubblesPlist lists. The two names differ only in their
// ending and must be changed together, because the frame rectangles refer to positions in this
// picture.
const char* SharedFiles::GetBubblesImage() const { return "bubble_animations_l320_480.png"; }
// Paired in the same way with GeSnowBubblesPlist.
const char* SharedFiles::GetSnowBubblesImage() const { return "bubble_iceswampplanet.png"; }
const char* SharedFiles::GetTargetImage() const { return "eyesight.png"; }
// The result of the lookup is dereferenced at once, so the boost table has to keep a row for
// BoostSniper.
const char* SharedFiles::GetTargetSniperImage() const { return FindBoostRow(BoostSniper)->sight; }
const char* SharedFiles::GetLevelStarImage() const { return "new_star.png"; }
// The main background and the top of the levels screen show the same picture.
const char* SharedFiles::GetMainBackgroundImage() const { return "bg.png"; }
const char* SharedFiles::GetLevelsTopImage() const { return "bg.png"; }
const char* SharedFiles::GetFullBarImage() const { return "bar_fill.png"; }
const char* SharedFiles::GetEmptyBarImage() const { return "bar_empty.png"; }
// The three star marks on the bar share one picture, so they can differ only in what the caller
// does with them, such as where it puts them.
const char* SharedFiles::GetStar1BarImage() const { return "star_bar.png"; }
const char* SharedFiles::GetStar2BarImage() const { return "star_bar.png"; }
const char* SharedFiles::GetStar3BarImage() const { return "star_bar.png"; }
// The four boost buttons below read the boost table, so their pictures are changed there and not
// in this list.
const char* SharedFiles::GetBombBoostButtonImage() const { return BoostImage(BoostBomb); }
const char* SharedFiles::GetFireBallBoostButtonImage() const { return BoostImage(BoostFireball); }
const char* SharedFiles::GetMultiColorBoostButtonImage() const { return BoostImage(BoostMulticolor); }
const char* SharedFiles::GetDeathRowBoostButtonImage() const { return BoostImage(BoostDeathRow); }
const char* SharedFiles::GetBearInHatImage() const { return "hat_teddy.png"; }
// The string must equal the asset's name letter for letter; a change of spelling has to be made to
// the file as well.
const char* SharedFiles::GetLoadingImage() const { return "laoding_bar.png"; }
const char* SharedFiles::GetFacebookFrameImage() const { return "fb_friends_frame.png"; }
const char* SharedFiles::GetWifiImage() const { return "wifi_sign.png"; }
const char* SharedFiles::GetWifiXImage() const { return "wifi_x.png"; }
const char* SharedFiles::GetInGameMenuReplayImage() const { return "menu_replay.png"; }
const char* SharedFiles::GetInGameMenuBackImage() const { return "menu_back.png"; }
const char* SharedFiles::GetInGameMenuCloseImage() const { return "menu_btn.png"; }
const char* SharedFiles::GetInGameMenuInfoImage() const { return "menu_info.png"; }
const char* SharedFiles::GetInGameMusicOnImage() const { return "music_on.png"; }
const char* SharedFiles::GetInGameMusicOffImage() const { return "music_off.png"; }
const char* SharedFiles::GetInGameSoundOnImage() const { return "sound_on.png"; }
const char* SharedFiles::GetInGameSoundOffImage() const { return "sound_off.png"; }
const char* SharedFiles::GetCannonImage() const { return "cannon.png"; }
const char* SharedFiles::GetCannonsImage() const { return "cannons.png"; }
const char* SharedFiles::GetLevelsWoodenPartImage() const { return "wooden_part.png"; }
const char* SharedFiles::GetSwapBoostButtonImage() const { return ""; }
// Belongs to the frame list returned by GetIceLanternPlist; the tilde is part of both names.
const char* SharedFiles::GetIceLanternImage() const { return "ICELANTER~10.png"; }
const char* SharedFiles::GetPurchaseFireballTitle() const { return "popup_get_boosts_title_0004_Layer-6.png"; }

// Sprite-sheet frame lists
const char* SharedFiles::GeSnowBubblesPlist() const { return "bubble_iceswampplanet.plist"; }
const char* SharedFiles::GetBubblesPlist() const { return "bubble_animations_l320_480.plist"; }
// No getter here returns a texture of the same base name for this list, nor for the music, sound
// and ticket lists.
const char* SharedFiles::GetLevelButtonPlist() const { return "level_buttons.plist"; }
const char* SharedFiles::GetInGameMusicPlist() const { return "menu_music.plist"; }
const char* SharedFiles::GetInGameSoundPlist() const { return "menu_sound.plist"; }
const char* SharedFiles::GetIceLanternPlist() const { return "ICELANTER~10.plist"; }
const char* SharedFiles::GetWorldTicketsPlist() const { return "endworld_tickets.plist"; }

// Skeletal-animation files
const char* SharedFiles::GetRunningBearJson() const { return "NewProject2.ExportJson"; }

// Particle descriptions
const char* SharedFiles::GetBurningParticle() const { return "burn_anim.plist"; }
const char* SharedFiles::GetStarsMagicParticle() const { return "new_star_spark.plist"; }
const char* SharedFiles::GetGalaxyParticle() const { return "galaxy"; }
const char* SharedFiles::GetRegCannonParticle() const { return "reg_cannon.plist"; }
const char* SharedFiles::GetCircStarParticle() const { return "circ_stars.plist"; }
// The bomb shot uses the cotton effect, so editing that file alters the look of the shot.
const char* SharedFiles::GetBombShootParticle() const { return "cotton_particle.plist"; }
const char* SharedFiles::GetCannonChangeParticle() const { return "cannon_change.plist"; }
const char* SharedFiles::GetStarsMovingParticle() const { return "moving_magic.plist"; }
const char* SharedFiles::GetWaterSplashParticle() const { return "water_splash.plist"; }
