// The whole game through the runner: from the level screen into the first three levels,
// through a haldi stroke and the groom's dress-up to the next level, and back to the
// level screen.
#include "plays/groom_play.h"
#include "plays/haldi_play.h"

#include "levels/haldi.h"
#include "levels/men_dressup.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace {

TEST(LevelRoad, PictureTwoStartsTheBridesHaldiWhoseNextLeadsToTheGroomsDressup) {
    const kite::Vec2 next = tallButton(Haldi::kLook.chrome.next);
    const GameRun run = runGame(startLevelFromTitle(2) + pathScript(haldiStroke(Haldi::kLook)) + tapAt(next) + waitFor(1.2f));
    ASSERT_EQ(run.status, 0);
    const int haldi = run.findScene("Haldi");
    ASSERT_GE(haldi, 0);
    const int done = run.find("log", "level done count31", haldi);
    ASSERT_GT(done, haldi);
    EXPECT_GT(run.find("particle", "PhaseCompleteParticle.plist", done), done);
    EXPECT_GT(run.findScene("MenDressup", done), done);
}

TEST(LevelRoad, AShotMidStrokeShowsTurmericAlongTheStrokeOnly) {
    const std::string before = shotPath("road_before"), during = shotPath("road_during"),
                      covered = shotPath("road_covered");
    // The tip passes points 1 to 11 (the bride's left side), a shot is taken with the
    // finger still down, then the stroke goes on over the rest: at completion the whole
    // turmeric-covered bride shows, which is what the stroke must have revealed.
    const std::vector<kite::Vec2> path = haldiStroke(Haldi::kLook);
    std::string script = startLevelFromTitle(2) + "shot " + before + "\ndown 394 110\n";
    for (size_t i = 1; i < path.size(); ++i) {
        script += moveAt(path[i]);
        if (i == 11) script += "shot " + during + "\n";
    }
    script += "shot " + covered + "\n";
    const GameRun run = runGame(script);
    ASSERT_EQ(run.status, 0);
    ASSERT_EQ(run.count("log", "level done count31"), 1);
    const kite::Image a = readShot(before), b = readShot(during), c = readShot(covered);
    // Along the stroke (points 4 to 8 lie on one line, above the leaf still held) the
    // turmeric shows as it does once the level is complete.
    for (int n : {4, 5, 6, 7, 8}) {
        SCOPED_TRACE(n);
        const kite::Vec2 p = Haldi::kLook.checkPoints[static_cast<size_t>(n - 1)];
        EXPECT_GT(colourDistance(pixelAt(a, p), pixelAt(b, p)), 60) << "the stroke changed the picture";
        EXPECT_LT(colourDistance(pixelAt(b, p), pixelAt(c, p)), 24) << "into the turmeric-covered bride";
    }
    // On the right side of the bride (points 19 to 25), where the tip has not been yet,
    // nothing changed, although the turmeric shows there at completion.
    for (int n : {20, 22, 24}) {
        SCOPED_TRACE(n);
        const kite::Vec2 p = Haldi::kLook.checkPoints[static_cast<size_t>(n - 1)];
        EXPECT_LT(colourDistance(pixelAt(a, p), pixelAt(b, p)), 12);
        EXPECT_GT(colourDistance(pixelAt(a, p), pixelAt(c, p)), 60);
    }
}

kite::Vec2 groomsNext() { return tallButton(MenDressup::kChrome.next); }

struct DressupExit {
    const char* name;
    std::string script;
    int levelBursts;     // phase-complete bursts in the level
    int nextSounds;
    bool toLevelScreen;  // through a fade of 0.5 s
    bool toHandHenna;    // level 4 started
};

TEST(LevelRoad, PictureThreeStartsTheGroomsDressupWhoseExitsAskForOneAdvertisement) {
    const DressupExit exits[] = {
        {"dressed, then next", dressTheGroom() + tapAt(groomsNext()) + waitFor(1.2f), 1, 1, false, true},
        {"back pressed twice at once", "back\nback\nwait 0.6\n", 0, 0, true, false},
        {"dressed, next, then back in the wait", dressTheGroom() + tapAt(groomsNext()) + "wait 0.2\nback\nwait 1.0\n", 1, 1,
         false, true},
    };
    for (const DressupExit& exit : exits) {
        SCOPED_TRACE(exit.name);
        const GameRun run = runGame(startLevelFromTitle(3) + exit.script);
        ASSERT_EQ(run.status, 0);
        const int entered = run.findScene("MenDressup");
        ASSERT_GE(entered, 0);
        EXPECT_EQ(run.count("particle", "PhaseCompleteParticle.plist", entered), exit.levelBursts);
        EXPECT_EQ(run.count("host", "ShowFullScreenAd", entered), 1);
        EXPECT_EQ(run.count("sfx", "next level.mp3", entered), exit.nextSounds);
        EXPECT_EQ(run.count("scene", "LevelScreen fade 0.5", entered), exit.toLevelScreen ? 1 : 0);
        const bool handHenna = run.findScene("HandMehandi", entered) >= 0;
        EXPECT_EQ(handHenna, exit.toHandHenna);
    }
}

TEST(LevelRoad, BackFromEachLevelReturnsToTheLevelScreenShowingIt) {
    for (int level : {1, 2, 3}) {
        SCOPED_TRACE(level);
        const GameRun run = runGame(startLevelFromTitle(level) + "back\nwait 0.8\ndump\n");
        ASSERT_EQ(run.status, 0);
        const char* names[] = {"", "MenHaldi", "Haldi", "MenDressup"};
        const int entered = run.findScene(names[level]);
        ASSERT_GE(entered, 0);
        // The level screen is made (and logs) as the replacement is asked for.
        const int shown = run.find("log", "next" + std::to_string(level - 1), entered);
        ASSERT_GT(shown, entered);
        EXPECT_GT(run.findScene("LevelScreen", shown), shown);
        bool loading = false;   // the overlay shows one of its frames and still runs
        for (const DumpNode& n : run.lastDump().nodes)
            if (n.picture.rfind("Loading_Bg", 0) == 0 && n.scale.x > 0 && n.actions > 0) loading = true;
        EXPECT_TRUE(loading) << "the loading animation plays";
    }
}

} // namespace
