// The celebration levels reached as a player reaches them: from the level screen, and one
// after the other by their next buttons.
#include "game_run.h"
#include "../bride/bride_play.h"
#include "script_text.h"

#include "levels/ghodi_view.h"
#include "levels/stage_program.h"
#include "levels/wedding_view.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace {

const kite::Vec2 kNextButton{708, 964 + 130};


// The procession from its start to completion: a rocket, then both tools.
std::string playProcession() {
    return tapAt(GhodiView::kRocketTargets[1]) + waitFor(5.1f) + tapAt(GhodiView::kFlowerToolPlace) +
           waitFor(1) + tapAt(GhodiView::kMoneyToolPlace) + waitFor(0.5f);
}

// The six rituals in order, on the tall-screen profile the game starts with.
std::string playRituals() {
    const kite::Vec2 tool = kite::Vec2{384, -130} + WeddingView::kToolOnPanel;
    auto drag = [tool](kite::Vec2 to) { return pathScript({tool, (tool + to) * 0.5f, to}) + waitFor(1.1f); };
    std::vector<kite::Vec2> parting{{389, 700}};
    for (kite::Vec2 p : WeddingView::kTikaPointPlaces) parting.push_back(p);
    return drag(WeddingView::kItem1aPlace) + drag(WeddingView::kItem1bPlace) + drag(WeddingView::kItem2Place) +
           tapAt(tool) + waitFor(3.4f) + tapAt(tool) + pathScript(parting) + waitFor(1.1f) +
           drag(WeddingView::kItem5Place) + tapAt(tool) + waitFor(3.5f);
}

// The five tools of the stage programme.
std::string playStage() {
    using S = StageProgram;
    return tapAt(S::kFlowerToolPlace) + tapAt(S::kCrackersToolPlace) + tapAt(S::kCameraToolPlace) + waitFor(1.1f) +
           tapAt(S::kCameraTarget) + waitFor(3.1f) + tapAt(S::kGarlandToolPlaces[0]) +
           tapAt(S::kGarlandToolPlaces[1]) + waitFor(1.1f);
}

TEST(EventsRoad, EachLevelFromTheLevelScreenPlaysToCompletion) {
    struct Case {
        int level;
        const char* scene;
        std::string play;
    };
    const Case cases[] = {
        {9, "GhodiView", playProcession()},
        {10, "WeddingView", playRituals()},
        {11, "StageProgram", playStage()},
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
    const kite::Vec2 ritualsNext{718, 964 + 130};
    const std::string script = startLevelFromTitle(8) + dress.script + tapAt(kDressupNext) + waitFor(3.1f) +
                               playProcession() + tapAt(kNextButton) + waitFor(3.1f) + playRituals() + waitFor(1) +
                               tapAt(ritualsNext) + waitFor(3.6f) + playStage() + tapAt(kNextButton) + waitFor(1.5f);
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
