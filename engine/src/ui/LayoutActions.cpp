/*
 * Turns the "actions" part of a layout's JSON into key frame tracks and plays them on the layout's
 * widgets. Reading checks the data and fills a map from action name to tracks; keep ties that map
 * to a root widget and registers it under its file name; play looks up file and action and gives
 * each target widget a sequence built from its track. The registry holds weak references only, so
 * an action can be played only while its tree's data is alive.
 */
#include "engine/ui/LayoutActions.h"

#include <cjson/cJSON.h>

#include "engine/CallFunc.h"
#include "engine/DelayTime.h"
#include "engine/FadeTo.h"
#include "engine/Log.h"
#include "engine/MoveTo.h"
#include "engine/RotateTo.h"
#include "engine/ScaleTo.h"
#include "engine/Sequence.h"
#include "engine/Spawn.h"
#include "engine/ui/Helper.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

namespace {

// The actions of one tree, owned by its root: they go with it.
struct Kept {
    // A plain pointer, since the root holds this object and a counted reference back would keep
    // both alive for good.
    Widget* root = nullptr;
    LayoutActions::Actions actions;
};

// The latest tree read from each file. Main thread only, like the reader.
std::map<std::string, std::weak_ptr<const Kept>>& keptByFile() {
    static std::map<std::string, std::weak_ptr<const Kept>> kept;
    return kept;
}

// Accepts one number for both axes, so 2 gives (2, 2), or an array of exactly two numbers. On
// failure out is left unchanged.
bool pair(const cJSON* item, Vec2& out) {
    if (cJSON_IsNumber(item)) {
        out = Vec2(static_cast<float>(item->valuedouble), static_cast<float>(item->valuedouble));
        return true;
    }
    if (!cJSON_IsArray(item) || cJSON_GetArraySize(item) != 2) return false;
    const cJSON* x = cJSON_GetArrayItem(item, 0);
    const cJSON* y = cJSON_GetArrayItem(item, 1);
    if (!cJSON_IsNumber(x) || !cJSON_IsNumber(y)) return false;
    out = Vec2(static_cast<float>(x->valuedouble), static_cast<float>(y->valuedouble));
    return true;
}

// A property absent from the JSON stays unset in the frame, which means "leave it alone" rather
// than zero. Each error return uses the comma operator to set the message and then yield false;
// the frame may be partly filled by then.
bool readFrame(const cJSON* object, LayoutActions::KeyFrame& frame, std::string& problem) {
    if (!cJSON_IsObject(object)) return problem = "a key frame must be a JSON object", false;
    const cJSON* time = cJSON_GetObjectItemCaseSensitive(object, "time");
    if (!cJSON_IsNumber(time) || time->valuedouble < 0) return problem = "a key frame needs a \"time\" of 0 or more", false;
    frame.time = static_cast<float>(time->valuedouble);
    Vec2 value;
    if (const cJSON* item = cJSON_GetObjectItemCaseSensitive(object, "position")) {
        // The array test comes on top of pair because pair alone would accept a single number,
        // which is allowed for scale but not for position.
        if (!cJSON_IsArray(item) || !pair(item, value)) return problem = "\"position\" must be [x, y]", false;
        frame.position = value;
    }
    if (const cJSON* item = cJSON_GetObjectItemCaseSensitive(object, "scale")) {
        if (!pair(item, value)) return problem = "\"scale\" must be a number or [x, y]", false;
        frame.scale = value;
    }
    if (const cJSON* item = cJSON_GetObjectItemCaseSensitive(object, "rotation")) {
        if (!cJSON_IsNumber(item)) return problem = "\"rotation\" must be a number", false;
        frame.rotation = static_cast<float>(item->valuedouble);
    }
    if (const cJSON* item = cJSON_GetObjectItemCaseSensitive(object, "opacity")) {
        if (!cJSON_IsNumber(item) || item->valuedouble < 0 || item->valuedouble > 255) {
            return problem = "\"opacity\" must be a number from 0 to 255", false;
        }
        // Fractions are cut off, so 127.9 becomes 127.
        frame.opacity = static_cast<int>(item->valuedouble);
    }
    if (const cJSON* item = cJSON_GetObjectItemCaseSensitive(object, "visible")) {
        if (!cJSON_IsBool(item)) return problem = "\"visible\" must be true or false", false;
        frame.visible = cJSON_IsTrue(item) != 0;
    }
    return true;
}

void apply(Node* target, const LayoutActions::KeyFrame& frame) {
    if (frame.position) target->setPosition(*frame.position);
    if (frame.scale) {
        target->setScaleX(frame.scale->x);
        target->setScaleY(frame.scale->y);
    }
    if (frame.rotation) target->setRotation(*frame.rotation);
    if (frame.opacity) target->setOpacity(static_cast<uint8_t>(*frame.opacity));
    if (frame.visible) target->setVisible(*frame.visible);
}

// From the frame before to `frame` over `duration`, the moving properties together; null for none.
FiniteTimeAction* towards(const LayoutActions::KeyFrame& frame, float duration) {
    // Two frames at the same time need no movement; the caller's apply step makes the jump.
    if (duration <= 0.f) return nullptr;
    std::vector<FiniteTimeAction*> parts;
    if (frame.position) parts.push_back(MoveTo::create(duration, *frame.position));
    if (frame.scale) parts.push_back(ScaleTo::create(duration, frame.scale->x, frame.scale->y));
    if (frame.rotation) parts.push_back(RotateTo::create(duration, *frame.rotation));
    if (frame.opacity) parts.push_back(FadeTo::create(duration, static_cast<uint8_t>(*frame.opacity)));
    // A frame that sets only visibility has nothing to move, yet its time must still pass or later
    // frames would come early.
    if (parts.empty()) parts.push_back(DelayTime::create(duration));
    return parts.size() == 1 ? parts.front() : Spawn::create(parts);
}

}  // namespace

