/*
 * Pins the asset names that the getters hand out, since a changed character would point at a
 * different file. The getters are read through one shared instance, which is dropped after each
 * test.
 */
#include "app/SharedFiles.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class SharedFilesTest : public ::testing::Test {
protected:
    void TearDown() override { SharedFiles::resetInstance(); }
    const SharedFiles& files() const { return *SharedFiles::getInstance(); }
};

TEST_F(SharedFilesTest, ExplodeSoundByPopIndex) {
    // Indexes 0 to 5 have a sound of their own and 6 is the last. Anything beyond, and any
    // negative index, falls back to pop6. The lowest int is written as a subtraction because its
    // magnitude does not fit an int literal.
    const struct {
        int index;
        const char* file;
    } cases[] = {
        {0, "sounds_ogg/pop0.ogg"},  {1, "sounds_ogg/pop1.ogg"},  {5, "sounds_ogg/pop5.ogg"},
        {6, "sounds_ogg/pop6.ogg"},  {40, "sounds_ogg/pop6.ogg"}, {-1, "sounds_ogg/pop6.ogg"},
        {-2147483647 - 1, "sounds_ogg/pop6.ogg"},
    };
    for (const auto& c : cases) {
        // Wrapping the result in a string compares the text and not the pointers.
        EXPECT_EQ(std::string(files().GetExplodeSound(c.index)), c.file) << "index " << c.index;
    }
}

TEST_F(SharedFilesTest, StarSoundIgnoresItsArgument) {
    // Values outside a plausible star count are included to show that the argument has no
    // influence.
    for (int star : {-1, 0, 1, 3, 99}) EXPECT_STREQ(files().GetStarSound(star), "sounds_ogg/Star.ogg");
}

TEST_F(SharedFilesTest, MusicGettersShareTheMainTrack) {
    const std::string track = "sounds_ogg/ZororazAdivAdave110514.ogg";
    EXPECT_EQ(files().GetMainBackgroundMusic(), track);
    EXPECT_EQ(files().GetLevelBackgroundMusic(), track);
    EXPECT_EQ(files().GetMainBackgroundNoMelodyMusic(), track);
}

TEST_F(SharedFilesTest, SwapBoostButtonHasNoImage) { EXPECT_STREQ(files().GetSwapBoostButtonImage(), ""); }

// Names that look like typos are the real asset names and must stay as they are.
TEST_F(SharedFilesTest, NamesAreKeptVerbatim) {
    EXPECT_STREQ(files().GetLoadingImage(), "laoding_bar.png");
    EXPECT_STREQ(files().GetIceLanternImage(), "ICELANTER~10.png");
    EXPECT_STREQ(files().GetIceLanternPlist(), "ICELANTER~10.plist");
    EXPECT_STREQ(files().GeSnowBubblesPlist(), "bubble_iceswampplanet.plist");
    EXPECT_STREQ(files().GetMenuButtonFont(), "fonts/Arial Rounded MT Bold.ttf");
    EXPECT_STREQ(files().GetPurchaseFireballTitle(), "popup_get_boosts_title_0004_Layer-6.png");
    EXPECT_STREQ(files().GetRunningBearJson(), "NewProject2.ExportJson");
}

}  // namespace
