// The browser platform: runs an Application in a web page, the way a phone would run it.
// The page's script (web/host.js) owns the canvas and the page's events and hands them in
// through the functions below; the frame is drawn on the canvas with WebGL (the software
// renderer where the browser gives no WebGL context), sound plays through Web Audio,
// settings live in the browser's storage and the host calls are answered by the page's
// script. Use from main:
//
//     kite::PageOptions options;
//     options.traceToConsole = true;            // trace lines go to the console
//     kite::startPage(options, [] () -> kite::Application& { return appInit(); });
//     return 0;                                 // the page keeps running after main
#pragma once

#include "core/application.h"
#include "core/geometry.h"

#include <cstdint>
#include <functional>
#include <string>

namespace kite {

// What draws the page: WebGL where the browser gives a context, else the software
// renderer; or one of them asked for (WebGL asked for and refused still falls back).
enum class PageRenderer { Any, WebGl, WebGl1, Software };

struct PageOptions {
    std::string assetsDir = "/assets";               // where the page's preloaded pack lies
    std::string settingsKey = "wedding/settings";    // the browser storage entry
    std::uint32_t seed = 0;                          // zero: the engine's default seed
    bool traceToConsole = false;                     // "trace <line>" on the console
    PageRenderer renderer = PageRenderer::Any;
};

using PageApplicationFactory = std::function<Application&()>;

// Makes the engine for the canvas's current size, launches the application and starts the
// page's frame loop (one engine frame per display frame). Returns at once; the page runs
// until the game ends its main loop, when the page's script is told the status.
void startPage(const PageOptions& options, const PageApplicationFactory& makeApp);

} // namespace kite

// What the page's script calls. Positions are canvas pixels, origin at the top left.
extern "C" {
void kite_page_touch(int phase, int id, float x, float y);   // phase: 0 down 1 move 2 up 3 cancel
void kite_page_key(int keyCode);                             // a key released (6: back)
void kite_page_visible(int visible);                         // the page shown (1) or hidden (0)
void kite_page_resize(int width, int height);                // the canvas's new pixel size
}
