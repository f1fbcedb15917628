// The desktop platform: runs an Application in a resizable SDL window, the way a phone
// would run it. The game's screen is a frame of true aspect inside the window
// (core/frame_layout.h), the rest bands that carry the scene on; the
// left mouse button (or a finger on a touch screen) is the finger; Escape, Backspace and
// Android's back key are the back key; minimising is going to the background; sound plays
// through SDL_mixer. Use from main:
//
//     kite::WindowOptions options;
//     options.windowPixels = {720, 1200};
//     return kite::runWindow(options, [] () -> kite::Application& { return appInit(); });
#pragma once

#include "core/application.h"
#include "core/geometry.h"

#include <cstdint>
#include <functional>
#include <string>

namespace kite {

struct WindowOptions {
    // Zero: a window of true aspect that fits the desktop (720x1200, smaller on a smaller
    // display). Held to the largest side the renderer draws.
    Size windowPixels;
    std::string title = "Wedding";
    std::string assetsDir;      // empty: the build's generated pack
    std::string settingsPath;   // empty: settings live in memory for this run
    std::uint32_t seed = 0;     // zero: the engine's default seed
    std::string tracePath;      // empty: no trace; else the engine trace, one line each
    // Empty: no recording. Else the session's input is written there as a runner script,
    // and the engine steps 1/60 s per frame so that the replay sees the same frames.
    std::string recordPath;
    bool verbose = false;       // the debug log on stderr too (it always goes to the trace)
    // "gpu": SDL's accelerated renderer draws the frames; "software": our software renderer
    // draws them into the window's surface; empty: a real GPU where one can be made (not one
    // the CPU emulates), else software.
    // One line on stderr names the renderer and driver in use ("renderer: gpu (opengles2)").
    std::string renderer;
    // True: at the end one line on stderr gives the frames shown a second and the main
    // loop's work per frame (events, game, drawing, showing), on average and at the slowest.
    bool frameStats = false;
};

// Gives the application to launch; called once the engine exists (so that it may log). The
// application must outlive runWindow.
using WindowApplicationFactory = std::function<Application&()>;

// Opens the window, launches the application and runs until the game ends or the window is
// closed. Returns the game's exit status (0 when the window was closed), or 1 when no
// window could be opened (the reason goes to stderr).
int runWindow(const WindowOptions& options, const WindowApplicationFactory& makeApp);

} // namespace kite
