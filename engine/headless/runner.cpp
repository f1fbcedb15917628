// The runner: parses the script, makes the engine with a simulated clock, launches the
// application and plays the commands, one frame of 1/60 s at a time.
#include "headless/runner.h"

#include "core/engine.h"
#include "draw/draw_list.h"
#include "draw/texture_cache.h"
#include "headless/dump.h"
#include "headless/script.h"

#include <iostream>
#include <optional>

namespace kite::headless {

namespace {

constexpr float kFrameSeconds = 1.0f / kFramesPerSecond;
constexpr int kTouchId = 0;
constexpr size_t kLongestShownPath = 4096;

// One run: the engine, the launched application and the commands still to play.
class Session {
public:
    Session(RunnerOptions& options, const ApplicationFactory& makeApp) : options_(options) {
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
        if (options.drawRecord) desc.renderer = createRecordingRenderer(std::move(desc.renderer), *options.drawRecord);
        engine_.emplace(std::move(desc));
        engine_->launch(makeApp());
    }

    ~Session() { engine_.reset(); }   // scenes go before the caller's application

    // The game's exit status once it has ended its main loop.
    std::optional<int> ended() const {
        if (!engine_->ended()) return std::nullopt;
        return engine_->exitStatus();
    }

    // Plays one command; returns the status to stop with, if the run must stop.
    std::optional<int> play(const Command& command) {
        switch (command.kind) {
        case CommandKind::Wait:
            for (long i = 0; i < command.frames; ++i) {
                if (std::optional<int> status = frame()) return status;
            }
            return std::nullopt;
        case CommandKind::Down: return touch(TouchPhase::Down, command.points[0], command.space);
        case CommandKind::Move: return touch(TouchPhase::Move, command.points[0], command.space);
        case CommandKind::Up: return touch(TouchPhase::Up, command.points[0], command.space);
        case CommandKind::Cancel: return touch(TouchPhase::Cancel, command.points[0], command.space);
        case CommandKind::Tap:
            if (std::optional<int> status = touch(TouchPhase::Down, command.points[0], command.space))
                return status;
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

    void traceExit(int status) { engine_->trace().write("exit", std::to_string(status)); }

private:
    std::optional<int> frame() {
        engine_->frame(kFrameSeconds);
        return ended();
    }

    // Layer space (the running scene's first child) to design space to view pixels.
    Vec2 toViewPixels(Vec2 point, CoordSpace space) const {
        if (space == CoordSpace::View) return point;
        Vec2 design = point;
        if (const Scene* scene = engine_->runningScene(); scene && !scene->children().empty())
            design = scene->children().front()->toWorldSpace(point);
        if (const View* view = engine_->view()) return view->designToView(design);
        return View("runner", engine_->windowSize()).designToView(design);
    }

    std::optional<int> touch(TouchPhase phase, Vec2 point, CoordSpace space) {
        InputEvent event;
        event.type = InputEvent::Type::Touch;
        event.phase = phase;
        event.id = kTouchId;
        event.location = toViewPixels(point, space);
        engine_->pushInput(event);
        return frame();
    }

    std::optional<int> path(const Command& command) {
        const std::vector<Vec2>& points = command.points;
        if (std::optional<int> status = touch(TouchPhase::Down, points.front(), command.space))
            return status;
        for (size_t i = 1; i < points.size(); ++i) {
            if (std::optional<int> status = touch(TouchPhase::Move, points[i], command.space))
                return status;
        }
        return touch(TouchPhase::Up, points.back(), command.space);
    }

    std::optional<int> key(int code) {
        InputEvent event;
        event.type = InputEvent::Type::KeyReleased;
        event.keyCode = code;
        engine_->pushInput(event);
        return frame();
    }

    std::optional<int> shot(const Command& command) {
        const Texture& frame = engine_->drawFrameIntoMemory();
        if (savePng(frame.image, command.file)) return ended();
        options_.onError("line " + std::to_string(command.line) + ": shot could not write " +
                         quotedWord(command.file, kLongestShownPath));
        return kStatusRunFailed;
    }

    RunnerOptions& options_;
    std::optional<Engine> engine_;
};

// Checks what parsing alone cannot: commands that need something the options lack.
std::optional<ScriptError> checkAgainstOptions(const std::vector<Command>& commands,
                                               const RunnerOptions& options) {
    for (const Command& c : commands) {
        if (c.kind == CommandKind::Banner && !options.onBanner)
            return ScriptError{c.line, "banner needs a host banner report, and this application has none"};
    }
    return std::nullopt;
}

} // namespace

Runner::Runner(RunnerOptions options, ApplicationFactory makeApp)
    : options_(std::move(options)), makeApp_(std::move(makeApp)) {
    if (!options_.onError)
        options_.onError = [](const std::string& message) { std::cerr << message << '\n'; };
}

Runner::~Runner() = default;

int Runner::run() {
    ParsedScript parsed = parseScript(options_.script);
    if (!parsed.error) parsed.error = checkAgainstOptions(parsed.commands, options_);
    if (parsed.error) {
        options_.onError(parsed.error->describe());
        return kStatusBadScript;
    }

    Session session(options_, makeApp_);
    std::optional<int> status = session.ended();
    for (size_t i = 0; i < parsed.commands.size() && !status; ++i) status = session.play(parsed.commands[i]);
    if (!status) return 0;
    if (session.ended()) session.traceExit(*status);
    return *status;
}

RunResult runScript(RunnerOptions options, ApplicationFactory makeApp) {
    RunResult result;
    options.trace = [&result](const std::string& line) { result.trace.push_back(line); };
    options.onError = [&result](const std::string& message) { result.errors.push_back(message); };
    if (!options.log) options.log = createSilentLogDriver();
    Runner runner(std::move(options), std::move(makeApp));
    result.status = runner.run();
    return result;
}

} // namespace kite::headless
