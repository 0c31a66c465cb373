/*
 * Generates the key frames of a comic strip armature from short tables instead of listing each key
 * by hand. A table row gives a bone, a number of keys and a kind of motion; panel turns the rows
 * of one movement into tracks, and keyFrame works out each key from its index and the movement's
 * duration. One track with uneven timing is written out in full and added afterwards. The describe
 * function joins the movements with the bone and texture tables. Tracks find bones by name and
 * pictures by index, so these tables have to stay in step.
 */
#include "effects/comics2015_ExportJson.h"

#include <cmath>

#include "effects/ArmatureDataBuilder.h"

using engine::BoneColor;

namespace {

using B = ArmatureDataBuilder;
// Needed just where a picture has a transform of its own, because the display type comes before
// the transform in a picture's entry.
constexpr engine::DisplayType Sprite = engine::DisplayType::Sprite;

// How a bone moves over its key frames, which are spread evenly over the movement.
enum class Motion { Hold, Bob, Sway, FadeIn, FadeOut, Slide };

// One row of a movement's table. The constructor lets a row leave the display list out, as in
// {"bench2", 2, M::Hold}. The bone name is kept as a bare pointer and not owned, which works
// because the rows pass string literals; the buffer of any other string would have to outlive the
// row.
struct Track {
    Track(const char* bone_, int keys_, Motion motion_, std::vector<int> displays_ = {})
        : bone(bone_), keys(keys_), motion(motion_), displays(std::move(displays_)) {}

