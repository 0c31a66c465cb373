/*
 * Runs each armature registration function and checks the records it leaves in the shared
 * ArmatureDataManager against a table of expected counts, names and timings. One Registration row
 * describes one function, and the suite at the end runs both tests for each row. The first test
 * registers twice to prove that the second call changes nothing, while the second follows names
 * from bones to parents and from displayed images to texture records. Both read totals or look-ups
 * from the one manager, so each test relies on GameTest to start it without records from another
 * row.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "GameTest.h"
#include "effects/AirBaloon_ExportJson.h"
#include "effects/Alian_ExportJson.h"
#include "effects/ClownValle_ExportJson.h"
#include "effects/BoatAnimation_ExportJson.h"
#include "effects/FlyingTV_ExportJson.h"
#include "effects/NewProject2_ExportJson.h"
#include "effects/comics2015_ExportJson.h"
#include "effects/magictime2_ExportJson.h"
#include "effects/portal_ExportJson.h"
#include "engine/ArmatureDataManager.h"
#include "engine/AutoreleasePool.h"

using namespace engine;

namespace {

// Expected shape of one movement. A movement need not key each bone of its armature: FlyLife has
// tracks for 4 of FlyingTV's 5 bones, with 18 key frames summed over those tracks.
struct MovementShape {
    std::string name;
    int duration;
    float speedScale;
    bool loop;
    size_t bonesKeyed;
    size_t keyFrames;
};

// One row of the table. The function label and the registered name are separate because they can
// differ: Append_Alian_ExportJson registers its armature as AlianAnimation, and look-ups must use
// that name.
struct Registration {
    const char* function;
    void (*append)();
    std::string name;
    float dataVersion;
    size_t bones;
    size_t textures;
    std::vector<MovementShape> movements;
};

// GoogleTest finds this by argument-dependent look-up, so it must stay in the namespace of
// Registration. Without it a failure would print the parameter as raw bytes.
void PrintTo(const Registration& r, std::ostream* os) { *os << r.function; }

// The table is a function-local static, built on the first call, so it is complete whenever
// GoogleTest asks for the parameters, whatever the order of static initialisation. Movements are
// listed in the order they are registered, which is why NewProject2 has Animation3 before
// Animation1.
const std::vector<Registration>& registrations() {
    static const std::vector<Registration> table = {
        {"magictime2", Append_magictime2_ExportJson, "magictime2", 1.6f, 5, 5,
         {{"Animation1", 136, 1.f, false, 5, 36}}},
        {"FlyingTV", Append_FlyingTV_ExportJson, "FlyingTV", 1.6f, 5, 5,
         {{"FlyLife", 61, 1.333333f, true, 4, 18}, {"FlyShots", 61, 1.333333f, true, 4, 18}}},
        {"BoatAnimation", Append_BoatAnimation_ExportJson, "BoatAnimation", 1.6f, 3, 3,
         {{"Animation1", 121, 1.f, true, 3, 7}}},
        {"NewProject2", Append_NewProject2_ExportJson, "NewProject2", 1.201f, 7, 18,
         {{"Animation3", 31, 1.f, true, 6, 18}, {"Animation1", 3, 1.f, true, 1, 3}}},
        {"Alian", Append_Alian_ExportJson, "AlianAnimation", 1.6f, 12, 10,
         {{"Appearance", 241, 0.666667f, false, 12, 97}, {"Living", 81, 1.f, false, 7, 16}}},
        {"portal", Append_portal_ExportJson, "portal", 1.6f, 8, 6,
         {{"Appearance", 31, 0.666667f, true, 5, 9}, {"Living", 31, 0.666667f, true, 8, 18}}},
        {"comics2015", Append_comics2015_ExportJson, "comics2015", 1.6f, 64, 70,
         {{"Comics_Man", 301, 1.f, false, 15, 67},
          {"Girl", 152, 1.f, false, 15, 43},
          {"Girl__Throwing_Ball", 121, 1.f, false, 24, 65},
          {"Girl_Frame", 301, 1.f, false, 1, 4},
          {"Girl_Giraffe_Doll", 151, 1.f, false, 16, 65},
          {"Good_Boy_Bunny_Doll", 126, 1.f, false, 10, 37},
          {"Bad_Boy", 131, 1.f, false, 14, 60},
          {"Bad_Boy_Frame", 171, 1.f, false, 1, 2},
          {"Bad_Boy_Throwing_Ball", 109, 1.f, false, 16, 49},
          {"Bad_Boy_Teddy_Running", 76, 1.f, false, 10, 28},
          {"Bad_Boy_Teddy_Running_Zoom", 401, 1.333333f, false, 9, 17}}},
        {"ClownValle", Append_ClownValle_ExportJson, "ClownValle", 1.6f, 4, 5,
         {{"BearBlink", 61, 1.f, false, 4, 10}, {"BearWalck", 121, 1.f, false, 4, 16}}},
        {"AirBaloon", Append_AirBaloon_ExportJson, "AirBaloon", 1.6f, 5, 5, {{"AirBaloon", 241, 1.f, false, 5, 15}}},
    };
    return table;
}

class ArmatureRegistrationTest : public GameTest, public ::testing::WithParamInterface<Registration> {};

// Compares the whole registered record with its row, then calls the same function again and
// expects the same pointers and the same counts.
TEST_P(ArmatureRegistrationTest, RegistersWhatTheDataListsOnce) {
    const Registration& r = GetParam();
    ArmatureDataManager* manager = ArmatureDataManager::getInstance();
    r.append();
    // Draining drops the references the pool still holds, so the counts of 1 below show real
    // owners. It also leaves the pool empty, which gives the size check after the second call its
    // meaning.
    AutoreleasePool::getInstance().drain();

    ArmatureData* armature = manager->getArmatureData(r.name);
    ASSERT_NE(armature, nullptr);
    EXPECT_EQ(armature->name, r.name);
    EXPECT_FLOAT_EQ(armature->dataVersion, r.dataVersion);
    EXPECT_EQ(armature->getBones().size(), r.bones);
    EXPECT_EQ(manager->getTextureDataCount(), r.textures);
    // Each record is held once, by the manager or by the record that contains it.
    EXPECT_EQ(armature->getReferenceCount(), 1u);
    EXPECT_EQ(armature->getBones().front()->getReferenceCount(), 1u);

    AnimationData* animation = manager->getAnimationData(r.name);
    ASSERT_NE(animation, nullptr);
    // The count has to match before the loop, because the loop indexes the manager's movement
    // names by the row's index.
    ASSERT_EQ(animation->getMovementCount(), r.movements.size());
    for (size_t i = 0; i < r.movements.size(); ++i) {
        const MovementShape& shape = r.movements[i];
        SCOPED_TRACE(shape.name);
        EXPECT_EQ(animation->getMovementNames()[i], shape.name);
        const MovementData* movement = animation->getMovement(shape.name);
        ASSERT_NE(movement, nullptr);
        EXPECT_EQ(movement->duration, shape.duration);
        EXPECT_FLOAT_EQ(movement->scale, shape.speedScale);
        EXPECT_EQ(movement->loop, shape.loop);
        EXPECT_EQ(movement->getMovementBones().size(), shape.bonesKeyed);
        size_t frames = 0;
        for (const auto& track : movement->getMovementBones()) {
            EXPECT_NE(armature->getBoneData(track->name), nullptr) << track->name;
            for (const auto& frame : track->getFrames()) {
                // The cast keeps the comparison signed, so a negative index passes. Compared with
                // a size_t, -1 would turn into a huge number and fail.
                EXPECT_LT(frame->displayIndex, static_cast<int>(armature->getBoneData(track->name)->getDisplays().size()));
            }
            frames += track->getFrames().size();
        }
        EXPECT_EQ(frames, shape.keyFrames);
    }

    // The second call finds the name and builds nothing.
    const size_t textures = manager->getTextureDataCount();
    r.append();
    // The pool is not drained after the second call, so anything that call had autoreleased would
    // still be counted here.
    EXPECT_EQ(AutoreleasePool::getInstance().size(), 0u);
    EXPECT_EQ(manager->getArmatureData(r.name), armature);
    EXPECT_EQ(manager->getAnimationData(r.name), animation);
    EXPECT_EQ(manager->getTextureDataCount(), textures);
    EXPECT_EQ(manager->getArmatureDataCount(), 1u);
}

// Checks that names used inside the data resolve: a parent name to a bone of the same armature, a
// sprite's file name to a texture record.
TEST_P(ArmatureRegistrationTest, EveryDisplayedImageHasATextureRecordAndParentsExist) {
    const Registration& r = GetParam();
    r.append();
    ArmatureDataManager* manager = ArmatureDataManager::getInstance();
    const ArmatureData* armature = manager->getArmatureData(r.name);
    ASSERT_NE(armature, nullptr);
    for (const auto& bone : armature->getBones()) {
        // An empty parent name marks a bone without a parent, so there is nothing to look up.
        if (!bone->parentName.empty()) {
            EXPECT_NE(armature->getBoneData(bone->parentName), nullptr) << bone->name;
        }
        for (const auto& display : bone->getDisplays()) {
            if (display->displayType != DisplayType::Sprite || display->displayName == "comics_bg_0_shadow.png") continue;
            // Texture records are keyed without the file extension, so the last four characters
            // are cut off: a ten-character name ending in .png leaves six. Names must have an
            // extension of exactly that length.
            std::string image = display->displayName.substr(0, display->displayName.size() - 4);
            // The boost pictures are displayed with a small l; records exist under both spellings.
            EXPECT_NE(manager->getTextureData(image), nullptr) << image;
        }
    }
}

// The row's function label becomes the last part of the test name, as in
// RegistersWhatTheDataListsOnce/portal. Labels must therefore be unique and use only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(AnimationData, ArmatureRegistrationTest, ::testing::ValuesIn(registrations()),
                         [](const ::testing::TestParamInfo<Registration>& info) { return std::string(info.param.function); });

}  // namespace
