// Must not build: a level may not include a screen; it navigates through common.
#include "screens/level_screen.h"
