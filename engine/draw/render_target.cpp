// Render targets: a sprite whose picture is drawn into. Its own space is design units,
// y up, one pixel per unit, so nodes land where they would on a layer of the same size.
#include "draw/render_target.h"

#include "platform/engine_loop.h"
#include "core/renderer.h"

namespace kite {

RenderTarget::RenderTarget(int width, int height) {
    auto tex = std::make_shared<Texture>();
    tex->name = "render target " + std::to_string(width) + "x" + std::to_string(height);
    tex->image.width = std::max(width, 0);
    tex->image.height = std::max(height, 0);
    tex->image.pixels.assign(static_cast<size_t>(tex->image.width) * tex->image.height * 4, 0);
    setTexture(std::move(tex));
}

void RenderTarget::clear(Color4B color) {
    // Through the renderer, which may hold the picture elsewhere (a GPU) or record it.
    Renderer& renderer = EngineLoop::current().renderer();
    if (!drawing_) renderer.begin(*texture());
    renderer.clear(color);
    if (!drawing_) renderer.end();
}

void RenderTarget::begin() {
    if (drawing_) return;
    drawing_ = true;
    EngineLoop::current().renderer().begin(*texture());
}

void RenderTarget::drawNode(Node& node) {
    if (!drawing_ || &node == this) return;
    const Image& img = texture()->image;
    // Target space (y up) to the picture's rows (y down).
    const Affine targetToPixels{1, 0, 0, -1, 0, static_cast<float>(img.height)};
    DrawContext ctx(EngineLoop::current().renderer(), img.width, img.height);
    node.visit(ctx, targetToPixels);
}

void RenderTarget::end() {
    if (!drawing_) return;
    drawing_ = false;
    EngineLoop::current().renderer().end();   // bumps the texture's revision
}

} // namespace kite
