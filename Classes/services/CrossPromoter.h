#pragma once
// The bridge to the Java cross-promotion library (com/quendor/crosspromotion/CrossPromotionBridge):
// asks for the promotion of a unit, turns the images it sends as bytes into sprites, and reports
// what the player does with a promotion. A missing Java method makes an operation do nothing and
// answer false.
#include <string>
#include <vector>

#include "services/SPromotionalAd.h"
#include "services/SVersionUpdateData.h"

class CrossPromoter {
public:
    static CrossPromoter* getInstance();
    // Tests: the next getInstance() makes a fresh one.
    static void resetInstance();

    bool hasAdForUnit(const char* unit);
    // True when an ad sprite was made.
    bool adForUnit(const char* unit, bool flag, SPromotionalAd& ad);
    // The promotion for a game returning to the foreground ("paused"); true when an ad sprite was made.
    bool gameResumed(bool flag, SPromotionalAd& ad);
    void openLink(const SPromotionalAd& ad);
    void adShown(const SPromotionalAd& ad);
    void adDissmissed();
    void adClicked(const SPromotionalAd& ad);
    bool showButtonAd(const SPromotionalAd& ad);
    void setPromotionalAdsEnabled(bool enabled);
    bool getPromotionalAdsEnabled();
    void extraDelay();
    // True when Java gave the data.
    bool getVersionUpdateData(SVersionUpdateData& data);

private:
    CrossPromoter() = default;
    void report(const char* method, const SPromotionalAd& ad);
};
