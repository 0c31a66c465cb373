/*
 * Adds scripted tutorial content to the arcade level: levels 3, 13 and 44 fix the next two ball
 * colours, and level 44 also turns one board ball to slime. Both setScene and StartPlay queue the
 * colours before the base call and change the board after it.
 */
#include "scenes/level/LionTutorialLevelLayer.h"

#include "board/Ball.h"
#include "board/RandomLevelInitializer.h"
#include "engine/Log.h"
#include "engine/Scene.h"

LionTutorialLevelLayer* LionTutorialLevelLayer::create(const SExtraArcadePowerups& powerups, int level) {
    return engine::createObject<LionTutorialLevelLayer>(powerups, level);
}

engine::Scene* LionTutorialLevelLayer::createScene(const SExtraArcadePowerups& powerups, int level) {
    engine::Scene* scene = engine::Scene::create();
    // If the layer cannot be created, the caller still gets a scene, but an empty one.
    if (LionTutorialLevelLayer* layer = create(powerups, level)) scene->addChild(layer);
    return scene;
}

LionTutorialLevelLayer::~LionTutorialLevelLayer() {
    engine::log(engine::LogLevel::Info, "LionTutorialLevelLayer", "destructing LionTutorialLevelLayer");
}

// Appends to the queue, so a restart must clear it first; level 13 queues 3, 3.
void LionTutorialLevelLayer::initRandomColors(int level) {
    int layoutColor = 0;
    switch (level) {
        case 3: layoutColor = 2; break;
        case 13: layoutColor = 3; break;
        case 44: layoutColor = 4; break;
        default: return;
    }
    m_scriptedColors.push_back(layoutColor);
    m_scriptedColors.push_back(layoutColor);
}

int LionTutorialLevelLayer::GetNewColor() {
    auto* record = dynamic_cast<RandomLevelInitializer*>(m_level);
    if (record && !m_scriptedColors.empty()) {
        const int v = m_scriptedColors.front();
        // The entry is used up even when it yields no colour and the base class chooses instead.
        m_scriptedColors.pop_front();
        if (v != kNoScript) {
            // Colours count from 1 but the remap from 0: for colour 2, key 1 mapped to 4 returns
            // 5.
            auto it = record->m_colorRemap.find(v - 1);
            if (it != record->m_colorRemap.end()) return it->second + 1;
        }
    }
    return ArcadeLevelLayer::GetNewColor();
}

void LionTutorialLevelLayer::furtherBubblesChanges() {
    if (PlayedLevel() != 44) return;
    if (Ball* ball = GetBubbleAtIndex(19, 5, false)) ball->SetIsSlime(true);
}

void LionTutorialLevelLayer::setScene() {
    initRandomColors(PlayedLevel());
    ArcadeLevelLayer::setScene();
    furtherBubblesChanges();
}

void LionTutorialLevelLayer::StartPlay(int level) {
    // Leaves overlays and queued colours untouched while the board moves.
    if (m_boardMoving) return;
    clearTutorialOverlays();
    m_scriptedColors.clear();
    initRandomColors(level);
    ArcadeLevelLayer::StartPlay(level);
    furtherBubblesChanges();
}
