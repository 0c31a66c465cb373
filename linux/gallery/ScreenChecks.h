#pragma once
// What a player would call broken on a drawn screen, found from its node tree: a stand-in drawn in
// place of a picture, frame or font; a visible widget off the screen or out of its popup's frame;
// two touchable widgets over each other, or one too small to tap; a label whose text, as the
// installed renderer measures it, is wider or taller than its box. Each fault names the widget (its path of names from the scene) and what is wrong.
#include <set>
#include <string>
#include <vector>

#include "engine/Log.h"

namespace engine {
class Node;
class Scene;
}
class BasePopUp;

namespace gallery {

struct PackStandIns {
    // Files and sheet frames of the pack drawn as a box labelled with their own name.
    std::set<std::string> labelled;
    // Read from the pack's "labelled.txt".
    static PackStandIns read(const std::string& packFolder);
};

// The faults of the scene as drawn; `popup`, when given, is the dialog whose frame holds its widgets.
std::vector<std::string> screenFaults(engine::Scene* scene, const PackStandIns& standIns);

// A node as the faults name it: its path of names, or its class and picture.
std::string describeNode(const engine::Node* node);

// Log lines that tell of a stand-in: a missing image, sprite frame, button frame or font.
std::vector<std::string> standInLogFaults(const std::vector<engine::LogLine>& lines);

// The smallest side, in design points, of a widget a finger taps.
constexpr float kMinTapSide = 44.f;

}  // namespace gallery
