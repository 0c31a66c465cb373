#pragma once
// The intro comic: the story "comics2015" played panel after panel with a progress bar and a
// "Skip" label, then a fade to the scene it leads to. The end comes from the last panel's start
// (6.1 s later), from "Skip" or from a second tap within a third of a second, whichever is first.
// Made by createScene, built by the scene's setScene hook. No screen opens it yet.
#include <string>
#include <vector>

#include "engine/Clock.h"
#include "engine/LayerColor.h"
#include "engine/RefPtr.h"

namespace engine {
class Armature;
class Scene;
enum class MovementEventType;
}  // namespace engine

class ComicsLayer : public engine::LayerColor {
public:
    // Two taps at most this far apart end the comic.
    static constexpr long kDoubleTapMicroseconds = 333333;

    static ComicsLayer* create();
    // `next` is the scene shown when the comic ends; without one the comic ends on a new level map.
    static engine::Scene* createScene(engine::Scene* next = nullptr);
    static void PreloadCache();

    bool init() override;
    ~ComicsLayer() override;
    void setScene() override;
    void onExit() override;
    void onTouchesEnded(const std::vector<engine::Touch*>& touches, engine::Event* event) override;

    // Holds one reference to the scene until the comic hands it over.
    void setNextScene(engine::Scene* next);
    void comicsCallbackHandler(engine::Armature* armature, engine::MovementEventType type, const std::string& movement);
    void comicsEnded();

    bool isEnded() const { return m_ended; }
    engine::Armature* getArmature() const { return m_armature; }
    engine::LayerColor* getFadeLayer() const { return m_fadeLayer; }
    engine::LayerColor* getProgressBar() const { return m_progressBar; }
    engine::Node* getSkipItem() const { return m_skipItem; }
    const std::vector<std::string>& getMovementNames() const { return m_movementNames; }

private:
    engine::RefPtr<engine::Scene> m_nextScene;
    engine::TimeOfDay m_lastTapTime;
    engine::LayerColor* m_fadeLayer = nullptr;
    engine::LayerColor* m_progressBar = nullptr;
    engine::Node* m_skipItem = nullptr;
    engine::Armature* m_armature = nullptr;
    std::vector<std::string> m_movementNames;
    bool m_ended = false;
};
