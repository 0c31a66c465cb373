package com.quendor.crosspromotion;

public class VersionUpdateData {
    public String description;
    public String link;
    public boolean force;
}
