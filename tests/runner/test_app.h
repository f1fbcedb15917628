// A small application for the runner's tests: one scene whose layer is squeezed and moved
// as the game's layers are, with a picture to hit, a touch listener that logs what it gets
// (in layer space), and keys that log or end the main loop.
//
//     TestApp app;                 // or TestApp app(TestApp::Setup{.endAtLaunch = 4});
//     RunResult r = runScript(options, app.factory());
#pragma once

#include "headless/runner.h"
#include "kite.h"

namespace kite::headless::testing {

class TestApp : public Application {
public:
    struct Setup {
        Vec2 layerPosition{0, 130};
        float layerScale = 0.8f;
        Vec2 targetPosition{600, 900};   // the picture's centre in layer space
        int endAtLaunch = -1;            // >= 0: onLaunched ends the main loop with it
        int backKeyStatus = 3;           // the back key ends the main loop with this
    };
    static constexpr int kTargetTag = 7;
    static constexpr const char* kTargetPicture = "target.png";

    TestApp() : TestApp(Setup{}) {}
    explicit TestApp(Setup setup) : setup_(setup) {}

    bool onLaunched() override;
    void onEnterBackground() override;
    void onEnterForeground() override;

    // A factory for the runner that counts its calls.
    ApplicationFactory factory() {
        return [this]() -> Application& { ++launches; return *this; };
    }
    int launches = 0;

private:
    void touchAt(const char* what, const Touch& touch);

    Setup setup_;
    Layer* layer_ = nullptr;
    Sprite* target_ = nullptr;
};

} // namespace kite::headless::testing
