// The haldi levels played through the runner: strokes of the leaf over the check points,
// the paint they leave, the tall-screen places and the exits. Every case runs for both
// scenes; what differs between them is the table below.
#include "plays/haldi_play.h"

#include "levels/haldi.h"
#include "levels/men_haldi.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace testing_support;

namespace {

// One row per scene. The name ends both the test's name and the screenshot file names, so no two
// rows may share one. The look is held by address and has to outlive the tests.
struct HaldiScene {
    const char* name;
    SceneMaker maker;
    const HaldiLook* look;
    const char* nextScene;
};

const HaldiScene kScenes[] = {
    {"Haldi", &Haldi::createScene, &Haldi::kLook, "MenDressup"},
    {"MenHaldi", &MenHaldi::createScene, &MenHaldi::kLook, "Haldi"},
};

const std::string kReady = "wait 2.1\n";   // past the registration delay

// The check points of a dump: the brush pictures at their depth (the brush lies at -100).
std::vector<DumpNode> checkPointsOf(const Dump& dump) {
    // The points keep the order in which the dump lists them; the tall-screen test relies on this
    // when it compares entry n - 1 with check point n.
    std::vector<DumpNode> points;
    for (const DumpNode& n : dump.withPicture("brush.png"))
        if (n.depth == kHaldiCheckPointDepth) points.push_back(n);
    return points;
}

class HaldiStroke : public testing::TestWithParam<HaldiScene> {
protected:
    const HaldiLook& look() const { return *GetParam().look; }
    SceneMaker maker() const { return GetParam().maker; }

    // The tall flag defaults to true, so bowl() gives the tall-screen place; only the tall-screen
    // test passes the flag itself.
    static kite::Vec2 placed(const ScenePicture& p, bool tall = true) { return haldiPlaced(p, tall); }
    // Numbers start at 1. For 0 the index wraps to a huge value and at() throws, so a test must
    // reject a lone point of 0 before it comes here.
    kite::Vec2 point(int number) const { return look().checkPoints.at(static_cast<size_t>(number - 1)); }
    // Where the paste leaves the leaf, relative to the finger.
    kite::Vec2 tip() const { return haldiTip(look()); }
    kite::Vec2 bowl() const { return placed(look().bowl); }
    // Where the level frame puts the buttons on the tall-screen profile.
    kite::Vec2 menuButton() const { return tallButton(look().chrome.menu); }
    kite::Vec2 nextButton() const { return tallButton(look().chrome.next); }
    float brushSize() const { return pictureSize("brush.png").width; }

    // Two brush-sized boxes centred at a and b meet.
    bool boxesMeet(kite::Vec2 a, kite::Vec2 b) const {
        // Half a box on each side adds up to one brush size per axis, edges included: with a brush
        // of 40, centres 40 apart still meet and centres 41 apart do not. The width serves both
        // axes, so the brush is taken as square.
        return std::abs(a.x - b.x) <= brushSize() && std::abs(a.y - b.y) <= brushSize();
    }
    // Pass 0 as the exception to test against every point, since no point has that number.
    bool nearAnyPoint(kite::Vec2 at, int except) const {
        for (int n = 1; n <= kHaldiCheckPoints; ++n)
            if (n != except && boxesMeet(at, point(n))) return true;
        return false;
    }
    // A finger this far from a point still covers it with its own brush-sized spot, while
    // the tip lies one step further on, out of the point's reach.
    kite::Vec2 fingerNearTheTipsSide() const {
        // The result points the way the tip does and is 0.8 of a brush long. With a brush of 40
        // and a tip at (30, -40), of length 50, it is (19.2, -25.6), which still meets the point's
        // box; adding the tip gives (49.2, -65.6), which does not. A tip of zero length would
        // divide by zero.
        const kite::Vec2 t = tip();
        return t * (0.8f * brushSize() / t.length());
    }
    // A check point that no other lies near, and near which no other lies when the finger
    // is put beside it as above.
    int loneCheckPoint() const {
        // The first search leaves out the point itself; the second passes 0, so the tip must miss
        // this point as well as the others. The result is 0 when no point qualifies, which is why
        // the callers assert on it first.
        for (int n = 1; n <= kHaldiCheckPoints; ++n)
            if (!nearAnyPoint(point(n), n) && !nearAnyPoint(point(n) + fingerNearTheTipsSide() + tip(), 0))
                return n;
        return 0;
    }

