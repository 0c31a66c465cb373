/*
 * Maps each role a sound, font, image, frame list or particle plays in the game to a file name, so
 * callers ask by purpose and the names stay in one place. The class declares no data members: its
 * getters are const and hand back plain C strings, and callers reach them through the one shared
 * instance. Since the getters hold no state between them, they can be called in any order. The
 * text is only a name; opening or decoding the file is left to the engine call that receives it.
 */
#pragma once
// Names of the asset files that the game asks for by role, relative to the resource search path.
// Several roles share one file; the names are case-sensitive.

class SharedFiles {
public:
    static SharedFiles* getInstance();
    static void resetInstance();

    // Sounds and music
    const char* GetTeddyWalkingSound() const;
    // Where two roles share a file, replacing that file changes both, while changing the name one
    // getter returns leaves the other role as it was.
    const char* GetBoostUnlockedSound() const;
    const char* GetCoinUseSound() const;
    const char* GetCoinFoundSound() const;
    // One of the five closing sounds of boost shots, chosen in ArcadeBubblesMode.cpp from the
    // boost's table row; the others there are the super bomb, multicolour, armageddon and fireball
    // sounds.
    const char* GetCottonExplodeSound() const;
    const char* GetMagicExplodeSound() const;
    // pop0 to pop5 for the first six pops of a shot, pop6 for every other index.
    const char* GetExplodeSound(int index) const;
    const char* GetComboSound() const;
    const char* GetBallApearSound() const;
    const char* GetShootingSound() const;
    const char* GetSuperBombExplodeSound() const;
    const char* GetMulticolorExplodeSound() const;
    const char* GetMenuButtonSound() const;
    const char* GetArmaggedonSound() const;
    const char* GetFireBallSound() const;
    const char* GetMineApearSound() const;
    // Kept apart from GetFireBallSound, which is the one that closes a fireball boost shot.
    const char* GetPowerupFireBallSound() const;
    const char* GetPowerupBombSound() const;
    const char* GetPaperSound() const;
    // One sound whatever the star.
    const char* GetStarSound(int star) const;
    const char* GetAnnounceBubbleDropSound() const;
    const char* GetScoreCountSound() const;
    // Music and effects are paused and resumed separately when the app leaves and returns, so a
    // name from this group belongs with the background music calls, not the effect calls.
    const char* GetMainBackgroundMusic() const;
    const char* GetWinningBackgroundMusic() const;
    const char* GetLosingBackgroundMusic() const;
    const char* GetLevelBackgroundMusic() const;
    const char* GetMainBackgroundNoMelodyMusic() const;
    const char* GetSurpriseSound() const;
    const char* GetIceExplodeSound() const;
    const char* GetDragonRoarSound() const;
    const char* GetLeverPulledSound() const;

    // Fonts
    const char* GetBubbleScoreFont() const;
    // Also the font handed to the cross-promotion scene that can open when the app returns to the
    // foreground.
    const char* GetComboFont() const;
    const char* GetMenuButtonFont() const;
    const char* GetTutorialFont() const;
    const char* GetHowToPlayFont() const;

    // Images and sprite-sheet textures
    const char* GetBubbleAuraImage() const;
    const char* GetBubblesHintImage() const;
    const char* GetBubblesImage() const;
    const char* GetSnowBubblesImage() const;
    const char* GetTargetImage() const;
    const char* GetTargetSniperImage() const;
    const char* GetLevelStarImage() const;
    const char* GetMainBackgroundImage() const;
    const char* GetLevelsTopImage() const;
    const char* GetFullBarImage() const;
    const char* GetEmptyBarImage() const;
    const char* GetStar1BarImage() const;
    const char* GetStar2BarImage() const;
    const char* GetStar3BarImage() const;
    const char* GetBombBoostButtonImage() const;
    const char* GetFireBallBoostButtonImage() const;
    const char* GetMultiColorBoostButtonImage() const;
    const char* GetDeathRowBoostButtonImage() const;
    const char* GetBearInHatImage() const;
    const char* GetLoadingImage() const;
    const char* GetFacebookFrameImage() const;
    const char* GetWifiImage() const;
    const char* GetWifiXImage() const;
    const char* GetInGameMenuReplayImage() const;
    const char* GetInGameMenuBackImage() const;
    const char* GetInGameMenuCloseImage() const;
    const char* GetInGameMenuInfoImage() const;
    const char* GetInGameMusicOnImage() const;
    const char* GetInGameMusicOffImage() const;
    const char* GetInGameSoundOnImage() const;
    const char* GetInGameSoundOffImage() const;
    const char* GetCannonImage() const;
    const char* GetCannonsImage() const;
    const char* GetLevelsWoodenPartImage() const;
    const char* GetSwapBoostButtonImage() const;
    const char* GetIceLanternImage() const;
    const char* GetPurchaseFireballTitle() const;

    // Sprite-sheet frame lists
    const char* GeSnowBubblesPlist() const;
    // A frame list describes regions of a sheet texture, so it has to stay in step with the
    // matching image above: repacking one without the other cuts the wrong regions.
    const char* GetBubblesPlist() const;
    const char* GetLevelButtonPlist() const;
    const char* GetInGameMusicPlist() const;
    const char* GetInGameSoundPlist() const;
    const char* GetIceLanternPlist() const;
    const char* GetWorldTicketsPlist() const;

    const char* GetRunningBearJson() const;

    // Particle descriptions
    const char* GetBurningParticle() const;
    const char* GetStarsMagicParticle() const;
    const char* GetRegCannonParticle() const;
    const char* GetCircStarParticle() const;
    const char* GetBombShootParticle() const;
    const char* GetCannonChangeParticle() const;
    const char* GetStarsMovingParticle() const;
    const char* GetWaterSplashParticle() const;
    // Not a file: the swirl a popped bomb leaves, made in code.
    const char* GetGalaxyParticle() const;

private:
    // Private, so that code outside the class cannot build a second instance and has to go through
    // getInstance().
    SharedFiles() = default;
};
