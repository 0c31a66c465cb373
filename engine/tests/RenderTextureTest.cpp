/*
 * Checks that drawing is recorded as data that a test can read back, both for a render texture and
 * for the director's frame. Visiting a node tree passes a DrawRecorder to the custom drawables,
 * which add commands to it, while nodes and sprite textures are recorded alongside. A render
 * texture records between beginWithClear and end; the frame recorder starts afresh with each
 * frame.
 */
#include <gtest/gtest.h>

#include "EngineTest.h"
#include "LogCapture.h"
#include "engine/Director.h"
#include "engine/DrawRecorder.h"
#include "engine/RenderTexture.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"

namespace {

using namespace engine;

// Gives these tests the fixture whose runner steps the director's frames.
class RenderTextureTest : public engine::testing::EngineTest {};

// Draws one triangle of its own.
class Triangle : public Node, public CustomDrawable {
public:
    static Triangle* create() { return createObject<Triangle>(); }
    void draw(DrawRecorder& recorder) override {
        TrianglesCommand command;
        command.positions = positions;
        command.vertexCount = 3;
        recorder.addCommand(command);
    }
    float positions[6] = {0, 0, 1, 0, 0, 1};
};

TEST_F(RenderTextureTest, RecordsWhatIsDrawnBetweenBeginAndEnd) {
    RefPtr<Texture2D> picture = Texture2D::create("ball.png", 32, 32);
    RenderTexture* target = RenderTexture::create(30, 20);
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->getTexture()->getPixelsWide(), 30);
    EXPECT_EQ(target->getTexture()->getContentSize(), Size(30, 20));
    Sprite* sprite = Sprite::createWithTexture(picture.get());
    Sprite* hidden = Sprite::createWithTexture(picture.get());
    hidden->setVisible(false);
    sprite->addChild(hidden);
    // The tree holds three nodes, but the hidden sprite is left out of the recording: two nodes,
    // one texture name and the triangle's single command remain.
    sprite->addChild(Triangle::create());

    target->beginWithClear(0, 0, 0, 0.25f);
    target->visitInto(sprite);
    target->end();
    EXPECT_EQ(target->getClearColor(), Color4F(0, 0, 0, 0.25f));
    EXPECT_EQ(target->getRecorder().getNodeCount(), 2u);
    EXPECT_EQ(target->getRecorder().getSpriteTextures(), (std::vector<std::string>{"ball.png"}));
    ASSERT_EQ(target->getRecorder().getCommands().size(), 1u);
    EXPECT_EQ(target->getRecorder().getCommands()[0].vertexCount, 3);

    engine::testing::LogCapture log;
    // A visit after end() logs a message and leaves the finished recording as it was, so the count
    // stays at 2.
    target->visitInto(sprite);
    EXPECT_TRUE(log.contains("outside begin/end"));
    EXPECT_EQ(target->getRecorder().getNodeCount(), 2u);
    // A texture with no width cannot be created, and the caller gets null.
    EXPECT_EQ(RenderTexture::create(0, 5), nullptr);
}

TEST_F(RenderTextureTest, TheFrameRecorderHoldsTheLastFrameOnly) {
    Scene* scene = Scene::create();
    Triangle* triangle = Triangle::create();
    scene->addChild(triangle);
    Director::getInstance()->runWithScene(scene);
    runner.step();
    EXPECT_EQ(Director::getInstance()->getFrameRecorder().getCommands().size(), 1u);
    // Hiding the triangle leaves the next frame with nothing to draw; a command still present
    // would be left over from the frame before.
    triangle->setVisible(false);
    runner.step();
    EXPECT_TRUE(Director::getInstance()->getFrameRecorder().getCommands().empty());
}

}  // namespace
