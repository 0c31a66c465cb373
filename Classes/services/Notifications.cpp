#include "services/Notifications.h"

#include "engine/UserDefault.h"

Notifications* Notifications::getInstance() {
    static Notifications* instance = new Notifications();
    return instance;
}

bool Notifications::GetNotificationsStatus() const {
    return engine::UserDefault::getInstance()->getBoolForKey("notif_status", true);
}

void Notifications::SetNotificationsStatus(bool on) {
    engine::UserDefault::getInstance()->setBoolForKey("notif_status", on);
    engine::UserDefault::getInstance()->flush();
}

void Notifications::ClearAllNotifications() {}
