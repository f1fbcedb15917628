// Kite: the 2D engine layer under the game. This is the game's face of it: game code
// includes this header and nothing else of engine/.
//
// Modules: geometry, node tree (node.h, sprite.h), timed actions (actions.h), input
// (input.h), the running engine (engine.h), service facades (facades.h), the debug log
// (log.h), drawing (render_target.h, texture_cache.h, particles.h). How the platform makes
// and drives the engine (EngineDesc, drivers, renderers) is kite_platform.h's.
#pragma once

#include "core/actions.h"
#include "core/engine.h"
#include "core/facades.h"
#include "core/geometry.h"
#include "core/input.h"
#include "core/log.h"
#include "core/node.h"
#include "core/sprite.h"
#include "core/trace.h"
#include "core/view.h"
#include "draw/particles.h"
#include "draw/render_target.h"
#include "draw/texture_cache.h"
