#pragma once
// The tutorial's dimming overlay: the whole window darkened, with a spotlight ("highlight.png",
// drawn additively so it brightens what lies under it) pulsing on the point a step is about. It
// takes no touches of its own: the scene turns its touches off while a step is being shown.
#include <functional>

#include "engine/LayerColor.h"
#include "engine/RefPtr.h"
#include "engine/Sprite.h"

class HighlightLayer : public engine::LayerColor {
public:
    static constexpr const char* kSpotImage = "highlight.png";
    // The dim's opacity once the layer is in, and the time it fades in or out.
    static constexpr uint8_t kDimOpacity = 160;
    static constexpr float kFadeSeconds = 0.3f;
    // The spotlight grows by this factor and back, each way in kPulseSeconds, for as long as it shows.
    static constexpr float kPulseScale = 1.15f;
    static constexpr float kPulseSeconds = 0.6f;
    // The tag of the spotlight's pulse, so that a new spot restarts it.
    static constexpr int kPulseTag = 7301;

    // Window-sized, transparent and hidden until Show.
    static HighlightLayer* create();
    bool init() override;

    // The spotlight on `at` (in this layer's space), stretched to `size` (a row gets a strip of
    // light); a shown layer's pulse starts again from that size.
    void SetSpot(const engine::Vec2& at, const engine::Size& size);
    // Fades the dim in after `delay` seconds, the spotlight pulsing; `shown` runs once it is in.
    void Show(float delay, const std::function<void()>& shown);
    // Fades the dim and the spotlight out (or, `atOnce`, takes them away) and hides the layer; a Show
    // still waiting is dropped.
    void Hide(bool atOnce = false);
    bool IsShowing() const { return m_showing; }

    engine::Sprite* GetSpot() const { return m_spot.get(); }
    // The spotlight's scales between pulses.
    float GetSpotScaleX() const { return m_spotScaleX; }
    float GetSpotScaleY() const { return m_spotScaleY; }

private:
    void pulse();

    engine::RefPtr<engine::Sprite> m_spot;
    float m_spotScaleX = 1.f;
    float m_spotScaleY = 1.f;
    bool m_showing = false;
};
