// Runs a script against the whole game through the headless runner and lets a test look
// at the trace: "<ms> <kind> <text>" lines, searched by kind and text.
//
//     ScriptRun run = playScript("wait 2.1\ntap 441 250\nwait 2\n");
//     EXPECT_EQ(run.count("scene", "LevelScreen fade 1"), 1);
#pragma once

#include "headless/runner.h"

#include <optional>
#include <string>
#include <vector>

namespace testing_support {

struct TraceEntry {
    long ms = 0;
    std::string kind;
    std::string text;
};

struct ScriptRun {
    int status = 0;
    std::vector<TraceEntry> entries;
    std::vector<std::string> errors;

    // Entries of `kind` whose text starts with `textPrefix`.
    int count(const std::string& kind, const std::string& textPrefix = "") const;
    // The time of the first such entry.
    std::optional<long> firstTime(const std::string& kind, const std::string& textPrefix = "") const;
    std::optional<long> lastTime(const std::string& kind, const std::string& textPrefix = "") const;
    // The whole trace, for failure messages.
    std::string text() const;
};

struct ScriptOptions {
    kite::Size window{768, 1024};
    std::vector<std::string> missingHostMethods;
};

// Fresh globals, the native entry point's application, the banner wired to the bridge.
ScriptRun playScript(const std::string& script, ScriptOptions options = {});

} // namespace testing_support
