// A stand-in for the game's Android host activity: it records the static calls the game
// makes and reports its banner through the native method, on the calling or its own thread.
package com.kitestudio.wedding;

public class AppActivity {
    static { System.loadLibrary("wedding"); }

    private static final StringBuilder calls = new StringBuilder();

    private static synchronized void record(String call) {
        if (calls.length() > 0) calls.append(' ');
        calls.append(call);
    }

    public static synchronized String takeCalls() {
        String all = calls.toString();
        calls.setLength(0);
        return all;
    }

    public static void openURL() { record("openURL()V"); }
    public static void openRateUs() { record("openRateUs()V"); }
    public static void ShowFullScreenAd() { record("ShowFullScreenAd()V"); }

    // Same names with other signatures: a lookup with the wrong signature would land here.
    public static void openURL(String page) { record("openURL(String)"); }
    public static int openRateUs(int stars) { record("openRateUs(int)"); return stars; }

    public static native void callScaleMyView(boolean loaded);

    public static void reportBanner(boolean loaded) { callScaleMyView(loaded); }

    public static void reportBannerFromThread(boolean loaded) throws InterruptedException {
        Thread host = new Thread(() -> callScaleMyView(loaded), "banner");
        host.start();
        host.join();
    }
}
