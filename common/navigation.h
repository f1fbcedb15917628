// Navigation between the game's scenes, declared here for the screens and levels and wired
// by the app at start-up, where the level table lives: a level never names another scene's
// class, it asks for "the level screen", "level 4" or "the next level".
//
//     goToLevelScreen(0.5f);     // back key, menu buttons
//     startLevel(4, 1.0f);       // the level screen
//     startNextLevel(1.0f);      // next buttons: the running level's next in the table
//
// Fades are in seconds; 0 replaces the scene without a transition.
#pragma once

#include "kite.h"

#include <memory>
#include <span>
#include <string>

using SceneMaker = std::unique_ptr<kite::Scene> (*)();

// One row of the level table: the level's number (its row, counted from 1), the maker of
// its scene, its card on the level screen and the level its next button leads to.
struct LevelEntry {
    int number = 0;
    SceneMaker scene = nullptr;
    const char* card = nullptr;
    int next = 0;
};

// What the app wires: the two screens' scene makers and the level table.
struct Navigation {
    SceneMaker mainScreen = nullptr;
    SceneMaker levelScreen = nullptr;
    std::span<const LevelEntry> levels;
};

void setNavigation(const Navigation& navigation);

// The wired level table's rows, and the row of level `number` (null outside 1..count).
int levelCount();
const LevelEntry* findLevel(int number);
// The number of the level `scene` makes; 0 for a scene that is no level.
int levelNumberOf(SceneMaker scene);

void goToMainScreen(float fadeSeconds);
void goToLevelScreen(float fadeSeconds);

// Replaces the running scene with level `number`, which is written into whichLevel as the
// level is set up. Outside 1..count nothing starts. Returns whether it started.
bool startLevel(int number, float fadeSeconds = 1.0f);
// The group of files level `number` needs ("level4"): where they arrive while the game runs
// (the web page), startLevel waits for them behind the platform's loading picture.
std::string levelFiles(int number);
// The player looks at level `number`: its files come before the others'.
void preferLevel(int number);
// Starts the level that follows the running one (whichLevel) in the table.
bool startNextLevel(float fadeSeconds);
