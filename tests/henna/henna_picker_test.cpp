// The henna levels' design picker and tool panel through the runner: the picker's five
// pages and dimmed ends, which thumbnails can be chosen, closing and reopening, the panel's
// two pages, and both layers taking touches only once they have come to rest.
#include "plays/henna_play.h"

#include <gtest/gtest.h>

namespace {

using Tool = MehandiCeremony::Tool;

// Runs each test once for every scene in hennaScenes(). The play object supplies script pieces and
// finds nodes in the dumps, so the tests name tools, arrows and thumbnails and leave the scene's
// own positions and pictures to it.
class HennaPicker : public testing::TestWithParam<HennaScene> {
protected:
    HennaPlay play{GetParam()};
    // Starts a new level and puts the ready() script in front, so the scripts handed in begin from
    // a level that is ready for play.
    GameRun run(const std::string& script) const { return runLevel(play.maker(), play.ready() + script); }
};

// Steps back from the first page, forward past the last and back once, with a dump after each
// stage. The log tells which pages were shown, the dumps how the arrows and thumbnails looked
// there.
TEST_P(HennaPicker, PagesStopAtBothEndsWithTheirArrowDimmed) {
    std::string forward;
    // From page 0 four steps reach page 4; the other two press against the end.
    for (int i = 0; i < 6; ++i) forward += play.pickerStep(true);
    const GameRun r = run(play.openPicker() + play.pickerStep(false) + "dump\n" + forward + "dump\n" +
                           play.pickerStep(false) + "dump\n");
    ASSERT_EQ(r.status, 0);
    // Opening logs page 0, the forward steps log 1, 2, 3 and 4, and the last step back logs 3
    // again. Page 3 is thus seen twice and the others once, while steps against an end log
    // nothing.
    for (int page = 0; page <= 4; ++page)
        EXPECT_EQ(r.count("log", "Mnextprevious" + std::to_string(page)), page == 3 ? 2 : 1) << page;
    EXPECT_EQ(r.count("log", "Mnextprevious-1"), 0);
    EXPECT_EQ(r.count("log", "Mnextprevious5"), 0);

    struct Seen { int page; int backOpacity; int forwardOpacity; };
    const Seen seen[] = {{0, 150, 255}, {4, 255, 150}, {3, 255, 255}};
    const std::vector<Dump> dumps = r.dumps();
    ASSERT_EQ(dumps.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(seen[i].page);
        EXPECT_EQ(play.pickerArrowNode(dumps[i], false).opacity, seen[i].backOpacity);
        EXPECT_EQ(play.pickerArrowNode(dumps[i], true).opacity, seen[i].forwardOpacity);
        const std::vector<DumpNode> thumbnails = play.thumbnails(dumps[i]);
        ASSERT_EQ(thumbnails.size(), 10u);
        for (int n = 1; n <= 10; ++n) {
            // Two thumbnails share a page, and the integer division gives its number: thumbnails 7
            // and 8 both give 3. The others must stand at scale 0.
            const bool shown = (n - 1) / 2 == seen[i].page;
            EXPECT_EQ(thumbnails[static_cast<size_t>(n - 1)].scale.x > 0.0f, shown) << "thumbnail " << n;
        }
    }
}

TEST_P(HennaPicker, OnlyAGrownThumbnailOfTheShownPageIsChosen) {
    // On page 1 thumbnail 3 stands where thumbnail 1 stood: a tap there during its grow
    // chooses nothing, a tap after it chooses 3 and never 1.
    const kite::Vec2 odd = play.thumbnail(1);
    // The first tap comes 0.1 s after the arrow, during the grow, and the dump 0.1 s later. The
    // second comes 0.3 s after that dump, when the thumbnail has grown.
    const GameRun r = run(play.openPicker() + tapAt(play.pickerArrow(true)) + "wait 0.1\n" + tapAt(odd) +
                           "wait 0.1\ndump\nwait 0.3\n" + tapAt(odd) + "wait 0.5\ndump\n");
    ASSERT_EQ(r.status, 0);
    const std::vector<Dump> dumps = r.dumps();
    ASSERT_EQ(dumps.size(), 2u);
    EXPECT_EQ(play.greenOverlay(dumps[0]).picture, play.designPicture(1)) << "nothing chosen while growing";
    // One choice changes three nodes together: the green overlay and the pattern layer take the
    // design's picture, the red overlay the matching stain.
    EXPECT_EQ(play.greenOverlay(dumps[1]).picture, play.designPicture(3));
    EXPECT_EQ(play.redOverlay(dumps[1]).picture, play.stainPicture(3));
    EXPECT_EQ(play.patternLayer(dumps[1]).picture, play.designPicture(3));
}

// Follows the cone between its rest, where it can be used, and its parking place. The first
// opening brings it to rest even before a choice; closing without one parks it, and reopening
// alone does not bring it back.
TEST_P(HennaPicker, ClosingSendsTheConeAwayUntilADesignIsChosen) {
    const std::string close = tapAt(play.look().pickerClose) + "wait 0.8\n";
    // A long press on the cone icon reopens the picker and ends with the picker in place.
    const std::string longOpen = downAt(play.icon(Tool::Cone)) + "wait 0.7\n" +
                                 upAt(play.icon(Tool::Cone)) + "wait 0.2\n";
    const GameRun r = run(play.openPicker() + "dump\n" + close + "dump\n" + longOpen + "dump\n" +
                           play.coneStroke({1, 2}) + "dump\n" + play.choose(1) + "dump\n");
    ASSERT_EQ(r.status, 0);
    const std::vector<Dump> dumps = r.dumps();
    ASSERT_EQ(dumps.size(), 5u);
    const char* steps[] = {"first opening", "closed", "reopened", "touched where the cone rests", "chosen"};
    // Runs in step with the dumps and the names above, so a dump added to the script needs an
    // entry in both arrays.
    const bool atRest[] = {true, false, false, false, true};
    for (size_t i = 0; i < dumps.size(); ++i) {
        SCOPED_TRACE(steps[i]);
        const kite::Vec2 cone = play.toolInHand(dumps[i], Tool::Cone).position;
        EXPECT_EQ(cone, atRest[i] ? play.rest(Tool::Cone) : play.parking(Tool::Cone));
    }
    EXPECT_EQ(play.panelLayer(dumps[1]).position.y, 0.0f);
    // A layer's y of 0 means it is in place on the screen: here the picker, in the dump before it
    // the panel.
    EXPECT_EQ(play.pickerLayer(dumps[2]).position.y, 0.0f);
    EXPECT_EQ(play.patternLayer(dumps[3]).opacity, 0) << "nothing drawn without a design";
    EXPECT_EQ(play.markedPoints(dumps[3]), 0);
}

TEST_P(HennaPicker, ThePanelsSecondPageHoldsTheDryerAlone) {
    const GameRun r = run("dump\n" + play.dryerPage() + "dump\n" + play.firstPage() + "dump\n");
    ASSERT_EQ(r.status, 0);
    const std::vector<Dump> dumps = r.dumps();
    ASSERT_EQ(dumps.size(), 3u);
    struct Page { const char* name; bool dryerShown; int backOpacity; int forwardOpacity; };
    // Both arrows are active at the start.
    const Page pages[] = {{"start", false, 255, 255}, {"second", true, 255, 150}, {"first again", false, 150, 255}};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(pages[i].name);
        for (const Tool t : {Tool::Cone, Tool::Shower, Tool::Towel, Tool::Dryer}) {
            // True when both sides agree: the dryer on its own page, or another tool on the first.
            // The cone on the second page gives false == true, so its expected scale is 0.
            const bool shown = (t == Tool::Dryer) == pages[i].dryerShown;
            EXPECT_FLOAT_EQ(play.toolIcon(dumps[i], t).scale.x, shown ? 1.0f : 0.0f) << "tool " << static_cast<int>(t);
        }
        int arrowsSeen = 0;
        for (const DumpNode& n : dumps[i].nodes) {
            if (n.picture != "btn_next.png") continue;
            // Both arrows use the same picture, so they are told apart by x. The count afterwards
            // makes sure that neither was simply absent from the dump.
            const bool forward = n.position.x == play.pageArrow(true).x;
            EXPECT_EQ(n.opacity, forward ? pages[i].forwardOpacity : pages[i].backOpacity);
            ++arrowsSeen;
        }
        EXPECT_EQ(arrowsSeen, 2);
    }
}

