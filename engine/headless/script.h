// Runner scripts: the text a headless run follows, parsed into a list of commands before
// anything runs, so that a bad line stops the run before the game has seen any input.
//
//     kite::headless::ParsedScript parsed = kite::headless::parseScript(text);
//     if (parsed.error) { std::cerr << parsed.error->describe() << '\n'; return 2; }
//     for (const Command& c : parsed.commands) ...
//
// One command a line; blank lines and everything from a '#' to the end of the line are
// ignored. Words are separated by spaces or tabs. Commands:
//     wait S                 run round(S*60) frames (0 <= S <= 86400)
//     down|move|up|cancel X Y   one touch event
//     tap X Y                down, then up one frame later
//     path X1 Y1 X2 Y2 ...   down at the first point, a move to each further point, up at the last
//     coords layer|view      later touch points are in the scene layer's space (the default)
//                            or in raw view pixels
//     back                   the back key released (key code 6)
//     key N                  key N released
//     banner 0|1             the host reports its banner hidden (0) or shown (1)
//     pause, resume          the app goes to the background, comes back
//     shot FILE              the current frame as a PNG file
//     dump                   the running scene's node tree into the trace
#pragma once

#include "core/geometry.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kite::headless {

// Which space a touch command's points are given in.
enum class CoordSpace { Layer, View };

enum class CommandKind {
    Wait, Down, Move, Up, Cancel, Tap, Path, Back, Key, Banner, Pause, Resume, Shot, Dump
};

struct Command {
    CommandKind kind = CommandKind::Wait;
    int line = 0;                         // 1-based line of the script
    long frames = 0;                      // Wait: frames to run
    std::vector<Vec2> points;             // Down, Move, Up, Cancel, Tap: one; Path: two or more
    CoordSpace space = CoordSpace::Layer; // the space of `points`, from the last `coords` line
    int value = 0;                        // Key: the key code; Back: 6; Banner: 0 or 1
    std::string file;                     // Shot: the PNG's path
};

struct ScriptError {
    int line = 0;
    std::string expected;   // what the line should have been, in a few words
    // "line 3: tap expects X Y (two numbers), got 1 word"
    std::string describe() const;
};

struct ParsedScript {
    std::vector<Command> commands;
    std::optional<ScriptError> error;   // set: `commands` is empty and nothing may run
};

inline constexpr int kFramesPerSecond = 60;
inline constexpr double kLongestWaitSeconds = 86400.0;
// Touch coordinates lie within this of the origin; a point beyond is a bad line.
inline constexpr float kFarthestPoint = 100000.0f;

ParsedScript parseScript(std::string_view text);

// Script text that parses back to the same commands: one line without its newline, and a
// whole script with a `coords` line wherever the touch points' space changes (from layer).
std::string formatCommand(const Command& command);
std::string formatScript(const std::vector<Command>& commands);
// A number that reads back to exactly the same float, in its shortest form ("384", "0.1").
std::string formatNumber(float v);
// "wait S" with S just precise enough that it runs `frames` frames ("wait 0.35").
std::string formatWait(long frames);

} // namespace kite::headless
