// The groom's dress-up played through the runner: choices and completion, growing
// thumbnails, the page limits, closing and reopening, and the exits' guards.
#include "game_run.h"
#include "script_text.h"

#include "common/numbered_name.h"
#include "levels/men_dressup.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace {

const std::string kReady = "wait 2.1\n";

// Slots count from 1. An n of 0 wraps to a huge index, which at() rejects with an exception.
kite::Vec2 slot(int n) { return MenDressup::kSlots.at(static_cast<size_t>(n - 1)); }
// Categories and thumbnails are tapped at the same slots. While a category is open this tap would
// choose an item, so scripts put kClose before opening the next one.
std::string openCategory(int c) { return tapAt(slot(c)) + waitFor(1.1f); }
std::string chooseSlot(int s) { return tapAt(slot(s)) + waitFor(0.5f); }
const std::string kClose = tapAt(MenDressup::kClose.position) + waitFor(0.6f);
// The wait covers the growing of the new page's thumbnails: the choice cases below show a tap
// after 0.3 s being ignored and one after 0.9 s being taken.
const std::string kNextPage = tapAt(MenDressup::kNextPage.position) + waitFor(1.0f);
// Carries no wait, unlike kNextPage, so a dump right after it would still catch an arrow that had
// started to bounce.
const std::string kPreviousPage = tapAt(MenDressup::kPreviousPage.position);
// Serves both as the place to tap and as the key to find the button in a dump, where the page
// arrows have the same picture.
const kite::Vec2 kNextAt = tallButton(MenDressup::kChrome.next);
const kite::Vec2 kMenuAt = tallButton(MenDressup::kChrome.menu);
const std::string kNextButton = tapAt(kNextAt);

GameRun play(const std::string& script) { return runLevel(&MenDressup::createScene, kReady + script); }

// Needed where Dump::only would throw, as setting_next.png is shown by the next button and by the
// page arrows. Positions must match exactly. The result points into `dump`, so with a temporary
// dump it has to be read within the same expression.
const DumpNode& at(const Dump& dump, std::string_view picture, kite::Vec2 position) {
    for (const DumpNode& n : dump.nodes)
        if (n.picture == picture && n.position == position) return n;
    throw std::runtime_error("no " + std::string(picture) + " there");
}

std::string thumb(int c, int i) { return numberedName("MDV_Panel%d_Thumb%d.png", c, i); }

// One script with the bursts it must leave in the trace; levelBursts also decides whether the next
// button is expected to show.
struct ChoiceCase {
    const char* name;
    std::string script;
    int sparkles;        // tool-complete bursts: one per chosen item
    int levelBursts;     // phase-complete bursts
};

TEST(MenDressupChoices, CompletionNeedsAnItemOfEveryCategoryAndComesOnce) {
    // Ends with category 2 still open, so whatever follows has to begin with kClose, as allThree
    // does.
    const std::string twoCategories = openCategory(1) + chooseSlot(1) + kClose + openCategory(2) + chooseSlot(2);
    const std::string allThree = twoCategories + kClose + openCategory(3) + chooseSlot(3);
    // Bursts for items count choices, not categories: three items of one category give 3 and no
    // completion. Choosing on after completion adds two to the three, which makes 5, while the
    // completion burst stays at 1. The last two cases differ only in the wait after the page turn,
    // 0.3 s against 0.9 s.
    const ChoiceCase cases[] = {
        {"one category, three items", openCategory(1) + chooseSlot(1) + chooseSlot(2) + chooseSlot(3), 3, 0},
        {"two categories", twoCategories, 2, 0},
        {"all three categories", allThree, 3, 1},
        {"more choices after completion", allThree + chooseSlot(1) + kClose + openCategory(1) + chooseSlot(2), 5, 1},
        {"a thumbnail still growing", openCategory(1) + tapAt(MenDressup::kNextPage.position) + waitFor(0.3f) + chooseSlot(1), 0, 0},
        {"the same thumbnail once grown", openCategory(1) + tapAt(MenDressup::kNextPage.position) + waitFor(0.9f) + chooseSlot(1), 1, 0},
    };
    for (const ChoiceCase& c : cases) {
        SCOPED_TRACE(c.name);
        const GameRun run = play(c.script + "dump\n");
        ASSERT_EQ(run.status, 0);
        EXPECT_EQ(run.count("particle", "ToolCompleteParticle.plist"), c.sparkles);
        EXPECT_EQ(run.count("particle", "PhaseCompleteParticle.plist"), c.levelBursts);
        // The next button is in the dump from the start and is hidden by opacity, so its
        // visibility is read from 0 or 255 and not from its presence.
        EXPECT_EQ(at(run.lastDump(), "setting_next.png", kNextAt).opacity, c.levelBursts > 0 ? 255 : 0);
    }
}

TEST(MenDressupChoices, AChosenItemIsWornAndMarked) {
    // Pages hold three thumbnails, so slot 2 of the second page is item 3 + 2 = 5, hence the UI5
    // picture below.
    const GameRun run = play(openCategory(2) + kNextPage + chooseSlot(2) + "dump\n");
    const Dump dump = run.lastDump();
    const DumpNode& worn = dump.only("MDV_Panel2_UI5.png");
    EXPECT_TRUE(worn.visible);
    EXPECT_EQ(worn.opacity, 254);
    EXPECT_EQ(worn.position, (kite::Vec2{266, 648}));
    // The text includes the coordinates, which ties the burst to the place where the item is worn.
    EXPECT_EQ(run.count("particle", "ToolCompleteParticle.plist 266 648"), 1);
}

