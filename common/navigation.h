// Navigation between the game's scenes, declared here for the screens and levels and wired
// by the app at start-up, where the level table lives: a level never names another scene's
// class, it asks for "the level screen" or "level 4".
//
//     goToLevelScreen(0.5f);     // back key, menu buttons
//     startLevel(4, 1.0f);       // next buttons, the level screen
//
// Fades are in seconds; 0 replaces the scene without a transition.
#pragma once

#include "kite.h"

#include <memory>

inline constexpr int kLevelCount = 11;

using SceneMaker = std::unique_ptr<kite::Scene> (*)();

// What the app wires: the two screens' scene makers and the level table's look-up (null
// outside 1..11 and for a level not built).
struct Navigation {
    SceneMaker mainScreen = nullptr;
    SceneMaker levelScreen = nullptr;
    SceneMaker (*level)(int number) = nullptr;
};

void setNavigation(const Navigation& navigation);

void goToMainScreen(float fadeSeconds);
void goToLevelScreen(float fadeSeconds);

// Replaces the running scene with level `number`. Outside 1..11 nothing starts; a level not
// built yet logs "level %d is not built yet". Returns whether a replacement was asked for.
bool startLevel(int number, float fadeSeconds = 1.0f);
