// Must not build: the engine loop (EngineDesc, the drivers it takes) is the platform's.
#include "platform/engine_loop.h"
