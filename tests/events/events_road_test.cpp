// The celebration levels reached as a player reaches them: from the level screen, and one
// after the other by their next buttons.
#include "plays/bride_play.h"
#include "plays/events_play.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace {

using namespace events_play;

const std::string kPlayRituals = ritualSteps(7);

TEST(EventsRoad, EachLevelFromTheLevelScreenPlaysToCompletion) {
    struct Case {
        int level;
        const char* scene;
        std::string play;
    };
    const Case cases[] = {
        {9, "GhodiView", playProcession()},
        {10, "WeddingView", kPlayRituals},
        {11, "StageProgram", stageEveryTool()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        const GameRun run = runGame(startLevelFromTitle(c.level) + c.play);
        ASSERT_EQ(run.status, 0);
        const int entered = run.findScene(c.scene);
        ASSERT_GE(entered, 0);
        EXPECT_EQ(run.count("particle", "PhaseCompleteParticle.plist", entered), 1);
    }
}

// Level 8 dressed in full, then each next button in turn: the procession, the rituals, the
// stage programme and back to the rituals.
TEST(EventsRoad, NextButtonsLeadFromTheBridesDressupThroughTheCelebrationsAndBackToTheRituals) {
    DressupPlay dress;
    for (int c = 1; c <= DressupView::kCategories; ++c) dress.choose(c, 1);
    const kite::Vec2 ritualsNext = tallButton(WeddingView::kChrome.next);
    const std::string script = startLevelFromTitle(8) + dress.script + tapAt(kDressupNext) + waitFor(3.1f) +
                               playProcession() + tapAt(tallButton(GhodiView::kChrome.next)) + waitFor(3.1f) + kPlayRituals + waitFor(1) +
                               tapAt(ritualsNext) + waitFor(3.6f) + stageEveryTool() + tapAt(tallButton(StageProgram::kChrome.next)) + waitFor(1.5f);
    const GameRun run = runGame(script);
    ASSERT_EQ(run.status, 0);
    int at = run.findScene("DressupView");
    for (const char* scene : {"GhodiView", "WeddingView", "StageProgram", "WeddingView"}) {
        SCOPED_TRACE(scene);
        ASSERT_GE(at, 0);
        const int done = run.find("particle", "PhaseCompleteParticle.plist", at);
        ASSERT_GT(done, at) << "the level before was completed";
        const int next = run.find("sfx", "next level.mp3", done);
        ASSERT_GT(next, done);
        at = run.findScene(scene, next);
        ASSERT_GT(at, next);
        EXPECT_NE(run.trace[static_cast<size_t>(at)].find(" fade 1"), std::string::npos);
    }
}

} // namespace
