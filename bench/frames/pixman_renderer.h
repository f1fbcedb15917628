// A renderer on pixman, the peer our software renderer is measured against: the same
// quads drawn by pixman's compositor into the same premultiplied RGBA pictures
// (a8b8g8r8), bilinear filtering for resampled pictures, OVER for normal blending,
// OUT_REVERSE for the brush's erasing and ADD for glowing particles.
#pragma once

#include "core/renderer.h"

#include <memory>

std::unique_ptr<kite::Renderer> createPixmanRenderer();
