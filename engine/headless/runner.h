// The headless runner: plays a script against an application on a simulated clock of
// exactly 1/60 s per frame, never sleeping, and reports what the game does as trace lines.
//
//     kite::headless::RunnerOptions options;
//     options.script = "wait 2\ntap 384 512\ndump\n";
//     options.trace = [](const std::string& line) { std::cout << line << '\n'; };
//     kite::headless::Runner runner(std::move(options), [&]() -> kite::Application& { return app; });
//     return runner.run();
//
// The whole script is parsed first; a bad line ends the run (status 2) before anything
// runs. Then the engine is made, the factory gives the application and the engine launches
// it. Touch, key and banner commands take one frame each after their event; `wait` runs
// frames; `pause`, `resume`, `shot`, `dump` and `coords` take no time. When the game ends
// its main loop the trace gets "exit <status>" and the run returns that status; at the end
// of the script it returns 0.
//
// Touch points given in layer space (the default) are mapped through the running scene's
// first child (the scene's layer) into design space and through the view's stretch into
// view pixels, as a real finger's location would be mapped back.
#pragma once

#include "core/application.h"
#include "core/geometry.h"
#include "core/renderer.h"
#include "core/services.h"
#include "core/trace.h"

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

namespace kite::headless {

// Gives the application to launch; called once the engine exists (so that it may log).
// The application is not owned by the runner and must outlive run().
using ApplicationFactory = std::function<Application&()>;

inline constexpr int kStatusBadScript = 2;    // the script (or a command of it) cannot run
inline constexpr int kStatusRunFailed = 1;    // a shot could not be written

struct RunnerOptions {
    std::string script;                           // the script's text
    Size window{768, 1024};                       // window pixels
    std::uint32_t seed = 0;                       // zero: the engine's default seed
    std::string assetsDir;                        // empty: the build's art pack
    std::unique_ptr<SettingsStorage> settings;    // null: in memory
    std::unique_ptr<LogDriver> log;               // null: stderr
    std::unique_ptr<HostDriver> host;             // null: the desktop host
    Trace::Sink trace;                            // null: trace lines are dropped
    // The host's banner report, as the game takes it; a script with `banner` lines needs it.
    std::function<void(bool shown)> onBanner;
    // Where the runner's own error messages go; null: stderr.
    std::function<void(const std::string& message)> onError;
    // True: every frame is drawn, as the window draws them; else only `shot` draws.
    bool drawEveryFrame = false;
    // Non-null: every call to the renderer is written there as a draw list (draw/draw_list.h).
    std::ostream* drawRecord = nullptr;
    std::unique_ptr<Renderer> renderer;           // null: the software renderer
};

class Runner {
public:
    Runner(RunnerOptions options, ApplicationFactory makeApp);
    ~Runner();
    Runner(const Runner&) = delete;
    Runner& operator=(const Runner&) = delete;

    // Runs the script once; returns the exit status.
    int run();

private:
    RunnerOptions options_;
    ApplicationFactory makeApp_;
};

// A finished run as tests look at it.
struct RunResult {
    int status = 0;
    std::vector<std::string> trace;    // one entry per trace line, without the newline
    std::vector<std::string> errors;   // the runner's own error messages
};

// Runs `options.script` with the trace and errors collected; the log goes nowhere unless
// `options.log` is set.
RunResult runScript(RunnerOptions options, ApplicationFactory makeApp);

} // namespace kite::headless
