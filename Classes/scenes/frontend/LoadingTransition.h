#pragma once
// A change of scene behind a theatre curtain: the curtain, its valance, two ropes and a loading
// sign drop while the screen darkens; with the curtain closed the incoming scene is built (after a
// full-screen ad when asked for), then the curtain rises and the transition ends, running its
// callback once. Its own timeline decides when it ends, not the duration handed to the base.
#include "engine/CallFunc.h"
#include "engine/LayerColor.h"
#include "engine/RefPtr.h"
#include "engine/Sprite.h"
#include "engine/TransitionScene.h"

class LoadingTransition : public engine::TransitionScene {
public:
    // The curtain is closed and the incoming scene built at this time after the start.
    static constexpr float kClosedAt = 1.2f;
    static constexpr float kOpenFor = 1.2f;
    static constexpr int kFirstLevelWithAd = 3;

    // `level`: the number of the level the incoming scene plays, which decides whether an ad may come.
    static LoadingTransition* create(float duration, engine::Scene* incoming, bool showAd, int level);
    // Run once when the transition has finished; a later call replaces an earlier callback.
    void SetCallback(engine::CallFunc* callback);

    void onEnter() override;
    void update(float dt) override;
    void finish() override;
    void loaded(float dt);
    void finished(float dt);

    engine::Sprite* getCurtain() const { return m_curtain; }
    engine::LayerColor* getDarkLayer() const { return m_darkLayer; }

private:
    engine::RefPtr<engine::CallFunc> m_finishCallback;
    engine::LayerColor* m_darkLayer = nullptr;
    engine::Sprite* m_loadingSign = nullptr;
    engine::Sprite* m_curtainTop = nullptr;
    engine::Sprite* m_ropeLeft = nullptr;
    engine::Sprite* m_ropeRight = nullptr;
    engine::Sprite* m_curtain = nullptr;
    bool m_showAd = false;
    int m_level = 0;
    bool m_loaded = false;
};
