// The main screen's roads: the start, play to the level screen, the host buttons, the
// sound switch, the banner report and the back key that ends the app.
#include "game_run.h"

#include "game_harness.h"
#include "common/game_common.h"
#include "screens/level_screen.h"
#include "screens/main_screen.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace {

constexpr const char* kListening = "wait 2.1\n";   // past the 2.0 s registration

// Checks the order of three start steps by their times in the trace: music, then the ratio
// setting, then the first scene.
TEST(MainScreenRoads, StartPlaysMusicResetsTheRatioAndRunsTheMainScreen) {
    const GameRun run = runGame("wait 0.5\n");
    EXPECT_EQ(run.status, 0);
    const auto music = run.firstTime("music", "indian.mp3 loop");
    const auto ratio = run.firstTime("setting", "AdScaleRatio 1");
    const auto scene = run.firstTime("scene", "MainScreen first");
    ASSERT_TRUE(music && ratio && scene) << run.text();
    // Equal times are allowed, because steps done in the same millisecond carry the same stamp.
    EXPECT_LE(*music, *ratio);
    EXPECT_LE(*ratio, *scene);
    EXPECT_EQ(run.count("music-volume"), 0) << "music is on: the volume is left alone";
}

TEST(MainScreenRoads, PlayLeadsToTheLevelScreenHalfASecondLater) {
    const GameRun run = runGame(std::string(kListening) + "tap 441 250\nwait 2\n");
    const auto sparkle = run.firstTime("sfx", "sparkle.mp3");
    const auto level = run.firstTime("scene", "LevelScreen fade 1");
    ASSERT_TRUE(sparkle && level) << run.text();
    // The first sparkle marks the moment of the tap, so the difference is the delay before the
    // scene change: 500 ms, give or take 17.
    EXPECT_NEAR(static_cast<double>(*level - *sparkle), 500.0, 17.0);
    EXPECT_EQ(run.count("sfx", "sparkle.mp3"), 2) << "the button's and the burst's";
    EXPECT_EQ(run.count("particle", "ToolCompleteParticle.plist 441 250"), 1) << run.text();
}

// Play holds all input for 2.0 s: neither another button nor the back key gets through.
TEST(MainScreenRoads, PlayHoldsTouchesAndTheBackKey) {
    // Both the more apps button at {318, 82} and the back key are sent 0.2 s after play, well
    // inside the hold. Had they been taken, they would have left a host entry and an exit entry.
    const GameRun run = runGame(std::string(kListening) +
                                     "tap 441 250\nwait 0.2\ntap 318 82\nback\nwait 2\n");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.count("exit"), 0) << run.text();
    EXPECT_EQ(run.count("host"), 0);
    EXPECT_EQ(run.count("scene", "LevelScreen fade 1"), 1);
}

TEST(MainScreenRoads, BackKey) {
    // Both cases finish with status 0, so the status cannot tell an app that ended from a script
    // that ran out. The number of exit entries does.
    struct Case { const char* name; std::string script; int status; int exits; };
    // The second script is over at 1.95 s, so it ends before the registration at 2.0 s could let
    // the key through.
    const Case cases[] = {
        {"after registration: the app ends", std::string(kListening) + "back\nwait 1\n", 0, 1},
        {"in the first 2 s: nothing", "wait 1.9\nback\nwait 0.05\n", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const GameRun run = runGame(c.script);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.count("exit", "0"), c.exits) << run.text();
    }
}

