#include "services/AdmobHelper.h"

AdmobHelper* AdmobHelper::getInstance() {
    static AdmobHelper instance;
    return &instance;
}

// The ad service fills this in with its banner's height; until then no banner shows.
int AdmobHelper::GetBannerHeight() const { return 0; }
