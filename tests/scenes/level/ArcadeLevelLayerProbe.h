#pragma once
// What the tests read of the arcade level scene that it never needs to tell anyone: a view over
// one scene, made where a test asks (`ArcadeLevelLayerProbe(*scene).getX()`).
#include "scenes/level/ArcadeLevelLayer.h"

class ArcadeLevelLayerProbe {
public:
    explicit ArcadeLevelLayerProbe(const ArcadeLevelLayer& scene) : m(scene) {}

    EOnGameEndReason GetEndReason() const { return m.m_play->m_endReason; }
    engine::ProgressTimer* GetStarBar() const { return m.m_stars.GetFill(); }
    bool IsTouchRefused() const { return m.m_touchRefused; }
    int GetVideosWatched() const { return m.m_play->m_videosWatched; }
    const GiftsManager& GetGifts() const { return m.m_gifts; }
    bool HasCountdownShown() const { return m.m_countdownShown; }
    const engine::Color3B& GetAimColor() const { return m.m_aimColor; }

private:
    const ArcadeLevelLayer& m;
};