// Sends three taps, at 0, 0.3 and 0.6 s. The second falls inside the hold of the first and the
// third after it, hence the counts of 2.
TEST(MainScreenRoads, HostButtons) {
    struct Case {
        const char* name;
        const char* tap;
        const char* voice;
        const char* hostLine;
        std::vector<std::string> missing;
    };
    const Case cases[] = {
        {"more apps", "tap 318 82\n", "More apps.mp3", "openURL", {}},
        {"rate us", "tap 418 82\n", "rate us.mp3", "openRateUs", {}},
        {"rate us, host without it", "tap 418 82\n", "rate us.mp3", "openRateUs", {"openRateUs"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunOptions options;
        options.missingHostMethods = c.missing;
        // A second tap inside the 0.5 s hold is dropped; one after it is taken.
        const GameRun run = runGame(std::string(kListening) + c.tap + "wait 0.3\n" + c.tap +
                                             "wait 0.3\n" + c.tap + "wait 0.1\n",
                                         options);
        EXPECT_EQ(run.count("sfx", c.voice), 2) << run.text();
        EXPECT_EQ(run.count("sfx", "buttonup.mp3"), 2);
        // A call to a method the host lacks is traced under another kind. The voice and the button
        // sound are expected just the same, so the button has to work up to the call itself.
        const char* kind = c.missing.empty() ? "host" : "host-missing";
        EXPECT_EQ(run.count(kind, c.hostLine), 2) << run.text();
    }
}

// The tap at {518, 82} toggles the music. With a gap of 0.3 s only the first tap counts and the
// volume stays at 0; with 0.6 s the second one sets it to 1.
TEST(MainScreenRoads, SoundSwitchTakesOneTapPerHalfSecond) {
    struct Case { const char* name; const char* gap; std::vector<std::string> volumes; };
    const Case cases[] = {
        {"second tap inside 0.5 s is ignored", "wait 0.3\n", {"0"}},
        {"second tap after 0.5 s switches back", "wait 0.6\n", {"0", "1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const GameRun run = runGame(std::string(kListening) + "tap 518 82\n" + c.gap +
                                         "tap 518 82\nwait 0.1\n");
        // Kept as a list in trace order, so that a wrong sequence fails as well as a wrong number
        // of changes.
        std::vector<std::string> volumes;
        for (const TraceEntry& e : run.entries) {
            if (e.kind == "music-volume") volumes.push_back(e.text);
        }
        EXPECT_EQ(volumes, c.volumes) << run.text();
        // One button sound for each volume change: a dropped tap must be silent too.
        EXPECT_EQ(run.count("sfx", "buttonup.mp3"), static_cast<int>(c.volumes.size()));
        // Switching on brings the effects back too (they may have been muted in the background).
        EXPECT_EQ(run.count("sfx-volume", "1"), c.volumes.size() == 2 ? 1 : 0);
    }
}

TEST(MainScreenRoads, BannerReport) {
    // The same game gets a shown banner and then a hidden one. The ratio entries are counted over
    // both reports, so a single one proves that the second report left the ratio alone.
    const GameRun run = runGame("wait 0.5\nbanner 1\nbanner 0\n");
    EXPECT_EQ(run.count("log", "RESULT == 1"), 1) << run.text();
    EXPECT_EQ(run.count("log", "Ratio : 0.926758"), 1);
    EXPECT_EQ(run.count("setting", "AdScaleRatio 0.926758"), 1);
    EXPECT_EQ(run.count("log", "RESULT == 0"), 1);
    EXPECT_EQ(run.count("log", "Ratio"), 1) << "a hidden banner changes nothing";
}

// With sound off the main screen shows the off picture and mutes the music again when the
// player comes back from the level screen.
TEST(MainScreenState, SoundOffSurvivesAReturnFromTheLevelScreen) {
    GameHarness game;
    game.launch();
    game.run(2.1f);
    game.tap({518, 82});
    // The rest of the test means something only with the sound off, so it stops here if the tap
    // was not taken.
    ASSERT_EQ(Music, 0);
    game.engine().replaceScene(LevelScreen::createScene(), 0.0f);
    game.frames(2);
    // Drops the mute recorded by the tap itself, so that the count below sees just the one made by
    // the returning main screen.
    game.clearRecords();
    game.engine().replaceScene(MainScreen::createScene(), 0.0f);
    game.frames(2);
    EXPECT_EQ(game.sceneName(), "MainScreen");
    EXPECT_EQ(game.countAudio("music-volume 0"), 1);
    bool offPicture = false;
    for (const auto& child : game.layer()->children()) {
        // Once one child shows the off picture the flag stays true, wherever that child stands in
        // the list.
        offPicture = offPicture || child->pictureName() == "Sound-OFF.png";
    }
    EXPECT_TRUE(offPicture);
    EXPECT_EQ(whichLevel, 0);
}

} // namespace
