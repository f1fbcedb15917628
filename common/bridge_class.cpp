// The bridge's calls to the Java host and the work of the host's banner report.
#include "common/bridge_class.h"

#include "common/game_common.h"
#include "kite.h"

namespace {
constexpr const char* kVoidSignature = "()V";

void callHost(const char* method) {
    // One signature serves all callers, since each host method takes no arguments and returns
    // nothing.
    kite::Engine::current().host().callStaticVoid(AppActivityClassName, method, kVoidSignature);
}
}

void BridgeClass::openURL() { callHost("openURL"); }

void BridgeClass::openRateUs() { callHost("openRateUs"); }

void BridgeClass::ShowFullScreenAd() { callHost("ShowFullScreenAd"); }

void BridgeClass::scaleMyView() {
    kite::Engine& engine = kite::Engine::current();
    if (engine.runningScene() == nullptr) return;
    float ratio = 1.0f;
    if (engine.settings().getBool("isAdLoaded", false)) {
        const double height = engine.designSize().height;
        // For example, a height of 900 without isIphone5 leaves 810, a ratio of 0.9.
        const double remaining = isIphone5 ? height - 75.0 : height - 90.0;
        ratio = static_cast<float>(remaining / height);
    }
    kite::log("Ratio : %f", ratio);
    engine.settings().setFloat("AdScaleRatio", ratio);
    engine.settings().flush();
}

void reportBanner(bool loaded) {
    if (!kite::Engine::exists()) return;
    // The flag is captured by value, because the lambda may run after this function has returned.
    kite::Engine::current().postToMainThread([loaded] { bannerReported(loaded); });
}

void bannerReported(bool loaded) {
    kite::log("RESULT == %d", loaded ? 1 : 0);
    // A failed report leaves a stored "isAdLoaded" of true as it was.
    if (!loaded) return;
    // This must come before scaleMyView(), which reads the flag and would otherwise store 1.0.
    kite::Engine::current().settings().setBool("isAdLoaded", true);
    BridgeClass::scaleMyView();
}
