// The bridge to the Java host activity: three calls from the game (pages and a full-screen
// advertisement) and the host's one report back, that its banner is on screen.
//
//     BridgeClass::ShowFullScreenAd();   // returns at once; a missing host method is skipped
//     reportBanner(true);                // from any thread: the work runs on the main loop
#pragma once

class BridgeClass {
public:
    BridgeClass() = delete;

    static void openURL();            // "openURL" ()V: the more-apps page
    static void openRateUs();         // "openRateUs" ()V: the store's rating page
    static void ShowFullScreenAd();   // "ShowFullScreenAd" ()V: an interstitial
    // Stores in "AdScaleRatio" how much of the screen height the banner leaves to the game
    // (1.0 while "isAdLoaded" is false); does nothing while no scene runs.
    static void scaleMyView();
};

// The host's banner report (the native callScaleMyView). Safe from any thread: it hands
// bannerReported() to the engine's main loop. Dropped when no engine exists.
void reportBanner(bool loaded);
// The report's work, on the main thread: logs "RESULT == %d"; when loaded, sets
// "isAdLoaded" and runs BridgeClass::scaleMyView().
void bannerReported(bool loaded);
