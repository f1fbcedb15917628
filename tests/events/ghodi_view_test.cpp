// The horse procession through the runner: rockets and fireworks, the tools that wait for
// the last firework, the showers, the completion that comes once, and the exits.
#include "plays/events_play.h"
#include "game_run.h"
#include "script_text.h"

#include "levels/ghodi_view.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace {

constexpr float kLive = 2.1f;   // listeners are registered at 2.0 s
const kite::Vec2 kRocket1 = GhodiView::kRocketTargets[0], kRocket2 = GhodiView::kRocketTargets[1];

// No wait is put in front of the script, so a case can tap before the listeners exist. The other
// scripts have to begin with their own kLive wait.
GameRun playGhodi(const std::string& script) { return runLevel(&GhodiView::createScene, script); }

// Launches rocket 1 and waits until the tools have slid in.
std::string toolsIn() { return waitFor(kLive) + events_play::processionToolsIn(); }

// Both tools stay away while a firework shows, and a second rocket puts their entry off until its
// own firework has gone.
TEST(GhodiRockets, TheToolsComeInOnlyOnceNoFireworkShows) {
    struct Case {
        const char* name;
        std::string script;
        // Launched and tools in are separate expectations, because a rocket can be gone while its
        // firework still holds the tools back.
        bool rocket1Launched;
        bool toolsIn;
    };
    // Rocket 1 alone brings the tools by 5.1 s after its tap but not by 3.9 s. With rocket 2
    // tapped 2 s later, the fourth case looks at 2 + 3.5 = 5.5 s after the first tap, when rocket
    // 1 alone would have brought them. Their absence there can only come from the second firework.
    const Case cases[] = {
        {"a tap before the listeners does nothing", waitFor(1.5f) + tapAt(kRocket1) + waitFor(6), false, false},
        {"rocket 1 alone: its firework has faded and the tools are in",
         waitFor(kLive) + tapAt(kRocket1) + waitFor(5.1f), true, true},
        {"rocket 1 alone, just before its firework has gone", waitFor(kLive) + tapAt(kRocket1) + waitFor(3.9f),
         true, false},
        {"rocket 2 while firework 1 shows: firework 1's fade-out brings nothing",
         waitFor(kLive) + tapAt(kRocket1) + waitFor(2) + tapAt(kRocket2) + waitFor(3.5f), true, false},
        {"rocket 2 while firework 1 shows: the tools come after firework 2",
         waitFor(kLive) + tapAt(kRocket1) + waitFor(2) + tapAt(kRocket2) + waitFor(5.1f), true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const GameRun run = playGhodi(c.script + "dump\n");
        ASSERT_EQ(run.status, 0);
        const Dump dump = run.lastDump();
        const DumpNode& rocket = dump.only("Rocket1.png");
        // A launched rocket ends at scale 0, which tells it apart from one still waiting at its
        // target.
        EXPECT_EQ(rocket.scale.x == 0, c.rocket1Launched);
        if (!c.rocket1Launched) {
            EXPECT_EQ(rocket.position, kRocket1) << "sprung up into place";
        }
        const DumpNode& flower = dump.only("GhodFlowerTool.png");
        const DumpNode& money = dump.only("Ghodi_MonyTool1.png");
        // The positions are compared exactly, so a tool caught in the middle of its slide fails
        // whichever way the case goes.
        EXPECT_EQ(flower.position, c.toolsIn ? GhodiView::kFlowerToolPlace : GhodiView::kFlowerToolAway);
        EXPECT_EQ(money.position, c.toolsIn ? GhodiView::kMoneyToolPlace : GhodiView::kMoneyToolAway);
    }
}

TEST(GhodiRockets, ALaunchedRocketFliesToItsFireworkAndCannotBeTappedAgain) {
    // The second tap goes to the place the rocket left, 1.7 s after its launch. Both dumps must
    // pass the same checks, so a tap that started another flight would show as a running action or
    // a changed position in the second one.
    const GameRun run = playGhodi(waitFor(kLive) + tapAt(kRocket1) + waitFor(1.7f) + "dump\n" +
                                   tapAt(kRocket1) + waitFor(0.1f) + "dump\n");
    ASSERT_EQ(run.status, 0);
    for (const Dump& dump : run.dumps()) {
        const DumpNode& rocket = dump.only("Rocket1.png");
        EXPECT_EQ(rocket.position, GhodiView::kFireworkPlaces[0]);
        EXPECT_EQ(rocket.scale.x, 0);
        EXPECT_EQ(rocket.actions, 0) << "no second flight";
        EXPECT_EQ(dump.only("Rocket1_Fire.png").opacity, 255);
        EXPECT_EQ(dump.only("Rocket2.png").scale.x, 1) << "rocket 2 stays";
    }
}

// Completion needs one accepted tap on each tool, in either order, and comes once however often
// they are used afterwards. Each tool ignores a tap that follows its last accepted one by less
// than a second.
TEST(GhodiTools, BothToolsCompleteTheLevelOnceAndTheNextButtonGrowsIn) {
    const kite::Vec2 flower = GhodiView::kFlowerToolPlace, money = GhodiView::kMoneyToolPlace;
    struct Case {
        const char* name;
        std::string taps;
        int flowerFalls;
        int moneyFalls;
        int completions;
    };
    // The guard belongs to the single tool: flower and money tapped back to back both count, while
    // a second flower tap after 0.5 s does not. In the last case the 1.1 s wait frees both tools
    // again, giving two falls each but still one completion.
    const Case cases[] = {
        {"money twice, flower never", tapAt(money) + waitFor(1.1f) + tapAt(money), 0, 2, 0},
        {"flower twice within a second", tapAt(flower) + waitFor(0.5f) + tapAt(flower), 1, 0, 0},
        {"flower then money", tapAt(flower) + tapAt(money), 1, 1, 1},
        {"both, then both again", tapAt(flower) + tapAt(money) + waitFor(1.1f) + tapAt(money) + tapAt(flower), 2, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const GameRun run = playGhodi(toolsIn() + c.taps + waitFor(0.5f) + "dump\n");
        ASSERT_EQ(run.status, 0);
        EXPECT_EQ(run.count("particle", "flowerFall_Main1.plist"), c.flowerFalls);
        // One accepted money tap starts all three particle files, so each file is counted on its
        // own and must match the number of taps.
        for (const char* fall : {"Moeny1.plist", "Moeny2.plist", "Moeny3.plist"})
            EXPECT_EQ(run.count("particle", fall), c.moneyFalls) << fall;
        EXPECT_EQ(run.count("particle", "PhaseCompleteParticle.plist"), c.completions);
        EXPECT_EQ(run.count("sfx", "sparkle.mp3"), c.completions);
        const DumpNode next = run.lastDump().only("setting_next.png");
        // The button sits at scale 0 until completion, so any positive scale means it has begun to
        // grow in.
        EXPECT_EQ(next.scale.x > 0, c.completions > 0);
        // completions is 0 or 1 here, so it doubles as the action count: none on the hidden
        // button, a single pulse on the shown one.
        EXPECT_EQ(next.actions, c.completions) << "one endless pulse";
    }
}

TEST(GhodiExits, ButtonsAndTheBackKey) {
    const kite::Vec2 menu = tallButton(GhodiView::kChrome.menu), camera = tallButton(GhodiView::kChrome.camera),
                     next = tallButton(GhodiView::kChrome.next);
    // This script already holds the kLive wait through toolsIn(), so the case that uses it adds
    // none of its own.
    const std::string complete = toolsIn() + tapAt(GhodiView::kFlowerToolPlace) + tapAt(GhodiView::kMoneyToolPlace);
    struct Case {
        const char* name;
        std::string script;
        const char* scene;   // the scene change expected, or null
        int nextSounds;
    };
    // The menu and next buttons change scene with a fade of 1, the back key with a fade of 0.5.
    // The fade in the expected text therefore also tells which way out was taken.
    const Case cases[] = {
        {"camera: its sound only", waitFor(kLive) + tapAt(camera) + waitFor(2), nullptr, 0},
        {"next before completion: not there", waitFor(kLive) + tapAt(next) + waitFor(2), nullptr, 0},
        {"menu: the level screen after the squeeze", waitFor(kLive) + tapAt(menu) + waitFor(0.6f), "LevelScreen fade 1", 0},
        {"next after completion: the rituals", complete + tapAt(next) + waitFor(0.6f), "WeddingView fade 1", 1},
        {"back twice: one fade to the level screen", waitFor(kLive) + "back\nback\nwait 1\n", "LevelScreen fade 0.5", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const GameRun run = playGhodi(c.script);
        ASSERT_EQ(run.status, 0);
        expectOneExit(run, c.scene);
        EXPECT_EQ(run.count("sfx", "next level.mp3"), c.nextSounds);
        EXPECT_EQ(run.count("host", ""), 0) << "no advertisement in this level";
    }
    // The table checks scene changes and the next sound but not the camera's own sound, so a
    // separate short run counts that.
    const GameRun camera1 = playGhodi(waitFor(kLive) + tapAt(camera) + waitFor(0.1f));
    EXPECT_EQ(camera1.count("sfx", "camera.mp3"), 1);
}

} // namespace
