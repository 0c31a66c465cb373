/*
 * Members are built first, so the store is in place before the log is silenced, the frames are
 * installed and the new scene gets its first step.
 */
#include "HeadlessGame.h"

#include "BubbleFrames.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Scene.h"

HeadlessGame::HeadlessGame() {
    engine::setLogSink([](const engine::LogLine&) {});
    BubbleFrames::install();
    engine::Director::getInstance()->runWithScene(engine::Scene::create());
    m_runner.step();
}

HeadlessGame::~HeadlessGame() { engine::setLogSink({}); }
