// The makeup level played through the runner: choices on the bride and in her look
// selection, completion by ten distinct categories, growing thumbnails, the page limits,
// the random wait that keeps the back key out, and the exits.
#include "game_run.h"
#include "plays/bride_play.h"

#include "common/bride_look.h"
#include "common/game_common.h"
#include "common/numbered_name.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace {

// Starts directly in the makeup scene, so the plays hold only what the player does there.
GameRun play(const MakeupPlay& p) { return runLevel(&MakeupView::createScene, p.script); }


std::string thumb(int c, int i) { return numberedName("MV_panelItem_%d_%d.png", c, i); }

// One item of each of the categories `from`..`to`.
MakeupPlay categories(int from, int to, MakeupPlay p = {}) {
    // choose() extends the play in place. As `p` is a copy, a play passed in by the caller is left
    // as it was.
    for (int c = from; c <= to; ++c) p.choose(c, 1);
    return p;
}

TEST(MakeupChoices, AnItemGoesOnTheBrideAndIntoHerLook) {
    struct Case {
        int category;
        int item;
        const char* picture;
        // Points at the game's own selection variable, so that it is read after the run and not
        // when the table is built.
        const int* selection;
    };
    const Case cases[] = {
        {1, 3, "MV_Hair3.png", &WhichHairTouch},
        {2, 4, "MV_UseItem_2_4.png", &WhichBlushTouch},
        {6, 10, "MV_EyeBallUsed10.png", &WhichEyeBallTouch},
        {7, 2, "MV_Earing2.png", &WhichEaringTouch},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        const GameRun run = play(MakeupPlay().choose(c.category, c.item).then("dump\n"));
        ASSERT_EQ(run.status, 0);
        const DumpNode worn = run.lastDump().only(c.picture);
        EXPECT_TRUE(worn.visible);
        EXPECT_EQ(*c.selection, c.item) << "the choice stays for the next level";
        // All four categories burst at the same place, unlike the dress-up, where each has its
        // own. The position is part of the match because the eye colour, category 6, bursts a
        // second time at 454 627, which would otherwise be counted too.
        EXPECT_EQ(run.count("particle", "ToolCompleteParticle.plist 359 581"), 1);
    }
}

TEST(MakeupChoices, TheEyeColourBurstsTwice) {
    const GameRun run = play(MakeupPlay().choose(6, 2));
    const int first = run.find("particle", "ToolCompleteParticle.plist 359 581");
    // If the first burst were missing, its negative index would let the order check below pass for
    // the wrong reason, so the test stops here.
    ASSERT_GE(first, 0);
    EXPECT_GT(run.find("particle", "ToolCompleteParticle.plist 454 627"), first);
    EXPECT_EQ(run.count("sfx", "sparkle.mp3"), 2) << "each burst with its own sparkle";
}

