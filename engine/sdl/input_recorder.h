// Writes a window session's input as a script the headless runner replays: waits counted
// in frames, touches in the running scene layer's own space, the back key, pause/resume.
//
// The runner runs one frame after each touch or key line, none after pause and resume, and
// round(S * 60) frames for "wait S"; so the window hands the engine at most one touch or key
// per frame and the recorder counts the frames in between. Use, once per frame:
//
//     if (event) recorder.touch(TouchPhase::Down, scriptPoint(engine, pixels));
//     engine.frame(dt);
//     recorder.frameRan();
//     ...
//     recorder.finish();   // the frames after the last event
#pragma once

#include "core/geometry.h"
#include "core/input.h"

#include <ostream>
#include <string>

namespace kite {

class EngineLoop;

// A location in window pixels as the runner's touch lines give it: in the space of the
// running scene's first child (its layer); in design points when the scene has none.
Vec2 scriptPoint(const EngineLoop& engine, Vec2 viewPixels);

// "wait S" with the shortest S that the runner turns back into exactly `frames` frames.
std::string waitLine(long frames);

class InputRecorder {
public:
    explicit InputRecorder(std::ostream& out) : out_(out) {}

    void touch(TouchPhase phase, Vec2 layerPoint);
    void key(int keyCode);   // the back key is written as "back"
    void pause();    // take no frame of their own
    void resume();
    // One engine frame has run.
    void frameRan();
    // Writes the wait for the frames since the last event.
    void finish();

private:
    void event(const std::string& line);   // a line that runs one frame
    void writeLine(const std::string& line);

    std::ostream& out_;
    // Frames run since the last event line, not counting the frame that line runs itself.
    long idleFrames_ = 0;
    bool eventFramePending_ = false;
};

} // namespace kite
