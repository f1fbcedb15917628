// The face spa's tools played through the runner: each page's order of use and its locks,
// what each kind of tool does to the face, the eighteen steps completing the level once,
// and the sounds the tools leave behind.
#include "plays/spa_play.h"

#include "levels/spa_view.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace spa_play;

// Both names are looked up as parts of trace lines. Neither contains the other, so the bursts of
// single steps and those of the whole level are counted apart.
const char* kToolDone = "ToolCompleteParticle.plist";
const char* kLevelDone = "PhaseCompleteParticle.plist";

TEST(SpaPlay, AllSixPagesCompleteTheSpaOnceAndShowTheNextButton) {
    std::string script;
    // Each page is finished before the script moves on. The forward after the last page has to
    // come round to page 0, because the script then plays finishPage(0) there again.
    for (int page = 0; page < spa::kPageCount; ++page) script += finishPage(page) + forward();
    const GameRun run = play(script + "dump\n" + finishPage(0) + "wait 1\ndump\n");
    ASSERT_EQ(run.status, 0);
    // Counted over the whole run, including page 0 being finished a second time after the first
    // dump. A level that completed again would add its bursts and push the count past 2.
    EXPECT_EQ(run.count("particle", kLevelDone), 2) << "two bursts, once";
    const std::vector<Dump> dumps = run.dumps();
    ASSERT_EQ(dumps.size(), 2u);
    // The first dump is the one taken before page 0 is replayed, so the button must already be out
    // by then. A scale of 0 would mean it is still hidden, and only() throws unless exactly one
    // node has the picture.
    EXPECT_GT(dumps[0].only("setting_next.png").scale.x, 0.0f);
    EXPECT_GT(dumps[0].only("setting_next.png").actions, 0) << "it pulses";
}

// Far from the face: a tool held there touches nothing.
const kite::Vec2 kAside{700, 950};

// Touches the tool's icon and drags it aside; the dump is taken with the finger down.
std::string tryPick(SpaTool tool) { return downAt(iconPoint(tool)) + moveAt(kAside) + "dump\n" + upAt(kAside) + "wait 1.1\n"; }

// A tool in the hand leaves its icon fully transparent, so this only means something for a dump
// taken with the finger still down. After the release the icon comes back, which is why tryPick
// dumps before its upAt.
bool picked(const Dump& dump, SpaTool tool) { return iconIn(dump, tool).opacity == 0; }

TEST(SpaPlay, FromTheLevelScreenThroughTheSpaToTheMakeup) {
    // The level screen's sixth picture, then every page, then the next button.
    std::string script = startLevelFromTitle(6);
    // Unlike the tests that call play, this one runs the whole game, since the scene after the spa
    // can only be reached through the real level change.
    for (int page = 0; page < spa::kPageCount; ++page) script += finishPage(page) + forward();
    const GameRun run = runGame(script + tapAt(tallButton(SpaView::kChrome.next)) + "wait 2\n");
    ASSERT_EQ(run.status, 0);
    const int spa = run.findScene("SpaView");
    ASSERT_GE(spa, 0);
    // Each search starts at the index the last one found, so the chain proves the order: spa
    // entered, level completed, next pressed, makeup shown. A failed search gives -1, which the
    // comparison with the earlier index rejects.
    const int done = run.find("particle", kLevelDone, spa);
    ASSERT_GT(done, spa);
    const int next = run.find("sfx", "next level.mp3", done);
    ASSERT_GT(next, done);
    EXPECT_GT(run.findScene("MakeupView", next), next);
}

