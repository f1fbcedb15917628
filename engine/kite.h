// Kite: the 2D engine layer under the game. This is its one public header; game code
// includes it and nothing below engine/ that names a backend.
//
// Modules: geometry, node tree (node.h, sprite.h), timed actions (actions.h), input
// (input.h), the engine and its main loop (engine.h), service facades (facades.h), the
// debug log (log.h), drawing (render_target.h, texture_cache.h, particles.h).
#pragma once

#include "core/actions.h"
#include "core/application.h"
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
