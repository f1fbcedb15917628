// Must not build: common may not include a screen.
#include "screens/level_screen.h"
