// A headless session: makes the engine from the runner's options, launches the
// application and turns each command into input events and frames of exactly 1/60 s.
#include "headless/session.h"

#include "core/quoted.h"
#include "draw/draw_list.h"
#include "draw/texture_cache.h"
#include "headless/dump.h"

namespace kite::headless {

namespace {
// Down, move, up and cancel events all carry this one id, so a script plays a single finger and
// one touch must end before the next begins.
constexpr int kTouchId = 0;
} // namespace

// Settings, log, host and any renderer are moved out of `options`, so the same options cannot
// equip a second session. The reference is kept because play() still calls onBanner and onError
// through it.
Session::Session(RunnerOptions& options, const ApplicationFactory& makeApp) : options_(options) {
    EngineDesc desc;
    desc.windowPixels = options.window;
    desc.assetsDir = options.assetsDir;
    desc.settings = std::move(options.settings);
    desc.log = std::move(options.log);
    desc.host = std::move(options.host);
    desc.seed = options.seed;
    desc.trace = options.trace;
    desc.drawOnDemandOnly = !options.drawEveryFrame;
    desc.renderer = options.renderer ? std::move(options.renderer) : createSoftwareRenderer();
    // Wraps whichever renderer was chosen just above, so this must come after that choice and
    // before desc is handed over.
    if (options.drawRecord) desc.renderer = createRecordingRenderer(std::move(desc.renderer), *options.drawRecord);
    engine_.emplace(std::move(desc));
    // makeApp() runs only once the engine exists, so the application can be built against a
    // running engine.
    engine_->launch(makeApp());
}

Session::~Session() { engine_.reset(); }

std::optional<int> Session::ended() const {
    if (!engine_->ended()) return std::nullopt;
    return engine_->exitStatus();
}

// An empty result means carry on with the next command. Wait runs its own count of frames;
// touches, keys and banner changes each run at least one; pause, resume, shot and dump run none.
// The points are indexed unchecked, so a touch command must hold at least one.
std::optional<int> Session::play(const Command& command) {
    switch (command.kind) {
    case CommandKind::Wait:
        // Zero frames runs nothing, and a game that ends midway cuts the rest of the wait short.
        for (long i = 0; i < command.frames; ++i) {
            if (std::optional<int> status = frame()) return status;
        }
        return std::nullopt;
    case CommandKind::Down: return touch(TouchPhase::Down, command.points[0], command.space);
    case CommandKind::Move: return touch(TouchPhase::Move, command.points[0], command.space);
    case CommandKind::Up: return touch(TouchPhase::Up, command.points[0], command.space);
    case CommandKind::Cancel: return touch(TouchPhase::Cancel, command.points[0], command.space);
    case CommandKind::Tap:
        // touch() runs a frame itself, which puts the up one frame after the down. If the game
        // ends on the down, no up is sent.
        if (std::optional<int> status = touch(TouchPhase::Down, command.points[0], command.space)) return status;
        return touch(TouchPhase::Up, command.points[0], command.space);
    case CommandKind::Path: return path(command);
    case CommandKind::Back:
    case CommandKind::Key: return key(command.value);
    case CommandKind::Banner:
        options_.onBanner(command.value != 0);
        return frame();
    case CommandKind::Pause:
        engine_->enterBackground();
        return ended();
    case CommandKind::Resume:
        engine_->enterForeground();
        return ended();
    case CommandKind::Shot: return shot(command);
    case CommandKind::Dump:
        if (const Scene* scene = engine_->runningScene()) dumpTree(*scene, engine_->trace());
        return std::nullopt;
    }
    return std::nullopt;
}

void Session::traceExit(int status) { engine_->trace().write("exit", std::to_string(status)); }

std::optional<int> Session::frame() {
    engine_->frame(kFrameSeconds);
    return ended();
}

Vec2 Session::toViewPixels(Vec2 point, CoordSpace space) const {
    if (space == CoordSpace::View) return point;
    Vec2 design = point;
    // The first child stands for the layer: if it is only shifted by (10, 0), the point (5, 5)
    // becomes (15, 5). With no scene or no children the point is taken as already in design space.
    if (const Scene* scene = engine_->runningScene(); scene && !scene->children().empty())
        design = scene->children().front()->toWorldSpace(point);
    if (const View* view = engine_->view()) return view->designToView(design);
    // With no view set, a temporary one made from the window size does the conversion.
    return View("runner", engine_->windowSize()).designToView(design);
}

std::optional<int> Session::touch(TouchPhase phase, Vec2 point, CoordSpace space) {
    InputEvent event;
    event.type = InputEvent::Type::Touch;
    event.phase = phase;
    event.id = kTouchId;
    // Converted when the event is queued, not when the script is parsed, so a layer that moved
    // during a path's earlier frames shifts the later points with it.
    event.location = toViewPixels(point, space);
    engine_->pushInput(event);
    return frame();
}

// Takes one frame more than it has points: three points give a down, two moves and an up, four
// frames in all. The up repeats the last point's position.
std::optional<int> Session::path(const Command& command) {
    const std::vector<Vec2>& points = command.points;
    if (std::optional<int> status = touch(TouchPhase::Down, points.front(), command.space)) return status;
    for (size_t i = 1; i < points.size(); ++i) {
        if (std::optional<int> status = touch(TouchPhase::Move, points[i], command.space)) return status;
    }
    return touch(TouchPhase::Up, points.back(), command.space);
}

std::optional<int> Session::key(int code) {
    InputEvent event;
    event.type = InputEvent::Type::KeyReleased;
    event.keyCode = code;
    engine_->pushInput(event);
    return frame();
}

std::optional<int> Session::shot(const Command& command) {
    const Texture& frame = engine_->drawFrameIntoMemory();
    if (savePng(frame.image, command.file)) return ended();
    options_.onError("line " + std::to_string(command.line) + ": shot could not write " +
                     quotedWord(command.file, kShownPath));
    // Travels the same way as a game's exit status, so a failed shot stops the run.
    return kStatusRunFailed;
}

} // namespace kite::headless
