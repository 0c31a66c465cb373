#pragma once
// The screens and popups a headless run reached, by class: after each frame it looks at the running
// scene and at the popups open on it (the scene's children and their children), prints each class
// the first time it is reached, and keeps them for the run's summary.
#include <set>
#include <string>

namespace engine {
class Node;
class Scene;
}  // namespace engine

class ScreensReached {
public:
    // The readable class name of `node` ("none" for null).
    static std::string ClassOf(const engine::Node* node);
    // A scene is named after its content: the class of its first child, or its own class.
    static std::string Describe(engine::Scene* scene);

    // After a frame: records (and prints, when new) the running scene and its open popups.
    void afterFrame();
    const std::set<std::string>& scenes() const { return _scenes; }
    const std::set<std::string>& popups() const { return _popups; }
    // The summary lines: the scenes, the popups, and the touches each screen's gate refused and why.
    void printSummary() const;

private:
    void notePopups(const engine::Node* parent, int depth);

    std::set<std::string> _scenes;
    std::set<std::string> _popups;
};
