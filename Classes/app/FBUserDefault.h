#pragma once
// The per-user view of the key/value store. A name n is kept under "<id>_<n>" for the current
// user and under n itself while no user is set (the anonymous player). Level results (0-based
// index; index -1 keeps the last opened world in its score) read -1 while absent, and move to a
// fresh set of keys whenever the player's data-reset count "resetData" is raised.
// Only setUser flushes; other writers commit with FlushUserDefaults.
#include <string>

class FBUserDefault {
public:
    static FBUserDefault* getInstance();
    static void resetInstance();

    std::string getUserKey(const char* name) const;
    // The current user's id; empty while none is set.
    const std::string& getUserId() const { return _userId; }

    bool getBoolForKey(const char* name, bool def) const;
    void setBoolForKey(const char* name, bool value);
    int getIntegerForKey(const char* name, int def) const;
    void setIntegerForKey(const char* name, int value);
    double getDoubleForKey(const char* name, double def) const;
    void setDoubleForKey(const char* name, double value);

    int getLevelStars(const int& index) const;
    int getLevelScore(const int& index) const;
    void setLevelStars(const int& index, const int& value);
    void setLevelScore(const int& index, const int& value);
    bool getTutorialDone(const int& index) const;
    void setTutorialDone(const int& index, const int& value);

    // Makes `id` the current user ("" or null: none). On a first login (no user before, one now)
    // the anonymous results that beat the user's own are carried over, and with them the world
    // tickets; a user without a stored coin count gets the anonymous coins on a first login,
    // else 30. Flushes the store.
    void setUser(const char* id);

private:
    FBUserDefault() = default;
    // The player's data-reset count, which selects the keys of the level results.
    int resetCount() const;

    std::string _userId;
};

// Commits every pending write of the key/value store and returns once it is durable, also inside a
// frame: the game's writers call it at the points a crash must keep (results, coins, purchases).
void FlushUserDefaults();
