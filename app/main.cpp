// The `wedding` executable: the desktop window by default, or with --headless the script
// runner, which plays a script on a simulated clock and writes the trace. Either way the
// game's application is made as the Android entry point makes it (appInit).
#include "common/bridge_class.h"
#include "app/command_line.h"
#include "app/game_application.h"
#include "app/settings_location.h"
#include "headless/runner.h"
#include "sdl/window.h"

#include <fstream>
#include <iostream>
#include <sstream>

namespace {

void complain(const std::string& message) {
    std::cerr << "wedding: " << message << '\n';
}

std::unique_ptr<kite::SettingsStorage> fileSettings(const std::string& path) {
    if (path.empty()) return kite::createMemorySettingsStorage();
    return kite::createFileSettingsStorage(path);
}

int runHeadless(const CommandLine& args) {
    std::ifstream scriptFile(args.script);
    if (!scriptFile) {
        complain("cannot read the script \"" + args.script + "\"");
        return kite::headless::kStatusBadScript;
    }
    std::ostringstream script;
    script << scriptFile.rdbuf();

    std::ofstream traceFile;
    if (!args.trace.empty()) {
        traceFile.open(args.trace, std::ios::trunc);
        if (!traceFile) {
            complain("cannot write the trace \"" + args.trace + "\"");
            return kite::headless::kStatusRunFailed;
        }
    }
    std::ostream& trace = args.trace.empty() ? std::cout : traceFile;
    std::ofstream drawsFile;
    if (!args.recordDraws.empty()) {
        drawsFile.open(args.recordDraws, std::ios::trunc);
        if (!drawsFile) {
            complain("cannot write the draw list \"" + args.recordDraws + "\"");
            return kite::headless::kStatusRunFailed;
        }
    }

    // A run starts from no stored settings unless it names its file.
    TemporarySettingsFile scratch;
    kite::headless::RunnerOptions options;
    options.script = script.str();
    options.window = args.window;
    options.seed = args.seed;
    options.assetsDir = args.assets;
    options.settings = fileSettings(args.settings.empty() ? scratch.path() : args.settings);
    options.trace = [&trace](const std::string& line) { trace << line << '\n' << std::flush; };
    options.onBanner = reportBanner;
    if (args.verbose) options.log = kite::createStderrLogDriver();
    options.onError = [&args](const std::string& message) { complain(args.script + ": " + message); };
    options.drawEveryFrame = args.drawEveryFrame;
    if (drawsFile.is_open()) options.drawRecord = &drawsFile;

    kite::headless::Runner runner(std::move(options), []() -> kite::Application& { return appInit(); });
    return runner.run();
}

// The desktop window on SDL2; its settings live in desktopSettingsPath() unless
// --settings names a file.
int runWindow(const CommandLine& args) {
    kite::WindowOptions options;
    options.windowPixels = args.window;
    options.assetsDir = args.assets;
    options.settingsPath = args.settings.empty() ? desktopSettingsPath() : args.settings;
    options.seed = args.seed;
    options.tracePath = args.trace;
    options.recordPath = args.record;
    options.verbose = args.verbose;
    return kite::runWindow(options, []() -> kite::Application& { return appInit(); });
}

} // namespace

int main(int argc, char** argv) {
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
    return parsed.line.headless ? runHeadless(parsed.line) : runWindow(parsed.line);
}
