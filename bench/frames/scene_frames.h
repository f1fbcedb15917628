// The frames the benchmarks replay: every built scene of the game played along a road by
// the headless runner with every frame drawn and every renderer call recorded, and for each
// scene its busiest frame (the most pixels changed since the frame before) and its idlest
// (the fewest, the latest of equals). Fade frames between scenes are left out.
#pragma once

#include "draw/draw_list.h"

#include <memory>
#include <string>
#include <vector>

struct FramePick {
    std::shared_ptr<const kite::DrawList> list;   // the whole road the frame was drawn on
    size_t frame = 0;                              // index into list->frames
    double changed = 0;                            // share of its pixels changed since the frame before
};

struct SceneFrames {
    std::string scene;
    FramePick busy, idle;
};

// Plays the main screen and every level of the level table that is built; scenes in the
// order first seen. Fails (empty, `error` set) when a road cannot be played.
std::vector<SceneFrames> recordSceneFrames(std::string& error);
