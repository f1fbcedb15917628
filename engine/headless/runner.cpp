// The runner: parses the script, makes the engine with a simulated clock, launches the
// application and plays the commands, one frame of 1/60 s at a time.
#include "headless/runner.h"

#include "headless/script.h"
#include "headless/session.h"

#include <iostream>
#include <optional>

namespace kite::headless {

namespace {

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
