// The renderer interface: whatever draws pixels sits behind it (the software renderer now,
// a GPU one later). The node tree turns itself into textured quads through a DrawContext;
// the renderer only fills surfaces with them.
//
// Use: renderer.begin(surface); renderer.clear(...); renderer.drawQuad(...)...; renderer.end();
// end() flushes: when it returns, the surface holds every quad drawn since begin().
// Surfaces are Textures, so a render target's picture can be drawn again as a sprite.
#pragma once

#include "core/geometry.h"
#include "core/render_types.h"

#include <memory>

namespace kite {

// A textured quad in surface pixels. Corners are bottom-left, bottom-right, top-right,
// top-left of the picture in surface pixel space (x right, y down, 0..width/height);
// uv gives the matching texture coordinates in [0,1], v down. A null texture draws solid
// colour. `color` multiplies the texture (premultiplied: rgb already times alpha).
struct Quad {
    const Texture* texture = nullptr;
    Vec2 corners[4];
    Vec2 uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    Color4B color{255, 255, 255, 255};
    BlendFunc blend = BlendFunc::normal();
};

// True when drawing `quad` leaves every pixel as it is: its colour is transparent under a
// blend that keeps the destination then, or its corners enclose no area (or lie too far
// off to be drawn). Renderers drop such quads, so that an invisible node that moves or
// changes its picture makes no frame differ from the one before.
bool drawsNothing(const Quad& quad);

class Renderer {
public:
    virtual ~Renderer() = default;
    virtual void begin(Texture& surface) = 0;   // may nest: end() returns to the outer one
    virtual void clear(Color4B color) = 0;      // straight (not premultiplied) colour
    virtual void drawQuad(const Quad& quad) = 0;
    virtual void end() = 0;
    // Brings the surface's pixels in memory up to date with what was drawn into it (a GPU
    // renderer reads them back); nothing to do where drawing writes memory.
    virtual void readBack(Texture& surface) { (void)surface; }
    // The surface will be drawn anew frame after frame (the window's frame): a renderer may
    // make now what it keeps for such a surface, rather than in the frame that first needs it.
    virtual void prepare(const Texture& surface) { (void)surface; }
};

// Software renderer for every build, headless included. Defined in engine/draw.
struct SoftwareRendererDesc {
    // A surface that is cleared and drawn anew each time (the window's frame) normally has
    // only the tiles that changed since its last drawing redrawn; true redraws it whole.
    bool redrawEverything = false;
    // Threads that share the drawing of such a surface, the caller among them (zero or one:
    // the caller alone). The pixels are the same whatever the number.
    int drawThreads = 0;
};
std::unique_ptr<Renderer> createSoftwareRenderer(SoftwareRendererDesc desc = {});

// What a node draws into: the renderer and the surface's size in pixels.
class DrawContext {
public:
    DrawContext(Renderer& renderer, int surfaceWidth, int surfaceHeight)
        : renderer_(renderer), width_(surfaceWidth), height_(surfaceHeight) {}
    Renderer& renderer() { return renderer_; }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    Renderer& renderer_;
    int width_;
    int height_;
};

} // namespace kite
