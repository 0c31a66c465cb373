package plinkora;

import bubbles.testing.Calls;

public class GooglePlayServices {
    static {
        System.loadLibrary("bubbles");
    }

    private static int prizeCount;

    public static native void callBackLoadQuests(boolean success);

    public static void connect() {
        Calls.add("GooglePlayServices.connect");
    }

    public static void submitAchievement(int id) {
        Calls.add("GooglePlayServices.submitAchievement " + id);
    }

    public static void submitAchieveProgress(int id, int steps) {
        Calls.add("GooglePlayServices.submitAchieveProgress " + id + "|" + steps);
    }

    public static void submitLvl(int level) {
        Calls.add("GooglePlayServices.submitLvl " + level);
    }

    public static void submitEvent(int id, int count) {
        Calls.add("GooglePlayServices.submitEvent " + id + "|" + count);
    }

    public static void showAchievements() {
        Calls.add("GooglePlayServices.showAchievements");
    }

    public static void showLeaderBoard() {
        Calls.add("GooglePlayServices.showLeaderBoard");
    }

    public static void showQuests() {
        Calls.add("GooglePlayServices.showQuests");
    }

    public static void checkQuests() {
        Calls.add("GooglePlayServices.checkQuests");
    }

    public static int getPrizeCount() {
        Calls.add("GooglePlayServices.getPrizeCount");
        return prizeCount;
    }

    /** Test control: the prize count that getPrizeCount answers. */
    public static void setPrizeCount(int count) {
        prizeCount = count;
    }

    /** Test control: answers a quest check from a Java thread, as the game services do. */
    public static void answerQuests(boolean success) {
        Calls.onJavaThread(() -> callBackLoadQuests(success));
    }
}
