#pragma once
// Forwards the analytics user, screens and events to the Java analytics class (plinkora/Analytics).
namespace engine {
class Dictionary;
}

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
    // The same with the parameters as a dictionary, sent as its JSON text.
    void FirebaseEvent(const char* name, engine::Dictionary* parameters);

private:
    Analytics() = default;
};
