// The bands around the game's frame, where the window is of another shape than the frame.
// The running scene is drawn on past the frame's edges where its pictures reach; under it
// the bands hold the frame's own edge row (or column), softened and stretched outwards and
// dimmed, so that they read as the scene going on rather than as black bars.
//
//     bands.drawEdges(renderer, layout, drawScene);   // before the window's surface is begun
//     renderer.begin(surface); renderer.clear(black);
//     bands.drawFill(renderer, layout);                // then the scene over the whole surface
#pragma once

#include "core/frame_layout.h"
#include "core/render_types.h"
#include "core/renderer.h"

#include <array>
#include <functional>

namespace kite {

class FrameBands {
public:
    // Draws the scene for a transform from the game's screen pixels into a surface.
    using DrawScene = std::function<void(DrawContext& ctx, const Affine& screenToSurface)>;

    // Takes the frame's edges that face a band into pictures of their own, blurred along
    // the edge. Does nothing where the layout has no bands.
    void drawEdges(Renderer& renderer, const FrameLayout& layout, const DrawScene& drawScene);
    // Draws those pictures over the bands of the surface now begun.
    void drawFill(Renderer& renderer, const FrameLayout& layout) const;

private:
    // An edge of the frame: the row or column itself, then the same halved and halved
    // again, each step averaging neighbours, down to a handful of texels.
    struct Edge {
        std::array<Texture, 6> steps;
        int stepsUsed = 0;
        const Texture& softest() const { return steps[static_cast<size_t>(stepsUsed - 1)]; }
    };
    std::array<Edge, 2> edges_;   // top and bottom, or left and right
};

} // namespace kite
