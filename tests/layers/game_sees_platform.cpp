// Must not build: the game's layers see the engine's game face (kite.h) only, not how the
// platform makes and drives the engine.
#include "kite_platform.h"
