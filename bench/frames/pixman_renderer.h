// A renderer on pixman, the peer our software renderer is measured against: the same
// quads drawn by pixman's compositor, each picture held in pixman's native a8r8g8b8 order
// (copied from ours when first seen or changed by someone else, never while it draws),
// bilinear filtering for resampled pictures, OVER for normal blending, OUT_REVERSE for the
// brush's erasing and ADD for glowing particles. A surface can be clipped to rectangles,
// so that it redraws exactly the pixels another renderer redrew.
#pragma once

#include "core/renderer.h"

#include <cstdint>
#include <memory>
#include <vector>

class PixmanRenderer : public kite::Renderer {
public:
    virtual ~PixmanRenderer() = default;
    // From now on drawing into `surface` touches only `rects`; null lifts the clip.
    virtual void clip(const kite::Texture& surface, const std::vector<kite::PixelRect>* rects) = 0;
    // The surface's pixels as pixman holds them (a8r8g8b8 words), to save and put back.
    virtual std::vector<std::uint32_t>& pixelsOf(const kite::Texture& surface) = 0;
};

std::unique_ptr<PixmanRenderer> createPixmanRenderer();
