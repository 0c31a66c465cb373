package com.quendor.crosspromotion;

public class PromotionalAd {
    public String promoName;
    public String link;
    public String ad;
    public String button;
    public byte[] ad_image_arr;
    public byte[] button_image_arr;
}
