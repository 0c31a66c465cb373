package plinkora;

import bubbles.testing.Calls;

public class VideoAds {
    static {
        System.loadLibrary("bubbles");
    }

    public static native void callBackVideoFinished(int unused, boolean skipped);

    public static boolean canShow() {
        Calls.add("VideoAds.canShow");
        return true;
    }

    public static void Show(String zone) {
        Calls.add("VideoAds.Show " + zone);
    }

    public static void Hide() {
        Calls.add("VideoAds.Hide");
    }

    /** Test control: ends the video from a Java thread. */
    public static void finish(boolean skipped) {
        Calls.onJavaThread(() -> callBackVideoFinished(0, skipped));
    }
}