    std::vector<kite::Vec2> strokeOver(const std::vector<int>& numbers) const { return haldiStrokeOver(look(), numbers); }
    std::vector<kite::Vec2> fullStroke() const { return haldiStroke(look()); }
};

TEST_P(HaldiStroke, OneStrokeOverAllPointsCompletesOnce) {
    const GameRun run = runLevel(maker(), kReady + pathScript(fullStroke()) + "wait 0.1\ndump\n");
    ASSERT_EQ(run.status, 0);
    EXPECT_EQ(run.count("log", "level done count31"), 1);
    EXPECT_EQ(run.count("particle", "ToolCompleteParticle.plist"), 1);
    EXPECT_EQ(run.count("particle", "PhaseCompleteParticle.plist"), 1);
    const Dump dump = run.lastDump();
    EXPECT_EQ(dump.only("setting_next.png").opacity, 255);
    EXPECT_FALSE(dump.only(look().leafInHand.file).visible);
    // A check point's opacity is its mark: 1 once covered, and 0 when unmarked, as the early lift
    // below expects.
    for (const DumpNode& n : checkPointsOf(dump)) EXPECT_EQ(n.opacity, 1) << "marks stay set after completion";
}

TEST_P(HaldiStroke, LiftingEarlyForgetsTheMarksButKeepsThePaste) {
    const int lone = loneCheckPoint();
    ASSERT_NE(lone, 0);
    std::vector<int> allButOne;
    for (int n = 1; n <= kHaldiCheckPoints; ++n)
        if (n != lone) allButOne.push_back(n);
    // The middle of the list, so neither end of the stroke: with 31 points it is entry 15 of 30,
    // which is point 17 if the lone point is 16 or lower, and point 16 otherwise.
    const int painted = allButOne[allButOne.size() / 2];
    // The scene's name in the file names keeps the two parameterised cases from overwriting each
    // other's pictures.
    const std::string clean = shotPath(std::string(GetParam().name) + "_lift_clean");
    const std::string lifted = shotPath(std::string(GetParam().name) + "_lift_lifted");
    const std::string again = shotPath(std::string(GetParam().name) + "_lift_again");

    // The order matters: the clean picture comes before any paste, and the dump and second picture
    // come after the lift but before the bowl is touched. The cleared marks are therefore the work
    // of the lift, and the restored look that of the bowl.
    const GameRun run = runLevel(maker(), kReady + "shot " + clean + "\n" +
                                               pathScript(strokeOver(allButOne)) + "dump\nshot " + lifted + "\n" +
                                               tapAt(bowl()) + "shot " + again + "\n");
    ASSERT_EQ(run.status, 0);
    // Count 30 shows that the stroke really reached every point but the lone one, so the missing
    // 31 is not due to a stroke that strayed.
    EXPECT_EQ(run.count("log", "level done count30"), 1);
    EXPECT_EQ(run.count("log", "level done count31"), 0);
    EXPECT_EQ(run.count("particle", "PhaseCompleteParticle.plist"), 0);
    for (const DumpNode& n : checkPointsOf(run.lastDump())) EXPECT_EQ(n.opacity, 0);

    const kite::Vec2 spot = point(painted);
    const kite::Color4B before = pixelAt(readShot(clean), spot);
    // Both distances are measured from the clean picture. Over 60 counts as painted and under 12
    // as restored, so no single colour could pass for both.
    EXPECT_GT(colourDistance(pixelAt(readShot(lifted), spot), before), 60) << "the paste stays after lifting";
    EXPECT_LT(colourDistance(pixelAt(readShot(again), spot), before), 12) << "the bowl restores the clean look";
}

TEST_P(HaldiStroke, MoveOfOneUnitPaintsNothingAndTestsTheOldBrushPlace) {
    const int lone = loneCheckPoint();
    ASSERT_NE(lone, 0);
    const kite::Vec2 b = bowl();
    const std::string clean = shotPath(std::string(GetParam().name) + "_short_clean");
    const std::string shortMove = shotPath(std::string(GetParam().name) + "_short_move");
    // The first stroke leaves the brush on the lone point; the second only moves one unit.
    const GameRun run = runLevel(maker(), kReady + "shot " + clean + "\n" + pathScript(strokeOver({lone})) +
                                               downAt(b) + moveAt(b + kite::Vec2{1, 0}) + "shot " + shortMove + "\n" +
                                               upAt(b + kite::Vec2{1, 0}));
    ASSERT_EQ(run.status, 0);
    // Each stroke logs count 1: the lift forgot the first mark, so marking the same point again
    // starts from one. A count 2 would mean that the mark outlived the lift or that another point
    // was reached.
    EXPECT_EQ(run.count("log", "level done count1"), 2) << "the second stroke marks at the old brush place";
    EXPECT_EQ(run.count("log", "level done count2"), 0);
    const kite::Vec2 spot = point(lone);
    // This picture was taken with the finger still down, after the touch on the bowl had wiped the
    // first stroke's paste, so paint at the point could only come from the short move.
    EXPECT_LT(colourDistance(pixelAt(readShot(shortMove), spot), pixelAt(readShot(clean), spot)), 12)
        << "nothing is painted by a move of one unit (the bowl restored the clean look)";
}

TEST_P(HaldiStroke, AfterCompletionTheNextStrokeCannotCompleteButALaterOneCan) {
    // The same stroke is played three times. The first sets all marks and leaves them set, the
    // second finds nothing left to mark, and by its end they are cleared, so the third completes
    // again. That gives two completions in all.
    const std::string stroke = pathScript(fullStroke());
    const GameRun run = runLevel(maker(), kReady + stroke + "dump\n" + stroke + "dump\n" + stroke + "dump\n");
    ASSERT_EQ(run.status, 0);
    // The second stroke's lines lie between the first and the second dump.
    const int firstDump = run.find("node", "Scene name=");
    // The search starts one line further on, or it would find the first dump again.
    const int secondDump = run.find("node", "Scene name=", firstDump + 1);
    // A search that finds nothing gives a negative index, so both are checked before they bound
    // the loop over the trace.
    ASSERT_GE(firstDump, 0);
    ASSERT_GT(secondDump, firstDump);
    // The run's own count covers the whole trace, so the second stroke's share is counted by hand
    // between the two dumps.
    int doneInSecond = 0;
    for (int i = firstDump; i < secondDump; ++i)
        if (run.trace[static_cast<size_t>(i)].find(" log level done count") != std::string::npos) ++doneInSecond;
    EXPECT_EQ(doneInSecond, 0) << "every mark is still set from the completed stroke";
    EXPECT_EQ(run.count("log", "level done count31"), 2);
    EXPECT_EQ(run.count("particle", "PhaseCompleteParticle.plist"), 2);
    EXPECT_EQ(run.count("particle", "ToolCompleteParticle.plist"), 2);
}

TEST_P(HaldiStroke, APointCountsUnderTheLeafsTipNotUnderTheFinger) {
    const int lone = loneCheckPoint();
    ASSERT_NE(lone, 0);
    const kite::Vec2 beside = point(lone) + fingerNearTheTipsSide();
    // These two check the geometry the test rests on, which follows from the picture sizes and the
    // leaf's tip. If either fails, the runs below would prove nothing.
    ASSERT_TRUE(boxesMeet(beside, point(lone))) << "the point lies under the finger's spot";
    ASSERT_FALSE(boxesMeet(beside + tip(), point(lone))) << "and out of the tip's reach";
    // The extra move of 60 is needed because a move tests the place the brush had before it: only
    // this last move tests the spot reached beside the point.
    const GameRun finger = runLevel(maker(), kReady + pathScript({bowl(), beside, beside + kite::Vec2{0, 60}}));
    EXPECT_EQ(finger.count("log", "level done count"), 0);
    // The counterpart: the same point is marked when the tip passes over it, so the zero above is
    // not a point that can never count.
    const GameRun tipRun = runLevel(maker(), kReady + pathScript(strokeOver({lone})));
    EXPECT_EQ(tipRun.count("log", "level done count1"), 1);
}

TEST_P(HaldiStroke, TallScreenMovesThePicturesThatFollowTheOffsetButNotThePoints) {
    for (bool tall : {false, true}) {
        SCOPED_TRACE(tall ? "tall" : "not tall");
        const Dump dump = runLevel(maker(), "dump\n", {.tall = tall}).lastDump();
        // These four take their height from the profile and keep their x; the check points further
        // down are compared with the same places in both profiles.
        for (const ScenePicture* p : {&look().character, &look().paintedCharacter, &look().closedEyes, &look().seat}) {
            const DumpNode& n = dump.only(p->file);
            EXPECT_FLOAT_EQ(n.position.y, placed(*p, tall).y) << p->file;
            EXPECT_FLOAT_EQ(n.position.x, p->at.x) << p->file;
        }
        const std::vector<DumpNode> points = checkPointsOf(dump);
        // The size is asserted first because the loop indexes the list by point number.
        ASSERT_EQ(points.size(), static_cast<size_t>(kHaldiCheckPoints));
        for (int n = 1; n <= kHaldiCheckPoints; ++n)
            EXPECT_EQ(points[static_cast<size_t>(n - 1)].position, point(n)) << "point " << n;
    }
}

TEST_P(HaldiStroke, TheBowlLeafStartsAStrokeAndHidesWhileTheLeafIsHeld) {
    const int lone = loneCheckPoint();
    ASSERT_NE(lone, 0);
    const kite::Vec2 leaf = placed(look().bowlLeaf);
    const kite::Size leafSize = pictureSize(look().bowlLeaf.file);
    const kite::Size bowlSize = pictureSize(look().bowl.file);
    // The leaf's corner farthest from the bowl's centre, just inside the leaf.
    const float sx = leaf.x >= bowl().x ? 1.0f : -1.0f, sy = leaf.y >= bowl().y ? 1.0f : -1.0f;
    // Two units in from the corner on each axis. A leaf of 40 by 20 at (100, 200), with the bowl
    // at (90, 210), gives signs 1 and -1 and a start of (118, 192).
    const kite::Vec2 start{leaf.x + sx * (leafSize.width / 2 - 2), leaf.y + sy * (leafSize.height / 2 - 2)};
    ASSERT_FALSE(std::abs(start.x - bowl().x) <= bowlSize.width / 2 && std::abs(start.y - bowl().y) <= bowlSize.height / 2)
        << "the start must lie outside the bowl";

    // The finger stands off by the tip's offset, so that the tip itself lands on the point; the
    // second move then makes the level test that place.
    const kite::Vec2 over = point(lone) - tip();
    const GameRun run = runLevel(maker(), kReady + "dump\n" + downAt(start) + moveAt(over) +
                                               moveAt(over + kite::Vec2{0, 60}) + "dump\n" +
                                               upAt(over + kite::Vec2{0, 60}) + "dump\n");
    ASSERT_EQ(run.status, 0);
    EXPECT_EQ(run.count("log", "level done count1"), 1);
    // The dumps show the level before the touch, with the leaf held, and after the lift.
    const std::vector<Dump> dumps = run.dumps();
    ASSERT_EQ(dumps.size(), 3u);
    EXPECT_EQ(dumps[0].only(look().bowlLeaf.file).opacity, look().bowlLeafOpacity);
    EXPECT_FALSE(dumps[1].only(look().bowlLeaf.file).visible);
    EXPECT_TRUE(dumps[1].only(look().leafInHand.file).visible);
    EXPECT_TRUE(dumps[2].only(look().bowlLeaf.file).visible);
    EXPECT_FALSE(dumps[2].only(look().leafInHand.file).visible);
}

TEST_P(HaldiStroke, NextIgnoresTapsUntilTheLevelIsComplete) {
    // The same tap is played before and after the stroke; one sound in the whole run, later than
    // the completion, shows that the early tap did nothing.
    const std::string next = tapAt(nextButton()) + waitFor(1.2f);
    const GameRun run = runLevel(maker(), kReady + next + pathScript(fullStroke()) + next);
    ASSERT_EQ(run.status, 0);
    EXPECT_EQ(run.count("sfx", "next level.mp3"), 1);
    const int done = run.find("log", "level done count31");
    ASSERT_GE(done, 0);
    EXPECT_GT(run.find("sfx", "next level.mp3"), done);
    EXPECT_GE(run.findScene(GetParam().nextScene, done), 0);
}

// The script runs after the registration wait and must itself wait long enough for the scene
// change to reach the trace.
struct Exit {
    const char* name;
    std::string script;
    const char* scene;   // empty: the scene's next level
};

TEST_P(HaldiStroke, ExitsAskForAnAdvertisementOnlyInTheGroomsLevel) {
    const Exit exits[] = {
        {"menu", tapAt(menuButton()) + waitFor(0.2f), "LevelScreen"},
        {"back", "back\nwait 0.6\n", "LevelScreen"},
        {"next", pathScript(fullStroke()) + tapAt(nextButton()) + waitFor(1.2f), GetParam().nextScene},
    };
    for (const Exit& exit : exits) {
        SCOPED_TRACE(exit.name);
        const GameRun run = runLevel(maker(), kReady + exit.script);
        ASSERT_EQ(run.status, 0);
        const int leaving = run.findScene(exit.scene);
        EXPECT_GE(leaving, 0);
        const int ads = run.count("host", "ShowFullScreenAd");
        // The menu exit's setting is the expected value for all three ways out. A level whose
        // exits differed in this would need its own value in each row.
        EXPECT_EQ(ads, look().chrome.menuExit.advertisement ? 1 : 0);
        if (ads > 0) {
            EXPECT_LT(run.find("host", "ShowFullScreenAd"), leaving);
        }
    }
}

// The suffix comes from the scene's name, which gtest requires to be unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Scenes, HaldiStroke, testing::ValuesIn(kScenes),
                         [](const testing::TestParamInfo<HaldiScene>& test) { return std::string(test.param.name); });

} // namespace
