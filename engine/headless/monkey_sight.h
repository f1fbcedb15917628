// What the monkey sees of the running scene: the boxes of the nodes a finger could hit, in
// view pixels, and groups of pages (sibling pictures at one place, one of them shown); and
// the engine-wide checks it makes after every event.
#pragma once

#include "platform/engine_loop.h"

#include <string>
#include <vector>

namespace kite::headless {

struct ViewBox {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;   // view pixels, origin top left
    Vec2 centre() const { return {(x0 + x1) / 2, (y0 + y1) / 2}; }
    float area() const { return (x1 - x0) * (y1 - y0); }
};

struct Target {
    ViewBox box;
    std::string key;          // scene, picture and place: the same button across visits
    bool paintTarget = false; // a render target: strokes go through it
};

struct PageGroup {
    std::string id;              // scene and place
    std::vector<Target> pages;   // in the parent's order
    int shown = -1;              // the top-most page shown
};

struct Sight {
    std::string scene;           // the running scene's name
    bool fading = false;         // a fade runs: nothing takes a touch, so nothing is seen
    std::vector<Target> targets; // what a finger could hit, backgrounds excluded
    std::vector<Target> paintTargets;
    std::vector<PageGroup> pageGroups;
};

Sight look(const EngineLoop& engine);

// The engine-wide checks; empty when all hold, else what failed.
std::string checkEngine(EngineLoop& engine);

} // namespace kite::headless
