#include "services/CrossPromoter.h"

CrossPromoter* CrossPromoter::getInstance() {
    static CrossPromoter* instance = new CrossPromoter();
    return instance;
}

bool CrossPromoter::hasAdForUnit(const char*) { return false; }

bool CrossPromoter::adForUnit(const char*, bool, SPromotionalAd& ad) {
    ad.adSprite = nullptr;
    ad.buttonSprite = nullptr;
    return false;
}

bool CrossPromoter::gameResumed(bool, SPromotionalAd& ad) {
    ad.adSprite = nullptr;
    ad.unit = "paused";
    return false;
}
