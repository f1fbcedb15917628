// The recorder writes what the runner reads back as the same frames: waits that round to
// the exact frame count, event lines that each own the frame after them.
#include "sdl/input_recorder.h"

#include <gtest/gtest.h>

#include <cmath>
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

TEST(InputRecorder, FinishWithoutIdleFramesWritesNoWait) {
    std::ostringstream out;
    InputRecorder recorder(out);
    recorder.key(kBackKey);
    recorder.frameRan();
    recorder.finish();
    EXPECT_EQ(out.str(), "back\n");
}

} // namespace
} // namespace kite
