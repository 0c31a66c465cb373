#pragma once
// Told when a rewarded video has finished, on the main thread. Observers may remove themselves
// while being told.
class IVideoAdsObserver {
public:
    virtual void VideoAdCompleted(const char* zone, bool skipped) = 0;

protected:
    ~IVideoAdsObserver() = default;
};
