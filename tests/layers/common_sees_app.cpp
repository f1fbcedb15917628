// Must not build: common may not include the app.
#include "app/level_table.h"
