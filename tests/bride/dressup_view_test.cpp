// The bride's dress-up played through the runner: her default look, choices on her and in
// her look selection, completion by six distinct categories, the dress thumbnails' scale,
// the page limits, the category column's scales, the close button and the exits.
#include "game_run.h"
#include "plays/bride_play.h"

#include "common/bride_look.h"
#include "common/game_common.h"
#include "common/numbered_name.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace {

// Starts directly in the dress-up scene, so these scripts need no steps through the title or the
// level screen.
GameRun play(const DressupPlay& p) { return runLevel(&DressupView::createScene, p.script); }

// Categories count from 1 and the table from 0: category 2 reads entry 1. Category 0 would wrap to
// a huge index, which at() refuses.
std::string thumb(int c, int i) {
    return numberedName(DressupView::kCategoryTable.at(static_cast<size_t>(c - 1)).thumbnail, i);
}
const char* button(int c) { return DressupView::kCategoryTable.at(static_cast<size_t>(c - 1)).button; }

// The bride's sprite showing `picture` (the dress's thumbnails share its pictures; the
// bride's own sprites stand deeper, on the body and head layers).
const DumpNode& onBride(const Dump& dump, std::string_view picture) {
    // Scale tells the dress thumbnails from the worn dress: they stand at 0 while off the page and
    // at 0.2 once grown. The comparison is exact, so a dump taken while thumbnails are still
    // growing could let one through. The result refers into `dump`, which must outlive its use.
    for (const DumpNode& n : dump.nodes)
        if (n.picture == picture && n.level >= 3 && n.scale.x != 0.0f && n.scale.x != 0.2f) return n;
    // A picture that is nowhere on the bride ends the test with a message naming it, since there
    // is no node to return.
    throw std::runtime_error("the bride shows no " + std::string(picture));
}

// Chooses item 1 of each category from `from` to `to`, both included. The play is taken by value
// and extended, so a caller can pass one already begun and keep its own unchanged.
DressupPlay categories(int from, int to, DressupPlay p = {}) {
    for (int c = from; c <= to; ++c) p.choose(c, 1);
    return p;
}

TEST(DressupLook, AFreshStartShowsTheDefaultLook) {
    const GameRun run = play(DressupPlay().then("dump\n"));
    const Dump dump = run.lastDump();
    const struct {
        const char* picture;
        bool visible;
    } parts[] = {
        {"MV_Hair0.png", true},        {"MV_UseItem_4_0.png", true}, {"MV_UseItem_5_0.png", true},
        {"MV_EyeBallUsed0.png", true}, {"GDV_Dress0.png", true},     {"MV_UseItem_2_1.png", false},
        {"MV_UseItem_3_1.png", false}, {"MV_Earing1.png", false},    {"MV_Necklace1.png", false},
        {"MV_Bindi1.png", false},      {"MV_NoseRing1.png", false},
    };
    // The hidden parts are looked up by item 1's picture, which their sprites carry even when
    // nothing is worn. The test is therefore for an invisible sprite and not for a missing one.
    for (const auto& part : parts) EXPECT_EQ(dump.only(part.picture).visible, part.visible) << part.picture;
}

TEST(DressupChoices, AnItemGoesOnTheBrideAndIntoHerLook) {
    // The selection is kept as a pointer because the run changes the variable after this table is
    // built; a copied value would be stale by the time it is compared.
    const struct {
        int category;
        int item;
        const char* picture;
        const int* selection;
        kite::Vec2 sparkle;
    } cases[] = {
        {1, 9, "MV_Hair9.png", &WhichHairTouch, DressupView::kCategoryTable[0].sparkle},
        {2, 3, "GDV_Dress3.png", &WhichDressTouch, DressupView::kCategoryTable[1].sparkle},
        {5, 6, "MV_NoseRing6.png", &WhichNoseRingTouch, DressupView::kCategoryTable[4].sparkle},
        {6, 7, "MV_Earing7.png", &WhichEaringTouch, DressupView::kCategoryTable[5].sparkle},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.picture);
        const GameRun run = play(DressupPlay().choose(c.category, c.item).then("dump\n"));
        ASSERT_EQ(run.status, 0);
        EXPECT_TRUE(onBride(run.lastDump(), c.picture).visible);
        EXPECT_EQ(*c.selection, c.item);
        std::ostringstream sparkle;
        // The sparkle's place comes from the category's own table entry. The coordinates are
        // written in the stream's default number format and must read the same as in the run's
        // record to be counted.
        sparkle << "ToolCompleteParticle.plist " << c.sparkle.x << ' ' << c.sparkle.y;
        EXPECT_EQ(run.count("particle", sparkle.str()), 1);
    }
}

