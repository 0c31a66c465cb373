#pragma once

class AdmobHelper {
public:
    static AdmobHelper* getInstance();
    // Height in points of the banner ad at the bottom of the screen; 0 while none shows.
    int GetBannerHeight() const;
};
