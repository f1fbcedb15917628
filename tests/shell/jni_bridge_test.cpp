// The host bridge over real JNI against a Java VM: the game's three static calls reach the
// host class with their signatures, and the host's banner report, from its own thread too,
// reaches the game through the exported native method.
#include "game_harness.h"
#include "java_vm.h"

#include "common/bridge_class.h"
#include "common/game_common.h"
#include "jni/jni_host.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace {

// Runs the game against a live Java VM and checks both directions of the bridge. Each test builds
// a GameHarness on the JNI host driver, launches it, then either calls BridgeClass and reads what
// Java recorded, or makes Java report a banner through callHost. A report has no visible effect
// until the next frame, so frames(1) stands between a report and its checks. The VM and the host's
// call record outlive a single game.
HarnessOptions jniHost() {
    return {.host = kite::createJniHostDriver(javaVm())};
}

TEST(JniBridge, StaticCallsReachTheHostWithTheirSignatures) {
    GameHarness game(jniHost());
    game.launch();
    // Discards whatever was recorded before this point, so the comparison below sees the three
    // calls alone.
    takeHostCalls();
    BridgeClass::openURL();
    BridgeClass::openRateUs();
    BridgeClass::ShowFullScreenAd();
    // One string for the whole record checks order, signatures and the absence of extra calls
    // together.
    EXPECT_EQ(takeHostCalls(), "openURL()V openRateUs()V ShowFullScreenAd()V");
    EXPECT_FALSE(javaEnv()->ExceptionCheck());
}

TEST(JniBridge, BannerReportFromTheHost) {
    struct Case {
        const char* name;
        const char* hostMethod;
        bool loaded;
    };
    const Case cases[] = {
        {"loaded, on the calling thread", "reportBanner", true},
        {"loaded, on a Java thread of the host", "reportBannerFromThread", true},
        {"not loaded, on the calling thread", "reportBanner", false},
        {"not loaded, on a Java thread of the host", "reportBannerFromThread", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameHarness game(jniHost());
        game.launch();
        game.run(0.1f);
        // A copy, not a reference: it must keep the store as it was before the report.
        const auto storedBefore = game.recorded().stored;
        callHost(c.hostMethod, c.loaded);
        // The work waits for the main loop.
        EXPECT_FALSE(game.logged(c.loaded ? "RESULT == 1" : "RESULT == 0"));
        game.frames(1);
        EXPECT_TRUE(game.logged(c.loaded ? "RESULT == 1" : "RESULT == 0"));
        if (c.loaded) {
            EXPECT_TRUE(game.logged("Ratio : 0.926758"));
            EXPECT_TRUE(game.engine().settings().getBool("isAdLoaded"));
            // The banner takes 75 of the 1024 design points: 949 / 1024 = 0.926758.
            EXPECT_FLOAT_EQ(game.engine().settings().getFloat("AdScaleRatio"),
                            static_cast<float>((1024.0 - 75.0) / 1024.0));
            EXPECT_EQ(game.recorded().stored.at("AdScaleRatio"), "0.926758");
        } else {
            EXPECT_EQ(game.countLogged("Ratio : 1.000000"), 0);
            EXPECT_FALSE(game.engine().settings().getBool("isAdLoaded"));
            EXPECT_EQ(game.recorded().stored, storedBefore);
        }
    }
}

TEST(JniBridge, BannerBeforeTheFirstSceneChangesOnlyIsAdLoaded) {
    GameHarness game(jniHost());
    callHost("reportBanner", true);
    game.frames(1);
    EXPECT_TRUE(game.logged("RESULT == 1"));
    EXPECT_TRUE(game.engine().settings().getBool("isAdLoaded"));
    // The fallback of -1 comes back because no ratio has been set; a real ratio could not be
    // mistaken for it.
    EXPECT_FLOAT_EQ(game.engine().settings().getFloat("AdScaleRatio", -1.0f), -1.0f);
    // isAdLoaded is true in the settings at this point, yet nothing has been written to the store.
    EXPECT_EQ(game.recorded().writes, 0);

    game.launch();
    // Launching sets the ratio to 1, so the early report leaves no trace in it.
    EXPECT_FLOAT_EQ(game.engine().settings().getFloat("AdScaleRatio"), 1.0f);
    callHost("reportBanner", false);   // a hidden banner does not clear isAdLoaded
    game.frames(1);
    EXPECT_TRUE(game.engine().settings().getBool("isAdLoaded"));
    EXPECT_FLOAT_EQ(game.engine().settings().getFloat("AdScaleRatio"), 1.0f);
    callHost("reportBanner", true);
    game.frames(1);
    EXPECT_TRUE(game.logged("Ratio : 0.926758"));
}

// Without the tall-screen profile the banner takes 90 points instead of 75.
TEST(JniBridge, RatioFollowsTheDesignHeightAndProfile) {
    struct Case { const char* name; kite::Size window; bool tall; const char* line; };
    const Case cases[] = {
        {"portrait, tall", {768, 1024}, true, "Ratio : 0.926758"},
        {"portrait, not tall", {768, 1024}, false, "Ratio : 0.912109"},
        {"landscape, tall", {1024, 768}, true, "Ratio : 0.902344"},
        {"landscape, not tall", {1024, 768}, false, "Ratio : 0.882812"},
    };
    // The ratio is (height - banner) / height: 949 / 1024, 934 / 1024, 693 / 768 and 678 / 768.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HarnessOptions options = jniHost();
        options.window = c.window;
        GameHarness game(std::move(options));
        game.launch();
        // Must follow launch(), which leaves the flag true and would undo a false set earlier.
        isIphone5 = c.tall;
        callHost("reportBanner", true);
        game.frames(1);
        EXPECT_TRUE(game.logged(c.line));
    }
}

} // namespace
