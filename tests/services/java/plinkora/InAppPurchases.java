package plinkora;

import bubbles.testing.Calls;

public class InAppPurchases {
    static {
        System.loadLibrary("bubbles");
    }

    public static native void callBackPurchaseSuccess(int product, int status);

    public static void Buy(int product) {
        Calls.add("InAppPurchases.Buy " + product);
    }

    public static void RestorePurchases() {
        Calls.add("InAppPurchases.RestorePurchases");
    }

    public static String GetLocalePrice(int product) {
        Calls.add("InAppPurchases.GetLocalePrice " + product);
        return "0,99 \u20ac";
    }

    public static int GetStPackCoinsAmount() {
        Calls.add("InAppPurchases.GetStPackCoinsAmount");
        return 250;
    }

    public static int GetStPackPercentage() {
        Calls.add("InAppPurchases.GetStPackPercentage");
        return 70;
    }

    public static int GetStPackTiming() {
        Calls.add("InAppPurchases.GetStPackTiming");
        return 3600;
    }

    /** Test control: reports a billing result from a Java thread. */
    public static void finish(int product, int status) {
        Calls.onJavaThread(() -> callBackPurchaseSuccess(product, status));
    }
}
