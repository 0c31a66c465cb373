/*
 * Keeps a record of the scenes and popups a run has shown, by class name. After each frame the
 * running scene is named and its upper nodes are searched for open popups, and both kinds of name
 * go into sets, so repeated frames add nothing. The summary prints those sets together with the
 * touch refusals counted elsewhere.
 */
#include "ScreensReached.h"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "engine/Director.h"
#include "engine/Scene.h"
#include "ui/BasePopUp.h"
#include "ui/TouchRefusals.h"

namespace {
std::string demangle(const char* name) {
    int status = 0;
    // The demangled name is a malloc'd buffer, hence std::free; the returned string copies it
    // before the buffer goes.
    std::unique_ptr<char, void (*)(void*)> readable(abi::__cxa_demangle(name, nullptr, nullptr, &status), std::free);
    return status == 0 && readable ? readable.get() : name;
}

std::string joined(const std::set<std::string>& names) {
    std::string text;
    for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
    return text.empty() ? "none" : text;
}
}  // namespace

std::string ScreensReached::ClassOf(const engine::Node* node) { return node ? demangle(typeid(*node).name()) : "none"; }

std::string ScreensReached::Describe(engine::Scene* scene) {
    if (!scene) return "none";
    const std::string own = ClassOf(scene);
    if (scene->getChildren().empty()) return own;
    // A plain engine::Scene is only a wrapper, so its first child names the screen.
    return own == "engine::Scene" ? ClassOf(scene->getChildren().front()) : own;
}

void ScreensReached::afterFrame() {
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    if (!running) return;
    // A transition is the engine's, between two of the game's scenes.
    const std::string name = Describe(running);
    // With position 0, rfind matches only a prefix. Popups are still looked for during a
    // transition.
    if (name.rfind("engine::Transition", 0) != 0) _scenes.insert(name);
    notePopups(running, 0);
}

void ScreensReached::notePopups(const engine::Node* parent, int depth) {
    for (const engine::Node* child : parent->getChildren()) {
        const auto* popup = dynamic_cast<const BasePopUp*>(child);
        if (popup && popup->m_isOpen) {
            std::string name = ClassOf(popup);
            // Popups of the plain class are told apart by their layout.
            if (name == "BasePopUp" && !popup->getLayoutFile().empty()) name += "(" + popup->getLayoutFile() + ")";
            // The insert succeeds only for a new name, so a popup is logged the first time it is
            // seen open.
            if (_popups.insert(name).second) {
                std::printf("%6.3f s  popup %s\n", engine::Director::getInstance()->getTotalTime(), name.c_str());
                std::fflush(stdout);
            }
        }
        // Depth 0 is the scene's children and depth 1 their children; nothing deeper is searched.
        if (depth < 1) notePopups(child, depth + 1);
    }
}

void ScreensReached::printSummary() const {
    std::printf("reached %zu scenes: %s\n", _scenes.size(), joined(_scenes).c_str());
    std::printf("reached %zu popups: %s\n", _popups.size(), joined(_popups).c_str());
    const TouchRefusals::Counts& refused = TouchRefusals::All();
    if (refused.empty()) std::printf("touches refused: none\n");
    for (const auto& [screen, reasons] : refused) {
        int total = 0;
        std::string why;
        // Counts of 2 and 3 for two reasons give a total of 5, with each count before its reason.
        for (const auto& [reason, count] : reasons) {
            total += count;
            why += (why.empty() ? "" : ", ") + std::to_string(count) + " " + reason;
        }
        std::printf("touches refused by %s: %d (%s)\n", screen.c_str(), total, why.c_str());
    }
    std::fflush(stdout);
}
