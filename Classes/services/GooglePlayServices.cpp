/*
 * Passes achievements, levels, events and screen requests on to one Java class without waiting for
 * a result. The quest check is a round trip instead: checkNewQuests stores the callback, schedules
 * a per-frame check and asks Java, whose answer arrives through the JNI function at the end and is
 * posted to a static slot. The per-frame check finds it there, stops the schedule and runs the
 * callback.
 */
#include "services/GooglePlayServices.h"

#include <jni.h>

#include "app/Singleton.h"
#include "engine/Log.h"
#include "engine/Scheduler.h"
#include "engine/UserDefault.h"
#include "services/JavaBridge.h"

namespace {

constexpr const char* kClass = "plinkora/GooglePlayServices";

void callJava(const char* method, const char* signature, std::vector<JavaArg> args = {}) {
    JavaBridge::getInstance()->callVoid(kClass, method, signature, std::move(args));
}

}  // namespace

JavaHandoff<bool> GooglePlayServices::s_questsChanged;

GooglePlayServices* GooglePlayServices::getInstance() {
    return Singleton<GooglePlayServices>::get([] { return new GooglePlayServices(); });
}

void GooglePlayServices::resetInstance() {
    // The slot is static and outlives the instance, so an old answer would otherwise reach the
    // next instance's first check.
    s_questsChanged.clear();
    Singleton<GooglePlayServices>::reset();
}

void GooglePlayServices::connnect() {
    engine::UserDefault* store = engine::UserDefault::getInstance();
    // A missing key reads as true, so a fresh installation counts as the first time.
    if (!store->getBoolForKey(kFirstConnectKey, true)) return;
    // Cleared before Java is called, whatever the outcome of the sign-in, so later calls return
    // early.
    store->setBoolForKey(kFirstConnectKey, false);
    callJava("connect", "()V");
}

void GooglePlayServices::publishAchievement(EAchievementType achievement) {
    // The enum's number itself crosses to Java, so both sides must agree on the values.
    callJava("submitAchievement", "(I)V", {static_cast<int>(achievement)});
}

void GooglePlayServices::publishIncreamentAchievement(EAchievementType achievement, int steps) {
    callJava("submitAchieveProgress", "(II)V", {static_cast<int>(achievement), steps});
}

void GooglePlayServices::submitLevelForLeaderboard(int level) { callJava("submitLvl", "(I)V", {level}); }

void GooglePlayServices::publishEvent(EGoogleEventType event, int count) {
    callJava("submitEvent", "(II)V", {static_cast<int>(event), count});
}

void GooglePlayServices::showAchievements() { callJava("showAchievements", "()V"); }

void GooglePlayServices::showLeaderBoard() { callJava("showLeaderBoard", "()V"); }

void GooglePlayServices::showQuests() { callJava("showQuests", "()V"); }

void GooglePlayServices::checkNewQuests(std::function<void(bool)> callback) {
    // There is room for one callback: a second call before the answer replaces the first one's.
    m_questsCallback = std::move(callback);
    engine::Scheduler::getInstance().schedule(this, engine::toSelector(&GooglePlayServices::CheckQuestsChanged), 0.f,
                                              engine::Scheduler::kRepeatForever, 0.f, false);
    callJava("checkQuests", "()V");
}

void GooglePlayServices::CheckQuestsChanged(float) {
    const std::optional<bool> succeeded = s_questsChanged.take();
    // No answer yet: the schedule stays and the next frame looks again.
    if (!succeeded) return;
    engine::Scheduler::getInstance().unschedule(this, engine::toSelector(&GooglePlayServices::CheckQuestsChanged));
    // Runs a copy, after unscheduling, because the callback may call checkNewQuests again. That
    // would overwrite the member while it runs, and unscheduling afterwards would cancel the new
    // check.
    if (std::function<void(bool)> callback = m_questsCallback) callback(*succeeded);
}

int GooglePlayServices::getCompetedQuestsPrize() {
    return JavaBridge::getInstance()->callInt(kClass, "getPrizeCount", "()I");
}

// Touches only the slot, not the instance or the scheduler, since it is called on a Java thread.
void GooglePlayServices::questsLoaded(bool success) { s_questsChanged.post(success); }

// Java finds this function by its name, which spells out package, class and method; renaming any
// of them on one side breaks the link.
extern "C" JNIEXPORT void JNICALL Java_plinkora_GooglePlayServices_callBackLoadQuests(JNIEnv*, jclass,
                                                                                      jboolean success) {
    engine::log(engine::LogLevel::Info, "GooglePlayServices", "quests loaded: %d", success ? 1 : 0);
    GooglePlayServices::questsLoaded(success != JNI_FALSE);
}
