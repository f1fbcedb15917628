// Roads through the game for the frame benchmarks and the renderer comparison: from the
// main screen through the level screen into a level, what the level needs before a finger
// does anything (a henna design traced, a makeup or dress item put on), a stroke across the
// middle of the scene, taps on the right-hand panel where the levels keep their items, and
// a rest, and back to the level screen.
//
//     for (const LevelEntry& level : levelTable())
//         run(sceneRoad(level.number, shotFolder + std::to_string(level.number)));
#pragma once

#include <string>

// The runner script of the road to `level`. With a `shotPrefix`, shots are taken along it,
// each a PNG file named by the prefix, a dash and the shot's number from 1: the main
// screen, the level screen, the level at rest, mid-stroke, after the taps and at the end.
std::string sceneRoad(int level, const std::string& shotPrefix = "");
inline constexpr int kSceneRoadShots = 6;
