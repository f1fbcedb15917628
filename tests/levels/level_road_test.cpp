// The whole game through the runner: from the level screen into the first three levels,
// through a haldi stroke to the next level, and back to the level screen.
#include "level_run.h"

#include "levels/haldi.h"

#include <gtest/gtest.h>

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
    const LevelRun run = runGame(startFromLevelScreen(2) + pathScript(bridesStroke()) + "tap 708 1094\nwait 1.2\n");
    ASSERT_EQ(run.status, 0);
    const int haldi = run.findScene("Haldi");
    ASSERT_GE(haldi, 0);
    const int done = run.find("log", "level done count31", haldi);
    ASSERT_GT(done, haldi);
    EXPECT_GT(run.find("particle", "PhaseCompleteParticle.plist", done), done);
    EXPECT_GT(run.findScene("MenDressup", done), done);
}

TEST(LevelRoad, AShotMidStrokeShowsTurmericAlongTheStrokeOnly) {
    const std::string before = shotPath("road_before"), during = shotPath("road_during");
    // Half the stroke: the tip passes points 1 to 11 (the bride's left side) and stops.
    std::vector<kite::Vec2> path = bridesStroke();
    path.resize(12);
    std::string script = startFromLevelScreen(2) + "shot " + before + "\ndown 394 110\n";
    for (size_t i = 1; i < path.size(); ++i)
        script += "move " + std::to_string(path[i].x) + " " + std::to_string(path[i].y) + "\n";
    script += "shot " + during + "\n";
    const LevelRun run = runGame(script);
    ASSERT_EQ(run.status, 0);
    const kite::Image a = readShot(before), b = readShot(during);
    // Along the stroke (points 4 to 11 lie on one line) the turmeric shows, yellow over
    // the pink dress; on the right side of the bride (points 19 to 25), where the tip has
    // not been, nothing changed. The leaf in hand, still held, covers points 9 to 11.
    for (int n : {4, 5, 7}) {
        const kite::Vec2 p = Haldi::kLook.checkPoints[static_cast<size_t>(n - 1)];
        EXPECT_GT(pixelAt(b, p).g, pixelAt(a, p).g + 50) << "point " << n;
    }
    for (int n : {20, 22, 24}) {
        const kite::Vec2 p = Haldi::kLook.checkPoints[static_cast<size_t>(n - 1)];
        EXPECT_LT(colourDistance(pixelAt(a, p), pixelAt(b, p)), 12) << "point " << n;
    }
}

TEST(LevelRoad, BackFromEachLevelReturnsToTheLevelScreenShowingIt) {
    for (int level : {1, 2, 3}) {
        SCOPED_TRACE(level);
        const LevelRun run = runGame(startFromLevelScreen(level) + "back\nwait 0.8\ndump\n");
        ASSERT_EQ(run.status, 0);
        const char* names[] = {"", "MenHaldi", "Haldi", "MenDressup"};
        const int entered = run.findScene(names[level]);
        ASSERT_GE(entered, 0);
        const int back = run.findScene("LevelScreen", entered);
        ASSERT_GT(back, entered);
        EXPECT_GT(run.find("log", "next" + std::to_string(level - 1), back), back);
        bool loading = false;   // the overlay shows one of its frames and still runs
        for (const DumpNode& n : run.lastDump().nodes)
            if (n.picture.rfind("Loading_Bg", 0) == 0 && n.scale.x > 0 && n.actions > 0) loading = true;
        EXPECT_TRUE(loading) << "the loading animation plays";
    }
}

} // namespace
