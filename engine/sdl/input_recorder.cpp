// The input recorder: runner script lines for what the window hands the engine.
#include "sdl/input_recorder.h"

#include "platform/engine_loop.h"
#include "headless/script.h"

namespace kite {
namespace {

const char* phaseWord(TouchPhase phase) {
    switch (phase) {
    case TouchPhase::Down: return "down";
    case TouchPhase::Move: return "move";
    case TouchPhase::Up: return "up";
    case TouchPhase::Cancel: return "cancel";
    }
    return "cancel";
}

} // namespace

Vec2 scriptPoint(const EngineLoop& engine, Vec2 viewPixels) {
    const View* view = engine.view();
    const Vec2 design = view ? view->viewToDesign(viewPixels)
                             : View("window", engine.windowSize()).viewToDesign(viewPixels);
    const Scene* scene = engine.runningScene();
    if (!scene || scene->children().empty()) return design;
    return scene->children().front()->toNodeSpace(design);
}

std::string waitLine(long frames) { return headless::formatWait(frames); }

void InputRecorder::touch(TouchPhase phase, Vec2 layerPoint) {
    // Written in the reader's own number format, so a replay reads back the very floats.
    event(std::string(phaseWord(phase)) + " " + headless::formatNumber(layerPoint.x) + " " +
          headless::formatNumber(layerPoint.y));
}

void InputRecorder::key(int keyCode) {
    event(keyCode == kBackKey ? std::string("back") : "key " + std::to_string(keyCode));
}

void InputRecorder::pause() { writeLine("pause"); }

void InputRecorder::resume() { writeLine("resume"); }

void InputRecorder::frameRan() {
    if (eventFramePending_) {
        eventFramePending_ = false;
    } else {
        ++idleFrames_;
    }
}

void InputRecorder::finish() {
    if (idleFrames_ > 0) out_ << waitLine(idleFrames_) << '\n';
    idleFrames_ = 0;
    out_.flush();
}

void InputRecorder::event(const std::string& line) {
    // Two events before one frame would run two frames on replay: the window never does it.
    writeLine(line);
    eventFramePending_ = true;
}

void InputRecorder::writeLine(const std::string& line) {
    if (idleFrames_ > 0) out_ << waitLine(idleFrames_) << '\n';
    out_ << line << '\n';
    out_.flush();
    idleFrames_ = 0;
}

} // namespace kite
