// The monkey: a seeded stream of random events over a whole application, as a bored child
// or a stress tool would send them: taps and strokes anywhere, most aimed at what is on the
// screen, back presses, pauses and resumes, banner reports, and trips to every scene it has
// found. After every event it checks that the engine is sound:
//   - one running scene (and the incoming one during a fade), every node of them running,
//     with finite geometry and parents that know their children;
//   - no listener, action or callback whose node is not in those scenes;
//   - input alive: outside fades and pauses, the dispatch and some touch listener are on
//     again within `longestDeadInput` seconds;
//   - whatever the application's own `check` says (its indices in range).
//
//     kite::headless::MonkeyOptions options;
//     options.events = 200000;
//     options.seed = 7;
//     options.launchOptions = [] { kite::headless::RunnerOptions o; ...; return o; };
//     kite::headless::MonkeyResult result = kite::headless::runMonkey(options, makeApp);
//
// Scenes are found, not listed: the monkey learns which tap or back press led from one
// scene to another, and treats sibling pictures that share one place, only one of them
// shown, as pages (the level screen's level pictures): it learns which button turns them
// and goes to every page and into it. The commands of a launch form a runner script, so a
// failure replays with `wedding --headless --seed S --script ROAD`.
#pragma once

#include "headless/runner.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kite::headless {

struct MonkeyOptions {
    long events = 1000;
    // The monkey's choices and the engine's random numbers; 0: the engine's default seed.
    std::uint32_t seed = 0;
    // The options of one launch (window, assets, settings, log, trace, host, banner
    // report); called again when the application ends its main loop and is launched anew.
    std::function<RunnerOptions()> launchOptions;
    // The application's own invariants after every event: what failed, or empty.
    std::function<std::string()> check;
    double longestDeadInput = 12.0;
};

struct MonkeyResult {
    int status = 0;                    // 0: every check held; 1: one failed
    long events = 0;                   // events run
    long launches = 0;
    std::vector<std::string> scenes;   // the scenes reached, in the order first seen
    std::vector<int> visits;           // how often each of them was reached
    std::string failure;               // what failed, and at which event
    std::string road;                  // the failing launch's commands as a runner script
};

MonkeyResult runMonkey(const MonkeyOptions& options, const ApplicationFactory& makeApp);

} // namespace kite::headless
