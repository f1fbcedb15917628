// A host activity without the interstitial: ShowFullScreenAd is missing, and openRateUs
// exists only with another signature.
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
    public static int openRateUs(int stars) { record("openRateUs(int)"); return stars; }

    public static native void callScaleMyView(boolean loaded);

    public static void reportBanner(boolean loaded) { callScaleMyView(loaded); }
}
