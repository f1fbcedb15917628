// Builds: common may include itself and the engine.
#include "common/game_common.h"
#include "kite.h"
