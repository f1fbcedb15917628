// Kite's platform face: what the entry points, the backends and the tests use to make and
// drive the engine (EngineLoop and its EngineDesc), the drivers behind the services, the
// renderers and the application the engine launches. The game's layers do not see it:
// their include path holds kite.h and the folders it names, nothing more.
#pragma once

#include "kite.h"

#include "core/application.h"
#include "core/renderer.h"
#include "core/services.h"
#include "platform/engine_loop.h"
