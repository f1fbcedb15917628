// Must not build: game code never includes a backend.
#include "headless/runner.h"
