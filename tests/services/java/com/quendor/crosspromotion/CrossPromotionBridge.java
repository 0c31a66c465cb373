package com.quendor.crosspromotion;

import bubbles.testing.Calls;

public class CrossPromotionBridge {
    private static PromotionalAd nextAd;
    private static VersionUpdateData update;
    private static boolean enabled = true;

    public static boolean hasAdForUnit(String unit) {
        Calls.add("CrossPromotionBridge.hasAdForUnit " + unit);
        return nextAd != null;
    }

    public static PromotionalAd adForUnit(String unit, boolean flag) {
        Calls.add("CrossPromotionBridge.adForUnit " + unit + "|" + flag);
        return nextAd;
    }

    public static PromotionalAd gameResumed(boolean flag) {
        Calls.add("CrossPromotionBridge.gameResumed " + flag);
        return nextAd;
    }

    public static void openLink(String promoName, String unit) {
        Calls.add("CrossPromotionBridge.openLink " + promoName + "|" + unit);
    }

    public static void adShown(String promoName, String unit) {
        Calls.add("CrossPromotionBridge.adShown " + promoName + "|" + unit);
    }

    public static void adDissmissed() {
        Calls.add("CrossPromotionBridge.adDissmissed");
    }

    public static void adClicked(String promoName, String unit) {
        Calls.add("CrossPromotionBridge.adClicked " + promoName + "|" + unit);
    }

    public static boolean showButtonAd(String promoName, String unit) {
        Calls.add("CrossPromotionBridge.showButtonAd " + promoName + "|" + unit);
        return true;
    }

    public static void setPromotionalAdsEnabled(boolean on) {
        Calls.add("CrossPromotionBridge.setPromotionalAdsEnabled " + on);
        enabled = on;
    }

    public static boolean getPromotionalAdsEnabled() {
        Calls.add("CrossPromotionBridge.getPromotionalAdsEnabled");
        return enabled;
    }

    public static void extraDelay() {
        Calls.add("CrossPromotionBridge.extraDelay");
    }

    public static VersionUpdateData getVersionUpdateData() {
        Calls.add("CrossPromotionBridge.getVersionUpdateData");
        return update;
    }

    /** Test control: the promotion the next calls answer (null promoName and images stay null). */
    public static void prepareAd(String promoName, String link, String ad, String button, byte[] adImage,
                                 byte[] buttonImage) {
        PromotionalAd promotion = new PromotionalAd();
        promotion.promoName = promoName;
        promotion.link = link;
        promotion.ad = ad;
        promotion.button = button;
        promotion.ad_image_arr = adImage;
        promotion.button_image_arr = buttonImage;
        nextAd = promotion;
    }

    /** Test control: the version-update data the next call answers. */
    public static void prepareUpdate(String description, String link, boolean force) {
        VersionUpdateData data = new VersionUpdateData();
        data.description = description;
        data.link = link;
        data.force = force;
        update = data;
    }

    /** Test control: no promotion and no update from now on. */
    public static void clear() {
        nextAd = null;
        update = null;
        enabled = true;
    }
}
