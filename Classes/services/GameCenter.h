#pragma once
// Level reports, achievement scores and the game-services screens, through the app's activity
// (Java class plinkora/JubravaActivity).
class GameCenter {
public:
    GameCenter() = delete;

    static void reportScore(int score);
    static void reportLevel(int level);
    static void submitScoreForAchieve(int score);
    static void ShowLeaderBoards();
    static void ShowAchievements();
};
