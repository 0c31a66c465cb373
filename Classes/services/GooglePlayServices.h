#pragma once
// The game-services bridge (Java class plinkora/GooglePlayServices): sign-in once per installation,
// achievements, leaderboard, events and quests. The quest check waits for Java's answer through a
// per-frame check on this object.
#include <functional>

#include "engine/Ref.h"
#include "codes/EAchievementType.h"
#include "services/EGoogleEventType.h"
#include "services/JavaHandoff.h"

class GooglePlayServices : public engine::Ref {
public:
    static constexpr const char* kFirstConnectKey = "IsFirstGoogleConnect";

    static GooglePlayServices* getInstance();
    // Tests: drops the instance, its schedule and any answer not yet delivered.
    static void resetInstance();

    // Starts the sign-in only the first time ever ("IsFirstGoogleConnect" is then cleared).
    void connnect();
    void publishAchievement(EAchievementType achievement);
    void publishIncreamentAchievement(EAchievementType achievement, int steps);
    void submitLevelForLeaderboard(int level);
    void publishEvent(EGoogleEventType event, int count);
    void showAchievements();
    void showLeaderBoard();
    void showQuests();
    // The callback runs once, on the main thread, when Java answers.
    void checkNewQuests(std::function<void(bool)> callback);
    void CheckQuestsChanged(float dt);
    int getCompetedQuestsPrize();

    // Java threads: the quests have been loaded.
    static void questsLoaded(bool success);

private:
    GooglePlayServices() = default;

    std::function<void(bool)> m_questsCallback;
    static JavaHandoff<bool> s_questsChanged;
};
