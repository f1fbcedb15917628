// The level shots' plays (scripts/level-shots) hold as the levels change: each plays its
// level from the title to completion, and the next button it taps then leads on.
#include "game_run.h"
#include "level_shots.h"

#include "app/level_table.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace {

TEST(LevelShots, EachPlayCompletesItsLevelAndItsNextButtonLeadsOn) {
    for (const LevelEntry& level : levelTable()) {
        SCOPED_TRACE(level.number);
        const std::optional<std::string> script = levelShotScript(level.number, "");
        ASSERT_TRUE(script.has_value()) << "no play for the level";
        const GameRun run = runGame(*script);
        ASSERT_EQ(run.status, 0) << run.text();
        const int entered = run.find("scene", "fade 1");
        ASSERT_GE(entered, 0);
        const int done = run.find("particle", "PhaseCompleteParticle.plist", entered);
        ASSERT_GT(done, entered) << "the level did not complete";
        const int next = run.find("sfx", "next level.mp3", done);
        ASSERT_GT(next, done) << "no next button pressed";
        const int after = run.find("scene", "fade", next);
        ASSERT_GT(after, next);
        EXPECT_EQ(run.trace[static_cast<size_t>(after)].find("LevelScreen"), std::string::npos) << "the next button leads to a level";
    }
}

} // namespace
