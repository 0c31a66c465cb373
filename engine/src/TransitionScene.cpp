/*
 * Runs a timed change from the running scene to an incoming one, as a scene of its own that draws
 * both. onEnter turns events off and enters the incoming scene, update turns elapsed time into a t
 * from 0 to 1 for onProgress, which subclasses override, and finish restores both scenes and hands
 * the incoming one to the director. onExit turns events on again and completes the two scenes'
 * exit and entry.
 */
#include "engine/TransitionScene.h"

#include <algorithm>

#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Log.h"

namespace engine {

TransitionScene* TransitionScene::create(float duration, Scene* incoming) {
    return createObject<TransitionScene>(duration, incoming);
}

bool TransitionScene::init(float duration, Scene* incoming) {
    ENGINE_CHECK(incoming, "a transition needs an incoming scene");
    if (!incoming || !Scene::init()) return false;
    // A negative duration counts as 0, which makes the first update finish the transition.
    _duration = std::max(0.f, duration);
    _inScene = incoming;
    _outScene = Director::getInstance()->getRunningScene();
    ENGINE_CHECK(_outScene != incoming, "a transition into the running scene");
    return _outScene != incoming;
}

void TransitionScene::onEnter() {
    Scene::onEnter();
    // Kept for cleanup, which needs the director's answer as it was on entry.
    _cleanupOutScene = Director::getInstance()->isSendCleanupToScene();
    EventDispatcher::getInstance().setEnabled(false);
    if (_outScene) _outScene->onExitTransitionDidStart();
    _inScene->onEnter();
    _elapsed = 0.0;
    onProgress(0.f);
    scheduleUpdate();
}

void TransitionScene::update(float dt) {
    if (_finished) return;
    _elapsed += dt;
    // With a duration of 2, 0.5 seconds gives 0.25. The cap keeps a long last frame from passing
    // 1, and a zero duration skips the division.
    const float t = _duration > 0.f ? static_cast<float>(std::min(1.0, _elapsed / _duration)) : 1.f;
    onProgress(t);
    if (t >= 1.f) finish();
}

void TransitionScene::finish() {
    if (_finished) return;
    // Set before the director is called, so that a further update or finish does nothing.
    _finished = true;
    unscheduleUpdate();
    // Undoes what onProgress overrides may have left on either scene, so that both can be shown
    // again normally.
    _inScene->setVisible(true);
    _inScene->setPosition(Vec2());
    _inScene->setScale(1.f);
    if (_outScene) {
        _outScene->setVisible(false);
        _outScene->setPosition(Vec2());
        _outScene->setScale(1.f);
    }
    Director::getInstance()->replaceScene(_inScene.get());
}

void TransitionScene::onExit() {
    Scene::onExit();
    EventDispatcher::getInstance().setEnabled(true);
    if (_outScene) _outScene->onExit();
    _inScene->onEnterTransitionDidFinish();
}

void TransitionScene::cleanup() {
    Scene::cleanup();
    // A scene left by a push stays on the director's stack and keeps its actions.
    if (_outScene && _cleanupOutScene) _outScene->cleanup();
}

void TransitionScene::onProgress(float) {}

void TransitionScene::visit(const std::function<void(Node*)>& drawVisitor) {
    // The incoming scene is visited after the outgoing one, and this scene's own children, such as
    // a fade's overlay, come last.
    if (_outScene) _outScene->visit(drawVisitor);
    _inScene->visit(drawVisitor);
    Scene::visit(drawVisitor);
}

}  // namespace engine
