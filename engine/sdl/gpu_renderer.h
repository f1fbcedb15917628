// The GPU renderer: draws quads with SDL2's accelerated renderer (OpenGL ES 2 where the
// machine has it, what Android and WebGL offer). Pictures are uploaded once and again when
// their revision moves, and freed once the picture is gone; every surface (the window's frame, each render target) is a target
// texture on the GPU, whose pixels reach memory only when readBack() asks for them.
//
//     SDL_Renderer* sdl = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
//     auto gpu = createGpuRenderer(sdl);          // null when the renderer cannot do our blending
//     desc.renderer = std::move(gpu);             // the engine draws through it
//     ... engine.drawFrame(); presentGpuFrame(*renderer, frame);   // shows the frame's texture
#pragma once

#include "core/renderer.h"

#include <cstddef>
#include <memory>

struct SDL_Renderer;

namespace kite {

// Null when `sdl` lacks target textures or the blend modes the game needs. `sdl` must
// outlive the renderer.
std::unique_ptr<Renderer> createGpuRenderer(SDL_Renderer* sdl);

// Shows a frame drawn by a GPU renderer made by createGpuRenderer, stretched over the
// window, over black; false when `renderer` is not one or never drew `frame`.
bool presentGpuFrame(Renderer& renderer, const Texture& frame);

// How many textures a GPU renderer holds: one for each living picture or surface it drew
// (those of pictures that are gone are freed when a frame ends); 0 for another renderer.
size_t gpuHeldTextures(const Renderer& renderer);

} // namespace kite
