#pragma once
// Named animations that a layout file carries (see the engine README): in its root object,
// "actions" maps each name to tracks, one per widget of the tree (found by name), each a list of key
// frames in time order. Reading the file keeps its actions with the tree just read, and `play` runs
// one on the latest tree of that file while the tree lives: from each key frame to the next, every
// property the next frame gives moves in a straight line over the time between them.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Geometry.h"

struct cJSON;

namespace engine::ui {

class Widget;

class LayoutActions {
public:
    struct KeyFrame {
        float time = 0.f;  // seconds from the start of the action
        std::optional<Vec2> position;
        std::optional<Vec2> scale;
        std::optional<float> rotation;
        std::optional<int> opacity;  // 0..255
        std::optional<bool> visible;
    };
    struct Track {
        std::string widget;
        std::vector<KeyFrame> frames;
    };
    using Actions = std::map<std::string, std::vector<Track>>;

    // Runs `action` of the latest live tree read from `file`; false (logged) when there is no such
    // tree or action. A track whose widget the tree lacks is skipped.
    static bool play(const std::string& file, const std::string& action);

    // The reader's part: the actions of a root object (null: none), or the problem that makes them
    // unreadable; then the tree they belong to.
    static bool read(const cJSON* actions, Actions& out, std::string& problem);
    static void keep(const std::string& file, Widget* root, Actions actions);
};

}  // namespace engine::ui