TEST(DressupChoices, SixDistinctCategoriesCompleteTheLevelOnceAndTheNextButtonGrowsIn) {
    // The second case makes seven choices over five categories and still must not complete the
    // level, so it is distinct categories that count. The last goes on after completion and must
    // not set off a second burst.
    const struct {
        const char* name;
        DressupPlay play;
        int completions;
    } cases[] = {
        {"five categories", categories(1, 5), 0},
        {"five categories, the dress many times", categories(1, 5).choose(2, 2).pick(10), 0},
        {"all six", categories(1, 6), 1},
        {"all six, then more", categories(1, 6).choose(1, 4), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases are const, so the dump is added to a copy of the play.
        const GameRun run = play(DressupPlay(c.play).then("dump\n"));
        ASSERT_EQ(run.status, 0);
        EXPECT_EQ(run.count("particle", "PhaseCompleteParticle.plist"), c.completions);
        const DumpNode next = run.lastDump().withPicture("setting_next.png").back();
        EXPECT_EQ(next.position, kDressupNext);
        EXPECT_EQ(next.scale.x > 0, c.completions > 0) << "grown in by its pulse";
        // The pulse is the button's one running action. After further choices the count is still
        // 1, so a completed level does not start another pulse on top of the first.
        EXPECT_EQ(next.actions, c.completions);
    }
}

TEST(DressupChoices, ThumbnailsGrowToTheirCategorysScaleAndCanBeChosenOnceGrown) {
    const struct {
        const char* name;
        int category;
        float grown;
    } cases[] = {{"dresses", 2, 0.2f}, {"necklaces", 3, 1.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const kite::Vec2 slot = DressupView::kSlots[0];
        // The first dump shows the page fully grown. Turning the page starts new growth: the tap
        // 0.3 s later falls inside it and must be ignored, while the one after a further 0.6 s
        // must choose an item. One sparkle in the whole run proves both.
        const GameRun run = play(DressupPlay().open(c.category).then(
            "dump\n" + tapAt(DressupView::kItemDownArrow) + waitFor(0.3f) +
            tapAt(slot) + waitFor(0.6f) + tapAt(slot) + waitFor(0.1f) + "dump\n"));
        const std::vector<Dump> dumps = run.dumps();
        ASSERT_EQ(dumps.size(), 2u);
        for (int i = 1; i <= 10; ++i) {
            const float shown = dumps[0].withPicture(thumb(c.category, i)).back().scale.x;
            // A page holds four thumbnails, so on the first page items 1 to 4 have grown and items
            // 5 to 10 stay at scale 0.
            EXPECT_FLOAT_EQ(shown, i <= 4 ? c.grown : 0.0f) << i;
        }
        EXPECT_EQ(run.count("particle", "ToolCompleteParticle.plist"), 1) << "the tap during the growth did nothing";
    }
}

TEST(DressupPages, ItemAndCategoryPagesStopAtTheirEnds) {
    // Pages count from 0. Each end is reached first and the arrow there tapped afterwards, so a
    // dump that shows the same page proves the tap had no effect. The waits let a wrongly started
    // page turn finish and show itself.
    const GameRun run = play(DressupPlay()
                                  .then(tapAt(DressupView::kCategoryUpArrow) + waitFor(kArrowSettles) + "dump\n")
                                  .categoryPageTo(1)
                                  .then(tapAt(DressupView::kCategoryDownArrow) + waitFor(kArrowSettles) + "dump\n")
                                  .categoryPageTo(0)
                                  .then("dump\n")
                                  .open(4)
                                  .itemPageTo(2)
                                  .then(tapAt(DressupView::kItemDownArrow) + waitFor(kThumbnailsGrow) + "dump\n"));
    ASSERT_EQ(run.status, 0);
    const std::vector<Dump> dumps = run.dumps();
    ASSERT_EQ(dumps.size(), 4u);
    // The first category page has two sets of scales. Category 4 stands at 1.0 when the level is
    // set up but at 0.6 after paging away and back, while category 3 is at 0.7 both times.
    // Categories 5 and 6 are at 0.6 on their page.
    const float atSetUp[] = {1.0f, 1.0f, 0.7f, 1.0f, 0.0f, 0.0f};
    const float pageOne[] = {0, 0, 0, 0, 0.6f, 0.6f};
    const float pagedBack[] = {1.0f, 1.0f, 0.7f, 0.6f, 0.0f, 0.0f};
    for (int c = 1; c <= 6; ++c) {
        SCOPED_TRACE(c);
        EXPECT_FLOAT_EQ(dumps[0].only(button(c)).scale.x, atSetUp[c - 1]) << "the dimmed up arrow did nothing";
        EXPECT_FLOAT_EQ(dumps[1].only(button(c)).scale.x, pageOne[c - 1]) << "the dimmed down arrow did nothing";
        EXPECT_FLOAT_EQ(dumps[2].only(button(c)).scale.x, pagedBack[c - 1]);
    }
    // Category 4 at 0.6 still opened its items (the last dump); its page 2 holds items 9
    // and 10 at slots 1 and 2, and the dimmed down arrow left it there.
    for (int i = 1; i <= 10; ++i) EXPECT_EQ(dumps[3].only(thumb(4, i)).scale.x, i >= 9 ? 1.0f : 0.0f) << i;
    EXPECT_EQ(dumps[3].only(thumb(4, 9)).position, DressupView::kSlots[0]);
    EXPECT_EQ(dumps[3].only(thumb(4, 10)).position, DressupView::kSlots[1]);
}

TEST(DressupPages, ADownArrowOverTheFourthPlaceOnlyPages) {
    // Each down arrow's box reaches over the button or thumbnail at the fourth place.
    const kite::Vec2 overlap{0, 30};
    // The tap is moved 30 units in y from the arrow's centre, to where both boxes overlap. The
    // arrow must take it alone: the page turns and what stood beneath is neither opened nor
    // chosen.
    const struct {
        const char* name;
        DressupPlay play;
        kite::Vec2 tap;
        const char* paged;       // shown after the tap
        const char* notChosen;   // under the arrow
    } cases[] = {
        {"category column", DressupPlay(), DressupView::kCategoryDownArrow + overlap, button(5), button(4)},
        {"thumbnails", DressupPlay().open(1), DressupView::kItemDownArrow + overlap, "MV_panelItem_1_5.png",
         "MV_panelItem_1_4.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const GameRun run = play(DressupPlay(c.play).then(tapAt(c.tap) + waitFor(kPanelSlidesIn) + "dump\n"));
        const Dump dump = run.lastDump();
        // The bound of 0.5 suits both cases, since category button 5 settles at 0.6 and a
        // thumbnail of category 1 at 1.0.
        EXPECT_GT(dump.only(c.paged).scale.x, 0.5f);
        EXPECT_EQ(dump.only(c.notChosen).scale.x, 0.0f);
        EXPECT_EQ(run.count("particle", ""), 0) << "nothing chosen";
        // Opening a category plays the sound twice. The thumbnail case has those two from its own
        // open(1); the column case must have none, as a pair there would mean that the tap also
        // opened category 4.
        EXPECT_EQ(run.count("sfx", "object in.mp3"), c.play.itemsShown ? 2 : 0) << "no category opened";
    }
}

TEST(DressupPages, CloseReturnsTheColumnAndTheNextCategoryStartsAtItsFirstPage) {
    // Category 1 is left on its third page before closing, so a page number kept from it would
    // show when category 3 opens.
    const GameRun run = play(DressupPlay().open(1).itemPageTo(2).close().then("dump\n").open(3).then("dump\n"));
    const std::vector<Dump> dumps = run.dumps();
    ASSERT_EQ(dumps.size(), 2u);
    // The layers under the scene's layer: the bride's body, the category column, the item panel.
    auto layers = [](const Dump& dump) {
        std::vector<kite::Vec2> found;
        // Nodes are gathered in the order of the dump, and the comparisons below depend on it:
        // body, category column, item panel. The column and the panel change places, one at the
        // origin while the other is away.
        for (const DumpNode& n : dump.nodes)
            if (n.level == 2 && n.kind == "Layer") found.push_back(n.position);
        return found;
    };
    const kite::Vec2 body{DressupView::kTallBodyX, 0};
    EXPECT_EQ(layers(dumps[0]), (std::vector<kite::Vec2>{body, {0, 0}, DressupView::kPanelsAway}));
    EXPECT_EQ(layers(dumps[1]), (std::vector<kite::Vec2>{body, DressupView::kPanelsAway, {0, 0}}));
    // Items 1 to 4 show that category 3 opened on page 0; page 2 would have shown items 9 and 10.
    for (int i = 1; i <= 10; ++i) EXPECT_EQ(dumps[1].only(thumb(3, i)).scale.x, i <= 4 ? 1.0f : 0.0f) << i;
    EXPECT_EQ(run.count("sfx", "object in.mp3"), 6) << "two for each of the three slides";
}

TEST(DressupExits, ButtonsAndTheBackKey) {
    // Here the menu and the next button ask for no advertisement and the back key asks for one.
    // Pressing back twice must still give a single exit and a single advertisement.
    const struct {
        const char* name;
        std::string script;
        const char* scene;
        int ads;
        int nextSounds;
    } cases[] = {
        {"next before completion", DressupPlay().then(tapAt(kDressupNext) + waitFor(1.2f)).script, nullptr, 0, 0},
        {"next after completion", categories(1, 6).then(tapAt(kDressupNext) + waitFor(1.2f)).script, "GhodiView fade 1", 0, 1},
        {"menu", DressupPlay().then(tapAt(kDressupMenu) + waitFor(0.1f)).script, "LevelScreen none", 0, 0},
        {"back twice", DressupPlay().then("back\nback\nwait 0.1\n").script, "LevelScreen none", 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const GameRun run = runLevel(&DressupView::createScene, c.script);
        ASSERT_EQ(run.status, 0);
        // A null scene means that no scene change is expected, as for the next button before
        // completion.
        expectOneExit(run, c.scene);
        EXPECT_EQ(run.count("host", "ShowFullScreenAd"), c.ads);
        EXPECT_EQ(run.count("sfx", "next level.mp3"), c.nextSounds);
    }
}

} // namespace
