package bubbles.testing;

import java.util.ArrayList;
import java.util.List;

/** What the stand-ins for the app's Java classes were asked, one line per call, for the tests to read back. */
public final class Calls {
    private static final List<String> calls = new ArrayList<>();

    private Calls() {}

    public static synchronized void add(String call) {
        calls.add(call);
    }

    public static synchronized String[] take() {
        String[] out = calls.toArray(new String[0]);
        calls.clear();
        return out;
    }

    /** Runs the body on a new Java thread and waits for it: callbacks of the app arrive from its own threads. */
    public static void onJavaThread(Runnable body) {
        Thread thread = new Thread(body, "java-callback");
        thread.start();
        try {
            thread.join();
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
        }
    }

    /** A call that throws, for the bridge's exception handling. */
    public static boolean fail() {
        throw new IllegalStateException("failing on purpose");
    }

    /** A call that answers a null string. */
    public static String nothing() {
        return null;
    }
}
