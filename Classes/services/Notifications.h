#pragma once
// The player's notifications switch ("notif_status") and the app's local notifications through the
// Java class plinkora/Notifications.
class Notifications {
public:
    static constexpr const char* kStatusKey = "notif_status";

    static Notifications* getInstance();
    // Tests: the next getInstance() makes a fresh one.
    static void resetInstance();

    bool GetNotificationsStatus() const;
    // Stores the switch and flushes the store.
    void SetNotificationsStatus(bool on);
    void ClearAllNotifications();
    void ScheduleNotification(int seconds, const char* title, const char* text);
    // No notification of lives exists: does nothing.
    void SetLifeNotification();
    // No permission is asked for: does nothing.
    void AskPermission();

private:
    Notifications() = default;
};
