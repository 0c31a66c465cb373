#pragma once
// A scene that shows the change from the running scene to a new one over a duration.
// At its start the outgoing scene gets onExitTransitionDidStart and the incoming scene onEnter; at its
// end the outgoing scene gets onExit (and clean-up on a replace) and the incoming one
// onEnterTransitionDidFinish. Touches are not delivered meanwhile.
#include "engine/RefPtr.h"
#include "engine/Scene.h"

namespace engine {

class TransitionScene : public Scene {
public:
    static TransitionScene* create(float duration, Scene* incoming);

    Scene* getInScene() const { return _inScene.get(); }
    Scene* getOutScene() const { return _outScene.get(); }
    float getDuration() const { return _duration; }

    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    void update(float dt) override;
    void visit(const std::function<void(Node*)>& drawVisitor) override;
    // Ends the transition: the incoming scene takes the director's place at the next frame.
    virtual void finish();
    using Scene::init;
    bool init(float duration, Scene* incoming);

protected:
    // t runs from 0 to 1 over the duration.
    virtual void onProgress(float t);

private:
    RefPtr<Scene> _inScene;
    RefPtr<Scene> _outScene;
    float _duration = 0.f;
    double _elapsed = 0.0;
    bool _finished = false;
    bool _cleanupOutScene = true;
};

}  // namespace engine
