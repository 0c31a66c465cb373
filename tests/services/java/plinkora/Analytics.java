package plinkora;

import bubbles.testing.Calls;

public class Analytics {
    public static void setUser(String user) {
        Calls.add("Analytics.setUser " + user);
    }

    public static void trackScreen(String screen) {
        Calls.add("Analytics.trackScreen " + screen);
    }

    public static void trackEvent(String category, String action, String label, int value) {
        Calls.add("Analytics.trackEvent " + category + "|" + action + "|" + label + "|" + value);
    }

    public static void trackEvent(String category, String action, String label) {
        Calls.add("Analytics.trackEvent " + category + "|" + action + "|" + label);
    }
}