    const char* bone;
    // A count of 1 gives a single key on frame 0. A count of 0 gives a track without keys, because
    // the loop in panel does not run.
    int keys;
    Motion motion;
    // Display index of each key frame; all 0 when empty.
    std::vector<int> displays;
};

// Works out key i of a track, where i runs from 0 to keys - 1 as in panel's loop. Frame and
// display are found the same way for all motions, and the switch then picks the transform or
// colour that the motion changes. Whatever a motion does not change stays at position 0, 0,
// without a turn and with the default colour. A new motion without a case of its own would reach
// the last return and behave like Hold.
KeyFrame keyFrame(const Track& track, int i, int duration) {
    const int last = track.keys - 1;
    // The first key falls on frame 0 and the last on duration - 1, with the others rounded to the
    // nearest frame. Four keys over 152 frames are 151 / 3 apart and land on 0, 50, 101 and 151. A
    // single key would divide by zero, hence the test. More keys than frames make keys collide:
    // four keys over 3 frames give 0, 1, 1 and 2.
    const int frame = last == 0 ? 0 : static_cast<int>(std::lround(i * (duration - 1.0) / last));
    // A list that is not empty needs an entry for each key, since it is indexed without a bounds
    // check. Raising the key count of a row means lengthening its list too.
    const int display = track.displays.empty() ? 0 : track.displays[i];
    // Even keys are at rest and odd keys are swung out. Three keys therefore go rest, out, rest,
    // while four keys end swung out, so a bone that has to finish where it began needs an odd
    // count.
    const bool odd = i % 2 == 1;
    // The last key has no later key to ease towards, so it takes 0. Only Bob and Sway use this
    // value; the other motions give 0 for all their keys.
    const int swingEasing = i == last ? 0 : 3;
    switch (track.motion) {
        // Holding still fixes the place but not the picture: Girl_chose_All is held, yet its four
        // keys show displays 0, 1, 1 and 2 at frames 0, 100, 200 and 300.
        case Motion::Hold: break;
        case Motion::Bob: return {frame, swingEasing, B::at(0, odd ? 12.f : 0.f), {}, display};
        case Motion::Sway: return {frame, swingEasing, B::turned(0, 0, odd ? 0.12f : 0.f), {}, display};
        case Motion::FadeIn:
            // Only key 0 is transparent, so the fade is over by key 1 and a higher key count makes
            // it shorter. The bubble in Comics_Man has 6 keys over 301 frames and is opaque from
            // frame 60 on. A track with a single key would stay transparent.
            return {frame, 0, B::at(0, 0), BoneColor::of(i == 0 ? 0 : 255, 255, 255, 255), display};
        case Motion::FadeOut:
            // The mirror image of FadeIn: the bone stays opaque up to the last key but one. In
            // Comics_Man, bowell_empty has 6 keys, so it is still opaque at frame 240 and
            // transparent at frame 300. With two keys the fade takes the whole movement.
            return {frame, 0, B::at(0, 0), BoneColor::of(i == last ? 0 : 255, 255, 255, 255), display};
        case Motion::Slide:
            // The bone covers 60 units sideways in equal steps, whatever the key count: four keys
            // give 0, 20, 40 and 60, five give 0, 15, 30, 45 and 60. The test for a single key
            // avoids 0 / 0, which would put a NaN into the transform.
            return {frame, 0, B::at(last == 0 ? 0.f : 60.f * static_cast<float>(i) / static_cast<float>(last), 0), {},
                    display};
    }
    return {frame, 0, B::at(0, 0), {}, display};
}

// Builds one movement from its table, keeping the tracks in the order of the rows. The duration is
// a number of frames and goes into each key's frame, so changing it stretches or squeezes the
// whole movement while the key counts stay as they are. No loop flag is set here, which leaves
// Movement's own default in force.
Movement panel(const char* name, int duration, const std::vector<Track>& tracks, float speedScale = 1.f) {
    Movement movement;
    movement.name = name;
    movement.duration = duration;
    movement.speedScale = speedScale;
    for (const Track& track : tracks) {
        std::vector<KeyFrame> frames;
        // Rising i gives frames that never go backwards, so the keys are stored in time order.
        for (int i = 0; i < track.keys; ++i) frames.push_back(keyFrame(track, i, duration));
        movement.bones.emplace_back(track.bone, frames);
    }
    return movement;
}

using M = Motion;

// Lists the movements of the armature. Rows must spell a bone exactly as the table in describe
// does, odd spellings included: "Runing Teddy" has a space where "Runing_Teddy_Shadow" has
// underscores, and "girl_1_R_hair" and "girl_1_L_Hair" differ in their capitals.
std::vector<Movement> movements() {
    // This movement is built ahead of the list because one of its tracks cannot come from panel:
    // four evenly spread keys over 76 frames would fall on 0, 25, 50 and 75, not on the frames
    // needed below.
    Movement teddyRunning = panel("Bad_Boy_Teddy_Running", 76,
                                      {{"Runing_Teddy_Shadow", 4, M::FadeIn},
                                       {"sed_teddy_no_bunny", 3, M::Hold},
                                       {"bad_boy_3_head", 3, M::Sway},
                                       {"bad_boy_3_body", 3, M::Hold},
                                       {"teddydoll1", 3, M::FadeOut},
                                       {"bench2", 2, M::Hold},
                                       {"chair", 2, M::Hold},
                                       {"bowell_shadow", 2, M::Hold},
                                       {"bg", 2, M::Hold}});
    // The teddy waits out of sight, comes in still transparent and runs off opaque.
    const engine::BoneTransform start = B::at(-13.333334f, -274.6667f, 0.5f, 0.5f);
    // The two colours differ in the first argument alone, which is the opacity; the picture's own
    // colours are left untinted in both.
    const BoneColor clear = BoneColor::of(0, 255, 255, 255);
    const BoneColor opaque = BoneColor::of(255, 255, 255, 255);
    // Display 4 is EMPTY.png, 1 is TB2.png and 2 is TB3.png. The picture is switched at frame 45
    // while the bone is still transparent, the fade runs from 45 to 55 on the spot, and the next
    // 20 frames carry it 200 units to the right. Frame 75 is the last of the 76 and must move with
    // the duration. Inserting at the front makes this the first track, the place the same bone has
    // in the Zoom movement.
    teddyRunning.bones.insert(teddyRunning.bones.begin(),
                              BoneTrack{"Runing Teddy",
                                        {{0, 0, start, clear, 4},
                                         {45, 0, start, clear, 1},
                                         {55, 0, start, opaque, 1},
                                         {75, 0, B::at(186.66667f, -274.6667f, 0.5f, 0.5f), opaque, 2}}});
    // The braces copy teddyRunning into the result, so its extra track has to be in place before
    // this point. A row that switches to the index of EMPTY.png takes the earlier picture away, as
    // giraffedoll does at the last key of Girl_Giraffe_Doll with the list {0, 1}.
    return {
        panel("Comics_Man", 301,
              {{"comics_man_jacket", 5, M::Bob},
               {"comics_man_Hend_Front", 7, M::Sway},
               {"comics_man_Hend_Back", 5, M::Sway},
               {"comics_man_Head", 7, M::Sway, {0, 0, 1, 1, 0, 1, 1}},
               {"comics_man_Pents", 3, M::Hold},
               {"comic_Bubble_2", 6, M::FadeIn},
               {"balls_all", 5, M::Bob},
               {"balls_all_2", 5, M::Bob},
               {"comics_bowell_3", 4, M::Hold},
               {"bg", 2, M::Hold},
               {"Bowel", 5, M::Hold, {0, 0, 1, 1, 2}},
               {"bowell_shadow", 3, M::Hold},
               {"bench2", 2, M::Hold},
               {"chair", 2, M::Hold},
               {"bowell_empty", 6, M::FadeOut}}),
        panel("Girl", 152,
              {{"girl_1_Dress", 3, M::Hold},
               {"girl_1_L_hend", 4, M::Sway},
               {"girl_1_R_hend", 4, M::Sway},
               {"girl_1_R_hair", 3, M::Sway},
               {"girl_1_L_Hair", 3, M::Sway},
               {"girl_1_Head", 5, M::Sway, {0, 0, 1, 1, 0}},
               {"Bowel", 3, M::Hold},
               {"bunnydoll", 2, M::Hold},
               {"teddydoll1", 2, M::Hold},
               {"teddydoll2", 2, M::Hold},
               {"teddydoll3", 2, M::Hold},
               {"giraffedoll", 2, M::Hold},
               {"bench2", 2, M::Hold},
               {"bowell_shadow", 3, M::Hold},
               {"bg", 3, M::Hold}}),
        panel("Girl__Throwing_Ball", 121,
              {{"girl_R_hend", 6, M::Sway, {0, 0, 1, 1, 2, 3}},
               {"girl_Dress", 3, M::Hold},
               {"girl_L_hend", 4, M::Sway},
               {"girl2_R_hair", 3, M::Sway},
               {"Girl1_head", 4, M::Sway},
               {"girl2_L_hair", 3, M::Sway},
               {"girl_2_head", 3, M::FadeOut},
               {"balls_all", 4, M::Slide},
               {"balls_all_2", 4, M::Slide},
               {"comics_bowell_3", 3, M::Hold},
               {"bowell_empty", 2, M::Hold},
               {"Bowel", 2, M::Hold, {0, 2}},
               {"bunnydoll", 2, M::Hold},
               {"teddydoll1", 2, M::Hold},
               {"teddydoll2", 2, M::Hold},
               {"teddydoll3", 2, M::Hold},
               {"giraffedoll", 2, M::Hold},
               {"bench2", 2, M::Hold},
               {"chair", 2, M::Hold},
               {"bowell_shadow", 2, M::Hold},
               {"bg", 2, M::Hold},
               {"comic_Bubble_2", 2, M::FadeOut},
               {"girl_1_R_hair", 2, M::Hold},
               {"girl_1_L_Hair", 2, M::Hold}}),
        panel("Girl_Frame", 301, {{"Girl_chose_All", 4, M::Hold, {0, 1, 1, 2}}}),
        panel("Girl_Giraffe_Doll", 151,
              {{"girl_Jiraf_haire_L", 5, M::Sway},
               {"girl_Jiraf_hend", 6, M::Sway},
               {"girl_Jiraf_doll", 5, M::Bob},
               {"girl_Jiraf_tail", 5, M::Sway},
               {"girl_jiraf_dress", 3, M::Hold},
               {"Girl_Jiraf_Head", 6, M::Sway, {0, 0, 1, 1, 1, 0}},
               {"girl_Jiraf_haire_R", 5, M::Sway},
               {"girl_jiraf_legs", 3, M::Hold},
               {"CHOSE GIRL 2", 4, M::FadeIn},
               {"Layer6", 4, M::Hold},
               {"Layer5", 4, M::Bob},
               {"Layer4", 4, M::Bob},
               {"Layer3", 4, M::Bob},
               {"Layer2", 3, M::Hold},
               {"bg", 2, M::Hold},
               {"giraffedoll", 2, M::Hold, {0, 1}}}),
        panel("Good_Boy_Bunny_Doll", 126,
              {{"boy_bunny", 5, M::Bob},
               {"boy_Leg_R", 4, M::Sway},
               {"boy_L_L", 4, M::Sway},
               {"boy_Body", 6, M::Sway, {0, 0, 0, 1, 1, 1}},
               {"sed_teddy_no_bunny", 4, M::FadeIn},
               {"bunnydoll", 4, M::Hold, {0, 0, 1, 1}},
               {"bench2", 2, M::Hold},
               {"chair", 2, M::Hold},
               {"bowell_shadow", 3, M::Hold},
               {"bg", 3, M::Hold}}),
        panel("Bad_Boy", 131,
              {{"bad_boy_3_head", 6, M::Sway, {0, 0, 1, 1, 1, 0}},
               {"bad_boy_3_body", 4, M::Hold},
               {"bad1_boy_head", 6, M::Sway, {0, 1, 1, 0, 1, 1}},
               {"bad1_boy_Y_ball", 5, M::Bob},
               {"bad1_boy_yellow_ball", 5, M::Bob},
               {"bad1_boy_legs", 4, M::Hold},
               {"bad1_boy_R_hend", 6, M::Sway, {0, 0, 1, 1, 0, 0}},
               {"balls out_bad_boy", 4, M::FadeIn},
               {"Bowel", 4, M::Hold},
               {"teddydoll1", 4, M::Hold},
               {"teddydoll2", 4, M::Hold},
               {"teddydoll3", 3, M::Hold},
               {"bowell_shadow", 2, M::Hold},
               {"bg", 3, M::Hold}}),
        panel("Bad_Boy_Frame", 171, {{"badboy_frame", 2, M::Hold}}),
        panel("Bad_Boy_Throwing_Ball", 109,
              {{"bad1_boy_head", 4, M::Sway, {1, 1, 0, 0}},
               {"bad1_boy_Y_ball", 5, M::Slide, {0, 0, 0, 1, 1}},
               {"bad1_boy_yellow_ball", 5, M::Slide},
               {"bad1_boy_legs", 3, M::Hold},
               {"bad1_boy_R_hend", 5, M::Sway, {0, 1, 1, 1, 0}},
               {"balls out_bad_boy", 4, M::Slide},
               {"sed_teddy_no_bunny", 3, M::FadeIn},
               {"Bowel", 3, M::Hold, {0, 3, 3}},
               {"bunnydoll", 2, M::Hold},
               {"teddydoll1", 2, M::Hold},
               {"teddydoll2", 2, M::Hold},
               {"teddydoll3", 2, M::Hold},
               {"giraffedoll", 2, M::Hold},
               {"bench2", 2, M::Hold},
               {"chair", 2, M::Hold},
               {"bg", 3, M::Hold}}),
        teddyRunning,
        panel("Bad_Boy_Teddy_Running_Zoom", 401,
              {{"Runing Teddy", 3, M::Slide, {0, 1, 2}},
               {"Runing_Teddy_Shadow", 2, M::Hold},
               {"sed_teddy_no_bunny", 2, M::Hold},
               {"bad_boy_3_head", 2, M::Sway},
               {"bad_boy_3_body", 2, M::Hold},
               {"bench2", 1, M::Hold},
               {"chair", 1, M::Hold},
               {"bowell_shadow", 2, M::Hold},
               {"bg", 2, M::Hold}},
              1.333333f),
    };
}

// Puts the whole recipe together as a local value and returns it, so nothing is shared between
// calls.
ArmatureRecipe describe() {
    ArmatureRecipe recipe;
    recipe.dataVersion = 1.6f;
    // Each row gives a bone's name, its parent's name or an empty string, a number, its resting
    // transform and its pictures. The two hands and the head of the comics man have
    // comics_man_jacket as parent, which stands before them in the list. The numbers 1 to 64 are
    // each used once, and from chair on the rows are no longer sorted by them. Picture order
    // matters, because the display lists in movements count into it from 0: for Bowel, 3 means
    // bowell_empty.png. A new picture therefore belongs at the end of its row.
    recipe.bones = {
        {"Girl_chose_All", "", 64, B::at(0, 0, 1.3f, 1.3f), {{"comics_choose_1.png"}, {"comics_choose_2.png"}, {"EMPTY.png"}}},
        {"Runing Teddy", "", 63, B::at(0, 0), {{"runing sprite/TB1.png"}, {"runing sprite/TB2.png"}, {"runing sprite/TB3.png"}, {"runing sprite/TB4.png"}, {"EMPTY.png"}}},
        {"Runing_Teddy_Shadow", "", 62, B::at(187, -190), {{"runing sprite/shadow.png"}}},
        {"CHOSE GIRL 2", "", 61, B::at(170, 200), {{"Girl_3/chose_girl.png"}, {"EMPTY.png"}}},
        {"Layer6", "", 60, B::at(200, -102), {{"Girl_3/doll_shelf.png"}}},
        {"Layer5", "", 59, B::at(-120, 190), {{"Bunny doll.png"}}},
        {"Layer4", "", 58, B::at(-220, 190), {{"teddy doll 1.png"}}},
        {"Layer3", "", 57, B::at(-20, 185), {{"giraffe doll.png"}}},
        {"Layer2", "", 56, B::at(-120, 180), {{"Girl_3/shelf_back.png"}}},
        {"bad_boy_3_head", "", 55, B::at(110, -30), {{"bad_boy_4/head.png"}, {"bad_boy_4/head_angry.png"}}},
        {"bad_boy_3_body", "", 54, B::at(110, -100), {{"bad_boy_4/body.png"}}},
        {"badboy_frame", "", 53, B::at(0, 0), {{"bad_boy_V2.png"}, {"EMPTY.png"}}},
        {"bad1_boy_head", "", 52, B::at(-100, -20), {{"bad_boy_1/head.png"}, {"bad_boy_1/head_laugh.png"}}},
        {"bad1_boy_Y_ball", "", 51, B::at(-185, -15), {{"bad_boy_1/yellow_ball.png"}, {"EMPTY.png"}}},
        {"bad1_boy_yellow_ball", "", 50, B::at(-52, -50), {{"bad_boy_1/yellow_ball.png"}, {"EMPTY.png"}}},
        {"bad1_boy_legs", "", 49, B::at(-100, -110), {{"bad_boy_1/legs.png"}}},
        {"bad1_boy_R_hend", "", 48, B::at(-148, -55), {{"bad_boy_1/r_hend.png"}, {"bad_boy_1/r_hend_throw.png"}}},
        {"boy_bunny", "", 47, B::at(-60, -40), {{"boy_1/bunny.png"}, {"EMPTY.png"}}},
        {"balls out_bad_boy", "", 46, B::at(20, -112), {{"bowell_bad_boy.png"}, {"EMPTY.png"}}},
        {"boy_Leg_R", "", 45, B::at(-72, -110), {{"boy_1/leg_r.png"}}},
        {"boy_L_L", "", 44, B::at(-48, -110), {{"boy_1/leg_l.png"}}},
        {"boy_Body", "", 43, B::at(-60, -25), {{"boy_1/body.png"}, {"boy_1/body_hug.png"}}},
        {"girl_Jiraf_haire_L", "", 42, B::at(2, 40), {{"girl_2/hair_l.png"}}},
        {"girl_Jiraf_hend", "", 41, B::at(0, -30), {{"girl_2/hend.png"}}},
        {"girl_Jiraf_doll", "", 40, B::at(-25, -45), {{"giraffe doll.png"}, {"EMPTY.png"}}},
        {"girl_Jiraf_tail", "", 39, B::at(92, 70), {{"girl_2/tail.png"}}},
        {"girl_jiraf_dress", "", 38, B::at(40, -40), {{"girl_2/dress.png"}}},
        {"Girl_Jiraf_Head", "", 37, B::at(40, 40), {{"girl_2/head.png"}, {"girl_2/head_smile.png"}}},
        {"girl_Jiraf_haire_R", "", 36, B::at(78, 40), {{"girl_2/hair_r.png"}}},
        {"girl_jiraf_legs", "", 35, B::at(40, -110), {{"girl_2/legs.png"}}},
        {"sed_teddy_no_bunny", "", 34, B::at(-215, -85, 0.4f, 0.4f), {{"sed teddy_2.png"}, {"EMPTY.png"}}},
        {"girl_1_Dress", "", 33, B::at(-90, -100), {{"girl_1/dress.png"}}},
        {"girl_1_L_hend", "", 32, B::at(-45, -70), {{"girl_1/l_hend.png"}}},
        {"girl_1_R_hend", "", 31, B::at(-135, -70), {{"girl_1/r_hend.png"}}},
        {"girl_1_R_hair", "", 30, B::at(-135, -10), {{"girl_1/r_hair.png"}}},
        {"girl_1_L_Hair", "", 29, B::turned(-85, 35, 1.570796f), {{"girl_1/l_hair.png"}}},
        {"girl_2_head", "", 28, B::at(-90, -15), {{"girl_2/head.png"}, {"EMPTY.png"}}},
        {"girl_1_Head", "", 27, B::at(-90, -15), {{"girl_1/head.png"}, {"girl_1/head_smile.png"}}},
        {"girl_R_hend", "", 26, B::at(-150, -45), {{"girl_1/r_hend_up.png", Sprite, B::at(21.913044f, -23.652176f)}, {"girl_1/r_hend_point.png", Sprite, B::at(18.5f, -20.25f)}, {"girl_2/r_hend_up.png", Sprite, B::at(23.4f, -25.1f)}, {"girl_2/r_hend_point.png", Sprite, B::at(20.75f, -22.8f)}}},
        {"girl_Dress", "", 25, B::at(-90, -100), {{"girl_1/dress.png"}, {"girl_2/dress.png"}}},
        {"girl_L_hend", "", 24, B::at(-45, -70), {{"girl_1/l_hend.png"}, {"girl_2/l_hend.png"}}},
        {"girl2_R_hair", "", 23, B::at(-130, -25), {{"girl_2/hair_r.png"}}},
        {"Girl1_head", "", 22, B::at(-90, -15), {{"girl_1/head.png"}, {"girl_2/head.png"}}},
        {"girl2_L_hair", "", 21, B::at(-50, -25), {{"girl_2/hair_l.png"}}},
        {"Bowel", "", 20, B::at(20, -112), {{"comics_bowl.png"}, {"comics_bowl_2.png", Sprite, B::at(0.8f, 0)}, {"comics_bowl_3.png"}, {"bowell_empty.png"}}},
        {"bunnydoll", "", 19, B::at(85, -250), {{"Bunny doll.png"}, {"EMPTY.png"}}},
        {"teddydoll3", "", 18, B::at(-115, -250), {{"teddy doll 3.png"}, {"EMPTY.png"}}},
        {"teddydoll2", "", 17, B::at(-215, -250), {{"teddy doll 2.png"}, {"EMPTY.png"}}},
        {"giraffedoll", "", 16, B::at(200, -250), {{"giraffe doll.png"}, {"EMPTY.png"}}},
        {"teddydoll1", "", 15, B::at(-15, -250), {{"teddy doll 1.png"}, {"EMPTY.png"}}},
        {"bench2", "", 14, B::at(200, -110), {{"bench.png"}}},
        {"chair", "", 5, B::at(-215, -150), {{"chair.png"}}},
        {"comic_Bubble_2", "", 12, B::at(-30, 150), {{"comics man/bubble.png"}, {"EMPTY.png"}}},
        {"comics_man_jacket", "", 10, B::at(-100, -10), {{"comics man/jacket.png"}}},
        {"comics_man_Hend_Front", "comics_man_jacket", 11, B::at(40, 12), {{"comics man/hend_front.png"}}},
        {"comics_man_Hend_Back", "comics_man_jacket", 8, B::at(-36, 12), {{"comics man/hend_back.png"}}},
        {"comics_man_Head", "comics_man_jacket", 7, B::at(-4, 74), {{"comics man/head.png"}, {"comics man/head_smile.png"}}},
        {"comics_man_Pents", "", 9, B::at(-100, -90), {{"comics man/pents.png"}}},
        {"comics_bowell_3", "", 6, B::at(-30, -30), {{"comics_bowl_3.png"}, {"EMPTY.png"}}},
        {"bowell_empty", "", 13, B::at(-215, -66), {{"bowell_empty.png"}}},
        {"balls_all", "", 4, B::at(180, -60), {{"balls_all.png"}, {"EMPTY.png"}}},
        {"balls_all_2", "", 3, B::at(222, -66), {{"balls_all_2.png"}, {"EMPTY.png"}}},
        {"bowell_shadow", "", 2, B::at(20, -138), {{"bowell_shadow.png"}}},
        {"bg", "", 1, B::at(0, 0), {{"comics_bg_0.png"}, {"comics_bg_0_shadow.png"}}},
    };
    // The tracks refer to the bones above by name and to their pictures by position, so a change
    // to the bone table has to be checked against movements as well.
    recipe.movements = movements();
    // One record per image, but the background's shadow, which has none.
    recipe.textures = {
        {"comics_choose_1", 768, 1213, 0.5f, 0.5f},
        {"comics_choose_2", 768, 1213, 0.5f, 0.5f},
        {"EMPTY", 646, 970, 0.5f, 0.5f},
        {"runing sprite/TB1", 197, 180, 0.5f, 0.5f},
        {"runing sprite/TB2", 267, 75, 0.5f, 0.5f},
        {"runing sprite/TB3", 189, 158, 0.5f, 0.5f},
        {"runing sprite/TB4", 142, 61, 0.5f, 0.5f},
        {"runing sprite/shadow", 153, 310, 0.5f, 0.5f},
        {"Girl_3/chose_girl", 128, 168, 0.5f, 0.5f},
        {"Girl_3/doll_shelf", 153, 252, 0.5f, 0.5f},
        {"Bunny doll", 124, 266, 0.5f, 0.5f},
        {"teddy doll 1", 96, 262, 0.5f, 0.5f},
        {"giraffe doll", 316, 126, 0.5f, 0.5f},
        {"Girl_3/shelf_back", 120, 120, 0.5f, 0.5f},
        {"bad_boy_4/head", 250, 98, 0.5f, 0.5f},
        {"bad_boy_4/head_angry", 301, 101, 0.5f, 0.5f},
        {"bad_boy_4/body", 288, 80, 0.5f, 0.5f},
        {"bad_boy_V2", 768, 1213, 0.5f, 0.5f},
        {"bad_boy_1/head", 89, 357, 0.5f, 0.5f},
        {"bad_boy_1/head_laugh", 214, 186, 0.5f, 0.5f},
        {"bad_boy_1/yellow_ball", 111, 334, 0.5f, 0.5f},
        {"bad_boy_1/legs", 183, 257, 0.5f, 0.5f},
        {"bad_boy_1/r_hend", 313, 319, 0.5f, 0.5f},
        {"bad_boy_1/r_hend_throw", 80, 259, 0.5f, 0.5f},
        {"boy_1/bunny", 129, 312, 0.5f, 0.5f},
        {"bowell_bad_boy", 0, 0, 0.5f, 0.5f},
        {"boy_1/leg_r", 190, 348, 0.5f, 0.5f},
        {"boy_1/leg_l", 253, 179, 0.5f, 0.5f},
        {"boy_1/body", 160, 120, 0.5f, 0.5f},
        {"boy_1/body_hug", 259, 75, 0.5f, 0.5f},
        {"girl_2/hair_l", 102, 165, 0.5f, 0.5f},
        {"girl_2/hend", 256, 172, 0.5f, 0.5f},
        {"girl_2/tail", 226, 125, 0.5f, 0.5f},
        {"girl_2/dress", 300, 215, 0.5f, 0.5f},
        {"girl_2/head", 251, 265, 0.5f, 0.5f},
        {"girl_2/head_smile", 242, 234, 0.5f, 0.5f},
        {"girl_2/hair_r", 305, 206, 0.5f, 0.5f},
        {"girl_2/legs", 105, 137, 0.5f, 0.5f},
        {"sed teddy_2", 316, 221, 0.5f, 0.5f},
        {"girl_1/dress", 165, 248, 0.5f, 0.5f},
        {"girl_1/l_hend", 232, 143, 0.5f, 0.5f},
        {"girl_1/r_hend", 295, 176, 0.5f, 0.5f},
        {"girl_1/r_hair", 137, 129, 0.5f, 0.5f},
        {"girl_1/l_hair", 306, 130, 0.5f, 0.5f},
        {"girl_1/head", 229, 272, 0.5f, 0.5f},
        {"girl_1/head_smile", 102, 232, 0.5f, 0.5f},
        {"girl_1/r_hend_up", 170, 296, 0.5f, 0.5f},
        {"girl_1/r_hend_point", 233, 211, 0.5f, 0.5f},
        {"girl_2/r_hend_up", 179, 264, 0.5f, 0.5f},
        {"girl_2/r_hend_point", 82, 102, 0.5f, 0.5f},
        {"girl_2/l_hend", 191, 142, 0.5f, 0.5f},
        {"comics_bowl", 125, 266, 0.5f, 0.5f},
        {"comics_bowl_2", 141, 313, 0.5f, 0.5f},
        {"comics_bowl_3", 243, 272, 0.5f, 0.5f},
        {"bowell_empty", 318, 320, 0.5f, 0.5f},
        {"teddy doll 3", 116, 112, 0.5f, 0.5f},
        {"teddy doll 2", 210, 305, 0.5f, 0.5f},
        {"bench", 277, 199, 0.5f, 0.5f},
        {"chair", 183, 131, 0.480874f, 0},
        {"comics man/bubble", 64, 64, 0.5f, 0.5f},
        {"comics man/jacket", 154, 151, 0.5f, 0.5f},
        {"comics man/hend_front", 79, 98, 0.5f, 0.5f},
        {"comics man/hend_back", 258, 316, 0.5f, 0.5f},
        {"comics man/head", 230, 310, 0.5f, 0.5f},
        {"comics man/head_smile", 70, 186, 0.5f, 0.5f},
        {"comics man/pents", 197, 247, 0.5f, 0.5f},
        {"balls_all", 69, 91, 0.5f, 0.5f},
        {"balls_all_2", 90, 173, 0.5f, 0.5f},
        {"bowell_shadow", 186, 307, 0.5f, 0.5f},
        {"comics_bg_0", 768, 1213, 0.5f, 0.500541f},
    };
    // A texture record carries the picture's name without ".png" but with its folder, as in
    // "girl_1/head". A picture used by several bones still has one record: "giraffe doll" serves
    // Layer3, girl_Jiraf_doll and giraffedoll. The last two fields are 0.5, 0.5 except for chair
    // and comics_bg_0, so a change to such a record reaches all bones that show the picture.
    return recipe;
}

}  // namespace

// The function itself is passed, not a finished recipe, so the tables are not built at this point.
// The name given here is the one the data is registered under.
void Append_comics2015_ExportJson() { ArmatureDataBuilder::registerOnce("comics2015", describe); }
