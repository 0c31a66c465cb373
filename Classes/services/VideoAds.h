#pragma once
// Rewarded videos through the Java class plinkora/VideoAds. The end of a video arrives on a Java
// thread and reaches the observers on the main thread through the per-frame check.
#include <vector>

#include "engine/Ref.h"
#include "services/IVideoAdsObserver.h"
#include "services/JavaHandoff.h"

class VideoAds : public engine::Ref {
public:
    static VideoAds* getInstance();
    // Tests: drops the instance, its schedule, its observers and any end not yet delivered.
    static void resetInstance();

    // False when offline or when Java cannot tell.
    bool canShow();
    void Show(const char* zone);
    void Hide();
    void AddObserver(IVideoAdsObserver* observer);
    void RemoveObserver(IVideoAdsObserver* observer);
    void CheckAdStatusChanged(float dt);

    // Java threads: a video has ended.
    static void videoFinished(bool skipped) { s_finished.post(skipped); }

private:
    VideoAds() = default;

    std::vector<IVideoAdsObserver*> m_observers;
    static JavaHandoff<bool> s_finished;
};
