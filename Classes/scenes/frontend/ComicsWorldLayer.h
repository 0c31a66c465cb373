#pragma once
// The comic of a newly opened world (1 the second world, "ClownValle"; 2 the third, "AirBaloon"),
// pushed over the level map. When its last movement completes it fades out, pops back to the map
// and, when asked, has the map open the world. The map plays it when the locked first level of the
// next world is tapped with every level before it finished.
#include <string>
#include <vector>

#include "engine/LayerColor.h"
#include "engine/RefPtr.h"

class LevelsMapLayer;

namespace engine {
class Armature;
class Scene;
enum class MovementEventType;
}  // namespace engine

class ComicsWorldLayer : public engine::LayerColor {
public:
    // Null for a world other than 1 and 2.
    static ComicsWorldLayer* create(int world, LevelsMapLayer* map, bool unlock);
    // A scene holding the comic; empty for a world other than 1 and 2.
    static engine::Scene* createScene(int world, LevelsMapLayer* map, bool unlock);

    using engine::LayerColor::init;
    virtual bool init(int world, LevelsMapLayer* map, bool unlock);
    ~ComicsWorldLayer() override;
    void PreloadCache();
    void setScene() override;
    // The armature leaves with the layer's other children.
    void onExit() override;

    void comicsCallbackHandler(engine::Armature* armature, engine::MovementEventType type, const std::string& movement);
    void comicsEnded();

    int getWorld() const { return m_world; }
    engine::Armature* getArmature() const { return m_armature; }
    engine::LayerColor* getFadeLayer() const { return m_fadeLayer; }
    const std::vector<std::string>& getMovementNames() const { return m_movementNames; }

private:
    // Held so that the map the comic returns to is still there when it ends.
    engine::RefPtr<LevelsMapLayer> m_map;
    int m_world = 0;
    bool m_unlock = false;
    bool m_ended = false;
    engine::LayerColor* m_fadeLayer = nullptr;
    engine::Armature* m_armature = nullptr;
    std::vector<std::string> m_movementNames;
};
