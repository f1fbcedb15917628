// The recorder writes what the runner reads back as the same frames: waits that round to
// the exact frame count, event lines that each own the frame after them.
#include "sdl/input_recorder.h"

#include "kite_platform.h"
#include "headless/script.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <sstream>
#include <string>

namespace kite {
namespace {

TEST(WaitLine, RoundsBackToTheFrameCount) {
    const struct {
        long frames;
        const char* line;
    } cases[] = {{60, "wait 1"}, {21, "wait 0.35"}, {30, "wait 0.5"}, {1, "wait 0.0167"}, {2, "wait 0.0333"},
                 {150, "wait 2.5"}};
    for (const auto& c : cases) EXPECT_EQ(waitLine(c.frames), c.line) << c.frames;
    for (long frames = 1; frames < 20000; frames += 7) {
        const double seconds = std::stod(waitLine(frames).substr(5));
        EXPECT_EQ(std::lround(seconds * 60), frames);
    }
}

TEST(InputRecorder, CountsIdleFramesBetweenEvents) {
    std::ostringstream out;
    InputRecorder recorder(out);
    for (int i = 0; i < 120; ++i) recorder.frameRan();
    recorder.touch(TouchPhase::Down, {384, 512.5f});
    recorder.frameRan();                                 // the down's own frame
    recorder.touch(TouchPhase::Move, {390, 500});        // straight after: no wait
    recorder.frameRan();
    for (int i = 0; i < 21; ++i) recorder.frameRan();
    recorder.touch(TouchPhase::Up, {390.25f, 500});
    recorder.frameRan();
    recorder.touch(TouchPhase::Cancel, {0, 0});
    recorder.frameRan();
    recorder.key(kBackKey);
    recorder.frameRan();
    recorder.key(82);
    recorder.frameRan();
    recorder.frameRan();
    recorder.pause();                                    // takes no frame
    for (int i = 0; i < 30; ++i) recorder.frameRan();
    recorder.resume();
    recorder.key(kBackKey);                              // the same frame as the resume
    recorder.frameRan();
    for (int i = 0; i < 6; ++i) recorder.frameRan();
    recorder.finish();
    EXPECT_EQ(out.str(),
              "wait 2\n"
              "down 384 512.5\n"
              "move 390 500\n"
              "wait 0.35\n"
              "up 390.25 500\n"
              "cancel 0 0\n"
              "back\n"
              "key 82\n"
              "wait 0.0167\n"
              "pause\n"
              "wait 0.5\n"
              "resume\n"
              "back\n"
              "wait 0.1\n");
}

TEST(InputRecorder, TouchPointsReadBackToTheSameFloats) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> coordinate(-2000.0f, 3000.0f);
    std::vector<Vec2> points;
    for (int i = 0; i < 20000; ++i) points.push_back({coordinate(random), coordinate(random) / 7.0f});
    points.push_back({0.1f, 1e-7f});
    points.push_back({-0.0f, 65537.5f});
    std::ostringstream out;
    InputRecorder recorder(out);
    for (Vec2 p : points) {
        recorder.touch(TouchPhase::Move, p);
        recorder.frameRan();
    }
    const headless::ParsedScript parsed = headless::parseScript(out.str());
    ASSERT_FALSE(parsed.error) << parsed.error->describe();
    ASSERT_EQ(parsed.commands.size(), points.size());
    for (size_t i = 0; i < points.size(); ++i) {
        const Vec2 read = parsed.commands[i].points.at(0);
        ASSERT_EQ(read.x, points[i].x) << i;
        ASSERT_EQ(read.y, points[i].y) << i;
    }
}

TEST(InputRecorder, FinishWithoutIdleFramesWritesNoWait) {
    std::ostringstream out;
    InputRecorder recorder(out);
    recorder.key(kBackKey);
    recorder.frameRan();
    recorder.finish();
    EXPECT_EQ(out.str(), "back\n");
}

// The runner maps a layer point to design space and then through the view's stretch; the
// recorder must give back the layer point a window pixel came from, squeeze and all.
TEST(ScriptPoint, InvertsTheRunnersMapping) {
    EngineDesc desc;
    desc.windowPixels = {384, 640};
    desc.log = createSilentLogDriver();
    EngineLoop engine(std::move(desc));
    engine.setView(std::make_unique<View>("gameView", Size{384, 640}));
    engine.view()->setDesignResolutionExactFit({768, 1024});

    // Without a scene the point is in design space.
    EXPECT_EQ(scriptPoint(engine, {192, 320}), Vec2(384, 512));

    auto scene = Scene::create("squeezed");
    Layer* layer = scene->addChild(Layer::create());
    layer->setScale(1.0f, 0.8f);   // the tall-screen squeeze about the layer's middle
    engine.runWithScene(std::move(scene));
    engine.frame(1.0f / 60);
    ASSERT_EQ(engine.runningScene()->children().front().get(), layer);

    for (const Vec2 pixel : {Vec2(0, 0), Vec2(220.5f, 361), Vec2(383, 639)}) {
        const Vec2 point = scriptPoint(engine, pixel);
        const Vec2 back = engine.view()->designToView(layer->toWorldSpace(point));
        EXPECT_NEAR(back.x, pixel.x, 1e-3) << pixel.x << "," << pixel.y;
        EXPECT_NEAR(back.y, pixel.y, 1e-3) << pixel.x << "," << pixel.y;
    }
    // The layer's middle stays put; a point at the window's top is 1/0.8 further out.
    EXPECT_NEAR(scriptPoint(engine, {192, 320}).y, 512, 1e-3);
    EXPECT_NEAR(scriptPoint(engine, {192, 0}).y, 512 + 512 / 0.8f, 1e-2);
}

} // namespace
} // namespace kite
