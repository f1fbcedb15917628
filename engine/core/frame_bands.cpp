// Edge pictures: the scene drawn into a one-pixel strip at the frame's edge, then halved
// along the edge a few times (each halving a bilinear average of neighbour pairs), so that
// the fill stretched from the last one shows the edge's colours without its details.
#include "core/frame_bands.h"

namespace kite {
namespace {

constexpr int kSoftestLength = 24;              // texels along the edge, about, at the end
constexpr Color4B kTransparent{0, 0, 0, 0};
// The fill is dimmed in two passes to base * c + base * lift * c * c: a dark colour keeps
// about the base's share of itself, a light one nearly base + base * lift (80 % for white),
// so a bright yellow scene's band reads as a quieter yellow rather than turning olive.
constexpr Color4B kBandBase{140, 140, 140, 255};   // 55 %
constexpr Color4B kBandLift{115, 115, 115, 255};   // 45 % of the base, times the colour again
constexpr BlendFunc kTimesTheBand{.src = BlendFactor::DstColor, .dst = BlendFactor::One};

void sizeSurface(Texture& surface, int width, int height, const char* name) {
    Image& image = surface.image;
    surface.name = name;
    if (image.width == width && image.height == height) return;
    image.width = width;
    image.height = height;
    image.pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
}

// A quad over [x0, x1) x [y0, y1) of a surface (y down) showing the whole of `texture`.
Quad covering(const Texture* texture, float x0, float y0, float x1, float y1) {
    Quad q;
    q.texture = texture;
    q.corners[0] = {x0, y1};
    q.corners[1] = {x1, y1};
    q.corners[2] = {x1, y0};
    q.corners[3] = {x0, y0};
    return q;
}

} // namespace

void FrameBands::drawEdges(Renderer& renderer, const FrameLayout& layout, const DrawScene& drawScene) {
    if (!layout.hasBands()) return;
    const Size screen = layout.screen();
    const bool rows = layout.frame.y0 > 0;   // bands above and below; else at the sides
    const int length = static_cast<int>(rows ? screen.width : screen.height);
    for (size_t side = 0; side < edges_.size(); ++side) {
        Edge& edge = edges_[side];
        // The first or last row (column) of the game's screen, as a one-pixel strip.
        const float last = (rows ? screen.height : screen.width) - 1;
        const float shift = side == 0 ? 0.0f : -last;
        Texture& strip = edge.steps[0];
        sizeSurface(strip, rows ? length : 1, rows ? 1 : length, "band edge");
        renderer.begin(strip);
        renderer.clear(kTransparent);
        DrawContext ctx(renderer, strip.image.width, strip.image.height);
        drawScene(ctx, rows ? Affine::translation(0, shift) : Affine::translation(shift, 0));
        renderer.end();

        edge.stepsUsed = 1;
        for (int n = length / 2; n >= kSoftestLength && edge.stepsUsed < static_cast<int>(edge.steps.size());
             n /= 2) {
            const Texture& from = edge.steps[static_cast<size_t>(edge.stepsUsed - 1)];
            Texture& to = edge.steps[static_cast<size_t>(edge.stepsUsed)];
            sizeSurface(to, rows ? n : 1, rows ? 1 : n, "band edge");
            renderer.begin(to);
            renderer.clear(kTransparent);
            renderer.drawQuad(
                covering(&from, 0, 0, static_cast<float>(to.image.width), static_cast<float>(to.image.height)));
            renderer.end();
            ++edge.stepsUsed;
        }
    }
}

void FrameBands::drawFill(Renderer& renderer, const FrameLayout& layout) const {
    if (!layout.hasBands() || edges_[0].stepsUsed == 0) return;
    const PixelRect& f = layout.frame;
    const float x0 = static_cast<float>(f.x0), y0 = static_cast<float>(f.y0);
    const float x1 = static_cast<float>(f.x1), y1 = static_cast<float>(f.y1);
    const float w = layout.surface.width, h = layout.surface.height;
    const bool rows = f.y0 > 0;
    const Quad near = rows ? covering(&edges_[0].softest(), x0, 0, x1, y0) : covering(&edges_[0].softest(), 0, y0, x0, y1);
    const Quad far = rows ? covering(&edges_[1].softest(), x0, y1, x1, h) : covering(&edges_[1].softest(), x1, y0, w, y1);
    for (Quad q : {near, far}) {
        q.color = kBandBase;
        renderer.drawQuad(q);
        q.color = kBandLift;
        q.blend = kTimesTheBand;
        renderer.drawQuad(q);
    }
}

} // namespace kite
