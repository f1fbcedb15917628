// Start-up, the background/foreground muting, and the native entry point's work.
#include "app/game_application.h"

#include "app/level_table.h"
#include "common/game_common.h"
#include "common/navigation.h"
#include "screens/main_screen.h"

#include <memory>
#include <string>

namespace {
// The two design spaces are the same sides swapped; onLaunched picks one from the window's shape.
constexpr kite::Size kPortraitDesign{768.0f, 1024.0f};
constexpr kite::Size kLandscapeDesign{1024.0f, 768.0f};
}

GameApplication::~GameApplication() = default;

// Prepares the view, navigation and settings before the first scene is created, because that scene
// starts running at the end of this method.
bool GameApplication::onLaunched() {
    kite::Engine& engine = kite::Engine::current();
    // A view already set on the engine is kept; one is made from the window's size only when there
    // is none.
    if (engine.view() == nullptr) {
        engine.setView(std::make_unique<kite::View>("gameView", engine.windowSize()));
    }
    kite::View* view = engine.view();
    wireNavigation();
    // Set whatever the window's size. The scene roads count on it when they shift their places by
    // the tall-screen offset.
    isIphone5 = true;
    engine.setStatsDisplay(false);
    engine.setProjection2D();
    setFrameInterval(1.0f / 60.0f);
    const kite::Size window = view->windowSize();
    // Only a window wider than it is high gets the landscape space: 1280x800 does, while a square
    // 1000x1000 stays portrait.
    view->setDesignResolutionExactFit(window.width > window.height ? kLandscapeDesign
                                                                   : kPortraitDesign);
    engine.audio().playMusic("indian.mp3", true);
    // Written at each launch, so a ratio stored by an earlier run is replaced before the first
    // scene.
    engine.settings().setFloat("AdScaleRatio", 1.0f);
    engine.settings().flush();
    engine.runWithScene(MainScreen::createScene());
    return true;
}

// Leaves Music alone, so the return to the foreground can still tell whether sound was on.
void GameApplication::onEnterBackground() {
    kite::Engine& engine = kite::Engine::current();
    engine.pause();
    engine.audio().setMusicVolume(0.0f);
    engine.audio().setEffectsVolume(0.0f);
}

// The engine resumes either way, but with Music at 0 the volumes stay at zero.
void GameApplication::onEnterForeground() {
    kite::Engine& engine = kite::Engine::current();
    engine.resume();
    if (Music == 1) {
        engine.audio().setMusicVolume(1.0f);
        engine.audio().setEffectsVolume(1.0f);
    }
}

kite::ContextAttributes GameApplication::contextAttributes() const {
    kite::ContextAttributes attributes;
    attributes.red = 8;
    attributes.green = 8;
    attributes.blue = 8;
    attributes.alpha = 8;
    attributes.depth = 24;
    attributes.stencil = 8;
    return attributes;
}

// Reports the first problem only. Both 0 and levelCount() are accepted for whichLevel.
std::string gameStateProblem() {
    if (whichLevel < 0 || whichLevel > levelCount())
        return "whichLevel " + std::to_string(whichLevel) + " out of 0.." + std::to_string(levelCount());
    if (Music != 0 && Music != 1) return "Music " + std::to_string(Music) + " is neither 0 nor 1";
    return {};
}

GameApplication& appInit() {
    kite::logTagged("main", "appInit");
    // Built on the first call and never deleted, so references to it stay valid until the process
    // ends.
    static GameApplication* application = new GameApplication();
    return *application;
}
