/*
 * Sends banner, rating and interstitial requests to the activity through the Java bridge and lets
 * the game continue once an interstitial has closed. The closing notice comes from a Java thread,
 * so it does no more than raise an atomic flag. A scheduled check consumes that flag and runs the
 * stored callback on the engine's side.
 */
#include "services/AdmobHelper.h"

#include <jni.h>

#include "app/Singleton.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Scheduler.h"
#include "engine/UserDefault.h"
#include "services/JavaBridge.h"
#include "services/RazuzezEvuder.h"

namespace {

void callJava(const char* method) {
    JavaBridge::getInstance()->callVoid(AdmobHelper::kNativeActivityClassName, method, "()V");
}

bool didBuy() { return engine::UserDefault::getInstance()->getBoolForKey("did_buy", false); }

}  // namespace

std::atomic<bool> AdmobHelper::s_adChanged{false};

AdmobHelper* AdmobHelper::getInstance() {
    return Singleton<AdmobHelper>::get([] { return new AdmobHelper(); });
}

void AdmobHelper::resetInstance() {
    // A flag left raised would end the next instance's first interstitial wait at once.
    s_adChanged = false;
    Singleton<AdmobHelper>::reset();
}

void AdmobHelper::showAds() {
    if (!didBuy()) callJava("showAdPopup");
}

void AdmobHelper::removeAds() { callJava("removeAds"); }

void AdmobHelper::hideAd() { callJava("hideAdPopup"); }

int AdmobHelper::getBannerHeight() {
    const bool bought = didBuy();
    engine::log(engine::LogLevel::Debug, "AdmobHelper", "did_buy %s", bought ? "true" : "fasle");
    if (bought) return 0;
    return JavaBridge::getInstance()->callInt(kNativeActivityClassName, "getBannerHeight", "()I");
}

void AdmobHelper::loadFullScreenAdPopup() { callJava("loadFullScreenAdPopup"); }

void AdmobHelper::rateUsClicked() { callJava("rateUsClicked"); }

void AdmobHelper::moreGamesClicked() { callJava("moreGamesClicked"); }

void AdmobHelper::showFullScreenAdPopup(const std::function<void()>& callback) {
    // The director's time never goes back, unlike the wall clock.
    const long now = static_cast<long>(engine::Director::getInstance()->getTotalTime());
    const bool first = m_firstCall;
    m_firstCall = false;
    // The first call skips the spacing test, since m_lastInterstitial is still 0 then. With the
    // last one at 200, a request at 289 is skipped (89 <= 89) and one at 290 goes on.
    if ((!first && now - m_lastInterstitial <= kInterstitialSpacing) ||
        !RazuzezEvuder::getInstance()->buHasInternetConnection()) {
        if (callback) callback();
        return;
    }
    // Skipped and offline requests have returned by now, so they do not restart the spacing.
    m_lastInterstitial = now;
    if (didBuy()) {
        if (callback) callback();
        return;
    }
    showInterstitial(callback);
}

void AdmobHelper::showInterstitial(const std::function<void()>& callback) {
    m_callback = callback;
    engine::Scheduler::getInstance().schedule(this, engine::toSelector(&AdmobHelper::CheckAdStatusFinished), 0.f,
                                              engine::Scheduler::kRepeatForever, 0.f, false);
    callJava("showFullScreenAdPopup");
}

void AdmobHelper::CheckAdStatusFinished(float) {
    // Reads and clears the flag in one atomic step, so one notice cannot be consumed twice.
    if (!s_adChanged.exchange(false)) return;
    engine::Scheduler::getInstance().unschedule(this, engine::toSelector(&AdmobHelper::CheckAdStatusFinished));
    // Moved out, with the check already unscheduled, so that the callback may itself start another
    // interstitial without its new state being wiped.
    std::function<void()> callback = std::move(m_callback);
    m_callback = nullptr;
    if (callback) callback();
}

// JNI finds this function by its name, which spells out the Java package, class and method;
// renaming any of them breaks the link.
extern "C" JNIEXPORT void JNICALL Java_plinkora_JubravaActivity_callBackAdFinished(JNIEnv*, jclass) {
    engine::log(engine::LogLevel::Info, "AdmobHelper", "interstitial closed");
    AdmobHelper::adFinished();
}
