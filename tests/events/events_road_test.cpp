// The celebration levels reached as a player reaches them: from the level screen, and one
// after the other by their next buttons.
#include "../levels/level_run.h"
#include "script_text.h"

#include "levels/ghodi_view.h"

#include <gtest/gtest.h>

namespace {

const kite::Vec2 kNextButton{708, 964 + 130};

// Main screen, level screen, browse to picture `number` and tap it; ends once the level
// takes touches.
std::string fromLevelScreen(int number) {
    std::string script = "wait 2.1\ntap 441 250\nwait 3.6\n";
    for (int i = 1; i < number; ++i) script += "tap 711 512\nwait 1.1\n";
    return script + "tap 393 485\nwait 3.8\n";
}

// The procession from its start to completion: a rocket, then both tools.
std::string playProcession() {
    return tapAt(GhodiView::kRocketTargets[1]) + waitFor(5.1f) + tapAt(GhodiView::kFlowerToolPlace) +
           waitFor(1) + tapAt(GhodiView::kMoneyToolPlace) + waitFor(0.5f);
}

TEST(EventsRoad, LevelNineFromTheLevelScreenPlaysToCompletion) {
    const LevelRun run = runGame(fromLevelScreen(9) + playProcession());
    ASSERT_EQ(run.status, 0);
    const int entered = run.findScene("GhodiView");
    ASSERT_GE(entered, 0);
    EXPECT_EQ(run.count("particle", "PhaseCompleteParticle.plist", entered), 1);
}

} // namespace
