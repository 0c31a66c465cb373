/*
 * Checks that Image recognises PNG and JPEG data by its content, takes size and alpha from it, and
 * answers unusable input with false and a log line. The sample bytes are built in memory and go
 * straight to initWithImageData(); the file tests write them to the asset folder first and load
 * them by relative name.
 */
#include <gtest/gtest.h>

#include "AssetsTest.h"
#include "LogCapture.h"
#include "TestImages.h"
#include "engine/Image.h"
#include "engine/RefPtr.h"

namespace {

using engine::Image;
using engine::ImageFormat;
using engine::RefPtr;
using engine::testing::LogCapture;
using engine::testing::TestImages;

// A new Image starts with one reference and the RefPtr adds another, so release() brings the count
// from 2 to 1 and the image dies with the handle.
RefPtr<Image> newImage() {
    RefPtr<Image> image(new Image());
    image->release();  // the handle keeps the only reference
    return image;
}

TEST(ImageTest, SizeAndAlphaFromTheHeader) {
    // Width and height differ in each case, so reading them in the wrong order would fail.
    const struct {
        std::vector<unsigned char> bytes;
        ImageFormat format;
        int width, height;
        bool alpha;
    } cases[] = {
        {TestImages::png(3, 5, true), ImageFormat::Png, 3, 5, true},
        {TestImages::png(40, 2, false), ImageFormat::Png, 40, 2, false},
        {TestImages::jpeg(17, 9), ImageFormat::Jpeg, 17, 9, false},
    };
    for (const auto& c : cases) {
        RefPtr<Image> image = newImage();
        ASSERT_TRUE(image->initWithImageData(c.bytes.data(), c.bytes.size()));
        EXPECT_EQ(image->getFileType(), c.format);
        EXPECT_EQ(image->getWidth(), c.width);
        EXPECT_EQ(image->getHeight(), c.height);
        EXPECT_EQ(image->hasAlpha(), c.alpha);
    }
}

TEST(ImageTest, UnreadableDataFailsWithALogLine) {
    const std::vector<unsigned char> png = TestImages::png(8, 8);
    const std::vector<unsigned char> jpeg = TestImages::jpeg(8, 8);
    // The cuts fall at chosen points: 8 bytes are the whole PNG signature, so the format is known
    // but nothing follows; 20 bytes end after the width, before the height. GIF has a valid
    // signature but is not a format Image knows.
    const struct {
        const char* what;
        std::vector<unsigned char> bytes;
        const char* logged;
    } cases[] = {
        {"empty", {}, "unknown image format"},
        {"text", {'G', 'I', 'F', '8', '9', 'a'}, "unknown image format"},
        {"png signature only", std::vector<unsigned char>(png.begin(), png.begin() + 8), "damaged PNG"},
        {"png cut in the header", std::vector<unsigned char>(png.begin(), png.begin() + 20), "damaged PNG"},
        {"jpeg start only", std::vector<unsigned char>(jpeg.begin(), jpeg.begin() + 4), "damaged JPEG"},
    };
    for (const auto& c : cases) {
        // A capture for each case keeps an earlier case's line from satisfying this one.
        LogCapture logs;
        RefPtr<Image> image = newImage();
        EXPECT_FALSE(image->initWithImageData(c.bytes.data(), c.bytes.size())) << c.what;
        EXPECT_TRUE(logs.contains(c.logged)) << c.what;
    }
}

class ImageFileTest : public engine::testing::AssetsTest {};

TEST_F(ImageFileTest, ReadsThroughFileUtils) {
    TestImages::write(assets.file("pics/a.png"), TestImages::png(12, 7));
    RefPtr<Image> image = newImage();
    ASSERT_TRUE(image->initWithImageFile("pics/a.png"));
    EXPECT_EQ(image->getWidth(), 12);
    // The image keeps the resolved path, not the relative name it was asked for.
    EXPECT_EQ(image->getFilePath(), assets.file("pics/a.png"));

    LogCapture logs;
    EXPECT_FALSE(newImage()->initWithImageFile("missing.png"));
    EXPECT_TRUE(logs.contains("missing.png"));
}

}  // namespace
