// The `wedding` executable's command line:
//
//     wedding [--window WxH] [--seed N] [--assets DIR] [--settings FILE] [--trace FILE]
//             [--record FILE] [--renderer gpu|software] [--frame-stats] [--verbose]
//     wedding --headless --script FILE [--trace FILE] [--window WxH] [--seed N]
//             [--assets DIR] [--settings FILE] [--draw-every-frame] [--record-draws FILE]
//             [--verbose]
//     wedding --headless --monkey N [--seed S] [--trace FILE] [--window WxH] [--assets DIR]
//             [--settings FILE] [--verbose]
//     wedding --levels
//
//     CommandLineResult parsed = parseCommandLine({argv + 1, argv + argc});
//     if (!parsed.error.empty()) { std::cerr << parsed.error << '\n' << commandLineUsage(); return 2; }
#pragma once

#include "core/geometry.h"

#include <cstdint>
#include <string>
#include <vector>

struct CommandLine {
    bool help = false;           // --help: print the usage and stop
    bool levels = false;         // --levels: print the level table and stop
    bool headless = false;       // --headless: the script runner instead of the window
    bool verbose = false;        // --verbose: the debug log on stderr too
    std::string script;          // --script FILE (headless only, required there)
    std::string trace;           // --trace FILE; empty: standard output when headless, none in the window
    std::string record;          // --record FILE (window only): the session's input as a script
    kite::Size window{768, 1024};   // --window WxH: the game's screen headless, the window's size in the window
    bool windowGiven = false;       // --window was given (the window otherwise fits the desktop)
    std::uint32_t seed = 0;      // --seed N; zero: the engine's default seed
    std::string assets;          // --assets DIR; empty: the build's art pack
    std::string settings;        // --settings FILE; empty: the mode's default place
    bool drawEveryFrame = false;   // --draw-every-frame (headless): draw each frame as the window does
    std::string recordDraws;     // --record-draws FILE (headless): every renderer call as a draw list
    std::string renderer;        // --renderer gpu|software (window); empty: gpu where it can be made
    bool frameStats = false;     // --frame-stats (window): the loop's pace on stderr at the end
    long monkey = 0;             // --monkey N (headless, instead of --script): N random events
};

struct CommandLineResult {
    CommandLine line;
    std::string error;   // empty when the arguments were understood
};

inline constexpr int kLargestWindowSide = 16384;

// `args` are the arguments after the program's name.
CommandLineResult parseCommandLine(const std::vector<std::string>& args);
std::string commandLineUsage();
