// The game's application object: start-up once the drawing surface exists (design space,
// tall-screen profile, background music, banner ratio, first scene), and the muting of
// sound while the app is in the background.
//
// The platform's main gets the one instance the way the Android entry point does:
//
//     GameApplication& app = appInit();   // logs under the tag "main"
//     engine.launch(app);
#pragma once

#include "kite_platform.h"

#include <string>

class GameApplication : public kite::Application {
public:
    ~GameApplication() override;
    bool onLaunched() override;
    void onEnterBackground() override;
    void onEnterForeground() override;
    kite::ContextAttributes contextAttributes() const override;
};

// The native entry point's work: writes its log line under the tag "main" and creates the
// one GameApplication, which lives until the process ends. Later calls return the same one.
GameApplication& appInit();

// The game's own state as the monkey checks it after every event: what is out of range,
// or empty when all is well.
std::string gameStateProblem();
