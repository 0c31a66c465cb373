package plinkora;

import bubbles.testing.Calls;

public class JubravaActivity {
    public static void submitScore(int score) {
        Calls.add("JubravaActivity.submitScore " + score);
    }

    public static void submitLevel(int level) {
        Calls.add("JubravaActivity.submitLevel " + level);
    }

    public static void submitScoreForAchieve(int score) {
        Calls.add("JubravaActivity.submitScoreForAchieve " + score);
    }

    public static void showLeaderBoard() {
        Calls.add("JubravaActivity.showLeaderBoard");
    }

    public static void showAchievements() {
        Calls.add("JubravaActivity.showAchievements");
    }
}
