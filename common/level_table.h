// The level table: level numbers 1..11 to the scene makers of the level scenes, and the
// one way to start a level. An entry stays null until its level scene is built; starting
// such a level logs one line and changes nothing.
//
//     startLevel(whichLevel);          // through the usual 1.0 s fade
//     startLevel(3, 1.0f);             // a next button leading to level 3
#pragma once

#include "kite.h"

#include <memory>

using SceneMaker = std::unique_ptr<kite::Scene> (*)();

inline constexpr int kLevelCount = 11;

// The maker of level `number`; null outside 1..11 or while the level is not built.
SceneMaker levelSceneMaker(int number);

// Replaces the running scene with level `number` through a fade of `fadeSeconds`
// (0 = no transition). Outside 1..11 nothing starts; a level not built yet logs
// "level %d is not built yet". Returns whether a replacement was asked for.
bool startLevel(int number, float fadeSeconds = 1.0f);
