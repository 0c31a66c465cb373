#pragma once
// The messages that the level scene shows at the end of a turn or on its clock ("5 shots left",
// "10 seconds", two colours left): a picture of text at the window's centre that grows, fades out
// after a second and is gone six seconds later. The two-colours message also sends three hearts
// from under its text to the hint places of the scene.
#include <functional>
#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/Sprite.h"

class TurnMessage {
public:
    static constexpr float kHeartsFlight = 0.3f;

    // Not yet added: the caller gives it its parent. Null parts never happen: a missing picture
    // shows as the texture cache's stand-in.
    static TurnMessage Make(const std::string& image);
    // The message "poptext_2colors.png" with its three hearts. After the growth each heart flies to
    // targets[i] (in the message's parent's space) while growing to the width of hintNodes[i]; when
    // they are there `arrived` runs. Hints beyond the three, or hearts without a hint, stay put.
    static TurnMessage MakeTwoColors(const std::vector<engine::Node*>& hintNodes, const std::vector<engine::Vec2>& targets,
                                     const std::function<void()>& arrived);

    engine::Node* node = nullptr;
    engine::Sprite* text = nullptr;
    std::vector<engine::Sprite*> hearts;
};
