// The window's frame statistics: each frame's moment told from the engine's scenes as a real
// fade runs, and the report's counts, percentiles and slow frames.
#include "sdl/frame_stats.h"

#include "fixtures/loop_engine.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace kite {
namespace {

using testing::EngineTest;
using FrameMomentTest = EngineTest;

// The moment of each of `frames` frames, as the window tells them.
std::vector<FrameMoment> moments(EngineLoop& engine, int frames, float dt) {
    std::vector<FrameMoment> seen;
    for (int i = 0; i < frames; ++i) {
        // Each frame is judged from two snapshots, one before and one after, because frame()
        // itself may start, advance or finish a change of scene. A look taken only afterwards
        // could not tell the handover to B from plain play in B.
        const SceneMoment before = sceneMoment(engine);
        engine.frame(dt);
        seen.push_back(frameMoment(before, sceneMoment(engine)));
    }
    return seen;
}

// The steps share one engine and depend on their order: A in play, a fade to B, then a cut to C. A
// frame added or removed along the way shifts the expectations after it.
TEST_F(FrameMomentTest, AFadeIsASceneChangeAtEachEndAndAFadeBetween) {
    runScene("A");
    step();
    EXPECT_EQ(moments(*engine, 2, kDt), (std::vector{FrameMoment::Play, FrameMoment::Play}));

    // The frame that asks for the fade (the game builds the scene there) is a scene change.
    const SceneMoment before = sceneMoment(*engine);
    // The request falls between the two snapshots, so the earlier one still knows only A. The
    // frame that follows counts as the scene change and is not one of the five fade frames below.
    engine->replaceScene(makeScene("B"), 0.1f);
    engine->frame(kDt);
    const SceneMoment started = sceneMoment(*engine);
    EXPECT_EQ(frameMoment(before, started), FrameMoment::SceneChange);
    EXPECT_EQ(sceneNames(started), "A to B");

    // 0.1 s of 1/60 s frames: five in the fade, the sixth hands over to B, then play.
    EXPECT_EQ(moments(*engine, 8, kDt),
              (std::vector{FrameMoment::Fade, FrameMoment::Fade, FrameMoment::Fade, FrameMoment::Fade,
                           FrameMoment::Fade, FrameMoment::SceneChange, FrameMoment::Play, FrameMoment::Play}));
    EXPECT_EQ(sceneNames(sceneMoment(*engine)), "B");

    // A cut without a fade is a scene change in its one frame.
    engine->replaceScene(makeScene("C"));
    // Taken after the request, yet it must still differ from the snapshot after the frame: two
    // equal moments outside a fade count as play, so the cut has to land inside frame().
    const SceneMoment cut = sceneMoment(*engine);
    engine->frame(kDt);
    EXPECT_EQ(frameMoment(cut, sceneMoment(*engine)), FrameMoment::SceneChange);
}

// An empty SceneMoment stands for the time before any frame. Comparing the running scene with
// itself is the opposite case: nothing changed, so the frame is play.
TEST_F(FrameMomentTest, TheFirstFrameIsASceneChange) {
    runScene("A");
    const SceneMoment running = sceneMoment(*engine);
    EXPECT_EQ(frameMoment(SceneMoment{}, running), FrameMoment::SceneChange);
    EXPECT_EQ(frameMoment(running, running), FrameMoment::Play);
}

// FrameWork holds seconds while the tests speak in milliseconds, so 16.6 becomes 0.0166. The parts
// not set here are printed by the report as 0.00.
FrameWork drawingOnly(double ms) { return {.drawing = ms / 1000}; }

// Keeps only text closed by a newline. A report whose last line lacked one would come out a line
// short and fail the size checks.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        out.push_back(text.substr(start, end - start));
    return out;
}

// Scenes named as the game's, for the report to name.
class FrameStatsReport : public EngineTest {
protected:
    // The moment only borrows the scene, which scenes_ owns. Growing the vector moves the pointers
    // and not the scenes, so moments handed out earlier stay valid for the whole test.
    SceneMoment on(const std::string& name) {
        scenes_.push_back(makeScene(name));
        return {.running = scenes_.back().get()};
    }
    SceneMoment fading(const std::string& from, const std::string& to) {
        SceneMoment moment = on(from);
        moment.incoming = on(to).running;
        moment.fading = true;
        return moment;
    }

private:
    std::vector<std::unique_ptr<testing::ProbeScene>> scenes_;
};

