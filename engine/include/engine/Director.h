#pragma once
// Runs the scenes and the frame loop. One frame, in this order:
//   1. completions posted to the main-thread queue, then queued input events;
//   2. per-frame updates and timers;
//   3. actions;
//   4. a pending scene change, then drawing (headless: a walk of the tree);
//   5. the autorelease pool is drained.
// A scene passed to runWithScene/replaceScene/pushScene/popScene takes over in step 4 of the next frame.
#include <cstddef>
#include <vector>

#include "engine/DrawRecorder.h"
#include "engine/Geometry.h"
#include "engine/RefPtr.h"

namespace engine {

class GLView;
class Scene;

class Director {
public:
    static constexpr float kDefaultFrameTime = 1.f / 60.f;
    static constexpr float kDefaultWidth = 720.f;
    static constexpr float kDefaultHeight = 1280.f;

    static Director* getInstance();
    // Tests: ends the running scenes and resets the sprite-frame and texture caches, the HTTP client,
    // the default pixel format, scheduler, actions, input, queue and pool.
    static void resetInstance();

    void setOpenGLView(GLView* view);
    GLView* getOpenGLView() const { return _view.get(); }
    Size getWinSize() const;
    // Equal to the window unless a visible area is set (as a notched or letterboxed screen would).
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    void setVisibleRect(const Vec2& origin, const Size& size);

    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene);
    void pushScene(Scene* scene);
    void popScene();
    void end();
    // The scene on screen; during a transition, the transition scene.
    Scene* getRunningScene() const { return _runningScene.get(); }
    bool isSendCleanupToScene() const { return _sendCleanupToScene; }
    size_t getSceneStackSize() const { return _sceneStack.size(); }

    // While stopped, frames do not tick.
    void stopAnimation() { _animating = false; }
    void startAnimation() { _animating = true; }
    bool isAnimating() const { return _animating; }
    bool isEnded() const { return _ended; }

    // Runs one frame of `dt` seconds.
    void mainLoop(float dt);
    float getDeltaTime() const { return _deltaTime; }
    // Seconds of virtual time ticked so far.
    double getTotalTime() const { return _totalTime; }
    unsigned long getFrameCount() const { return _frames; }
    // What the last frame drew.
    const DrawRecorder& getFrameRecorder() const { return _frameRecorder; }
    // Off: while no drawing back-end is installed the frames are not walked, and the frame
    // recorder stays empty; for headless play that nobody looks at. Every update, action and
    // callback runs as before. On by default.
    void setWalksUnseenFrames(bool walks) { _walksUnseenFrames = walks; }
    bool walksUnseenFrames() const { return _walksUnseenFrames; }

private:
    Director();
    void setNextScene();
    void purge();

    RefPtr<GLView> _view;
    bool _hasVisibleRect = false;
    Vec2 _visibleOrigin;
    Size _visibleSize;

    RefPtr<Scene> _runningScene;
    RefPtr<Scene> _nextScene;
    std::vector<RefPtr<Scene>> _sceneStack;
    bool _sendCleanupToScene = false;

    bool _animating = true;
    bool _ended = false;
    float _deltaTime = 0.f;
    double _totalTime = 0.0;
    unsigned long _frames = 0;
    DrawRecorder _frameRecorder;
    bool _walksUnseenFrames = true;
};

}  // namespace engine
