// A host class that lacks the interstitial and has openRateUs only with another signature:
// those calls are skipped silently (no pending Java exception), the rest still works.
#include "game_harness.h"
#include "java_vm.h"

#include "common/bridge_class.h"
#include "jni/jni_host.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace {

TEST(JniBridgeThinHost, MissingMethodsAreSkipped) {
    GameHarness game({.host = kite::createJniHostDriver(javaVm())});
    game.launch();
    takeHostCalls();
    BridgeClass::ShowFullScreenAd();
    EXPECT_FALSE(javaEnv()->ExceptionCheck());
    BridgeClass::openRateUs();
    EXPECT_FALSE(javaEnv()->ExceptionCheck());
    BridgeClass::openURL();
    EXPECT_EQ(takeHostCalls(), "openURL()V");
    // The banner report still reaches the game.
    callHost("reportBanner", true);
    game.frames(1);
    EXPECT_TRUE(game.logged("Ratio : 0.926758"));
}

} // namespace
