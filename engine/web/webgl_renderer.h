// The page's GPU renderer: draws quads with WebGL (version 2 where the browser has it,
// version 1 otherwise) on the page's canvas. Pictures are uploaded once and again when
// their revision moves, and freed once the picture is gone; render targets are textures
// on the GPU whose pixels reach memory only when readBack() asks for them; the window's
// frame is the canvas itself. A frame whose quads equal its last drawing is not drawn:
// the canvas and the GL context stay untouched while the scene is still; one that differs
// is drawn again only over the quads that changed.
//
//     auto gl = createWebGlRenderer({.canvas = "#game"});   // null: no WebGL context here
//     drawOnCanvas(*gl, engine.lastFrame());                // the engine's frame is the canvas
#pragma once

#include "core/renderer.h"

#include <memory>
#include <string>

namespace kite {

struct WebGlRendererDesc {
    std::string canvas = "#game";   // the canvas's CSS selector
    int newestVersion = 2;          // 1: WebGL 1 even where 2 is offered
};

// Null when the browser gives no WebGL context on the canvas (WebGL switched off, or a
// context of another kind made there first).
std::unique_ptr<Renderer> createWebGlRenderer(const WebGlRendererDesc& desc = {});

// The WebGL version a renderer made by createWebGlRenderer draws with; 0 for another.
int webGlVersion(const Renderer& renderer);

// From now on `frame` (the engine's frame, whose size follows the canvas's) is drawn on
// the canvas; other surfaces stay textures.
void drawOnCanvas(Renderer& renderer, const Texture& frame);

} // namespace kite
