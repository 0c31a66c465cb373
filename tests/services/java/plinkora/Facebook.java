package plinkora;

import bubbles.testing.Calls;

public class Facebook {
    static {
        System.loadLibrary("bubbles");
    }

    private static String token;

    public static native void callBackFBLoginSuccess();

    public static native void callBackFBLoginFail();

    public static native void callBackFBRequestSuccess(String requestId, String[] recipients);

    public static native void callBackFBRequestFail();

    public static void Login(String permissions) {
        Calls.add("Facebook.Login " + permissions);
    }

    public static boolean Logout() {
        Calls.add("Facebook.Logout");
        token = null;
        return true;
    }

    public static boolean IsLoggedIn() {
        Calls.add("Facebook.IsLoggedIn");
        return token != null;
    }

    public static String GetAccessToken() {
        Calls.add("Facebook.GetAccessToken");
        return token;
    }

    public static String GetOpenedRequestIds() {
        Calls.add("Facebook.GetOpenedRequestIds");
        return null;
    }

    public static void InviteFriends() {
        Calls.add("Facebook.InviteFriends");
    }

    public static void SendRequest(String title, String message, String data, String type, String objectId,
            String filter, String to, String suggested) {
        Calls.add("Facebook.SendRequest " + title + "|" + message + "|" + data + "|" + type + "|" + objectId + "|"
                + filter + "|" + to + "|" + suggested);
    }

    /** Test control: the session's token (null: none). */
    public static void setToken(String value) {
        token = value;
    }

    /** Test control: the login dialog answers from a Java thread. */
    public static void answerLogin(boolean success) {
        Calls.onJavaThread(() -> {
            if (success) {
                callBackFBLoginSuccess();
            } else {
                callBackFBLoginFail();
            }
        });
    }

    /** Test control: the request dialog reports a sent request, recipients possibly null. */
    public static void answerRequest(String requestId, boolean withRecipients) {
        String[] recipients = withRecipients ? new String[] {"2002", null, "3003"} : null;
        Calls.onJavaThread(() -> callBackFBRequestSuccess(requestId, recipients));
    }

    /** Test control: the request dialog fails. */
    public static void failRequest() {
        Calls.onJavaThread(() -> callBackFBRequestFail());
    }
}
