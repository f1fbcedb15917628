// The face spa's tools played through the runner: each page's order of use and its locks,
// what each kind of tool does to the face, the eighteen steps completing the level once,
// and the sounds the tools leave behind.
#include "spa_play.h"

#include "levels/spa_view.h"

#include <gtest/gtest.h>

namespace {

using namespace spa_play;

const char* kLevelDone = "PhaseCompleteParticle.plist";

TEST(SpaPlay, AllSixPagesCompleteTheSpaOnceAndShowTheNextButton) {
    std::string script;
    for (int page = 0; page < spa::kPageCount; ++page) script += finishPage(page) + forward();
    const LevelRun run = play(script + "dump\n" + finishPage(0) + "wait 1\ndump\n");
    ASSERT_EQ(run.status, 0);
    EXPECT_EQ(run.count("particle", kLevelDone), 2) << "two bursts, once";
    const std::vector<Dump> dumps = run.dumps();
    ASSERT_EQ(dumps.size(), 2u);
    EXPECT_GT(dumps[0].only("setting_next.png").scale.x, 0.0f);
    EXPECT_GT(dumps[0].only("setting_next.png").actions, 0) << "it pulses";
}

} // namespace
