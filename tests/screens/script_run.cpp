// The script runs of the screen tests.
#include "script_run.h"

#include "common/bridge_class.h"
#include "app/game_application.h"
#include "common/game_common.h"

#include <cstdlib>
#include <sstream>

namespace testing_support {

namespace {
// The kind must be equal in full, while the text need only begin with the prefix: rfind from
// position 0 can match nowhere else. An empty prefix, the default of the searches, fits any text.
bool matches(const TraceEntry& e, const std::string& kind, const std::string& prefix) {
    return e.kind == kind && e.text.rfind(prefix, 0) == 0;
}
}

int ScriptRun::count(const std::string& kind, const std::string& textPrefix) const {
    int n = 0;
    for (const TraceEntry& e : entries) n += matches(e, kind, textPrefix) ? 1 : 0;
    return n;
}

// Returns nullopt when nothing matches, which keeps a missing entry apart from one at 0 ms.
std::optional<long> ScriptRun::firstTime(const std::string& kind, const std::string& textPrefix) const {
    for (const TraceEntry& e : entries) {
        if (matches(e, kind, textPrefix)) return e.ms;
    }
    return std::nullopt;
}

// Goes through the whole trace and lets each match replace the one before, so the last remains.
std::optional<long> ScriptRun::lastTime(const std::string& kind, const std::string& textPrefix) const {
    std::optional<long> last;
    for (const TraceEntry& e : entries) {
        if (matches(e, kind, textPrefix)) last = e.ms;
    }
    return last;
}

std::string ScriptRun::text() const {
    std::string all;
    for (const TraceEntry& e : entries) all += std::to_string(e.ms) + " " + e.kind + " " + e.text + "\n";
    for (const std::string& e : errors) all += "error: " + e + "\n";
    return all;
}

ScriptRun playScript(const std::string& script, ScriptOptions options) {
    kite::headless::RunnerOptions runner;
    runner.script = script;
    runner.window = options.window;
    runner.log = kite::createSilentLogDriver();
    runner.host = kite::createDesktopHostDriver(options.missingHostMethods);
    runner.onBanner = reportBanner;
    const kite::headless::RunResult result = kite::headless::runScript(
        std::move(runner), []() -> kite::Application& {
            // Tests share one process and so the game's globals. Resetting them right before
            // appInit() keeps values left by an earlier test out of this run.
            resetGameGlobals();
            return appInit();
        });
    ScriptRun run;
    run.status = result.status;
    run.errors = result.errors;
    for (const std::string& line : result.trace) {
        // Splits a line into time, kind and the rest, spaces included: "500 scene LevelScreen fade
        // 1" gives 500, "scene" and "LevelScreen fade 1". A line without a text leaves it empty.
        std::istringstream in(line);
        TraceEntry e;
        in >> e.ms >> e.kind;
        std::getline(in >> std::ws, e.text);
        run.entries.push_back(std::move(e));
    }
    return run;
}

} // namespace testing_support
