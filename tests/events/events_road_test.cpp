// The celebration levels reached as a player reaches them: from the level screen, and one
// after the other by their next buttons.
#include "../levels/level_run.h"
#include "script_text.h"

#include "levels/ghodi_view.h"
#include "levels/wedding_view.h"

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

TEST(EventsRoad, EachLevelFromTheLevelScreenPlaysToCompletion) {
    struct Case {
        int level;
        const char* scene;
        std::string play;
    };
    const Case cases[] = {
        {9, "GhodiView", playProcession()},
        {10, "WeddingView", playRituals()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        const LevelRun run = runGame(fromLevelScreen(c.level) + c.play);
        ASSERT_EQ(run.status, 0);
        const int entered = run.findScene(c.scene);
        ASSERT_GE(entered, 0);
        EXPECT_EQ(run.count("particle", "PhaseCompleteParticle.plist", entered), 1);
    }
}

} // namespace
