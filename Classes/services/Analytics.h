#pragma once
// Forwards the analytics user, screens and events to the Java analytics class (plinkora/Analytics).
class Analytics {
public:
    static Analytics* getInstance();
    // Tests: the next getInstance() makes a fresh one.
    static void resetInstance();

    void setUser(const char* user);
    void trackScreen(const char* screen);
    void trackEvent(const char* category, const char* action, const char* label, int value);
    void trackEvent(const char* category, const char* action, const char* label);
    // Has no back end: does nothing.
    void FirebaseEvent(const char* name, const char* parameters);

private:
    Analytics() = default;
};
