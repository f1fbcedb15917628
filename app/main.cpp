// The `wedding` executable: the desktop window by default, or with --headless the script
// runner, which plays a script on a simulated clock and writes the trace. Either way the
// game's application is made as the Android entry point makes it (appInit).
#include "common/bridge_class.h"
#include "app/command_line.h"
#include "app/game_application.h"
#include "app/level_table.h"
#include "app/settings_location.h"
#include "core/file_io.h"
#include "core/quoted.h"
#include "common/game_common.h"
#include "headless/monkey.h"
#include "headless/runner.h"
#include "sdl/window.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <iostream>
#include <new>
#include <optional>

namespace {

void complain(const std::string& message) {
    std::cerr << "wedding: " << message << '\n';
}

// A path from the command line as a message shows it: escaped and cut.
std::string quoted(const std::string& path) { return kite::quotedWord(path, kite::kShownPath); }

constexpr size_t kLargestScript = 256u << 20;

// Where a headless run's trace goes (a file or standard output), and whether all of it got
// there: a trace cut short by a full disk fails the run.
class TraceOutput {
public:
    explicit TraceOutput(const std::string& path) : path_(path) {
        if (!path.empty()) file_.open(path, std::ios::trunc);
    }
    bool opened() const { return path_.empty() || file_.is_open(); }
    kite::Trace::Sink sink() {
        return [this](const std::string& line) { stream() << line << '\n' << std::flush; };
    }
    // After the run: true when every line was written.
    bool complete() {
        stream().flush();
        return static_cast<bool>(stream());
    }
    std::string name() const { return path_.empty() ? "standard output" : quoted(path_); }

private:
    std::ostream& stream() { return path_.empty() ? std::cout : file_; }
    std::string path_;
    std::ofstream file_;
};

int runHeadless(const CommandLine& args) {
    std::string script;
    if (const kite::FileRead read = kite::readWholeFile(args.script, kLargestScript, script);
        read != kite::FileRead::Ok) {
        complain("cannot read the script " + quoted(args.script) + ": " + kite::describe(read));
        return kite::headless::kStatusBadScript;
    }
    TraceOutput trace(args.trace);
    if (!trace.opened()) {
        complain("cannot write the trace " + trace.name());
        return kite::headless::kStatusRunFailed;
    }
    std::ofstream drawsFile;
    if (!args.recordDraws.empty()) {
        drawsFile.open(args.recordDraws, std::ios::trunc);
        if (!drawsFile) {
            complain("cannot write the draw list " + quoted(args.recordDraws));
            return kite::headless::kStatusRunFailed;
        }
    }

    // A run starts from no stored settings unless it names its file.
    std::optional<TemporarySettingsFile> scratch;
    if (args.settings.empty()) scratch.emplace();
    kite::headless::RunnerOptions options;
    options.script = std::move(script);
    options.window = args.window;
    options.seed = args.seed;
    options.assetsDir = args.assets;
    const std::string settingsPath = scratch ? scratch->path() : args.settings;
    options.settings = settingsPath.empty() ? kite::createMemorySettingsStorage()
                                            : kite::createFileSettingsStorage(settingsPath);
    options.trace = trace.sink();
    options.onBanner = reportBanner;
    if (args.verbose) options.log = kite::createStderrLogDriver();
    options.onError = [&args](const std::string& message) { complain(quoted(args.script) + ": " + message); };
    options.drawEveryFrame = args.drawEveryFrame;
    if (drawsFile.is_open()) options.drawRecord = &drawsFile;

    kite::headless::Runner runner(std::move(options), []() -> kite::Application& { return appInit(); });
    const int status = runner.run();
    if (!trace.complete()) {
        complain("cannot write the trace " + trace.name() + ": it is cut short");
        return kite::headless::kStatusRunFailed;
    }
    if (drawsFile.is_open() && !drawsFile.flush()) {
        complain("cannot write the draw list " + quoted(args.recordDraws) + ": it is cut short");
        return kite::headless::kStatusRunFailed;
    }
    return status;
}

// N seeded random events over every scene (see headless/monkey.h). The report goes to
// standard output; a failure goes to standard error as a runner script that replays it,
// its first lines comments saying what failed.
int runMonkey(const CommandLine& args) {
    TraceOutput trace(args.trace);
    if (!trace.opened()) {
        complain("cannot write the trace " + trace.name());
        return kite::headless::kStatusRunFailed;
    }
    std::optional<TemporarySettingsFile> scratch;
    kite::headless::MonkeyOptions options;
    options.events = args.monkey;
    options.seed = args.seed;
    options.check = gameStateProblem;
    options.launchOptions = [&] {
        // Each launch as a fresh process: settings as at a first start, globals reset.
        resetGameGlobals();
        if (args.settings.empty()) {
            scratch.reset();
            scratch.emplace();
        }
        const std::string settingsPath = scratch ? scratch->path() : args.settings;
        kite::headless::RunnerOptions run;
        run.window = args.window;
        run.assetsDir = args.assets;
        run.settings = settingsPath.empty() ? kite::createMemorySettingsStorage()
                                            : kite::createFileSettingsStorage(settingsPath);
        if (!args.trace.empty()) run.trace = trace.sink();
        run.onBanner = reportBanner;
        run.log = args.verbose ? kite::createStderrLogDriver() : kite::createSilentLogDriver();
        return run;
    };
    const kite::headless::MonkeyResult result =
        kite::headless::runMonkey(options, []() -> kite::Application& { return appInit(); });

    std::string scenes;
    for (size_t i = 0; i < result.scenes.size(); ++i)
        scenes += " " + result.scenes[i] + "x" + std::to_string(result.visits[i]);
    if (result.status != 0) {
        std::cerr << "# wedding monkey: failed at " << result.failure << "\n"
                  << "# seed " << args.seed << ", launch " << result.launches << "; replay with:\n"
                  << "#   wedding --headless --seed " << args.seed << " --script THIS_FILE\n"
                  << result.road;
        return kite::headless::kStatusRunFailed;
    }
    std::cout << "monkey: " << result.events << " events, seed " << args.seed << ", " << result.launches
              << (result.launches == 1 ? " launch, " : " launches, ") << result.scenes.size()
              << " scenes reached:" << scenes << "\n";
    if (!trace.complete()) {
        complain("cannot write the trace " + trace.name() + ": it is cut short");
        return kite::headless::kStatusRunFailed;
    }
    return 0;
}

// The desktop window on SDL2; its settings live in desktopSettingsPath() unless
// --settings names a file.
int runWindow(const CommandLine& args) {
    kite::WindowOptions options;
    if (args.windowGiven) options.windowPixels = args.window;
    options.assetsDir = args.assets;
    options.settingsPath = args.settings.empty() ? desktopSettingsPath() : args.settings;
    if (options.settingsPath.empty())
        complain("the settings cannot be kept (no usable XDG_CONFIG_HOME or HOME folder): they last until the game ends");
    options.seed = args.seed;
    options.tracePath = args.trace;
    options.recordPath = args.record;
    options.renderer = args.renderer;
    options.frameStats = args.frameStats;
    options.verbose = args.verbose;
    return kite::runWindow(options, []() -> kite::Application& { return appInit(); });
}

// An exception no one catches (one thrown on a worker thread): the temporary settings go,
// the reason is said, and the process ends with status 1 rather than an abort's core.
[[noreturn]] void endUncaught() {
    removeTemporarySettingsNow();
    std::string why = "an unexpected error";
    try {
        if (const std::exception_ptr uncaught = std::current_exception()) std::rethrow_exception(uncaught);
    } catch (const std::bad_alloc&) {
        why = "out of memory";
    } catch (const std::exception& e) {
        why = e.what();
    } catch (...) {
    }
    std::fprintf(stderr, "wedding: cannot go on: %s\n", why.c_str());
    std::_Exit(kite::headless::kStatusRunFailed);
}

int run(int argc, char** argv) {
    const CommandLineResult parsed = parseCommandLine({argv + 1, argv + argc});
    if (!parsed.error.empty()) {
        complain(parsed.error);
        std::cerr << commandLineUsage();
        return 2;
    }
    if (parsed.line.help) {
        std::cout << commandLineUsage();
        return 0;
    }
    if (parsed.line.levels) {
        for (const LevelEntry& level : levelTable())
            std::cout << level.number << ' ' << level.card << ' ' << level.next << '\n';
        return 0;
    }
    if (parsed.line.headless) return parsed.line.monkey > 0 ? runMonkey(parsed.line) : runHeadless(parsed.line);
    return runWindow(parsed.line);
}

} // namespace

// Out of memory (or threads) on the main thread unwinds to here, so every file and folder
// of the run is closed or removed on the way; the message then says why.
int main(int argc, char** argv) {
    std::set_terminate(endUncaught);
    try {
        return run(argc, argv);
    } catch (const std::bad_alloc&) {
        complain("cannot go on: out of memory");
    } catch (const std::exception& e) {
        complain(std::string("cannot go on: ") + e.what());
    }
    return kite::headless::kStatusRunFailed;
}
