// The level table: every level's number, scene, card on the level screen and next level,
// and the wiring of the game's navigation to it and to the two screens. Adding a level is
// a row here and its own files (README, "Adding a level").
#pragma once

#include "common/navigation.h"

#include <span>

std::span<const LevelEntry> levelTable();

// The maker of level `number`; null outside the table.
SceneMaker levelSceneMaker(int number);

// Installs the main screen, the level screen and this table as the game's navigation.
void wireNavigation();
