// Level 1's playing scene drawn with the asset pack by the software renderer at 720 x 1280: each
// bubble of the board shows its colour at the centre of its cell. The picture is kept in the build
// folder.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "BubbleColourCheck.h"
#include "PackSceneTest.h"
#include "LogCapture.h"
#include "app/SharedMembers.h"
#include "board/Ball.h"
#include "board/BubblesNode.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "engine/sdl/SdlCanvas.h"

namespace {

class LevelScenePictureTest : public PackSceneTest {
protected:
    // The canvas pixel under a point of the design (y up).
    SDL_Color pixelAt(const engine::Vec2& point) const {
        const engine::Size design = engine::Director::getInstance()->getWinSize();
        const float sx = canvas->width() / design.width;
        const float sy = canvas->height() / design.height;
        return canvas->pixel(static_cast<int>(point.x * sx), static_cast<int>((design.height - point.y) * sy));
    }

    // The strip along the top of the screen, over the board's upper edge.
    engine::Node* topStrip() const {
        for (engine::Node* child : scene->getChildren()) {
            auto* sprite = dynamic_cast<engine::Sprite*>(child);
            const std::string path = sprite && sprite->getTexture() ? sprite->getTexture()->getPath() : "";
            if (path.size() >= kStrip.size() && path.compare(path.size() - kStrip.size(), kStrip.size(), kStrip) == 0) {
                return sprite;
            }
        }
        ADD_FAILURE() << "no " << kStrip;
        return scene;
    }

    static inline const std::string kStrip = "barline_bg.png";
};

TEST_F(LevelScenePictureTest, LevelOneShowsEachBubbleInItsColourAtItsCell) {
    engine::testing::LogCapture log;
    // Frames nobody looks at are not drawn while the entry scroll and the goal popup run.
    canvas->renderer().setFramePassesEnabled(false);
    open(1);
    ASSERT_TRUE(waitForInput());
    canvas->renderer().setFramePassesEnabled(true);
    runner.step();
    EXPECT_TRUE(canvas->savePng(BUBBLES_LEVEL_SCENE_PNG));
    // Every picture and sheet frame the scene asks for is in the pack.
    for (const engine::LogLine& line : log.lines()) {
        for (const char* missing : {"no image for", "no pixels for", "no sprite frame named"}) {
            EXPECT_EQ(line.message.find(missing), std::string::npos) << line.message;
        }
    }

    // The board has scrolled so that its lowest rows are in reach: rows above the screen or under
    // the strip along its top are not seen.
    const float seenTop = topStrip()->getBoundingBox().getMinY();
    const float radius = static_cast<float>(SharedMembers::getInstance()->m_ballDiameter / 2);
    const BubblesNode* board = scene->GetBubblesNode();
    int checked = 0;
    for (const auto& [row, columns] : scene->GetBubbles()) {
        for (const auto& [col, ball] : columns) {
            if (ball->GetColor() < ColorDarkBlue || ball->GetColor() > ColorRed) continue;
            const engine::Vec2 centre = board->convertToWorldSpace(scene->GetBallPosAt(row, col));
            if (centre.y + radius > seenTop) continue;
            SCOPED_TRACE("cell " + std::to_string(row) + "," + std::to_string(col));
            expectBubbleColour(pixelAt(centre), ball->GetColor(), 8);
            ++checked;
        }
    }
    EXPECT_GT(checked, 20);
}

}  // namespace