// Counts page lines to tell whether a touch was taken, since opening the picker logs one and so
// does turning a page. An early tap leaves the count at 1; in the settled case the second opening
// makes it 2.
TEST_P(HennaPicker, LayersTakeTouchesOnlyOnceTheyHaveSettled) {
    struct Case {
        const char* name;
        std::string script;
        int pagesShown;   // "Mnextprevious" lines
    };
    const Case cases[] = {
        {"the picker's forward arrow while it slides in", tapAt(play.icon(Tool::Cone)) + "wait 0.2\n" +
                                                               tapAt(play.pickerArrow(true)) + "wait 0.5\n", 1},
        {"the cone icon while the panel slides back", play.openPicker() + tapAt(play.look().pickerClose) +
                                                          "wait 0.2\n" + tapAt(play.icon(Tool::Cone)) + "wait 0.5\n", 1},
        {"the same once settled", play.openPicker() + tapAt(play.look().pickerClose) + "wait 0.8\n" +
                                     tapAt(play.icon(Tool::Cone)) + "wait 0.5\n", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const GameRun r = run(c.script);
        ASSERT_EQ(r.status, 0);
        EXPECT_EQ(r.count("log", "Mnextprevious"), c.pagesShown);
    }
}

TEST_P(HennaPicker, TheTallScreenMovesTheBottomRowButNotTheLimb) {
    for (bool tall : {false, true}) {
        SCOPED_TRACE(tall ? "tall" : "not tall");
        const float offset = tall ? kTallOffset : 0.0f;
        // Calls runLevel directly because the fixture's run() does not pass the tall setting. A
        // bare dump is enough, as the positions checked are those the level starts with.
        const Dump dump = runLevel(play.maker(), "dump\n", {.tall = tall}).lastDump();
        const MehandiLook& look = play.look();
        // On the tall screen the panel and the thumbnails stand kTallOffset lower, while the limb
        // is compared without any offset.
        EXPECT_EQ(dump.only("BB_panel.png").position.y, look.panelBottom - offset);
        EXPECT_EQ(play.thumbnails(dump).front().position.y, look.thumbnailY - offset);
        EXPECT_EQ(dump.only(look.places.limb).position, look.places.limbAt);
        // The leg's saree hem over the top edge is made only for the tall screen.
        for (const ScenePicture& decoration : look.decorations)
            EXPECT_EQ(dump.withPicture(decoration.file).size(), !look.decorationsOnlyTall || tall ? 1u : 0u)
                << decoration.file;
    }
}

// The scene's name becomes part of the test's name, so it has to be unique in the list and made of
// letters, digits and underscores, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(Scenes, HennaPicker, testing::ValuesIn(hennaScenes()),
                         [](const testing::TestParamInfo<HennaScene>& test) { return test.param.name; });

} // namespace