TEST(MenDressupPages, DimmedArrowsDoNothingAndTheLastPageShowsItemTenAlone) {
    // Ten items at three a page make four pages, so three taps on the next arrow reach the last.
    // The first and third dumps follow a tap on a dimmed arrow without any wait; an action started
    // by that tap would still be running and show in `actions`.
    const GameRun run = play(openCategory(1) + kPreviousPage + "dump\n" + kNextPage + kNextPage + kNextPage +
                              "dump\ntap 656 167\ndump\n");
    ASSERT_EQ(run.status, 0);
    const std::vector<Dump> dumps = run.dumps();
    ASSERT_EQ(dumps.size(), 3u);

    const Dump& first = dumps[0];
    EXPECT_EQ(at(first, "setting_next.png", {656, 878}).opacity, 150);
    EXPECT_EQ(at(first, "setting_next.png", {656, 878}).actions, 0) << "the dimmed arrow did not bounce";
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(first.only(thumb(1, i)).scale.x, 1.0f);

    const Dump& last = dumps[1];
    EXPECT_EQ(at(last, "setting_next.png", {656, 167}).opacity, 150);
    EXPECT_EQ(last.only(thumb(1, 10)).scale.x, 1.0f);
    EXPECT_EQ(last.only(thumb(1, 10)).position, (kite::Vec2{664, 720}));
    // Thumbnails of other pages stay in the dump at scale 0, so a hidden one is told by its scale
    // and `only` still finds it.
    for (int i = 1; i <= 9; ++i) EXPECT_EQ(last.only(thumb(1, i)).scale.x, 0.0f) << i;

    const Dump& after = dumps[2];
    EXPECT_EQ(at(after, "setting_next.png", {656, 167}).actions, 0);
    EXPECT_EQ(after.only(thumb(1, 10)).actions, 0) << "the page was not shown again";
}

TEST(MenDressupPages, ReopeningAfterCloseStartsAtTheFirstPage) {
    const struct {
        const char* name;
        int reopened;
    } cases[] = {{"another category", 2}, {"the same category", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The page is turned before closing, so a panel that remembered its page would reopen on
        // items 4 to 6 and fail the scale check below. The dump taken while closed is only
        // counted.
        const GameRun run = play(openCategory(1) + kNextPage + kClose + "dump\n" + openCategory(c.reopened) + "dump\n");
        const std::vector<Dump> dumps = run.dumps();
        ASSERT_EQ(dumps.size(), 2u);
        for (int i = 1; i <= 10; ++i) {
            EXPECT_EQ(dumps[1].only(thumb(c.reopened, i)).scale.x, i <= 3 ? 1.0f : 0.0f) << i;
            // With the same category reopened its first three thumbnails are meant to be shown, so
            // the check that category 1 is hidden applies only to the other case.
            if (c.reopened != 1) {
                EXPECT_EQ(dumps[1].only(thumb(1, i)).scale.x, 0.0f) << i;
            }
        }
        EXPECT_EQ(at(dumps[1], "setting_next.png", {656, 878}).opacity, 150);
    }
}

// Expected traces of one way out. levelScreens is 0 or 1, since the test looks only for whether
// such a scene change occurred.
struct ExitCase {
    const char* name;
    std::string script;
    int ads;
    int nextSounds;
    int levelScreens;     // scene changes to the level screen
    int handMehandi;      // starts of level 4
};

TEST(MenDressupExits, ButtonsAndTheBackKeyWithTheirGuards) {
    const std::string complete = openCategory(1) + chooseSlot(1) + kClose + openCategory(2) + chooseSlot(1) +
                                 kClose + openCategory(3) + chooseSlot(1);
    // The guards show in the counts. Back pressed while the next button's change is pending adds
    // no ad and no level screen, and a second back press adds no second ad. The next button before
    // completion leaves no trace in any column.
    const ExitCase cases[] = {
        {"next before completion", kNextButton + "wait 1.0\n", 0, 0, 0, 0},
        {"next after completion", complete + kNextButton + "wait 1.0\n", 1, 1, 0, 1},
        {"back during the wait after next", complete + kNextButton + "wait 0.2\nback\nwait 0.3\n", 1, 1, 0, 1},
        {"back pressed twice", "back\nback\nwait 0.6\n", 1, 0, 1, 0},
        {"menu", tapAt(kMenuAt) + waitFor(0.2f), 1, 0, 1, 0},
    };
    for (const ExitCase& c : cases) {
        SCOPED_TRACE(c.name);
        const GameRun run = play(c.script);
        ASSERT_EQ(run.status, 0);
        EXPECT_EQ(run.count("host", "ShowFullScreenAd"), c.ads);
        EXPECT_EQ(run.count("sfx", "next level.mp3"), c.nextSounds);
        // findScene gives an index or -1, reduced here to 1 or 0. Repeated changes to the level
        // screen would therefore not be noticed by this line; the ad count is what catches a
        // doubled exit.
        EXPECT_EQ(run.findScene("LevelScreen") >= 0 ? 1 : 0, c.levelScreens);
        EXPECT_EQ(run.count("scene", "HandMehandi"), c.handMehandi);
    }
}

} // namespace
