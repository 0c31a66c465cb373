#pragma once
// Game UI tests: a running scene whose first child is a layer to put popups on, the layout
// fixtures of this folder on the search path, and button clicks heard while the sound flag is on.
#include <string>

#include "GameTest.h"
#include "engine/Layer.h"
#include "engine/Scene.h"

class UiTest : public GameTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The window point of a widget's centre.
    static engine::Vec2 centreOf(const engine::Node* node);

public:
    // The frames of the wooden coin counter ("mapui_wood_bg.png", "mapui_coin.png").
    static void InstallCoinCounterFrames();

protected:
    engine::Scene* scene = nullptr;
    engine::Layer* parent = nullptr;
};
