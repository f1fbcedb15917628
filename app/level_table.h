// The level table: level numbers 1..11 to the scene makers of the level scenes, and the
// wiring of the game's navigation to it and to the two screens.
#pragma once

#include "common/navigation.h"

// The maker of level `number`; null outside 1..11 or while the level is not built.
SceneMaker levelSceneMaker(int number);

// Installs the main screen, the level screen and this table as the game's navigation.
void wireNavigation();
