// The software rasteriser: fills one textured quad into an RGBA8 premultiplied image.
// Internal to engine/draw; the renderer interface sits above it.
#pragma once

#include "core/renderer.h"

namespace kite {

// Draws `quad` (corners in the image's pixels, y down) into `target`: bilinear sampling,
// antialiased edges, the quad's colour and blend function. Pixel-aligned unscaled quads
// take a direct path that copies texels exactly.
void rasterizeQuad(Image& target, const Quad& quad);

// Fills the whole image with a straight colour, stored premultiplied.
void fillImage(Image& target, Color4B straight);

} // namespace kite
