#pragma once
#include "services/SPromotionalAd.h"

// The bridge to the Java cross-promotion library. The Java bridge arrives with the platform
// services; until then there is never a promotion to show.
class CrossPromoter {
public:
    static CrossPromoter* getInstance();

    bool hasAdForUnit(const char* unit);
    bool adForUnit(const char* unit, bool flag, SPromotionalAd& ad);
    // The promotion for a game returning to the foreground; true when an ad sprite was made.
    bool gameResumed(bool flag, SPromotionalAd& ad);

private:
    CrossPromoter() = default;
};
