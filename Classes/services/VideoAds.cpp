/*
 * Plays videos through static Java methods and brings their end back to the registered observers.
 * Show starts a per-frame poll, the JNI function at the bottom posts the skipped flag into the
 * static s_finished, and CheckAdStatusChanged takes it, stops the poll and tells the observers.
 */
#include "services/VideoAds.h"

#include <jni.h>

#include <algorithm>

#include "app/Singleton.h"
#include "engine/Log.h"
#include "engine/Scheduler.h"
#include "services/JavaBridge.h"
#include "services/RazuzezEvuder.h"

namespace {

constexpr const char* kClass = "plinkora/VideoAds";

}  // namespace

JavaHandoff<bool> VideoAds::s_finished;

VideoAds* VideoAds::getInstance() {
    return Singleton<VideoAds>::get([] { return new VideoAds(); });
}

void VideoAds::resetInstance() {
    // The handoff is static and outlives the instance, so without this an old end would reach the
    // next instance's poll.
    s_finished.clear();
    Singleton<VideoAds>::reset();
}

bool VideoAds::canShow() {
    if (!RazuzezEvuder::getInstance()->buHasInternetConnection()) return false;
    return JavaBridge::getInstance()->callBool(kClass, "canShow", "()Z");
}

void VideoAds::Show(const char* zone) {
    engine::Scheduler::getInstance().schedule(this, engine::toSelector(&VideoAds::CheckAdStatusChanged), 0.f,
                                              engine::Scheduler::kRepeatForever, 0.f, false);
    JavaBridge::getInstance()->callVoid(kClass, "Show", "(Ljava/lang/String;)V", {JavaBridge::text(zone)});
}

void VideoAds::Hide() { JavaBridge::getInstance()->callVoid(kClass, "Hide", "()V"); }

void VideoAds::AddObserver(IVideoAdsObserver* observer) {
    // A second add of the same pointer is ignored, so one ended video calls an observer once.
    if (std::find(m_observers.begin(), m_observers.end(), observer) == m_observers.end()) {
        m_observers.push_back(observer);
    }
}

void VideoAds::RemoveObserver(IVideoAdsObserver* observer) {
    auto it = std::find(m_observers.begin(), m_observers.end(), observer);
    if (it != m_observers.end()) m_observers.erase(it);
}

void VideoAds::CheckAdStatusChanged(float) {
    const std::optional<bool> skipped = s_finished.take();
    // An empty optional means no end was posted yet; a posted false still counts as an end.
    if (!skipped) return;
    // Stopped before the observers run, so one that calls Show again keeps its new poll.
    engine::Scheduler::getInstance().unschedule(this, engine::toSelector(&VideoAds::CheckAdStatusChanged));
    // The Java side does not say which zone the video played in.
    const std::vector<IVideoAdsObserver*> observers = m_observers;
    // Walking the copy lets an observer add or remove entries during its call.
    for (IVideoAdsObserver* observer : observers) observer->VideoAdCompleted("", *skipped);
}

extern "C" JNIEXPORT void JNICALL Java_plinkora_VideoAds_callBackVideoFinished(JNIEnv*, jclass, jint,
                                                                               jboolean skipped) {
    engine::log(engine::LogLevel::Info, "VideoAds", "video finished, skipped: %d", skipped ? 1 : 0);
    VideoAds::videoFinished(skipped != JNI_FALSE);
}
