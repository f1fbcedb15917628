// A fixture holding a hidden SDL window with an accelerated renderer (OpenGL ES 2 where
// there is one), for tests of the GPU renderer; skipped where there is no X display or no
// accelerated renderer (CTest runs these tests under Xvfb).
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

class HiddenGpuWindow : public testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
        if (SDL_Init(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no video: " << SDL_GetError();
        window_ = SDL_CreateWindow("gpu renderer", 0, 0, 64, 64, SDL_WINDOW_HIDDEN);
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengles2");
        if (window_) sdl_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
        if (!sdl_) GTEST_SKIP() << "no accelerated renderer: " << SDL_GetError();
    }
    void TearDown() override {
        if (sdl_) SDL_DestroyRenderer(sdl_);
        if (window_) SDL_DestroyWindow(window_);
        SDL_Quit();
    }

    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
};
