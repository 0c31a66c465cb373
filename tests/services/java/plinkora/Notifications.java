package plinkora;

import bubbles.testing.Calls;

public class Notifications {
    public static void ClearAllNotifications() {
        Calls.add("Notifications.ClearAllNotifications");
    }

    public static void ScheduleNotification(int seconds, String title, String text) {
        Calls.add("Notifications.ScheduleNotification " + seconds + "|" + title + "|" + text);
    }
}
