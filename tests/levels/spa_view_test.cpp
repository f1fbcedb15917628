// The face spa played through the runner: its set-up (the bride's look cleared), the six
// wrapping pages with their icons, locks and bottles, and the exits with their guards.
#include "plays/spa_play.h"

#include "common/bride_look.h"
#include "common/game_common.h"
#include "levels/spa_view.h"

#include <gtest/gtest.h>

namespace {

using namespace spa_play;

// Reads only the first iconCount slots of the page's icon array. The result keeps the table's
// order, and the page test compares it with ==, so a reordered page fails as well as a wrong one.
std::vector<SpaTool> pageTools(int page) {
    std::vector<SpaTool> tools;
    const spa::Page& p = spa::kPages[static_cast<size_t>(page)];
    for (int i = 0; i < p.iconCount; ++i) tools.push_back(p.icons[static_cast<size_t>(i)].tool);
    return tools;
}

// Sets every look part to a non-zero selection before the scene is built. Were the selections
// already 0, the check for 0 after the run would pass without any clearing.
std::unique_ptr<kite::Scene> spaAfterAMadeUpBride() {
    // What the makeup and dress-up levels leave behind.
    for (int p = 0; p < kLookPartCount; ++p) *lookPartInfo(static_cast<LookPart>(p)).selection = 4;
    return SpaView::createScene();
}

TEST(SpaSetUp, ClearsTheBridesLook) {
    const GameRun run = runLevel(&spaAfterAMadeUpBride, "wait 0.1\n");
    ASSERT_EQ(run.status, 0);
    for (int p = 0; p < kLookPartCount; ++p) EXPECT_EQ(*lookPartInfo(static_cast<LookPart>(p)).selection, 0) << p;
}

// Pages count from 0. From page 0, one step back gives 5 and two give 4; five forward and one more
// come round to 0. Each case is a run of its own, so no page carries over.
TEST(SpaPages, TheArrowsWrapRoundAndEachPageShowsItsToolsLocksAndBottle) {
    const struct {
        const char* name;
        std::string script;
        int page;
    } cases[] = {
        {"at the start", "", 0},
        {"one forward", forward(), 1},
        {"back from the first page", back(), 5},
        {"forward from the last page", forward(5) + forward(), 0},
        {"two back", back(2), 4},
        {"every page forward", forward(3), 3},
        {"page 2", forward(2), 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const GameRun run = play(c.script + "dump\n");
        ASSERT_EQ(run.status, 0);
        const Dump dump = run.lastDump();
        // An assertion rather than an expectation, because the loop below looks up each of these
        // icons in the dump.
        ASSERT_EQ(shownTools(dump), pageTools(c.page));
        const spa::Page& page = spa::kPages[static_cast<size_t>(c.page)];
        for (int i = 0; i < page.iconCount; ++i) {
            const spa::PageIcon& expected = page.icons[static_cast<size_t>(i)];
            const DumpNode& icon = iconIn(dump, expected.tool);
            EXPECT_FLOAT_EQ(icon.scale.x, page.iconScale) << "tool " << expected.tool;
            // A table opacity of 0 stands for fully opaque: the icon is then expected at 255,
            // while any other value is expected as written.
            EXPECT_EQ(icon.opacity, expected.opacity == 0 ? 255 : expected.opacity) << "tool " << expected.tool;
        }
        // Bottles of other pages are expected to be in the scene at scale 0, not absent, so each
        // one is looked up whatever the page.
        for (const spa::Bottle& bottle : spa::kBottles)
            EXPECT_EQ(dump.only(bottle.file).scale.x, bottle.page == c.page ? 1.0f : 0.0f) << bottle.file;
    }
}

TEST(SpaPages, TouchesInTheFirstTwoSecondsAreIgnored) {
    // The tap comes at 1.5 s, inside the two seconds, so the first page must still be the one
    // shown.
    const GameRun run = runLevel(&SpaView::createScene, "wait 1.5\n" + forward() + "dump\n");
    ASSERT_EQ(run.status, 0);
    EXPECT_EQ(shownTools(run.lastDump()), pageTools(0));
}

// The two menu cases bracket the delay: no scene change 0.4 s after the tap, one by 0.7 s. The
// doubled back key must still count as a single change.
TEST(SpaExits, MenuBackKeyAndAHiddenNextButton) {
    const kite::Vec2 menu = tallButton(SpaView::kChrome.menu), next = tallButton(SpaView::kChrome.next);
    const struct {
        const char* name;
        std::string script;
        const char* scene;   // the scene left for, or null
        int leaves;          // scene changes to the level screen
    } cases[] = {
        {"the menu button, after its bounce", tapAt(menu) + "wait 0.4\n", nullptr, 0},
        {"the menu button", tapAt(menu) + "wait 0.7\n", "LevelScreen", 1},
        {"the next button before the spa is done", tapAt(next) + "wait 2\n", nullptr, 0},
        {"the back key", "back\nwait 0.1\n", "LevelScreen", 1},
        {"the back key twice", "back\nwait 0.3\nback\nwait 3\n", "LevelScreen", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const GameRun run = play(c.script + "dump\n");
        ASSERT_EQ(run.status, 0);
        EXPECT_EQ(run.count("scene", "LevelScreen"), c.leaves);
        if (c.scene != nullptr) {
            EXPECT_GE(run.find("scene", std::string(c.scene) + " fade 1"), 0);
        } else {
            // Where nothing was left for, the spa is still on screen and its next button must be
            // at scale 0.
            EXPECT_EQ(run.lastDump().only("setting_next.png").scale.x, 0.0f);
        }
    }
}

} // namespace