// Each case goes to its page, plays its preparation and then tries to pick up every listed tool.
// The tries share one run, so a try must not move the page on. Tools are therefore only dragged
// aside, where they do no work.
TEST(SpaLocks, EachPageTakesItsToolsInItsOwnOrder) {
    const std::string cucumbers = drag(SpaTool::LeftCucumber, {kSpaDarkParts[0]}) + drag(SpaTool::RightCucumber, {kSpaDarkParts[1]});
    // The finger itself goes to the centre of the face here, since this shower is judged by where
    // the finger is. The wait lets the step finish and unlock the towel before the next tool is
    // tried.
    const std::string centreShower = downAt(iconPoint(SpaTool::CentreShower)) + moveAt(kSpaMaskAt) + upAt(kSpaMaskAt) + "wait 1.1\n";
    const struct {
        const char* name;
        int page;
        std::string before;   // tools used on the page first
        // Pickable tools are tried first and locked ones after them, with one dump for each try.
        // The checks below read the dumps in this same order.
        std::vector<SpaTool> pickable, locked;
    } cases[] = {
        {"page 0 at first", 0, "", {SpaTool::FirstMaskBrush}, {SpaTool::FirstMaskShower, SpaTool::FirstMaskTowel}},
        {"page 0 after the brush", 0, drag(SpaTool::FirstMaskBrush, overEveryDrop()), {SpaTool::FirstMaskShower}, {SpaTool::FirstMaskBrush, SpaTool::FirstMaskTowel}},
        {"page 0 after the shower", 0, drag(SpaTool::FirstMaskBrush, overEveryDrop()) + drag(SpaTool::FirstMaskShower, overEveryDrop()), {SpaTool::FirstMaskTowel}, {SpaTool::FirstMaskBrush, SpaTool::FirstMaskShower}},
        {"page 0 once more from the brush", 0, finishPage(0), {SpaTool::FirstMaskBrush}, {SpaTool::FirstMaskShower, SpaTool::FirstMaskTowel}},
        {"page 1 at first", 1, "", {SpaTool::SecondMaskBrush}, {SpaTool::SecondMaskShower, SpaTool::SecondMaskTowel}},
        {"page 1 after the brush", 1, drag(SpaTool::SecondMaskBrush, overEveryDrop()), {SpaTool::SecondMaskShower}, {SpaTool::SecondMaskBrush, SpaTool::SecondMaskTowel}},
        {"page 1 after the shower", 1, drag(SpaTool::SecondMaskBrush, overEveryDrop()) + drag(SpaTool::SecondMaskShower, overEveryDrop()), {SpaTool::SecondMaskTowel}, {SpaTool::SecondMaskBrush, SpaTool::SecondMaskShower}},
        {"page 4 at first", 4, "", {SpaTool::LeftCucumber, SpaTool::RightCucumber}, {SpaTool::CentreShower, SpaTool::CucumberTowel}},
        {"page 4 with one cucumber on", 4, drag(SpaTool::LeftCucumber, {kSpaDarkParts[0]}), {SpaTool::RightCucumber}, {SpaTool::CentreShower, SpaTool::CucumberTowel}},
        {"page 4 with both cucumbers on", 4, cucumbers, {SpaTool::CentreShower}, {SpaTool::CucumberTowel}},
        {"page 4 after its shower", 4, cucumbers + centreShower, {SpaTool::CucumberTowel}, {SpaTool::CentreShower}},
        {"page 4 once more from the cucumbers", 4, finishPage(4), {SpaTool::LeftCucumber, SpaTool::RightCucumber}, {SpaTool::CentreShower, SpaTool::CucumberTowel}},
        {"page 3 in any order", 3, "", {SpaTool::ThirdMaskBrush, SpaTool::ThirdMaskShower, SpaTool::ThirdMaskTowel}, {}},
        // Free from the start, page 3 then runs the same cycle as pages 0 and 1.
        {"page 3 towel first", 3, drag(SpaTool::ThirdMaskTowel, overEveryDrop()), {SpaTool::ThirdMaskBrush, SpaTool::ThirdMaskShower}, {SpaTool::ThirdMaskTowel}},
        {"page 2 in any order", 2, drag(SpaTool::Tweezers, {kSpaHairCorners[0]}), {SpaTool::Steamer, SpaTool::PimpleRemover, SpaTool::Tweezers}, {}},
        {"page 5 in any order", 5, drag(SpaTool::Shiner, {kAside}), {SpaTool::Powder, SpaTool::Shiner}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string script = toPage(c.page) + c.before;
        for (const SpaTool tool : c.pickable) script += tryPick(tool);
        for (const SpaTool tool : c.locked) script += tryPick(tool);
        const GameRun run = play(script);
        ASSERT_EQ(run.status, 0);
        const std::vector<Dump> dumps = run.dumps();
        // With one dump for each tried tool, this also keeps the indexing below within bounds. For
        // "page 4 at first" it is 2 pickable + 2 locked = 4 dumps.
        ASSERT_EQ(dumps.size(), c.pickable.size() + c.locked.size());
        size_t n = 0;
        for (const SpaTool tool : c.pickable) EXPECT_TRUE(picked(dumps[n++], tool)) << "tool " << tool << " is free";
        for (const SpaTool tool : c.locked) {
            EXPECT_FALSE(picked(dumps[n], tool)) << "tool " << tool << " is locked";
            // The index moves on only in the second of the two checks, so both look at the same
            // dump. An EXPECT does not leave the test when it fails, so the index stays in step
            // with the tools.
            EXPECT_EQ(iconIn(dumps[n++], tool).opacity, spa::kLocked) << "tool " << tool << " shows dimmed";
        }
    }
}

// One run takes four shots: the bare face, the face after half the drops, after the brush was
// picked up again without touching the face, and after leaving the page and returning. Only then
// is the other half brushed.
TEST(SpaMasks, ABrushTakenUpAgainKeepsItsPaintingLeavingThePageClearsIt) {
    const std::string bare = shotPath("spa_bare"), painted = shotPath("spa_painted"), taken = shotPath("spa_taken"),
                      again = shotPath("spa_again");
    // The halves share no drop and together cover them all. If the first half were still
    // remembered after the page change, brushing the second would complete the step and fire its
    // burst.
    const std::vector<kite::Vec2> firstHalf(kSpaDrops.begin(), kSpaDrops.begin() + 4);
    const std::vector<kite::Vec2> secondHalf(kSpaDrops.begin() + 4, kSpaDrops.end());
    const GameRun run = play("shot " + bare + "\n" + drag(SpaTool::FirstMaskBrush, firstHalf) + "shot " + painted + "\n" + drag(SpaTool::FirstMaskBrush, {kAside}) +
                              "shot " + taken + "\n" + forward() + back() + "shot " + again + "\n" + drag(SpaTool::FirstMaskBrush, secondHalf));
    ASSERT_EQ(run.status, 0);
    const kite::Image a = readShot(bare), b = readShot(painted), t = readShot(taken), c = readShot(again);
    for (size_t d = 0; d < 4; ++d) {
        SCOPED_TRACE(d);
        // colourDistance adds up the channel differences, so changes of 25, 20 and 20 give 65 and
        // count as painted, while 3, 3 and 3 give 9 and count as unchanged. The gap between 12 and
        // 60 leaves room for small drawing differences.
        EXPECT_GT(colourDistance(pixelAt(a, kSpaDrops[d]), pixelAt(b, kSpaDrops[d])), 60) << "the mask shows";
        EXPECT_LT(colourDistance(pixelAt(b, kSpaDrops[d]), pixelAt(t, kSpaDrops[d])), 12) << "and stays";
        EXPECT_LT(colourDistance(pixelAt(a, kSpaDrops[d]), pixelAt(c, kSpaDrops[d])), 12) << "and is gone again";
    }
    EXPECT_EQ(run.count("particle", kToolDone), 0) << "the zones brushed before leaving count no more";
}

TEST(SpaCucumbers, ACucumberOnAnEyeClosesItAndLeavingThePageTakesItOff) {
    // The dumps show three moments: the left cucumber laid on, the right one picked up and let go
    // away from the face, and the page left with the left one still on.
    const GameRun run = play(toPage(4) + drag(SpaTool::LeftCucumber, {kSpaDarkParts[0]}) + "dump\n" + drag(SpaTool::RightCucumber, {kAside}) +
                              "dump\n" + forward() + "dump\n");
    ASSERT_EQ(run.status, 0);
    const std::vector<Dump> dumps = run.dumps();
    ASSERT_EQ(dumps.size(), 3u);
    // Both cucumbers use the same picture, so only() would throw here. The nodes are told apart by
    // index: 0 is the left one and 1 the right.
    auto cucumbers = [](const Dump& dump) { return dump.withPicture("SV_cucumberUSe.png"); };
    const kite::Vec2 onEye = kSpaDarkParts[0] + spa::kCucumberOnEye;
    // A cucumber that is not in use is not removed but kept at this far-off position, so the node
    // is still found in the dump.
    const kite::Vec2 parked{100000, 100000};

    // Laid on the left eye: the eyes close and stop blinking.
    EXPECT_EQ(cucumbers(dumps[0])[0].position, onEye);
    EXPECT_EQ(cucumbers(dumps[0])[0].depth, 8);
    EXPECT_EQ(dumps[0].only(kSpaClosedEyes.file).opacity, 255);
    EXPECT_EQ(dumps[0].only(kSpaOpenEyes.file).opacity, 0);
    // No running action on the open eyes means the blinking has stopped. If it went on, it could
    // bring the open eyes back over the closed ones.
    EXPECT_EQ(dumps[0].only(kSpaOpenEyes.file).actions, 0);
    // The second one, let go away from the eyes, flew back to its plate.
    EXPECT_EQ(cucumbers(dumps[1])[1].position, parked);
    EXPECT_EQ(iconIn(dumps[1], SpaTool::RightCucumber).opacity, 255);
    EXPECT_EQ(cucumbers(dumps[1])[0].position, onEye) << "the first stays on";
    // Leaving the page takes the first off and she blinks again.
    EXPECT_EQ(cucumbers(dumps[2])[0].position, parked);
    EXPECT_EQ(iconIn(dumps[2], SpaTool::LeftCucumber).opacity, 255);
    EXPECT_GT(dumps[2].only(kSpaOpenEyes.file).actions, 0);
}

TEST(SpaCucumbers, ThePageFourShowerFinishesWithinReachOfTheFaceCentreAndTheCucumbersFall) {
    const std::string cucumbers = toPage(4) + drag(SpaTool::LeftCucumber, {kSpaDarkParts[0]}) + drag(SpaTool::RightCucumber, {kSpaDarkParts[1]});
    // The distances come in pairs on either side of the limit, with 99 and 101 close together to
    // pin down the edge. The offset is in Y alone, so the finger's distance from the centre is
    // exactly the listed value.
    for (float reach : {60.0f, 99.0f, 101.0f, 160.0f}) {
        SCOPED_TRACE(reach);
        const kite::Vec2 finger = kSpaMaskAt + kite::Vec2{0, reach};
        const GameRun run = play(cucumbers + downAt(iconPoint(SpaTool::CentreShower)) + moveAt(finger) + upAt(finger) + "wait 1.1\ndump\n");
        ASSERT_EQ(run.status, 0);
        const bool finishes = reach < spa::kCentreShowerReach;
        // Laying on both cucumbers already gives one burst, shared by the two. A shower let go too
        // far out therefore leaves the count at 1, and one that finishes makes it 2.
        EXPECT_EQ(run.count("particle", kToolDone), finishes ? 2 : 1) << "the cucumbers' burst, then the shower's";
        const Dump dump = run.lastDump();
        EXPECT_EQ(iconIn(dump, SpaTool::CucumberTowel).opacity, finishes ? 255 : 100) << "the towel";
        const float cucumberY = dump.withPicture("SV_cucumberUSe.png")[0].position.y;
        // When the shower finishes, the cucumber ends 1500 below its place on the eye. Otherwise
        // it has not moved at all.
        EXPECT_EQ(cucumberY, kSpaDarkParts[0].y + spa::kCucumberOnEye.y - (finishes ? 1500 : 0));
    }
}

// How often the effect of this id was stopped.
int stopsOf(const GameRun& run, const std::string& id) {
    int stops = 0;
    // The comparison adds 0 or 1 for each entry. The text must equal the id as a whole, so
    // stopping effect 12 is not counted for effect 1.
    for (const TraceEntry& e : run.entries) stops += e.kind == "sfx-stop" && e.text == id;
    return stops;
}

// The id the trace gave to the first effect of `file`, or -1.
long effectId(const GameRun& run, const std::string& file) {
    // The space after the name is the one that stands before the id in the trace.
    const int at = run.find("sfx", file + " ");
    if (at < 0) return -1;
    // The id is taken after the last space because file names can hold spaces themselves: a line
    // ending in "Rub Sound3.mp3 17" gives 17. The index from find points into run.trace, so the
    // raw line is cut here.
    return std::stol(run.trace[static_cast<size_t>(at)].substr(run.trace[static_cast<size_t>(at)].rfind(' ') + 1));
}

TEST(SpaHoldTools, ASecondOverTheFaceFinishesAndTheLoopStopsWhenTheToolGoesBack) {
    // These moves are worked out for the steamer but played with all three tools, so the spots
    // must lie on the face for each of them. Only the first move onto the face uses the tool's own
    // finger position.
    const std::string onFace = moveAt(fingerFor(SpaTool::Steamer, kSpaMaskAt)), offFace = moveAt(kAside);
    const struct {
        const char* name;
        // What counts is unbroken time on the face. "Moved about" adds up to 0.3 + 0.3 + 0.5 = 1.1
        // s and finishes. "Off the face halfway" has 0.6 + 0.6 = 1.2 s in all, but leaving starts
        // the count again, so neither part reaches a second.
        std::string held;   // after the move onto the face, finger down
        bool finishes;
    } holds[] = {
        {"held still for a second", "wait 1.1\n", true},
        {"moved about on the face", "wait 0.3\n" + moveAt(fingerFor(SpaTool::Steamer, kSpaMaskAt + kite::Vec2{20, 0})) + "wait 0.3\n" +
                                        moveAt(fingerFor(SpaTool::Steamer, kSpaMaskAt + kite::Vec2{-20, 10})) + "wait 0.5\n", true},
        {"off the face halfway", "wait 0.6\n" + offFace + onFace + "wait 0.6\n", false},
        {"let go early", "wait 0.6\n", false},
    };
    for (const SpaTool tool : {SpaTool::Steamer, SpaTool::Powder, SpaTool::Shiner}) {
        const spa::Tool& data = spa::toolData(tool);
        for (const auto& hold : holds) {
            SCOPED_TRACE(testing::PrintToString(tool) + ", " + hold.name);
            const kite::Vec2 finger = fingerFor(tool, kSpaMaskAt);
            // The wait after the release gives the tool time to go back to its place, which is
            // when the loop must have been stopped.
            const GameRun run = play(toPage(data.page) + downAt(iconPoint(tool)) + moveAt(finger) +
                                      hold.held + upAt(finger) + "wait 1.5\n");
            ASSERT_EQ(run.status, 0);
            EXPECT_EQ(run.count("particle", kToolDone), hold.finishes ? 1 : 0);
            // std::get throws if the tool's work is not a Hold, so only tools of that kind can be
            // added to the list above.
            const long loop = effectId(run, std::get<spa::Hold>(data.work).loopSound);
            ASSERT_GT(loop, 0);
            // Exactly one stop is asked for: 0 would mean a loop left sounding after the tool is
            // gone, and 2 would mean both the finish and the return stopped it.
            EXPECT_EQ(stopsOf(run, std::to_string(loop)), 1) << "the loop stops once, finished or not";
        }
    }
}

// The powder leaves a matte over the whole face and the shiner a gloss on its high points,
// once their second is up; let go early, they leave the face as it was.
TEST(SpaHoldTools, ThePowderAndTheShinerLeaveTheirLookOnTheFaceOnceFinished) {
    for (const SpaTool tool : {SpaTool::Powder, SpaTool::Shiner}) {
        for (const bool finished : {true, false}) {
            SCOPED_TRACE(testing::PrintToString(tool) + (finished ? ", held a second" : ", let go early"));
            const std::string before = shotPath("spa_before_hold"), after = shotPath("spa_after_hold");
            const kite::Vec2 finger = fingerFor(tool, kSpaMaskAt);
            // The first shot is taken before the tool is touched and the second well after it is
            // let go, so the tool itself is not over the face in either and only what it left
            // behind can differ.
            const GameRun run = play(toPage(spa::toolData(tool).page) + "shot " + before + "\n" + downAt(iconPoint(tool)) +
                                      moveAt(finger) + (finished ? "wait 1.1\n" : "wait 0.6\n") + upAt(finger) +
                                      "wait 1.5\nshot " + after + "\n");
            ASSERT_EQ(run.status, 0);
            const kite::Image a = readShot(before), b = readShot(after);
            // The two looks need different measures. The matte covers everything, so the average
            // over the drops is checked. The gloss touches only some spots, so one drop that
            // changed by 45 is enough even if the others changed by 0.
            int most = 0, total = 0;
            for (const kite::Vec2 drop : kSpaDrops) {
                const int change = colourDistance(pixelAt(a, drop), pixelAt(b, drop));
                most = std::max(most, change);
                total += change;
            }
            if (!finished) {
                EXPECT_LT(most, 6) << "nothing is left on the face";
            } else if (tool == SpaTool::Powder) {
                // The division is between whole numbers and rounds down, so an average of 19.9
                // counts as 19 and fails.
                EXPECT_GE(total / static_cast<int>(kSpaDrops.size()), 20) << "the matte lies all over the face";
            } else {
                EXPECT_GE(most, 40) << "a highlight shines on the face";
            }
        }
    }
}

TEST(SpaSounds, AFinishedStepLetsItsRubSoundPlayOut) {
    // The finish starts an empty-named effect before it stops "the last effect", so the
    // brush's rub sounds are never cut short; what it stops is the empty one's id.
    const GameRun run = play(drag(SpaTool::FirstMaskBrush, overEveryDrop()));
    ASSERT_EQ(run.status, 0);
    ASSERT_EQ(run.count("particle", kToolDone), 1);
    int rubs = 0;
    for (const TraceEntry& e : run.entries) {
        // rfind with position 0 tests only the start of the text, so this keeps the entries that
        // begin with the rub sound's name and skips every other kind of line.
        if (e.kind != "sfx" || e.text.rfind("Rub Sound3.mp3 ", 0) != 0) continue;
        ++rubs;
        const std::string id = e.text.substr(e.text.rfind(' ') + 1);
        EXPECT_EQ(stopsOf(run, id), 0) << "rub " << id;
    }
    // Without a single rub the loop would check nothing and the test would pass for no reason.
    EXPECT_GT(rubs, 0);
    EXPECT_GT(run.count("sfx", "\"\" "), 0);
}

TEST(SpaPickers, TweezersTakeEveryHairUnderTheirTipAndBothPickersRestOnceDone) {
    // Hairs 5 and 8 (from 1) overlap by their lower right corners; their common part:
    const kite::Vec2 both = kSpaHairCorners[4] + kite::Vec2{-8, 25};
    // The drag has a single target, so both hairs must go at that one point and the pick sound
    // must come twice.
    GameRun run = play(toPage(2) + drag(SpaTool::Tweezers, {both}));
    ASSERT_EQ(run.status, 0);
    const int first = run.find("sfx", "Eye brow hair pick.mp3");
    ASSERT_GE(first, 0);
    EXPECT_EQ(run.count("sfx", "Eye brow hair pick.mp3"), 2);
    // A trace line starts with its time in milliseconds. Comparing the text up to the first space
    // of the first pick and of the line after it shows that both were logged at the same moment.
    EXPECT_EQ(run.trace[static_cast<size_t>(first + 1)].substr(0, run.trace[static_cast<size_t>(first + 1)].find(' ')),
              run.trace[static_cast<size_t>(first)].substr(0, run.trace[static_cast<size_t>(first)].find(' ')))
        << "in the same move";

    // Once their steps are done, the pickers do nothing more.
    std::vector<kite::Vec2> pimples(kSpaPimples.begin(), kSpaPimples.end());
    // finishPage(2) uses all three tools, and then both pickers go over their targets once more.
    // Any step that finished again would raise the count of bursts above 3.
    run = play(toPage(2) + finishPage(2) + drag(SpaTool::PimpleRemover, pimples) + drag(SpaTool::Tweezers, {both}));
    ASSERT_EQ(run.status, 0);
    EXPECT_EQ(run.count("particle", kToolDone), 3) << "the steamer, the remover and the tweezers, once each";
}

TEST(SpaExits, TheBackKeyIsIgnoredWhileAStepUnlocks) {
    const std::string brushed = drag(SpaTool::FirstMaskBrush, overEveryDrop(), 0.0f);
    // 0.3 s after the stroke the step is still unlocking and the key must do nothing. After 1.2 s
    // that is over, and the same key must lead to the level screen.
    for (const auto& [wait, leaves] : {std::pair{"0.3", false}, std::pair{"1.2", true}}) {
        SCOPED_TRACE(wait);
        const GameRun run = play(brushed + "wait " + wait + "\nback\nwait 0.1\n");
        ASSERT_EQ(run.status, 0);
        // This makes sure the step really finished. Otherwise the case where the key is ignored
        // would not be testing the unlocking at all.
        ASSERT_EQ(run.count("particle", kToolDone), 1);
        EXPECT_EQ(run.count("scene", "LevelScreen"), leaves ? 1 : 0);
    }
}

TEST(SpaCucumbers, LeavingPageFourBetweenItsShowerAndItsTowelKeepsThePagePlayable) {
    // After the shower the cucumbers have fallen; coming back, the page starts again from
    // them, so its towel (and the steps it sets) can still be reached.
    const std::string shower = downAt(iconPoint(SpaTool::CentreShower)) + moveAt(kSpaMaskAt) + upAt(kSpaMaskAt) + "wait 1.1\n";
    // The page is left at the one point where the cucumbers are gone but the towel is not yet
    // used. The first dump shows the page on return, and finishPage(4) then proves that it can be
    // played through from there.
    const GameRun run = play(toPage(4) + drag(SpaTool::LeftCucumber, {kSpaDarkParts[0]}) + drag(SpaTool::RightCucumber, {kSpaDarkParts[1]}) + shower +
                              forward() + back() + "dump\n" + finishPage(4) + "dump\n");
    ASSERT_EQ(run.status, 0);
    const std::vector<Dump> dumps = run.dumps();
    ASSERT_EQ(dumps.size(), 2u);
    for (const SpaTool cucumber : spa::kCucumbers) EXPECT_EQ(iconIn(dumps[0], cucumber).opacity, 255) << cucumber;
    // Before leaving there is one burst for the pair of cucumbers and one for the shower. The
    // replay adds cucumbers, shower and towel, which makes 5. A page stuck without its cucumbers
    // would stay at 2.
    EXPECT_EQ(run.count("particle", kToolDone), 2 + 3) << "the cucumbers' and shower's, then the whole page again";
}

} // namespace
