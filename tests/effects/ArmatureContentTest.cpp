/*
 * Loads animation data sets and checks how they play: bone parents, draw order, pivots,
 * visibility, key values and the frame on which a movement ends. Each test appends one data set,
 * builds its armature with show(), plays a movement and advances it with step(). Expected values
 * follow from the keys in the data, so the speed matters: engine frames times speed give the data
 * frame. Movement events are collected with the engine frame they came on.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "GameTest.h"
#include "effects/Alian_ExportJson.h"
#include "effects/FlyingTV_ExportJson.h"
#include "effects/NewProject2_ExportJson.h"
#include "effects/comics2015_ExportJson.h"
#include "effects/magictime2_ExportJson.h"
#include "effects/portal_ExportJson.h"
#include "engine/Armature.h"
#include "engine/ArmatureDataManager.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/SpriteFrameCache.h"

using namespace engine;

namespace {

// Plays registered animation data in a running scene, with a sprite frame for every image.
class ArmatureContentTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene.get());
        runner.step();
    }
    void TearDown() override {
        // Node references go before the base teardown, the armature ahead of the scene that holds
        // it.
        armature.reset();
        scene.reset();
        GameTest::TearDown();
    }

    Armature* show(const std::string& name) {
        // Frames have to be registered before Armature::create(), so that the displays find their
        // pictures. They share one 20 by 10 rectangle, because the pivots checked here come from
        // the texture records.
        for (const auto& bone : ArmatureDataManager::getInstance()->getArmatureData(name)->getBones()) {
            for (const auto& display : bone->getDisplays()) {
                SpriteFrameCache::getInstance()->addSpriteFrame(
                    SpriteFrame::create("sheet.png", Rect(0, 0, 20, 10)), display->displayName);
            }
        }
        armature = Armature::create(name);
        scene->addChild(armature.get());
        // Set before a movement is played, so that Start events are recorded as well.
        armature->getAnimation()->setMovementEventCallFunc(
            [this](Armature*, MovementEventType type, const std::string& movement) {
                events.emplace_back(type, movement, frames);
            });
        return armature.get();
    }
    void step(int n) {
        for (int i = 0; i < n; ++i) {
            // Counted before the step, so an event raised during the first step carries frame 1.
            ++frames;
            runner.step();
        }
    }
    std::vector<std::string> drawOrder() const {
        std::vector<std::string> names;
        for (Node* child : armature->getChildren()) names.push_back(child->getName());
        return names;
    }

    RefPtr<Scene> scene;
    RefPtr<Armature> armature;
    std::vector<std::tuple<MovementEventType, std::string, int>> events;
    int frames = 0;
};

TEST_F(ArmatureContentTest, MagicTimeBannerStacksItsPartsAndEndsWhenPlayedAtTheScenesSpeed) {
    Append_magictime2_ExportJson();
    Armature* banner = show("magictime2");
    EXPECT_EQ(drawOrder(), (std::vector<std::string>{"bg", "hat", "magic", "text", "wand"}));
    EXPECT_EQ(banner->getAnimation()->getAnimationData()->getMovementNames(), std::vector<std::string>{"Animation1"});
    EXPECT_EQ(banner->getBone("magic")->getDisplayNode()->getAnchorPoint(), Vec2(0.679017f, 0.029877f));

    // The level scene plays it at 1.3 / 2.08 of its first speed scale: 136 frames take 217.6.
    ArmatureAnimation* animation = banner->getAnimation();
    // The factor is 0.625, so 16 steps make 10 data frames.
    animation->setSpeedScale(animation->getSpeedScale() * 1.3f / 2.08f);
    animation->play("Animation1");
    // At frame 0 everything is transparent; the background slides in from x 557.2851.
    EXPECT_EQ(banner->getBone("bg")->getDisplayNode()->getOpacity(), 0);
    EXPECT_FLOAT_EQ(banner->getBone("bg")->getCurrentTransform().x, -57.25f + 557.2851f);
    EXPECT_EQ(banner->getBone("magic")->getDisplayNode()->getOpacity(), 2);
    step(16);  // frame 10: the wand half way (linear) to its frame-20 key
    // The bone's rest position plus the mean of its two key offsets: -45.25 + 52.571 = 7.321.
    EXPECT_NEAR(banner->getBone("wand")->getCurrentTransform().x, -45.25f + (34.f + 71.142815f) / 2.f, 1e-3);
    // 16 + 201 = 217 steps reach data frame 135.6, just short of 136; step 218 gets to 136.25 and
    // completes.
    step(201);
    EXPECT_FALSE(animation->isComplete());
    step(1);
    EXPECT_TRUE(animation->isComplete());
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1], std::make_tuple(MovementEventType::Complete, std::string("Animation1"), 218));
    // By the end nothing is visible; the text has spun ten times over without being cut short.
    EXPECT_EQ(banner->getBone("text")->getDisplayNode()->getOpacity(), 0);
    // The angle is in radians and goes past a full turn of 6.283 without being wrapped.
    EXPECT_FLOAT_EQ(banner->getBone("text")->getCurrentTransform().skewX, 17.453293f);
    EXPECT_FLOAT_EQ(banner->getBone("magic")->getCurrentTransform().scaleX, -0.012163f);
}

TEST_F(ArmatureContentTest, FlyingTvSharesItsWingsAndShowsOnePanelPerMovement) {
    Append_FlyingTV_ExportJson();
    Armature* tv = show("FlyingTV");
    const AnimationData* data = tv->getAnimation()->getAnimationData();
    EXPECT_EQ(data->getMovementNames(), (std::vector<std::string>{"FlyLife", "FlyShots"}));
    for (const char* bone : {"rightwing", "base", "leftwing"}) {
        // Both movements have to give the same track for these bones, so the wings beat alike in
        // either.
        EXPECT_EQ(data->getMovement("FlyLife")->getMovementBoneData(bone),
                  data->getMovement("FlyShots")->getMovementBoneData(bone));
    }
    EXPECT_EQ(tv->getBone("leftwing")->getParentBone(), tv->getBone("base"));

    tv->getAnimation()->play("FlyShots");
    // play() itself chooses the panel: these checks run before the first step, and the second
    // play() swaps the panels without one.
    EXPECT_TRUE(tv->getBone("shots")->isVisible());
    EXPECT_FALSE(tv->getBone("text")->isVisible());
    step(6);  // 6 frames at 1.333333 a frame: frame 8, four fifths of the way to the wing's frame-10 key
    // 8 of 10 frames is 0.8: the skew has reached about 1.3265, and the vertical scale is 0.84 on
    // its way from 1 to 0.8.
    EXPECT_NEAR(tv->getBone("rightwing")->getCurrentTransform().skewX, 0.8f * 1.658063f, 1e-4);
    EXPECT_NEAR(tv->getBone("rightwing")->getCurrentTransform().scaleY, 1.f - 0.8f * 0.2f, 1e-4);
    tv->getAnimation()->play("FlyLife");
    EXPECT_FALSE(tv->getBone("shots")->isVisible());
    EXPECT_TRUE(tv->getBone("text")->isVisible());
}

TEST_F(ArmatureContentTest, BoostPicturesUseTheSmallLRecordsAndTheFlipBookSwitchesPictures) {
    Append_NewProject2_ExportJson();
    Armature* boosts = show("NewProject2");
    // Two texture records differ only in the case of one letter, so lookups must be
    // case-sensitive. The bone's anchor shows which record was used.
    const TextureData* small = ArmatureDataManager::getInstance()->getTextureData("boost-hd_0005_layer-0");
    ASSERT_NE(small, nullptr);
    EXPECT_NE(ArmatureDataManager::getInstance()->getTextureData("boost-hd_0005_Layer-0"), nullptr);
    EXPECT_EQ(boosts->getBone("Layer8")->getDisplayNode()->getAnchorPoint(), Vec2(small->pivotX, small->pivotY));

    boosts->getAnimation()->play("Animation1");
    std::vector<int> shown;
    for (int i = 0; i < 3; ++i) {
        // Read before the step, so the first value belongs to the start of the movement.
        shown.push_back(boosts->getBone("Layer7")->getDisplayIndex());
        step(1);
    }
    EXPECT_EQ(shown, (std::vector<int>{1, 1, 3}));
    EXPECT_FALSE(boosts->getBone("Layer8")->isVisible());
}

TEST_F(ArmatureContentTest, PortalParticleDisplaysWithoutATextNameStayEmpty) {
    Append_portal_ExportJson();
    std::vector<std::string> asked;
    // The factory has to be in place before show(), which creates the displays. An entry in asked
    // would mean that a display without a file name still requested a particle.
    ArmatureDataManager::getInstance()->setParticleDisplayFactory([&asked](const std::string& file) -> Node* {
        asked.push_back(file);
        return Node::create();
    });
    Armature* portal = show("portal");
    EXPECT_TRUE(asked.empty());
    ASSERT_NE(portal->getBone("particle_space")->getDisplayNode(), nullptr);
    EXPECT_EQ(portal->getBone("snowy space portal "), nullptr);
    EXPECT_EQ(portal->getBone("Layer1")->getDisplayNode()->getAnchorPoint(), Vec2(0.5f, 0.5f));
    portal->getAnimation()->play("Living");
    step(20);
    // Spiral grows linearly (easing -1) from 0 to 1 over frames 0-25; 20 frames at 2/3 speed is frame 13.33.
    EXPECT_NEAR(portal->getBone("spiral")->getCurrentTransform().scaleX, 13.333333f / 25.f, 1e-3);
    EXPECT_TRUE(portal->getAnimation()->isPlaying());
}

TEST_F(ArmatureContentTest, AlienBlinksByDisplayAndHangsItsTelescopeFromTheArm) {
    Append_Alian_ExportJson();
    Armature* alien = show("AlianAnimation");
    // Parents chain from the scope through arm and body to the floor, so moving a bone carries
    // those hung from it along.
    EXPECT_EQ(alien->getBone("eyeScope")->getParentBone(), alien->getBone("arm_L"));
    EXPECT_EQ(alien->getBone("arm_L")->getParentBone(), alien->getBone("body"));
    EXPECT_EQ(alien->getBone("body")->getParentBone(), alien->getBone("floor"));
    alien->getAnimation()->setSpeedScale(1.5f);  // one frame of data per engine frame
    alien->getAnimation()->play("Appearance");
    std::vector<int> eye;
    // With one data frame per step, the ten reads cover data frames 37 to 46: picture 1 starts at
    // 39, picture 2 at 42, and picture 0 is back at 46.
    step(37);
    for (int i = 0; i < 10; ++i) {
        eye.push_back(alien->getBone("eyeFace")->getDisplayIndex());
        step(1);
    }
    EXPECT_EQ(eye, (std::vector<int>{0, 0, 1, 1, 1, 2, 2, 1, 1, 0}));
    EXPECT_EQ(alien->getBone("eyeScope")->getDisplayIndex(), 1);
}

TEST_F(ArmatureContentTest, ComicStripHasItsBonesDisplaysAndTeddyRun) {
    Append_comics2015_ExportJson();
    const ArmatureData* data = ArmatureDataManager::getInstance()->getArmatureData("comics2015");
    ASSERT_NE(data, nullptr);
    size_t displays = 0;
    std::set<std::string> images;
    for (const auto& bone : data->getBones()) {
        displays += bone->getDisplays().size();
        for (const auto& display : bone->getDisplays()) images.insert(display->displayName);
    }
    // 105 displays use 71 different images, so some pictures serve several displays.
    EXPECT_EQ(displays, 105u);
    EXPECT_EQ(images.size(), 71u);
    // The list starts at order 64 and ends at 1, while drawing goes by zOrder, so list order is
    // not draw order.
    EXPECT_EQ(data->getBones().front()->zOrder, 64);
    EXPECT_EQ(data->getBones().back()->zOrder, 1);
    EXPECT_EQ(data->getBoneData("comics_man_jacket")->zOrder, 10);
    EXPECT_EQ(data->getBoneData("comics_man_Hend_Front")->zOrder, 11);
    EXPECT_EQ(data->getBoneData("comics_man_Pents")->zOrder, 9);
    EXPECT_FLOAT_EQ(data->getBoneData("Girl_chose_All")->transform.scaleX, 1.3f);
    EXPECT_FLOAT_EQ(data->getBoneData("girl_1_L_Hair")->transform.skewY, -1.570796f);
    size_t withParent = 0;
    for (const auto& bone : data->getBones()) withParent += bone->parentName.empty() ? 0 : 1;
    EXPECT_EQ(withParent, 3u);
    // A zero-size record is found and differs from having no record, as the shadow below has.
    const TextureData* empty = ArmatureDataManager::getInstance()->getTextureData("bowell_bad_boy");
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->width, 0.f);
    EXPECT_EQ(ArmatureDataManager::getInstance()->getTextureData("comics_bg_0_shadow"), nullptr);

    Armature* comic = show("comics2015");
    // The 0 x 0 record gives no pivot: the picture keeps its centre.
    EXPECT_EQ(comic->getBone("balls out_bad_boy")->getDisplayNode()->getAnchorPoint(), Vec2(0.5f, 0.5f));
    // The man's front hand is drawn above his jacket, the back hand below it.
    const std::vector<std::string> order = drawOrder();
    // Vector iterators compare by position, so a smaller one is drawn earlier and lies underneath.
    // The names must stay in a local vector, because the iterators point into it.
    const auto place = [&order](const std::string& name) { return std::find(order.begin(), order.end(), name); };
    EXPECT_LT(place("comics_man_Hend_Back"), place("comics_man_jacket"));
    EXPECT_GT(place("comics_man_Hend_Front"), place("comics_man_jacket"));

    comic->getAnimation()->setSpeedScale(1.f);
    // The two movements run one after the other without looping, so the animation can complete.
    comic->getAnimation()->playWithNames({"Bad_Boy_Frame", "Bad_Boy_Teddy_Running"}, -1, false);
    // The checks fall on steps 171, 216, 226 and 247; between 216 and 226 the teddy goes from
    // hidden to fully visible.
    step(171);
    Bone* teddy = comic->getBone("Runing Teddy");
    EXPECT_EQ(comic->getAnimation()->getCurrentMovementID(), "Bad_Boy_Teddy_Running");
    EXPECT_EQ(teddy->getDisplayIndex(), 4);
    EXPECT_FLOAT_EQ(teddy->getCurrentTransform().scaleX, 0.5f);
    EXPECT_FLOAT_EQ(teddy->getCurrentTransform().y, -274.6667f);
    step(45);
    EXPECT_EQ(teddy->getDisplayIndex(), 1);
    EXPECT_EQ(teddy->getDisplayNode()->getOpacity(), 0);
    step(10);
    EXPECT_EQ(teddy->getDisplayNode()->getOpacity(), 255);
    step(21);
    EXPECT_TRUE(comic->getAnimation()->isComplete());
    std::vector<std::pair<MovementEventType, std::string>> seen;
    // Frame numbers are dropped, so the order of events alone is compared: the first movement
    // completes before the second starts.
    for (const auto& e : events) seen.emplace_back(std::get<0>(e), std::get<1>(e));
    EXPECT_EQ(seen, (std::vector<std::pair<MovementEventType, std::string>>{
                        {MovementEventType::Start, "Bad_Boy_Frame"},
                        {MovementEventType::Complete, "Bad_Boy_Frame"},
                        {MovementEventType::Start, "Bad_Boy_Teddy_Running"},
                        {MovementEventType::Complete, "Bad_Boy_Teddy_Running"}}));
}

}  // namespace
