#pragma once
// The banner and the full-screen interstitial of the app's activity (plinkora/JubravaActivity), and
// its rating and more-games actions. Interstitials are spaced out: one needs 90 s of the game's
// monotonic time since the last one recorded (the first request of a process needs none); all
// advertising stops once the player has bought ("did_buy").
#include <atomic>
#include <functional>

#include "engine/Ref.h"

class AdmobHelper : public engine::Ref {
public:
    static constexpr const char* kNativeActivityClassName = "plinkora/JubravaActivity";
    // Whole seconds after the last interstitial during which another one is skipped.
    static constexpr long kInterstitialSpacing = 89;

    static AdmobHelper* getInstance();
    // Tests: drops the instance, its schedule, the pending callback and the interstitial history.
    static void resetInstance();

    void showAds();
    void removeAds();
    void hideAd();
    // Height in points of the banner at the bottom of the screen; 0 once the player has bought.
    int getBannerHeight();
    void loadFullScreenAdPopup();
    void rateUsClicked();
    void moreGamesClicked();
    // The callback runs once: at once when no interstitial is due, else when it has closed.
    void showFullScreenAdPopup(const std::function<void()>& callback);
    void showInterstitial(const std::function<void()>& callback);
    void CheckAdStatusFinished(float dt);

    // Java threads: the interstitial has closed.
    static void adFinished() { s_adChanged = true; }

private:
    AdmobHelper() = default;

    std::function<void()> m_callback;
    // Seconds of the director's time at the last recorded interstitial.
    long m_lastInterstitial = 0;
    bool m_firstCall = true;
    static std::atomic<bool> s_adChanged;
};
