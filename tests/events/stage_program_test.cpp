// The stage programme through the runner: the shower tools' one-second guard, the camera's
// slide, flash and slide out, the garlands given once, the completion that comes once, and
// the exits, among them a back key without a busy test.
#include "game_run.h"
#include "game_harness.h"
#include "plays/events_play.h"
#include "script_text.h"

#include "levels/stage_program.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace {

using S = StageProgram;
using namespace events_play;
constexpr float kLive = 2.1f;
const kite::Vec2 kMenu = tallButton(S::kChrome.menu), kCamera = tallButton(S::kChrome.camera),
                 kNext = tallButton(S::kChrome.next);

// The wait is put in front here, so the scripts below start with their first tap and their times
// count from kLive.
GameRun playStage(const std::string& script) { return runLevel(&S::createScene, waitFor(kLive) + script); }


// Two different rules are told apart: the shower tools take a new tap once a second has passed,
// while a garland is spent after its first.
TEST(StageTools, ShowersAndGarlandsTakeTheirTapsOnlyWhenTheyMay) {
    const kite::Vec2 flower = S::kFlowerToolPlace, crackers = S::kCrackersToolPlace, garland = S::kGarlandToolPlaces[0];
    struct Case {
        const char* name;
        std::string taps;
        int flowerFalls;
        int crackerBursts;
        int garlandBursts;   // the burst where garland 1 lands
    };
    // Gaps of 0.5 s and 1.1 s lie on either side of the one-second guard. Garland 1 is tapped at
    // 0, 0.5 and 1.6 s; the last tap comes later than a one-second guard would last, so its single
    // burst shows that the garland is used up and not merely blocked for a while.
    const Case cases[] = {
        {"flower twice within a second", tapAt(flower) + waitFor(0.5f) + tapAt(flower), 1, 0, 0},
        {"flower twice a second apart", tapAt(flower) + waitFor(1.1f) + tapAt(flower), 2, 0, 0},
        {"crackers twice within a second", tapAt(crackers) + waitFor(0.5f) + tapAt(crackers), 0, 1, 0},
        {"crackers twice a second apart", tapAt(crackers) + waitFor(1.1f) + tapAt(crackers), 0, 2, 0},
        {"garland 1 three times", tapAt(garland) + waitFor(0.5f) + tapAt(garland) + waitFor(1.1f) + tapAt(garland), 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The closing wait gives a garland time to fly to its target and burst before the dump is
        // taken.
        const GameRun run = playStage(c.taps + waitFor(1.1f) + "dump\n");
        ASSERT_EQ(run.status, 0);
        EXPECT_EQ(run.count("particle", "flowerFall_Main1.plist"), c.flowerFalls);
        for (const char* burst : {"Moeny1.plist", "Moeny2.plist", "Moeny3.plist"})
            EXPECT_EQ(run.count("particle", burst), c.crackerBursts) << burst;
        // The position is part of the searched text, so a burst of the same particle at another
        // place is not counted for garland 1.
        EXPECT_EQ(run.count("particle", "ToolCompleteParticle.plist 538 454"), c.garlandBursts);
        const DumpNode garland1 = run.lastDump().only("S_VarMala1.png");
        // The hung garland is in the scene from the start at scale 0 and shows at full size only
        // once it has been given.
        EXPECT_EQ(garland1.scale.x, c.garlandBursts > 0 ? 1 : 0);
        if (c.garlandBursts > 0) {
            EXPECT_EQ(garland1.position, S::kGarlandTargets[0]);
        }
        if (c.crackerBursts > 0) {
            bool cracker = false;
            // The holder is found by its far-off position, as its picture varies. rfind with start
            // 0 tests for a prefix, so any picture whose name begins with Cracker will do.
            for (const DumpNode& n : run.lastDump().nodes)
                if (n.position == kite::Vec2{100000, 100000} && n.picture.rfind("Cracker", 0) == 0) cracker = true;
            EXPECT_TRUE(cracker) << "the holder carries one of the cracker pictures";
        }
    }
}

// The camera goes from away to its target, flashes when tapped there, then slides away again. A
// tap that comes while it is moving, already in or flashing must neither sound nor restart
// anything.
TEST(StageCamera, SlidesInFlashesOnceAndSlidesOutWithoutBeingRetriggered) {
    const kite::Vec2 tool = S::kCameraToolPlace, inUse = S::kCameraTarget;
    struct Case {
        const char* name;
        std::string taps;
        int clicks;        // "buttonup.mp3" from the camera's taps
        kite::Vec2 at;     // where the camera in use ends
    };
    // Repeated taps are timed so that a restart would show. In the second case 0.5 + 0.6 s equals
    // the 1.1 s of a single slide, so a slide begun again would not be finished. In the last, 0.6
    // + 2.5 s equals the 3.1 s allowed after one photo. The two clicks are the tool's and the
    // photo's; a third would mean the tap during the flash was taken.
    const Case cases[] = {
        {"the tool slides the camera in", tapAt(tool) + waitFor(1.1f), 1, inUse},
        {"the tool again while the camera moves", tapAt(tool) + waitFor(0.5f) + tapAt(tool) + waitFor(0.6f), 1, inUse},
        {"the tool again once the camera is in", tapAt(tool) + waitFor(1.1f) + tapAt(tool) + waitFor(0.1f), 1, inUse},
        {"a photo: the camera slides out after the flash", tapAt(tool) + waitFor(1.1f) + tapAt(inUse) + waitFor(3.1f), 2,
         S::kCameraAway},
        {"the camera in use again during the flash", tapAt(tool) + waitFor(1.1f) + tapAt(inUse) + waitFor(0.6f) +
                                                        tapAt(inUse) + waitFor(2.5f), 2, S::kCameraAway},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const GameRun run = playStage(c.taps + "dump\n");
        ASSERT_EQ(run.status, 0);
        EXPECT_EQ(run.count("sfx", "buttonup.mp3"), c.clicks);
        const Dump dump = run.lastDump();
        const DumpNode& camera = dump.only("S_UseCamera1.png");   // showing its lens again
        EXPECT_EQ(camera.position, c.at);
        EXPECT_EQ(dump.only("S_CameraClick.png").scale.x, 0) << "the flash is over or has not begun";
        // Using the camera alone, even through to a photo, does not complete the level.
        EXPECT_EQ(run.count("particle", "PhaseCompleteParticle.plist"), 0);
    }
}

TEST(StageCompletion, EveryToolUsedCompletesOnceAndNextLeadsToTheRituals) {
    // The whole programme is played twice in one run, so the second round offers every tool again
    // to a level that is already complete. The next button is tapped only after both dumps.
    const GameRun run = playStage(stageEveryTool() + "dump\n" + stageEveryTool() + "dump\n" + tapAt(kNext) + waitFor(0.6f));
    ASSERT_EQ(run.status, 0);
    EXPECT_EQ(run.count("particle", "PhaseCompleteParticle.plist"), 1);
    // The first dump shows the pulse after completion, the second that another round of tools has
    // not added a second action to it.
    for (const Dump& dump : run.dumps()) {
        const DumpNode& next = dump.only("setting_next.png");
        EXPECT_GT(next.scale.x, 0);
        EXPECT_EQ(next.actions, 1) << "one endless pulse, not restarted";
    }
    EXPECT_EQ(run.count("sfx", "next level.mp3"), 1);
    EXPECT_EQ(run.count("scene", "WeddingView fade 1"), 1);

    // Leaving out a single garland has to keep the level open. The wait after the last tap gives a
    // delayed completion time to appear before the check.
    const GameRun noGarland2 = playStage(stageAllButGarland2() + waitFor(1.1f) + "dump\n");
    EXPECT_EQ(noGarland2.count("particle", "PhaseCompleteParticle.plist"), 0);
    EXPECT_EQ(noGarland2.lastDump().only("setting_next.png").scale.x, 0);
}

// A shower tool used last starts its fall before the level's burst, as when it is used
// earlier: the burst (and its random praise) follow the tool's own work.
TEST(StageCompletion, TheLastShowerToolFallsBeforeTheLevelsBurst) {
    const std::string flowers = tapAt(S::kFlowerToolPlace), crackers = tapAt(S::kCrackersToolPlace);
    // The camera counts as used only after a whole round: 1.1 s to slide in, then 3.1 s for the
    // flash and the slide out.
    const std::string camera = tapAt(S::kCameraToolPlace) + waitFor(1.1f) + tapAt(S::kCameraTarget) + waitFor(3.1f);
    // The garlands can be tapped back to back because they fly independently; one wait covers both
    // landings.
    const std::string garlands = tapAt(S::kGarlandToolPlaces[0]) + tapAt(S::kGarlandToolPlaces[1]) + waitFor(1.1f);
    const struct {
        const char* name;
        std::string script;
        const char* fall;   // the last tool's particle line
    } cases[] = {
        {"flowers last", crackers + camera + garlands + flowers, "flowerFall_Main1.plist"},
        {"crackers last", flowers + camera + garlands + crackers, "Moeny3.plist"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const GameRun run = playStage(c.script + waitFor(0.5f));
        ASSERT_EQ(run.status, 0);
        const int burst = run.find("particle", "PhaseCompleteParticle.plist");
        ASSERT_GE(burst, 0);
        // Walks to the last matching line, since all of the tool's falls must precede the burst,
        // not just the first. The start value of -1 would pass the comparison with burst on its
        // own, so lastFall is also checked to be a real index.
        int lastFall = -1;
        for (int i = run.find("particle", c.fall); i >= 0; i = run.find("particle", c.fall, i + 1)) lastFall = i;
        EXPECT_GE(lastFall, 0);
        EXPECT_LT(lastFall, burst);
    }
}

TEST(StageExits, ButtonsAndABackKeyWithoutBusyTest) {
    struct Case {
        const char* name;
        std::string script;
        const char* scene;   // the one scene change expected, or null
    };
    // The third back press comes 0.2 s into the 0.5 s fade and must not add another scene change.
    // In the last case the key follows the photo tap at once, while touches are held, and still
    // has to lead out.
    const Case cases[] = {
        {"camera button: its sound only", tapAt(kCamera) + waitFor(2), nullptr},
        {"next before completion: not there", tapAt(kNext) + waitFor(2), nullptr},
        {"menu: the level screen after the squeeze", tapAt(kMenu) + waitFor(0.6f), "LevelScreen fade 1"},
        {"back", "back\nwait 1\n", "LevelScreen fade 0.5"},
        {"back twice quickly", "back\nback\nwait 0.2\nback\nwait 1\n", "LevelScreen fade 0.5"},
        {"back during the camera's input hold", tapAt(S::kCameraToolPlace) + waitFor(1.1f) + tapAt(S::kCameraTarget) +
                                                    "back\nwait 1\n", "LevelScreen fade 0.5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const GameRun run = playStage(c.script);
        ASSERT_EQ(run.status, 0);
        expectOneExit(run, c.scene);
        EXPECT_EQ(run.count("host", ""), 0) << "no advertisement in this level";
    }
}

// The back key reaches the scene twice before any frame has run: the first press starts
// the fade, the engine refuses the second replacement and the level screen comes once.
struct StageProbe : S {
    using S::keyReleased;
};

TEST(StageExits, ASecondBackInTheSameFrameIsRefusedByTheEngine) {
    testing_support::GameHarness game;
    game.launch();
    // The scene is put together by hand so that the layer can be a StageProbe, whose keyReleased
    // the test may call directly.
    auto scene = kite::Scene::create("StageProgram");
    auto layer = std::make_unique<StageProbe>();
    layer->setUp();
    // The scene takes ownership of the layer and the plain pointer is kept for the key presses. It
    // is used only before the run that replaces this scene.
    StageProbe* stage = scene->addChild(std::move(layer));
    game.engine().replaceScene(std::move(scene));
    game.run(kLive);
    // Drops what launching and entering the stage recorded, so the counts below cover the two key
    // presses alone.
    game.clearRecords();

    // No run stands between the two calls, so no frame can pass and the second press meets a
    // replacement that is still pending.
    stage->keyReleased(kite::kBackKey);
    stage->keyReleased(kite::kBackKey);
    game.run(1.0f);
    EXPECT_EQ(game.sceneName(), "LevelScreen");
    int replacements = 0;
    for (const std::string& line : game.recorded().trace)
        if (line.find(" scene LevelScreen") != std::string::npos) ++replacements;
    EXPECT_EQ(replacements, 1);
    int refused = 0;
    for (const std::string& line : game.recorded().logs)
        if (line.find("replacement by LevelScreen ignored") != std::string::npos) ++refused;
    // Exactly one refusal shows that the second press did get as far as the engine. Had the layer
    // swallowed it, the level screen would still come once but this count would be 0.
    EXPECT_EQ(refused, 1);
}

} // namespace
