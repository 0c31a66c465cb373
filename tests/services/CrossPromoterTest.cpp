/*
 * Checks how promotion records from Java become an SPromotionalAd with sprites. promotion() builds
 * such a record, the fake Java side returns it, and the tests read back texts, pictures and the
 * result. The two ways of filling the ad differ: adForUnit() replaces both sprites, while
 * gameResumed() leaves the button alone and sets the unit to "paused".
 */
#include <gtest/gtest.h>

#include "ServicesTest.h"
#include "TestImages.h"
#include "services/CrossPromoter.h"

namespace {

constexpr const char* kBridge = "com/quendor/crosspromotion/CrossPromotionBridge";

// An empty variant (std::monostate) as `buttonImage` stands for a record without a button picture.
JavaRecord promotion(std::vector<unsigned char> adImage, JavaFieldValue buttonImage) {
    return JavaRecord{{"promoName", std::string("Farm")},   {"link", std::string("market://farm")},
                      {"ad", std::string("farm_ad")},       {"button", std::string("farm_button")},
                      {"ad_image_arr", std::move(adImage)}, {"button_image_arr", std::move(buttonImage)}};
}

class CrossPromoterTest : public ServicesTest {
protected:
    CrossPromoter* promoter() { return CrossPromoter::getInstance(); }
};

TEST_F(CrossPromoterTest, NoPromotionClearsBothSprites) {
    SPromotionalAd ad;
    // Old sprites are put in first, so that the test can tell clearing from leaving untouched.
    ad.adSprite = engine::Sprite::create();
    ad.buttonSprite = engine::Sprite::create();
    EXPECT_FALSE(promoter()->adForUnit("moregames", false, ad));
    EXPECT_FALSE(ad.adSprite);
    EXPECT_FALSE(ad.buttonSprite);
    const std::vector<JavaCall> expected = {{kBridge,
                                             "adForUnit",
                                             "(Ljava/lang/String;Z)Lcom/quendor/crosspromotion/PromotionalAd;",
                                             {std::string("moregames"), false}}};
    EXPECT_EQ(java->calls(), expected);
}

TEST_F(CrossPromoterTest, PromotionImagesBecomeRetainedSpritesUnderTheirKeys) {
    java->answer(kBridge, "adForUnit",
                 promotion(engine::testing::TestImages::png(300, 200), engine::testing::TestImages::png(50, 40)));
    SPromotionalAd ad;
    ASSERT_TRUE(promoter()->adForUnit("starter", true, ad));
    EXPECT_EQ(ad.promoName, "Farm");
    EXPECT_EQ(ad.link, "market://farm");
    // The unit comes from the request, since Java's record has no such field.
    EXPECT_EQ(ad.unit, "starter");
    EXPECT_EQ(ad.adSprite->getContentSize(), engine::Size(300, 200));
    EXPECT_EQ(ad.buttonSprite->getContentSize(), engine::Size(50, 40));
    // The texture is filed under the record's "ad" text, not under a file name.
    EXPECT_EQ(ad.adSprite->getTexture()->getPath(), "farm_ad");
    // Past the frame that made them, the record still holds live sprites.
    runner.step(2);
    EXPECT_GE(ad.adSprite->getReferenceCount(), 1u);
    EXPECT_EQ(ad.buttonSprite->getContentSize(), engine::Size(50, 40));
}

TEST_F(CrossPromoterTest, BytesThatAreNoImageGiveNoSprite) {
    java->answer(kBridge, "adForUnit", promotion({'n', 'o', 'p', 'e'}, std::monostate()));
    SPromotionalAd ad;
    EXPECT_FALSE(promoter()->adForUnit("moregames", false, ad));
    // The texts are taken over even when the picture cannot be decoded; the false result says that
    // there is nothing to show.
    EXPECT_EQ(ad.promoName, "Farm");
    EXPECT_FALSE(ad.adSprite);
    EXPECT_FALSE(ad.buttonSprite);
}

TEST_F(CrossPromoterTest, ResumedPromotionIsPausedAndKeepsTheButton) {
    SPromotionalAd ad;
    ad.unit = "moregames";
    ad.buttonSprite = engine::Sprite::create();
    EXPECT_FALSE(promoter()->gameResumed(false, ad));
    // The unit is overwritten even when Java has no promotion to give.
    EXPECT_EQ(ad.unit, "paused");
    EXPECT_TRUE(ad.buttonSprite);

    // This record has no button picture, and the ad picture is a JPEG this time, so both image
    // formats are covered.
    java->answer(kBridge, "gameResumed", promotion(engine::testing::TestImages::jpeg(64, 64), std::monostate()));
    EXPECT_TRUE(promoter()->gameResumed(true, ad));
    EXPECT_EQ(ad.unit, "paused");
    EXPECT_EQ(ad.promoName, "Farm");
    EXPECT_TRUE(ad.buttonSprite);
}

TEST_F(CrossPromoterTest, MissingJavaMethodsAnswerFalse) {
    for (const char* method :
         {"hasAdForUnit", "adForUnit", "showButtonAd", "getPromotionalAdsEnabled", "getVersionUpdateData"})
        java->removeMethod(kBridge, method);
    // An answer is prepared for a method already removed. The result must still be false, and the
    // log stays empty because no call gets through.
    java->answer(kBridge, "hasAdForUnit", JavaResult(true));
    SPromotionalAd ad;
    SVersionUpdateData update;
    EXPECT_FALSE(promoter()->hasAdForUnit("moregames"));
    EXPECT_FALSE(promoter()->adForUnit("moregames", false, ad));
    EXPECT_FALSE(promoter()->showButtonAd(ad));
    EXPECT_FALSE(promoter()->getPromotionalAdsEnabled());
    EXPECT_FALSE(promoter()->getVersionUpdateData(update));
    EXPECT_TRUE(java->calls().empty());
}

}  // namespace
