/*
 * Fetches profile pictures and plain images from a local HTTP server that stands in for the Graph
 * address. A test sets the reply in `next`, asks for a picture, and gets the answer once the
 * transfer has ended and a frame has run. Pictures are reduced to their width, so one number tells
 * a good image from a null answer.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ServicesTest.h"
#include "TestHttpServer.h"
#include "TestImages.h"
#include "app/FBUserDefault.h"
#include "engine/HttpClient.h"
#include "engine/Image.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"
#include "services/RazuzezEvuder.h"
#include "services/ServiceSettings.h"

namespace {

using engine::testing::TestHttpServer;
using engine::testing::TestImages;
using Reply = TestHttpServer::Reply;

// Image bytes come as a vector while a reply body is a string; this copies them unchanged, zero
// bytes included.
std::string text(const std::vector<unsigned char>& bytes) { return std::string(bytes.begin(), bytes.end()); }

class PicturesTest : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        ServiceSettings::setGraphUrl(server.url(""));
        java->answer("plinkora/Facebook", "GetAccessToken", JavaResult(std::string("tok")));
        // `next` is read at each request, so a test changes the answer by assigning it before the
        // next fetch.
        server.setHandler([this](const TestHttpServer::Request&) { return next; });
        client = RazuzezEvuder::getInstance();
    }
    void TearDown() override {
        engine::HttpClient::getInstance()->waitForTransfers();
        ServicesTest::TearDown();
    }
    // Waiting only ends the transfers; the callbacks run in the frame stepped afterwards, so both
    // parts are needed in this order.
    void deliver() {
        engine::HttpClient::getInstance()->waitForTransfers();
        runner.step();
    }
    // The size of the picture that came, or -1 for null, and -2 while none came.
    int picture(const std::string& id, fbEProfileImageType type = fbProfileImageSquare) {
        int width = -2;
        client->fbGetFriendProfileImage(id, type, [&width](engine::Sprite* sprite) {
            width = sprite ? static_cast<int>(sprite->getTexture()->getPixelsWide()) : -1;
        });
        // The callback writes to the local width, so it has to run before this method returns.
        deliver();
        return width;
    }

    TestHttpServer server;
    Reply next{200, text(TestImages::png(48, 48))};
    RazuzezEvuder* client = nullptr;
};

TEST_F(PicturesTest, AFriendsPictureIsFetchedEachTimeWithoutTheToken) {
    EXPECT_EQ(picture("2002", fbProfileImageLarge), 48);
    EXPECT_EQ(picture("2002", fbProfileImageLarge), 48);
    ASSERT_EQ(server.requests().size(), 2u);
    EXPECT_EQ(server.requests()[0].target, "//2002/picture?type=large");
    // The texture is kept under the friend's id, yet the second call above went to the network all
    // the same.
    EXPECT_NE(engine::TextureCache::getInstance()->getTextureForKey("2002"), nullptr);
}

TEST_F(PicturesTest, ThePlayersOwnPictureCarriesTheTokenForMeAndIsFetchedOnce) {
    EXPECT_EQ(picture("me", fbProfileImageNormal), 48);
    EXPECT_EQ(server.requests().at(0).target, "//me/picture?type=normal&access_token=tok");
    // From here on "1001" is the player's own id. Its first fetch is the second request in all,
    // and the repeat adds none.
    FBUserDefault::getInstance()->setUser("1001");
    EXPECT_EQ(picture("1001"), 48);
    EXPECT_EQ(picture("1001"), 48);
    EXPECT_EQ(server.requests().size(), 2u);
}

// An empty id, or one with characters that would change the request path, is answered with null
// before anything is sent. The later cases do reach the server and fail on the reply.
TEST_F(PicturesTest, BadIdsBadBytesAndHugePicturesAnswerNull) {
    EXPECT_EQ(picture(""), -1);
    EXPECT_EQ(picture("12/../x"), -1);
    EXPECT_TRUE(server.requests().empty());
    next = Reply(200, "not a picture");
    EXPECT_EQ(picture("2002"), -1);
    // Only the width is over the limit, by one pixel; the height of 8 shows that a single side is
    // enough to refuse the picture.
    next = Reply(200, text(TestImages::png(RazuzezEvuder::kMaxPictureSide + 1, 8)));
    EXPECT_EQ(picture("2002"), -1);
    next = Reply(404, "");
    EXPECT_EQ(picture("2002"), -1);
    next = Reply(200, "", {}, Reply::Kind::Drop);
    EXPECT_EQ(picture("2002"), -1);
}

TEST_F(PicturesTest, ImagesComeOnlyFromWebAddresses) {
    next = Reply(200, text(TestImages::jpeg(20, 10)));
    std::vector<int> widths;
    auto record = [&widths](engine::Image* image) { widths.push_back(image ? image->getWidth() : -1); };
    client->buGetImageFromUrl(server.url("/a.jpg"), record);
    deliver();
    // None of these reaches the server, but each still calls back with null. The widths are
    // therefore 20, four times -1 for these, and -1 for the garbage reply, with just two requests
    // sent.
    for (const char* url : {"file:///etc/passwd", "ftp://127.0.0.1/a.png", "javascript:x", ""}) {
        client->buGetImageFromUrl(url, record);
    }
    next = Reply(200, "garbage");
    client->buGetImageFromUrl(server.url("/b.jpg"), record);
    deliver();
    EXPECT_EQ(widths, (std::vector<int>{20, -1, -1, -1, -1, -1}));
    EXPECT_EQ(server.requests().size(), 2u);
}

}  // namespace
