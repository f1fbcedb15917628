// The wedding rituals through the runner: the panel that offers one ritual at a time, the
// drags detected while the finger moves, the pop pictures that leave touches unclaimed, the
// tika close-up rubbed over its ten points, and the end of the level.
#include "plays/events_play.h"

#include <algorithm>
#include <gtest/gtest.h>

using namespace testing_support;

namespace {

using W = WeddingView;

using namespace events_play;

// Where the tool on offer stands in the panel. The written-out paths begin here, taps here open a
// pop picture or the tika close-up, and currentTool knows the current tool by exact equality with
// this point.
const kite::Vec2 kTool = kRitualTool;
const kite::Vec2 kMenu = tallButton(W::kChrome.menu), kNext = tallButton(W::kChrome.next);

// Builds a fresh level for each call, so no progress carries over from one run to the next. A
// script therefore has to hold the 2.1 s opening wait and every earlier ritual itself.
GameRun playRituals(const std::string& script) { return runLevel(&W::createScene, script); }

// The rituals from the start up to (not including) ritual `upTo` (1 to 7), each finished.
std::string ritualsBefore(int upTo) { return waitFor(2.1f) + ritualSteps(upTo); }

// Index of the tool standing in the middle of the panel in a dump, or -1.
int currentTool(const Dump& dump) {
    // The tool is found by place, not by opacity or order, so one still sliding in does not count
    // and the result stays -1 until it has arrived. Indexes start at 0 and picture files at 1:
    // index 3 is WV_PanelTool_4.png.
    int current = -1;
    for (int k = 0; k < W::kTools; ++k) {
        const DumpNode& tool = dump.only("WV_PanelTool_" + std::to_string(k + 1) + ".png");
        if (tool.position == kTool) current = k;
    }
    return current;
}

// Runs each script in its own level and checks three things at its end: the tool on offer, the
// items on the couple, and how many completion bursts the whole run gave. The refused drags expect
// the same numbers as the state before them.
TEST(WeddingRituals, OnlyTheCurrentRitualCanBeDoneAndEachMovesThePanelOnOnce) {
    struct Case {
        const char* name;
        std::string script;
        int currentTool;
        std::vector<const char*> placed;   // the items showing on the couple
        int bursts;                        // one per ritual step
    };
    // Tool 0 needs two drags, so after it the bursts stand one above the tool index. With
    // ritualsBefore(5), tool 0 gave two bursts and tools 1 to 3 one each: 5 bursts, and tool 4 on
    // offer.
    const Case cases[] = {
        {"at the start tool 0 stands alone", waitFor(2.1f), 0, {}, 0},
        {"dragging tool 0 to item 1b's place first places nothing", waitFor(2.1f) + dragTo(W::kItem1bPlace), 0, {}, 0},
        {"the first drag of tool 0 places item 1a", waitFor(2.1f) + dragTo(W::kItem1aPlace), 0,
         {"WV_Use_1_Item_1.png"}, 1},
        {"the second places item 1b and tool 1 comes", ritualsBefore(2), 1,
         {"WV_Use_1_Item_1.png", "WV_Use_1_Item_2.png"}, 2},
        {"a tool still sliding in cannot be taken",
         waitFor(2.1f) + dragTo(W::kItem1aPlace) + dragPath(W::kItem1bPlace) + waitFor(0.5f) + dragTo(W::kItem2Place),
         1, {"WV_Use_1_Item_1.png", "WV_Use_1_Item_2.png"}, 2},
        {"a drag released short of its place places nothing",
         ritualsBefore(2) + pathScript({kTool, {370, 250}}) + waitFor(0.2f), 1,
         {"WV_Use_1_Item_1.png", "WV_Use_1_Item_2.png"}, 2},
        {"a drop counts as the item covers its place, the finger going on",
         ritualsBefore(2) + pathScript({kTool, W::kItem2Place, {700, 900}}) + waitFor(1.1f), 2,
         {"WV_Use_1_Item_1.png", "WV_Use_1_Item_2.png", "WV_Use_2_Item_1.png"}, 3},
        {"the tika done, tool 4 comes", ritualsBefore(5), 4,
         {"WV_Use_1_Item_1.png", "WV_Use_1_Item_2.png", "WV_Use_2_Item_1.png", "WV_Use_4_Item_1.png"}, 5},
        {"after the sixth no tool is left", ritualsBefore(7), -1,
         {"WV_Use_1_Item_1.png", "WV_Use_1_Item_2.png", "WV_Use_2_Item_1.png", "WV_Use_4_Item_1.png",
          "WV_Use_5_Item_1.png"}, 7},
    };
    // Every item is looked for in every case, so one that appears too early fails as surely as one
    // that is missing.
    const char* items[] = {"WV_Use_1_Item_1.png", "WV_Use_1_Item_2.png", "WV_Use_2_Item_1.png",
                           "WV_Use_4_Item_1.png", "WV_Use_5_Item_1.png"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const GameRun run = playRituals(c.script + "dump\n");
        // A failed ASSERT leaves the whole test function, so the cases after it are not run; the
        // EXPECTs below let the loop go on.
        ASSERT_EQ(run.status, 0);
        const Dump dump = run.lastDump();
        EXPECT_EQ(currentTool(dump), c.currentTool);
        for (const char* item : items) {
            // The string_view makes find compare the text. Two const char pointers would be
            // compared by address, and equal literals need not share one.
            const bool placed = std::find(c.placed.begin(), c.placed.end(), std::string_view(item)) != c.placed.end();
            // The item in hand may show the same picture; the placed one sits at depth 0.
            int shown = 0;
            // Full opacity is required because a node can be there before its item shows: the
            // tika's is in the dump at opacity 0 until it is revealed.
            for (const DumpNode& n : dump.withPicture(item))
                if (n.depth == 0 && n.opacity == 255) ++shown;
            EXPECT_EQ(shown, placed ? 1 : 0) << item;
        }
        // Counted over the whole run and not in the dump, so a ritual that finished twice shows
        // here even if the picture looks right.
        EXPECT_EQ(run.count("particle", "ToolCompleteParticle.plist"), c.bursts);
    }
}

// Each case opens the close-up, rubs, lets the result settle and dumps; it then taps the tool's
// place again and dumps once more. Both dumps must agree, so that tap may neither finish an
// incomplete tika nor reopen a finished one.
TEST(WeddingTika, TheCloseUpNeedsAllTenPointsInAnyStrokesAndNeverComesBack) {
    const std::string open = ritualsBefore(4) + tapAt(kTool) + waitFor(0.1f);
    struct Case {
        const char* name;
        std::string strokes;
        bool revealed;
    };
    // Rubbing up to 768 covers nine points and leaves the tenth for the strokes around 805. The
    // cases differ in how that last point is reached, because progress must outlive a lifted
    // finger and must not depend on anything being drawn.
    const Case cases[] = {
        {"one stroke over nine points", rubUpTo(768), false},
        {"nine, then the tenth in a later stroke", rubUpTo(768) + pathScript({{389, 805}, {389, 815}}), true},
        {"the tenth by moves of half a unit, which draw nothing",
         rubUpTo(768) + "down 389 805\nmove 389 805.5\nmove 389 806\nup 389 806\n", true},
        {"the whole parting in one stroke", rubUpTo(830), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const GameRun run = playRituals(open + c.strokes + waitFor(1.1f) + "dump\n" + tapAt(kTool) + "dump\n");
        ASSERT_EQ(run.status, 0);
        const std::vector<Dump> dumps = run.dumps();
        ASSERT_EQ(dumps.size(), 2u);
        for (const Dump& dump : dumps) {
            const DumpNode& tika = dump.only("WV_Use_4_Item_1.png");
            EXPECT_EQ(tika.opacity, c.revealed ? 255 : 0);
            EXPECT_EQ(currentTool(dump), c.revealed ? 4 : 3);
        }
        int layers = 0;   // the pop-up layer, open (x 0) or gone (x 100000), never back
        // The second dump is the one that follows the extra tap. A reopened layer would be back at
        // x 0, and a newly made one would raise the count to 2.
        for (const DumpNode& n : dumps[1].nodes)
            if (n.kind == "Layer" && n.level == 2) {
                ++layers;
                EXPECT_EQ(n.position.x, c.revealed ? W::kPopupGone.x : 0);
            }
        EXPECT_EQ(layers, 1);
    }
}

TEST(WeddingTika, RubbingShowsTheTikaAlongTheStrokeOnly) {
    const std::string before = shotPath("tika_before"), after = shotPath("tika_after");
    // Both shots come from one run, so the stroke is what separates them. It stops at 740, short
    // of the 768 that still leaves a point missing, so the close-up is open for the second shot
    // too.
    const GameRun run = playRituals(ritualsBefore(4) + tapAt(kTool) + waitFor(0.1f) + "shot " + before + "\n" +
                                     rubUpTo(740) + "shot " + after + "\n");
    ASSERT_EQ(run.status, 0);
    const kite::Image a = readShot(before), b = readShot(after);
    // The stroke reaches 740; the brush clears some 40 units around it, the tika runs up to 838.
    EXPECT_GT(colourDistance(pixelAt(a, {388, 750}), pixelAt(b, {388, 750})), 60) << "the tika shows where rubbed";
    // The brush clears to about 740 + 40 = 780. A pixel at 820 lies beyond that but still under
    // the tika, which ends at 838, so it would change if the whole picture were uncovered at once.
    EXPECT_LT(colourDistance(pixelAt(a, {388, 820}), pixelAt(b, {388, 820})), 6) << "and not beyond";
    EXPECT_LT(colourDistance(pixelAt(a, {250, 500}), pixelAt(b, {250, 500})), 6) << "the face elsewhere stays";
}

TEST(WeddingPopPictures, TouchesGoUnclaimedWhileThePictureShowsButTheButtonsWork) {
    const std::string popping = ritualsBefore(3) + tapAt(kTool) + waitFor(0.5f);
    // One tap falls on the tool's own place and one well away from it, both while the picture
    // shows. The 3 s wait then gives the picture time to go and the panel time to move on.
    const GameRun ignored = playRituals(popping + tapAt(kTool) + tapAt({100, 600}) + waitFor(3) + "dump\n");
    ASSERT_EQ(ignored.status, 0);
    // Three drags and the tap that popped the picture are logged; the two taps during it
    // were not claimed.
    EXPECT_EQ(ignored.count("log", "pos["), 4);
    // Tool 2 popped the picture, so index 3 means a single step forward.
    EXPECT_EQ(currentTool(ignored.lastDump()), 3) << "the panel moved on once";

    const GameRun menu = playRituals(popping + tapAt(kMenu) + waitFor(0.6f));
    ASSERT_EQ(menu.status, 0);
    EXPECT_EQ(menu.count("scene", "LevelScreen fade 1"), 1);
    EXPECT_EQ(menu.count("host", "ShowFullScreenAd"), 1);
}

TEST(WeddingEnd, TheLastRitualEndsTheLevelOnceAndNextLeadsToTheStageProgramme) {
    // Stops with one ritual still to do. The next button's node already exists at scale 0, so the
    // tap lands on its place and must lead nowhere.
    const GameRun early = playRituals(ritualsBefore(6) + tapAt(kNext) + waitFor(1) + "dump\n");
    ASSERT_EQ(early.status, 0);
    EXPECT_EQ(early.count("scene", "StageProgram"), 0) << "no next button before the end";
    EXPECT_EQ(early.lastDump().only("setting_next.png").scale.x, 0);

    // The dump comes before the tap, so it shows the button while the level is still up. The
    // counts below take in the whole run, including what the tap sets off.
    const GameRun run = playRituals(ritualsBefore(7) + waitFor(2) + "dump\n" + tapAt(kNext) + waitFor(0.6f));
    ASSERT_EQ(run.status, 0);
    EXPECT_EQ(run.count("particle", "PhaseCompleteParticle.plist"), 1);
    const DumpNode next = run.lastDump().only("setting_next.png");
    EXPECT_GT(next.scale.x, 0);
    EXPECT_EQ(next.actions, 1) << "growing in, then pulsing";
    EXPECT_EQ(run.count("sfx", "next level.mp3"), 1);
    EXPECT_EQ(run.count("host", "ShowFullScreenAd"), 1);
    EXPECT_EQ(run.count("scene", "StageProgram fade 1"), 1);
}

} // namespace
