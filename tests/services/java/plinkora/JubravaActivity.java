package plinkora;

import bubbles.testing.Calls;

public class JubravaActivity {
    static {
        System.loadLibrary("bubbles");
    }

    private static boolean online;

    public static native void callBackAdFinished();

    public static boolean HasInternetConnection() {
        Calls.add("JubravaActivity.HasInternetConnection");
        return online;
    }

    public static void showAdPopup() {
        Calls.add("JubravaActivity.showAdPopup");
    }

    public static void removeAds() {
        Calls.add("JubravaActivity.removeAds");
    }

    public static void hideAdPopup() {
        Calls.add("JubravaActivity.hideAdPopup");
    }

    public static int getBannerHeight() {
        Calls.add("JubravaActivity.getBannerHeight");
        return 50;
    }

    public static void loadFullScreenAdPopup() {
        Calls.add("JubravaActivity.loadFullScreenAdPopup");
    }

    public static void showFullScreenAdPopup() {
        Calls.add("JubravaActivity.showFullScreenAdPopup");
    }

    public static void rateUsClicked() {
        Calls.add("JubravaActivity.rateUsClicked");
    }

    public static void moreGamesClicked() {
        Calls.add("JubravaActivity.moreGamesClicked");
    }

    /** Test control: what HasInternetConnection answers. */
    public static void setOnline(boolean value) {
        online = value;
    }

    /** Test control: closes the interstitial from a Java thread. */
    public static void closeAd() {
        Calls.onJavaThread(() -> callBackAdFinished());
    }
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
