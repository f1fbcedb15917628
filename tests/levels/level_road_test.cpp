// The whole game through the runner: from the level screen into the first three levels,
// through a haldi stroke and the groom's dress-up to the next level, and back to the
// level screen.
#include "game_run.h"

#include "levels/haldi.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace {

// From the main screen to the level screen, then browse to picture `number` and tap it;
// ends once the level takes touches.
std::string startFromLevelScreen(int number) {
    std::string script = "wait 2.1\ntap 441 250\nwait 3.6\n";
    for (int i = 1; i < number; ++i) script += "tap 711 512\nwait 1.1\n";
    return script + "tap 393 485\nwait 3.8\n";
}

// The bride's stroke, with the tip of her leaf over every check point.
std::vector<kite::Vec2> bridesStroke() {
    const kite::Vec2 tip = Haldi::kLook.stampOffset(pictureSize(Haldi::kLook.leafInHand.file));
    std::vector<kite::Vec2> path{{394, 110}};
    for (kite::Vec2 p : Haldi::kLook.checkPoints) path.push_back(p - tip);
    path.push_back(path.back() + kite::Vec2{0, 60});
    return path;
}

TEST(LevelRoad, PictureTwoStartsTheBridesHaldiWhoseNextLeadsToTheGroomsDressup) {
    const GameRun run = runGame(startFromLevelScreen(2) + pathScript(bridesStroke()) + "tap 708 1094\nwait 1.2\n");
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
    const std::vector<kite::Vec2> path = bridesStroke();
    auto move = [](kite::Vec2 p) { return "move " + std::to_string(p.x) + " " + std::to_string(p.y) + "\n"; };
    std::string script = startFromLevelScreen(2) + "shot " + before + "\ndown 394 110\n";
    for (size_t i = 1; i < path.size(); ++i) {
        script += move(path[i]);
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

// The groom dressed from each of his three categories, first item of each.
std::string dressTheGroom() {
    std::string script;
    for (int slot : {720, 517, 315}) {
        const std::string category = "tap 664 " + std::to_string(slot) + "\nwait 1.1\n";
        script += category + "tap 664 720\nwait 0.5\ntap 556 828\nwait 0.6\n";
    }
    return script;
}

struct DressupExit {
    const char* name;
    std::string script;
    int levelBursts;     // phase-complete bursts in the level
    int nextSounds;
    bool toLevelScreen;  // through a fade of 0.5 s
    bool toHandHenna;    // level 4 started, or logged as not built yet
};

TEST(LevelRoad, PictureThreeStartsTheGroomsDressupWhoseExitsAskForOneAdvertisement) {
    const DressupExit exits[] = {
        {"dressed, then next", dressTheGroom() + "tap 700 964\nwait 1.2\n", 1, 1, false, true},
        {"back pressed twice at once", "back\nback\nwait 0.6\n", 0, 0, true, false},
        {"dressed, next, then back in the wait", dressTheGroom() + "tap 700 964\nwait 0.2\nback\nwait 1.0\n", 1, 1,
         false, true},
    };
    for (const DressupExit& exit : exits) {
        SCOPED_TRACE(exit.name);
        const GameRun run = runGame(startFromLevelScreen(3) + exit.script);
        ASSERT_EQ(run.status, 0);
        const int entered = run.findScene("MenDressup");
        ASSERT_GE(entered, 0);
        EXPECT_EQ(run.count("particle", "PhaseCompleteParticle.plist", entered), exit.levelBursts);
        EXPECT_EQ(run.count("host", "ShowFullScreenAd", entered), 1);
        EXPECT_EQ(run.count("sfx", "next level.mp3", entered), exit.nextSounds);
        EXPECT_EQ(run.count("scene", "LevelScreen fade 0.5", entered), exit.toLevelScreen ? 1 : 0);
        const bool handHenna = run.findScene("HandMehandi", entered) >= 0 ||
                               run.count("log", "level 4 is not built yet", entered) == 1;
        EXPECT_EQ(handHenna, exit.toHandHenna);
    }
}

TEST(LevelRoad, BackFromEachLevelReturnsToTheLevelScreenShowingIt) {
    for (int level : {1, 2, 3}) {
        SCOPED_TRACE(level);
        const GameRun run = runGame(startFromLevelScreen(level) + "back\nwait 0.8\ndump\n");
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