// A null actions item is valid and gives an empty map. On failure out may still hold the actions
// read before the error, so callers must go by the return value.
bool LayoutActions::read(const cJSON* actions, Actions& out, std::string& problem) {
    out.clear();
    if (!actions) return true;
    if (!cJSON_IsObject(actions)) return problem = "\"actions\" must be an object of named actions", false;
    const cJSON* action = nullptr;
    cJSON_ArrayForEach(action, actions) {
        const std::string name = action->string ? action->string : "";
        if (!cJSON_IsArray(action)) return problem = "action '" + name + "' must be an array of tracks", false;
        // Creates the entry even for an empty array, so such an action exists and plays as
        // nothing. A repeated name adds its tracks to the same entry.
        std::vector<Track>& tracks = out[name];
        const cJSON* track = nullptr;
        cJSON_ArrayForEach(track, action) {
            const cJSON* widget = cJSON_GetObjectItemCaseSensitive(track, "widget");
            const cJSON* frames = cJSON_GetObjectItemCaseSensitive(track, "frames");
            if (!cJSON_IsString(widget) || !cJSON_IsArray(frames)) {
                return problem = "action '" + name + "': a track needs a \"widget\" name and \"frames\"", false;
            }
            Track read{widget->valuestring, {}};
            const cJSON* frame = nullptr;
            cJSON_ArrayForEach(frame, frames) {
                KeyFrame key;
                if (!readFrame(frame, key, problem)) return problem = "action '" + name + "': " + problem, false;
                // Equal times are allowed and make a jump: with frames at 0, 0.5 and 0.5, the
                // widget moves to the second and then snaps to the third.
                if (!read.frames.empty() && key.time < read.frames.back().time) {
                    return problem = "action '" + name + "': key frames must be in time order", false;
                }
                read.frames.push_back(key);
            }
            tracks.push_back(std::move(read));
        }
    }
    return true;
}

void LayoutActions::keep(const std::string& file, Widget* root, Actions actions) {
    // Nothing is registered for a null root or an empty map, so an earlier tree kept for this file
    // stays the one that play finds.
    if (!root || actions.empty()) return;
    auto kept = std::make_shared<const Kept>(Kept{root, std::move(actions)});
    keptByFile()[file] = kept;
    root->keepLayoutData(kept);
}

// Returns false only when the tree or the action is not found. Tracks whose widget is missing or
// that have no frames are skipped, and the result is still true.
bool LayoutActions::play(const std::string& file, const std::string& action) {
    auto found = keptByFile().find(file);
    // The locked pointer holds the tracks for the whole call, while the loops below refer into
    // them.
    const std::shared_ptr<const Kept> kept = found == keptByFile().end() ? nullptr : found->second.lock();
    if (!kept) {
        log(LogLevel::Warning, "ui", "layout '%s': no tree with actions to play '%s'", file.c_str(), action.c_str());
        return false;
    }
    auto named = kept->actions.find(action);
    if (named == kept->actions.end()) {
        log(LogLevel::Warning, "ui", "layout '%s': no action '%s'", file.c_str(), action.c_str());
        return false;
    }
    for (const Track& track : named->second) {
        Widget* target = Helper::seekWidgetByName(kept->root, track.widget);
        if (!target || track.frames.empty()) continue;
        std::vector<FiniteTimeAction*> steps;
        // The first frame is set, not moved to. Frames at 0.2 and 0.5 give a wait of 0.2, a set, a
        // move over 0.3 and a final set.
        const KeyFrame first = track.frames.front();
        if (first.time > 0.f) steps.push_back(DelayTime::create(first.time));
        // Captures the frame by value because the callback runs after this call has returned and
        // must not depend on the kept tracks.
        steps.push_back(CallFunc::create([target, first] { apply(target, first); }));
        for (size_t i = 1; i < track.frames.size(); ++i) {
            const KeyFrame& frame = track.frames[i];
            // Each move spans just the gap from the frame before, whatever that frame sets. A
            // position given in frames 0 and 2 but not in 1 therefore holds still until frame 1
            // and then moves.
            if (FiniteTimeAction* move = towards(frame, frame.time - track.frames[i - 1].time)) steps.push_back(move);
            // What does not move lands exactly on the frame.
            steps.push_back(CallFunc::create([target, frame] { apply(target, frame); }));
        }
        target->runAction(Sequence::create(steps));
    }
    return true;
}

}  // namespace engine::ui
