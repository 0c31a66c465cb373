#pragma once

// The notifications switch and the clearing of pending local notifications through the Java side.
// The Java bridge arrives with the platform services; until then the Java calls go nowhere.
class Notifications {
public:
    static Notifications* getInstance();

    bool GetNotificationsStatus() const;
    void SetNotificationsStatus(bool on);
    void ClearAllNotifications();

private:
    Notifications() = default;
};
