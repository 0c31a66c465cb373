/*
 * Keeps the notifications switch in UserDefault and passes clearing and scheduling on to static
 * Java methods through JavaBridge. The switch is only stored here: scheduling does not look at it,
 * so a caller that wants to respect it must ask first.
 */
#include "services/Notifications.h"

#include "app/Singleton.h"
#include "engine/UserDefault.h"
#include "services/JavaBridge.h"

namespace {
constexpr const char* kClass = "plinkora/Notifications";
}

Notifications* Notifications::getInstance() {
    return Singleton<Notifications>::get([] { return new Notifications(); });
}

void Notifications::resetInstance() { Singleton<Notifications>::reset(); }

bool Notifications::GetNotificationsStatus() const {
    // A player who has not touched the switch yet counts as switched on.
    return engine::UserDefault::getInstance()->getBoolForKey(kStatusKey, true);
}

void Notifications::SetNotificationsStatus(bool on) {
    engine::UserDefault::getInstance()->setBoolForKey(kStatusKey, on);
    engine::UserDefault::getInstance()->flush();
}

void Notifications::ClearAllNotifications() {
    JavaBridge::getInstance()->callVoid(kClass, "ClearAllNotifications", "()V");
}

void Notifications::ScheduleNotification(int seconds, const char* title, const char* text) {
    JavaBridge::getInstance()->callVoid(kClass, "ScheduleNotification", "(ILjava/lang/String;Ljava/lang/String;)V",
                                        {seconds, JavaBridge::text(title), JavaBridge::text(text)});
}

void Notifications::SetLifeNotification() {}

void Notifications::AskPermission() {}
