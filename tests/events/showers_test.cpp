// The celebration showers hang upside down above the top edge: what each tool starts has to
// come down into the picture, not fly off above it. Measured on shots of the top band of the
// screen, where nothing else moves while a shower falls.
#include "plays/events_play.h"
#include "game_run.h"
#include "script_text.h"

#include "levels/ghodi_view.h"
#include "levels/stage_program.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace {

// Points of a grid over the top band (layer y 850 to 1140) whose colour changed.
int changedInTopBand(const kite::Image& before, const kite::Image& after) {
    int changed = 0;
    for (float y = 850; y <= 1140; y += 10)
        for (float x = 10; x <= 758; x += 10)
            if (colourDistance(pixelAt(before, {x, y}), pixelAt(after, {x, y})) > 60) ++changed;
    return changed;
}

TEST(CelebrationShowers, WhatATapStartsFallsIntoThePicture) {
    const std::string ghodiToolsIn = waitFor(2.1f) + events_play::processionToolsIn();
    const std::string stageLive = waitFor(2.1f);
    struct Case {
        const char* name;
        SceneMaker level;
        std::string ready;
        kite::Vec2 tool;
    };
    const Case cases[] = {
        {"procession flowers", &GhodiView::createScene, ghodiToolsIn, GhodiView::kFlowerToolPlace},
        {"procession money", &GhodiView::createScene, ghodiToolsIn, GhodiView::kMoneyToolPlace},
        {"stage flowers", &StageProgram::createScene, stageLive, StageProgram::kFlowerToolPlace},
        {"stage crackers", &StageProgram::createScene, stageLive, StageProgram::kCrackersToolPlace},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string before = shotPath("shower_before"), falling = shotPath("shower_falling");
        const GameRun run = runLevel(c.level, c.ready + "shot " + before + "\n" + tapAt(c.tool) + waitFor(1.0f) +
                                                  "shot " + falling + "\n");
        ASSERT_EQ(run.status, 0) << run.text();
        // Some 2200 grid points in all: a shower that comes down changes a few hundred of them
        // within a second, one that flies off above the top changes none.
        EXPECT_GT(changedInTopBand(readShot(before), readShot(falling)), 100);
    }
}

} // namespace
