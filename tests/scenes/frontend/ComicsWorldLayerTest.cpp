/*
 * Runs the world comic over the levels map and checks which worlds have one, that its animation
 * plays to the end and where the player lands afterwards. The fixture pushes the comic's scene on
 * the director's stack above a map built beforehand, then steps frames until the running scene
 * changes. The unlock flag given at creation decides whether the map opens the world once it is
 * back.
 */
#include <gtest/gtest.h>

#include <string>

#include "FrontendTest.h"
#include "app/FBUserDefault.h"
#include "engine/Armature.h"
#include "engine/ArmatureAnimation.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "levels/LevelsFactory.h"
#include "scenes/frontend/ComicsWorldLayer.h"
#include "scenes/frontend/LevelsMapLayer.h"
#include "ui/BasePopUp.h"
#include "ui/ZerarozIvivirOdevIvod.h"

namespace {

class ComicsWorldLayerTest : public FrontendTest {
protected:
    // Pushes the world comic over the running scene and returns its layer.
    ComicsWorldLayer* pushComic(int world, LevelsMapLayer* map, bool unlock) {
        comicScene = ComicsWorldLayer::createScene(world, map, unlock);
        comicScene->setScene();
        engine::Director::getInstance()->pushScene(comicScene.get());
        runner.step(2);
        return static_cast<ComicsWorldLayer*>(comicScene->getChildren().front());
    }
    engine::Scene* running() const { return engine::Director::getInstance()->getRunningScene(); }

    // Held here so that the comic's layer and armature outlive its removal from the director's
    // stack.
    engine::RefPtr<engine::Scene> comicScene;
};

TEST_F(ComicsWorldLayerTest, OnlyTheSecondAndThirdWorldsHaveAComic) {
    // World numbers start at 0, so 0 and 3 are the neighbours of the two worlds with a comic. The
    // layer comes back null for these, while the scene is still created, only without children.
    for (int world : {-1, 0, 3, 8}) {
        EXPECT_EQ(ComicsWorldLayer::create(world, nullptr, true), nullptr) << world;
        engine::RefPtr<engine::Scene> scene(ComicsWorldLayer::createScene(world, nullptr, true));
        EXPECT_TRUE(scene->getChildren().empty()) << world;
    }
    EXPECT_EQ(ComicsWorldLayer::create(1, nullptr, false)->getMovementNames().back(), "BearWalck");
    EXPECT_EQ(ComicsWorldLayer::create(2, nullptr, false)->getMovementNames().back(), "AirBaloon");
}

TEST_F(ComicsWorldLayerTest, TheComicPlaysItsWorldAndReturnsToTheMapWhichOpensTheWorldWhenAsked) {
    struct Case {
        int world;
        bool unlock;
    };
    for (const Case& c : {Case{1, true}, Case{1, false}, Case{2, true}}) {
        SCOPED_TRACE(std::to_string(c.world) + (c.unlock ? " unlocking" : " only shown"));
        // gtest calls these once around the whole test, so each case renews the map and the stored
        // progress by hand.
        TearDown();
        SetUp();
        // Used both as the progress to set up and as an index into the level buttons, which start
        // at level 1: index 92 is the button of level 93.
        const int start = c.world == 1 ? 92 : 123;
        finishLevels(start);
        FBUserDefault::getInstance()->setLevelScore(-1, c.world - 1);
        LevelsMapLayer* map = buildMap();
        ComicsWorldLayer* comic = pushComic(c.world, map, c.unlock);
        ASSERT_TRUE(comic->getArmature());
        EXPECT_EQ(comic->getArmature()->getArmatureData()->name, c.world == 1 ? "ClownValle" : "AirBaloon");
        engine::ArmatureAnimation* animation = comic->getArmature()->getAnimation();
        EXPECT_TRUE(animation->isPlaying());
        ASSERT_TRUE(runner.runUntil([&] { return running() == mapScene.get(); }, 20.f));
        // The comic is off the stack by now; the pointer still holds because comicScene keeps the
        // scene.
        EXPECT_TRUE(animation->isComplete());
        EXPECT_EQ(engine::Director::getInstance()->getSceneStackSize(), 1u);
        runner.step(3);
        const bool opened = LevelsFactory::getInstance()->GetLastOpenedWorld() == c.world;
        EXPECT_EQ(opened, c.unlock);
        EXPECT_EQ(static_cast<ZerarozIvivirOdevIvod*>(map->getLevelButtons()[start])->isEnabled(), c.unlock);
        EXPECT_EQ(map->getPrelevelPopup()->m_isOpen, c.unlock);
    }
}

TEST_F(ComicsWorldLayerTest, AComicNotPushedOverTheMapEndsOnANewMapRatherThanEndingTheGame) {
    // With no map below it, popping this only scene would leave the stack empty, which ends the
    // game.
    comicScene = ComicsWorldLayer::createScene(2, nullptr, true);
    comicScene->setScene();
    engine::Director::getInstance()->runWithScene(comicScene.get());
    ASSERT_TRUE(runner.runUntil([&] { return running() != comicScene.get() && running() &&
                                         !running()->getChildren().empty() &&
                                         dynamic_cast<LevelsMapLayer*>(running()->getChildren().front()); },
                                20.f));
    EXPECT_FALSE(engine::Director::getInstance()->isEnded());
}

}  // namespace
