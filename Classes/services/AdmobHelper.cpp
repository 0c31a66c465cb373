#include "services/AdmobHelper.h"

AdmobHelper* AdmobHelper::getInstance() {
    static AdmobHelper instance;
    return &instance;
}

// No banner until the ad service reports the height of the one it shows.
int AdmobHelper::GetBannerHeight() const { return 0; }
