#pragma once

// Forwards the analytics user, screens and events to the Java analytics class. The Java bridge
// arrives with the platform services; until then the calls go nowhere.
class Analytics {
public:
    static Analytics* getInstance();

    void setUser(const char* user);
    void trackScreen(const char* screen);
    void trackEvent(const char* category, const char* action, const char* label, int value);
    void trackEvent(const char* category, const char* action, const char* label);
    void FirebaseEvent(const char* name, const char* parameters);

private:
    Analytics() = default;
};