TEST(MakeupChoices, TenDistinctCategoriesCompleteTheLevelOnce) {
    const struct {
        const char* name;
        MakeupPlay play;
        int completions;
    } cases[] = {
        {"nine categories", categories(1, 9), 0},
        {"nine categories, many items of each", [] {
             MakeupPlay p;
             // Three items in each of nine categories make 27 choices, well over ten, and the
             // level must still be incomplete: repeats within a category do not count.
             for (int c = 1; c <= 9; ++c) p.choose(c, 1).pick(2).pick(4);
             return p;
         }(), 0},
        {"all ten", categories(1, 10), 1},
        {"all ten, then more", categories(1, 10).choose(1, 5).choose(3, 2), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const GameRun run = play(MakeupPlay(c.play).then("dump\n"));
        ASSERT_EQ(run.status, 0);
        EXPECT_EQ(run.count("particle", "PhaseCompleteParticle.plist"), c.completions);
        const Dump dump = run.lastDump();
        const DumpNode next = dump.withPicture("setting_next.png").back();
        EXPECT_EQ(next.position, kMakeupNext);
        // This next button is present from the start and is revealed by opacity, whereas the
        // dress-up's grows in by scale.
        EXPECT_EQ(next.opacity, c.completions > 0 ? 255 : 0);
    }
}

TEST(MakeupChoices, AThumbnailStillGrowingCannotBeChosen) {
    // Category 2 opened on the panel already in: its thumbnails grow for 0.8 s.
    const std::string tapSlot = tapAt(makeupItemSlot(1));
    // Category 1 is used first so that the panel is already in place and the growth of category 2
    // starts with the tap on its button. A tap after 0.3 s falls within the 0.8 s of growth, and
    // one after 0.85 s falls just past it.
    const struct {
        const char* name;
        float after;
        int chosen;
    } cases[] = {{"during the growth", 0.3f, 0}, {"after it", 0.85f, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const GameRun run = play(MakeupPlay().choose(1, 1).then(tapAt(makeupCategoryButton(2)) + waitFor(c.after) +
                                                                 tapSlot + waitFor(0.1f)));
        // The 1 is the sparkle of the first item from category 1; a tap on the grown thumbnail
        // adds the second.
        EXPECT_EQ(run.count("particle", "ToolCompleteParticle.plist"), 1 + c.chosen);
        // Slot 1 of the first page holds item 1, so an accepted tap leaves 1 in the selection and
        // an ignored one leaves 0.
        EXPECT_EQ(WhichBlushTouch, c.chosen);
    }
}

TEST(MakeupPages, DimmedArrowsAtTheEndsDoNothing) {
    // Every arrow is tapped at its dimmed end; each dump shows the page unchanged.
    const GameRun run = play(MakeupPlay()
                                  .then(tapAt(MakeupView::kItemUpArrow) + tapAt(MakeupView::kItemDownArrow) + "dump\n")
                                  .then(tapAt(MakeupView::kCategoryPreviousArrow) + waitFor(kArrowSettles) + "dump\n")
                                  .open(1)
                                  .then(tapAt(MakeupView::kItemUpArrow) + waitFor(kThumbnailsGrow) + "dump\n")
                                  .itemPageTo(3)
                                  .then(tapAt(MakeupView::kItemDownArrow) + waitFor(kThumbnailsGrow) + "dump\n")
                                  .categoryPageTo(4)
                                  .then(tapAt(MakeupView::kCategoryNextArrow) + waitFor(kArrowSettles) + "dump\n"));
    ASSERT_EQ(run.status, 0);
    const std::vector<Dump> dumps = run.dumps();
    // Page contents follow from the page sizes, with pages counted from 0. Items come three to a
    // page, so page 3 starts at 3 * 3 + 1 = 10 and holds that item alone. Category buttons come
    // two to a page, so page 4 starts at 4 * 2 + 1 = 9.
    ASSERT_EQ(dumps.size(), 5u);
    EXPECT_EQ(run.count("sfx", "object in.mp3"), 1) << "only the category tap brought the panel in";

    // Before any category: the item arrows are off screen with the panel.
    for (int i = 1; i <= 10; ++i) EXPECT_EQ(dumps[0].only(thumb(1, i)).scale.x, 0.0f);
    // Category page 0: buttons 1 and 2 shown, the previous arrow dimmed.
    for (int c = 1; c <= 10; ++c)
        EXPECT_EQ(dumps[1].only(numberedName("MV_panel_tools_%d.png", c)).scale.x, c <= 2 ? 1.0f : 0.0f) << c;
    // Item page 0 after the dimmed up arrow: items 1 to 3.
    for (int i = 1; i <= 10; ++i) EXPECT_EQ(dumps[2].only(thumb(1, i)).scale.x, i <= 3 ? 1.0f : 0.0f) << i;
    // Item page 3 after the dimmed down arrow: item 10 alone, at slot 1.
    for (int i = 1; i <= 10; ++i) EXPECT_EQ(dumps[3].only(thumb(1, i)).scale.x, i == 10 ? 1.0f : 0.0f) << i;
    // Slots are numbered from 1 here, while the dress-up's kSlots starts at 0.
    EXPECT_EQ(dumps[3].only(thumb(1, 10)).position, makeupItemSlot(1));
    // Category page 4 after the dimmed next arrow: buttons 9 and 10.
    for (int c = 1; c <= 10; ++c)
        EXPECT_EQ(dumps[4].only(numberedName("MV_panel_tools_%d.png", c)).scale.x, c >= 9 ? 1.0f : 0.0f) << c;
}

TEST(MakeupExits, ButtonsAndTheBackKeyWithTheRandomWait) {
    // Choosing an item starts a random wait during which the back key is ignored; 8 s is taken as
    // enough to outlast it. Without a choice the back key leaves at once. The next button is
    // tapped straight after the tenth choice and must work, so the wait holds the back key and not
    // that button. Unlike the dress-up, all the ways out ask for an advertisement here.
    const struct {
        const char* name;
        std::string script;
        const char* scene;   // the scene change expected, or null
        int ads;
    } cases[] = {
        {"next before completion", MakeupPlay().then(tapAt(kMakeupNext) + waitFor(1.2f)).script, nullptr, 0},
        {"next after completion", categories(1, 10).then(tapAt(kMakeupNext) + waitFor(1.2f)).script, "DressupView fade 1", 1},
        {"menu", MakeupPlay().then(tapAt(kMakeupMenu) + waitFor(0.1f)).script, "LevelScreen none", 1},
        {"back", MakeupPlay().then("back\nwait 0.1\n").script, "LevelScreen none", 1},
        {"back within the wait after an item", MakeupPlay().choose(1, 2).then("back\nwait 0.1\n").script, nullptr, 0},
        {"back after the longest wait", MakeupPlay().choose(1, 2).then(waitFor(8.0f) + "back\nwait 0.1\n").script,
         "LevelScreen none", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const GameRun run = runLevel(&MakeupView::createScene, c.script);
        ASSERT_EQ(run.status, 0);
        // Null stands for staying in the level, so an ignored button or key must cause no scene
        // change.
        expectOneExit(run, c.scene);
        EXPECT_EQ(run.count("host", "ShowFullScreenAd"), c.ads);
    }
}

TEST(MakeupExits, TouchesWaitForTheRegistration) {
    // The first tap and the back key come about 0.9 s after the start and must both be lost. After
    // 0.2 s more the same tap is past the 1 s mark and opens the category. The early back key must
    // also not reach the host with a request for an advertisement.
    const GameRun run = runLevel(&MakeupView::createScene,
                                  waitFor(0.9f) + tapAt(makeupCategoryButton(1)) + "back\n" + waitFor(0.2f) +
                                      tapAt(makeupCategoryButton(1)) + waitFor(0.1f));
    EXPECT_EQ(run.count("sfx", "object in.mp3"), 1) << "only the tap after 1 s";
    EXPECT_EQ(run.count("host", ""), 0);
}

} // namespace