TEST_F(FrameStatsReport, CountsSlowFramesByMomentAndListsTheSlowestWithTheirParts) {
    FrameStats stats;
    stats.launched(0.120);
    const SceneMoment main = on("MainScreen"), fade = fading("MainScreen", "LevelScreen"), level = on("LevelScreen");
    // The four parts add up to the 6 ms reported for the first frame. Its time of 0.2 s and the
    // last frame's 3.0 s give the 2.8 s.
    stats.add({.events = 0.0005, .game = 0.002, .drawing = 0.003, .showing = 0.0005}, FrameMoment::SceneChange, 0.2,
              main);
    for (int i = 0; i < 96; ++i) stats.add(drawingOnly(2), FrameMoment::Play, 0.3 + i * 0.016, main);
    stats.add(drawingOnly(16.6), FrameMoment::Fade, 2.0, fade);   // under the budget
    // Neither part alone passes 16.7 ms; the budget is held against their sum, 18 ms.
    stats.add({.game = 0.015, .drawing = 0.003}, FrameMoment::SceneChange, 2.1, fade);
    stats.add(drawingOnly(20), FrameMoment::Fade, 2.2, fade);
    stats.add(drawingOnly(17), FrameMoment::Play, 3.0, level);

    const std::vector<std::string> report = lines(stats.report());
    ASSERT_EQ(report.size(), 5u);
    // Sorted, the work is 96 frames of 2 ms, then 6, 16.6, 17, 18 and 20. The 96th of the 101 is
    // the p95 and the 100th the p99.
    EXPECT_EQ(report[0], "frames: 101 drawn in 2.8 s; work per frame p50 2.00 ms, p95 2.00 ms, p99 18.00 ms, "
                         "max 20.00 ms; 3 over 16.7 ms; first frame 6.00 ms after a launch of 120.00 ms");
    EXPECT_EQ(report[1], "frames over 16.7 ms: 1 in fades, 1 in scene changes, 1 in play");
    // Slowest first, not in order of time: the frame at 2.20 s comes before the one at 2.10 s.
    EXPECT_EQ(report[2], "slow frame: 20.00 ms at 2.20 s in a fade (MainScreen to LevelScreen): events 0.00, "
                         "game 0.00, drawing 20.00, showing 0.00 ms");
    EXPECT_EQ(report[3], "slow frame: 18.00 ms at 2.10 s in a scene change (MainScreen to LevelScreen): events 0.00, "
                         "game 15.00, drawing 3.00, showing 0.00 ms");
    EXPECT_EQ(report[4], "slow frame: 17.00 ms at 3.00 s in play (LevelScreen): events 0.00, game 0.00, "
                         "drawing 17.00, showing 0.00 ms");
}

TEST_F(FrameStatsReport, ListsAtMostTheSlowestFewAndSaysWhenNoneWasDrawn) {
    EXPECT_EQ(FrameStats{}.report(), "frames: 0 drawn\n");

    FrameStats stats;
    const SceneMoment stage = on("StageProgram");
    // Work climbs from 17 to 46 ms, so the slowest frames arrive last and must push earlier ones
    // off the list.
    for (int i = 0; i < 30; ++i) stats.add(drawingOnly(17 + i), FrameMoment::Play, i, stage);
    const std::vector<std::string> report = lines(stats.report());
    ASSERT_EQ(report.size(), 2 + FrameStats::kListedSlow);
    EXPECT_EQ(report[1], "frames over 16.7 ms: 0 in fades, 0 in scene changes, 30 in play");
    EXPECT_EQ(report[2].substr(0, 23), "slow frame: 46.00 ms at");
    // From 46 down to 35 ms is twelve frames, so this value is tied to kListedSlow and must change
    // with it.
    EXPECT_EQ(report.back().substr(0, 23), "slow frame: 35.00 ms at");
}

} // namespace
} // namespace kite
