#pragma once
// The level scene in which every level is played: the arcade scene, with the first two bubbles of
// levels 3, 13 and 44 in the colour of the level's featured bubbles, and level 44's bottom bubble
// slimed once the board is filled.
#include <deque>

#include "scenes/level/ArcadeLevelLayer.h"

class LionTutorialLevelLayer : public ArcadeLevelLayer {
public:
    // A queued draw without a script.
    static constexpr int kNoScript = -10;

    static LionTutorialLevelLayer* create(const SExtraArcadePowerups& powerups);
    static engine::Scene* createScene(const SExtraArcadePowerups& powerups);
    static void PreloadCaching() {}
    // The map starts every level in this scene, and the loading scene preloads what it draws.
    static void RegisterWithFrontEnd();

    // The scripted layout colour of the next draw, as this play's level shuffled it; else a colour
    // still on the board.
    int GetNewColor() override;
    bool IsRandomGift(int) override { return false; }
    void Wakeup() override {}
    void setScene() override;
    void newGameButtonClicked(engine::Ref* sender) override;

    const std::deque<int>& GetScriptedColors() const { return m_scriptedColors; }

    LionTutorialLevelLayer() = default;
    ~LionTutorialLevelLayer() override;

private:
    void initRandomColors();
    void furtherBubblesChanges();

    std::deque<int> m_scriptedColors;
};
