// The software rasteriser: fills one textured quad into an RGBA8 premultiplied image.
// Internal to engine/draw; the renderer interface sits above it.
#pragma once

#include "core/renderer.h"

namespace kite {

// Draws `quad` (corners in the image's pixels, y down) into `target`: bilinear sampling,
// antialiased edges, the quad's colour and blend function. Pixel-aligned unscaled quads
// take a direct path that copies texels exactly.
void rasterizeQuad(Image& target, const Quad& quad);

// The same, touching only the pixels inside `clip`: those get exactly the values the
// whole quad would give them.
void rasterizeQuad(Image& target, const Quad& quad, const PixelRect& clip);

// Fills the pixels of `rect` with a straight colour, stored premultiplied.
void fillRect(Image& target, const PixelRect& rect, Color4B straight);

// Fills the whole image with a straight colour, stored premultiplied.
void fillImage(Image& target, Color4B straight);

} // namespace kite
