/*
 * Runs the frame loop and owns the scene stack. runWithScene, replaceScene, pushScene and popScene
 * only note the next scene; mainLoop makes the switch after that frame's tasks, events, timers and
 * actions, so a callback can ask for a new scene while the current one is still in use. end
 * likewise only sets a flag, and the next frame step to see it purges the scenes.
 */
#include "engine/Director.h"

#include "engine/ActionManager.h"
#include "engine/ArmatureDataManager.h"
#include "engine/AutoreleasePool.h"
#include "engine/EventDispatcher.h"
#include "engine/GLView.h"
#include "engine/HttpClient.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"
#include "engine/Singleton.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TaskQueue.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"
#include "engine/TransitionScene.h"
#include "engine/UserDefault.h"

namespace engine {
Director* Director::getInstance() {
    return Singleton<Director>::get([] { return new Director(); });
}

void Director::resetInstance() {
    // Scene callbacks may ask for the director, so they run while this one is still installed.
    if (Director* director = Singleton<Director>::current()) director->purge();
    Singleton<Director>::reset();
    // Before the queue is cleared: joining the loader and HTTP threads ends their posts.
    SpriteFrameCache::resetInstance();
    ArmatureDataManager::resetInstance();
    TextureCache::resetInstance();
    HttpClient::resetInstance();
    Texture2D::setDefaultAlphaPixelFormat(PixelFormat::RGBA8888);
    Scheduler::getInstance().reset();
    ActionManager::getInstance().reset();
    EventDispatcher::getInstance().reset();
    TaskQueue::getInstance().clear();
    // Comes last, to release what the steps above may have autoreleased.
    AutoreleasePool::getInstance().drain();
}

Director::Director() { _view = GLView::create("headless", Size(kDefaultWidth, kDefaultHeight)); }

void Director::setOpenGLView(GLView* view) {
    ENGINE_CHECK(view, "setOpenGLView of null");
    if (view) _view = view;
}

Size Director::getWinSize() const { return _view->getFrameSize(); }

// Until setVisibleRect is called, the visible area is the whole window and follows a change of
// view.
Size Director::getVisibleSize() const { return _hasVisibleRect ? _visibleSize : getWinSize(); }

Vec2 Director::getVisibleOrigin() const { return _hasVisibleRect ? _visibleOrigin : Vec2(); }

void Director::setVisibleRect(const Vec2& origin, const Size& size) {
    _hasVisibleRect = true;
    _visibleOrigin = origin;
    _visibleSize = size;
}

void Director::runWithScene(Scene* scene) {
    ENGINE_CHECK(scene, "runWithScene of null");
    ENGINE_CHECK(!_runningScene && _sceneStack.empty(), "runWithScene while a scene runs");
    if (!scene) return;
    _sceneStack.emplace_back(scene);
    _nextScene = scene;
    // Lets a director that had ended run again.
    _ended = false;
}

void Director::replaceScene(Scene* scene) {
    ENGINE_CHECK(scene, "replaceScene of null");
    if (!scene) return;
    if (_sceneStack.empty()) {
        runWithScene(scene);
        return;
    }
    // The stack lets go of the old scene here, but _runningScene holds it until the switch.
    _sceneStack.back() = scene;
    _nextScene = scene;
    _sendCleanupToScene = true;
}

void Director::pushScene(Scene* scene) {
    ENGINE_CHECK(scene, "pushScene of null");
    if (!scene) return;
    _sceneStack.emplace_back(scene);
    _nextScene = scene;
    // The covered scene stays on the stack and will return, so it exits without cleanup.
    _sendCleanupToScene = false;
}

void Director::popScene() {
    ENGINE_CHECK(!_sceneStack.empty(), "popScene with no scene");
    if (_sceneStack.empty()) return;
    _sceneStack.pop_back();
    if (_sceneStack.empty()) {
        // With no scene to go back to, the last one keeps running until mainLoop purges it.
        end();
        return;
    }
    _nextScene = _sceneStack.back();
    _sendCleanupToScene = true;
}

void Director::end() { _ended = true; }

void Director::setNextScene() {
    // Both kinds are read before the pointers change below. From scene A through transition T to
    // B, A gets no exit calls here when T starts, and B gets no enter calls when T ends.
    const bool runningIsTransition = dynamic_cast<TransitionScene*>(_runningScene.get()) != nullptr;
    const bool nextIsTransition = dynamic_cast<TransitionScene*>(_nextScene.get()) != nullptr;
    // A transition takes care of the outgoing scene itself.
    if (_runningScene && !nextIsTransition) {
        _runningScene->onExitTransitionDidStart();
        _runningScene->onExit();
        if (_sendCleanupToScene) _runningScene->cleanup();
    }
    _runningScene = _nextScene;
    _nextScene.reset();
    // The scene a transition brought in has entered already.
    if (_runningScene && !runningIsTransition) {
        _runningScene->onEnter();
        _runningScene->onEnterTransitionDidFinish();
    }
}

void Director::purge() {
    // A second purge finds no running scene, so the exit calls are not sent twice.
    if (_runningScene) {
        _runningScene->onExitTransitionDidStart();
        _runningScene->onExit();
        _runningScene->cleanup();
    }
    _runningScene.reset();
    _nextScene.reset();
    _sceneStack.clear();
    _ended = true;
}

void Director::mainLoop(float dt) {
    // While not animating, total time stands still too, and with it the virtual clock. After an
    // end, frames stop once no scene is running or waiting.
    if (!_animating || (_ended && !_runningScene && !_nextScene)) return;
    _deltaTime = dt;
    _totalTime += dt;
    ++_frames;
    // What the frame flushes is written by the store's own thread: no frame waits for the disk.
    UserDefault::FrameScope storeFrame;

    // Work handed over by other threads runs first, so its results are there for this frame's
    // events and timers.
    TaskQueue::getInstance().runPending();
    EventDispatcher::getInstance().dispatchQueued();
    Scheduler::getInstance().update(dt);
    ActionManager::getInstance().update(dt);
    // An end wins over a scene change asked for in the same frame.
    if (_ended) {
        purge();
    } else if (_nextScene) {
        setNextScene();
    }
    // Cleared even when nothing is drawn, so no commands of an earlier frame remain.
    _frameRecorder.clear();
    if (_runningScene && (_walksUnseenFrames || DrawRecorder::getBackend())) _frameRecorder.drawTree(_runningScene.get());
    // An object autoreleased during the frame dies here unless something retained it.
    AutoreleasePool::getInstance().drain();
}

}  // namespace engine
