// The frames the benchmarks replay: every level scene of the game played along a road by
// the headless runner with every frame drawn and every renderer call recorded. Each frame
// is timed once through our renderer as the window draws it (the drawing into render
// targets since the frame before included), and for each scene three are picked: the one
// with most pixels changed since the frame before, the costliest, and the costliest of the
// fade into it (which is the fade out of the scene before).
#pragma once

#include "draw/draw_list.h"

#include <memory>
#include <string>
#include <vector>

namespace kite {
class TextureCache;
}

struct FramePick {
    std::shared_ptr<const kite::DrawList> list;   // the whole road the frame was drawn on
    size_t frame = 0;                              // index into list->frames
    double changed = 0;                            // share of its pixels changed since the frame before
    double costMs = 0;                             // our renderer's time for it when picked
};

struct ScenePick {
    std::string scene;   // the scene shown (for a fade: the incoming one)
    std::string kind;    // "busy", "costly" or "fade"
    FramePick pick;
};

// Plays the main screen and every level of the level table that is built, times the frames
// at `width` x `height`, and picks; scenes in the order first seen. Fails (empty, `error`
// set) when a road cannot be played.
std::vector<ScenePick> recordScenePicks(kite::TextureCache& files, int width, int height, std::string& error);
