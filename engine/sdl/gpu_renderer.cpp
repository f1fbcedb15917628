// The GPU renderer on SDL2: each quad is two triangles of SDL_RenderGeometry with the
// quad's colour as vertex colour, blended by a custom blend mode made from its factors
// (premultiplied colour throughout, as in memory).
#include "sdl/gpu_renderer.h"

#include "draw/held_drawing.h"

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace kite {
namespace {

SDL_BlendFactor sdlFactor(BlendFactor f, bool alphaChannel) {
    // For the alpha channel a colour factor is the alpha one, as the software renderer does.
    switch (f) {
    case BlendFactor::Zero: return SDL_BLENDFACTOR_ZERO;
    case BlendFactor::One: return SDL_BLENDFACTOR_ONE;
    case BlendFactor::SrcColor: return alphaChannel ? SDL_BLENDFACTOR_SRC_ALPHA : SDL_BLENDFACTOR_SRC_COLOR;
    case BlendFactor::OneMinusSrcColor:
        return alphaChannel ? SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA : SDL_BLENDFACTOR_ONE_MINUS_SRC_COLOR;
    case BlendFactor::SrcAlpha: return SDL_BLENDFACTOR_SRC_ALPHA;
    case BlendFactor::OneMinusSrcAlpha: return SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA;
    case BlendFactor::DstAlpha: return SDL_BLENDFACTOR_DST_ALPHA;
    case BlendFactor::OneMinusDstAlpha: return SDL_BLENDFACTOR_ONE_MINUS_DST_ALPHA;
    case BlendFactor::DstColor: return alphaChannel ? SDL_BLENDFACTOR_DST_ALPHA : SDL_BLENDFACTOR_DST_COLOR;
    case BlendFactor::OneMinusDstColor:
        return alphaChannel ? SDL_BLENDFACTOR_ONE_MINUS_DST_ALPHA : SDL_BLENDFACTOR_ONE_MINUS_DST_COLOR;
    }
    return SDL_BLENDFACTOR_ONE;
}

SDL_BlendMode sdlBlend(BlendFunc f) {
    return SDL_ComposeCustomBlendMode(sdlFactor(f.src, false), sdlFactor(f.dst, false), SDL_BLENDOPERATION_ADD,
                                      sdlFactor(f.src, true), sdlFactor(f.dst, true), SDL_BLENDOPERATION_ADD);
}

class GpuRenderer final : public Renderer {
public:
    explicit GpuRenderer(SDL_Renderer* sdl) : sdl_(sdl) {}

    ~GpuRenderer() override {
        textures_.releaseAll([](Held& held) {
            if (held.texture) SDL_DestroyTexture(held.texture);
        });
    }

    // Whether the blend modes the game draws with all work here.
    bool canBlend() {
        SDL_Texture* probe = SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_TARGET, 1, 1);
        if (!probe) return false;
        bool ok = true;
        for (BlendFunc f : {BlendFunc::normal(), BlendFunc{BlendFactor::Zero, BlendFactor::OneMinusSrcColor},
                            BlendFunc::additive(), BlendFunc{BlendFactor::One, BlendFactor::One}})
            ok = ok && SDL_SetTextureBlendMode(probe, sdlBlend(f)) == 0 &&
                 SDL_SetRenderDrawBlendMode(sdl_, sdlBlend(f)) == 0;
        SDL_DestroyTexture(probe);
        return ok;
    }

    void begin(Texture& surface) override {
        // Quads held for another surface see the pictures as they are now: drawn first.
        for (Open& open : open_)
            if (open.holding) replay(open);
        if (!targetOf(surface)) return;
        open_.push_back({&surface});
        SDL_SetRenderTarget(sdl_, heldOf(surface).texture);
    }

    // A surface drawn anew from a clear (the window's frame) is held to its end, and drawn
    // only when it differs from its last drawing: an unchanged frame costs the GPU nothing.
    void clear(Color4B c) override {
        if (open_.empty() || open_.back().hold(HeldOp::clearing(c))) return;
        Open& open = open_.back();
        drawClear(c);
        open.drawn = true;
    }

    void drawQuad(const Quad& q) override {
        if (open_.empty() || drawsNothing(q) || open_.back().hold(HeldOp::drawing(q))) return;
        Open& open = open_.back();
        drawNow(q);
        open.drawn = true;
    }

    void end() override {
        if (open_.empty()) return;
        Open& open = open_.back();
        Texture* done = open.surface;
        Held& held = heldOf(*done);
        if (open.holding) {
            if (held.revision != done->revision || open.held != held.lastDrawing) replay(open);
            held.lastDrawing = std::move(open.held);
        } else {
            held.lastDrawing.clear();
        }
        if (open.drawn) ++done->revision;
        held.revision = done->revision;
        open_.pop_back();
        SDL_SetRenderTarget(sdl_, open_.empty() ? nullptr : heldOf(*open_.back().surface).texture);
        if (open_.empty()) freeReleased();
    }

    // Textures held on the GPU, one for each picture or surface still alive that was drawn.
    size_t heldTextures() const { return textures_.size(); }

private:
    using Open = OpenSurface;

    void replay(Open& open) {
        Held& held = heldOf(*open.surface);
        SDL_SetRenderTarget(sdl_, held.texture);
        for (const HeldOp& op : open.held) {
            if (op.clear) drawClear(op.color);
            else drawNow(op.quad);
        }
        open.drawn = true;
        open.holding = false;
        held.lastDrawing.clear();
    }

    void drawClear(Color4B c) {
        const auto pm = [&](std::uint8_t v) { return static_cast<Uint8>((v * c.a + 127) / 255); };
        SDL_SetRenderDrawColor(sdl_, pm(c.r), pm(c.g), pm(c.b), c.a);
        SDL_RenderClear(sdl_);
    }

    void drawNow(const Quad& q) {
        SDL_Texture* texture = nullptr;
        if (q.texture && !q.texture->image.empty()) {
            texture = pictureOf(*q.texture);
            if (!texture) return;
            SDL_SetTextureBlendMode(texture, sdlBlend(q.blend));
        } else {
            SDL_SetRenderDrawBlendMode(sdl_, sdlBlend(q.blend));
        }
        const SDL_Color color{q.color.r, q.color.g, q.color.b, q.color.a};
        SDL_Vertex v[4];
        for (int i = 0; i < 4; ++i)
            v[i] = {{q.corners[i].x, q.corners[i].y}, color, {q.uv[i].x, q.uv[i].y}};
        static const int kIndices[6] = {0, 1, 2, 0, 2, 3};
        SDL_RenderGeometry(sdl_, texture, v, 4, kIndices, 6);
    }

public:
    void readBack(Texture& surface) override {
        Held* found = textures_.find(surface);
        if (!found || !found->target) return;
        Image& img = surface.image;
        SDL_Texture* previous = SDL_GetRenderTarget(sdl_);
        SDL_SetRenderTarget(sdl_, found->texture);
        SDL_RenderReadPixels(sdl_, nullptr, SDL_PIXELFORMAT_ABGR8888, img.pixels.data(), img.width * 4);
        SDL_SetRenderTarget(sdl_, previous);
    }

    bool present(const Texture& frame) {
        Held* found = textures_.find(frame);
        if (!found || !found->target) return false;
        SDL_SetRenderTarget(sdl_, nullptr);
        SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 255);
        SDL_RenderClear(sdl_);
        SDL_SetTextureBlendMode(found->texture, SDL_BLENDMODE_NONE);
        SDL_RenderCopy(sdl_, found->texture, nullptr, nullptr);
        SDL_RenderPresent(sdl_);
        return true;
    }

private:
    // Textures are known by their picture's identity, and freed once the picture is gone.
    // The size and the pixels' address tell a picture whose image was replaced.
    struct Held {
        SDL_Texture* texture = nullptr;
        const void* pixels = nullptr;
        bool target = false;       // a surface: the GPU holds its pixels
        unsigned revision = ~0u;   // of the pixels uploaded or drawn
        int width = 0, height = 0;
        HeldDrawing lastDrawing;   // a held surface's last drawing
    };

    SDL_Texture* make(Held& held, const Image& img, int access) {
        if (held.texture) SDL_DestroyTexture(held.texture);
        // ABGR8888 is R, G, B, A in memory order on little-endian machines, as our pictures.
        held.texture = SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_ABGR8888, access, img.width, img.height);
        held.width = img.width;
        held.height = img.height;
        held.pixels = img.pixels.data();
        if (held.texture) {
            SDL_SetTextureScaleMode(held.texture, SDL_ScaleModeLinear);
            SDL_UpdateTexture(held.texture, nullptr, img.pixels.data(), img.width * 4);
        }
        return held.texture;
    }

    // A surface's target texture, made from its pixels in memory the first time.
    SDL_Texture* targetOf(Texture& surface) {
        const Image& img = surface.image;
        if (img.empty()) return nullptr;
        Held& held = heldOf(surface);
        if (held.target && held.texture && same(held, surface)) return held.texture;
        held.target = true;
        held.revision = surface.revision;
        return make(held, img, SDL_TEXTUREACCESS_TARGET);
    }

    // A picture's texture, uploaded again when its revision moved (unless the GPU drew it).
    SDL_Texture* pictureOf(const Texture& tex) {
        const Image& img = tex.image;
        Held& held = heldOf(tex);
        const bool known = held.texture && same(held, tex);
        if (known && (held.target || held.revision == tex.revision)) return held.texture;
        held.revision = tex.revision;
        if (!known) {
            held.target = false;
        } else {
            SDL_UpdateTexture(held.texture, nullptr, img.pixels.data(), img.width * 4);
            return held.texture;
        }
        return make(held, img, SDL_TEXTUREACCESS_STATIC);
    }

    Held& heldOf(const Texture& tex) { return textures_.of(tex); }

    // Frees the textures of pictures that are gone (a scene left with its render targets).
    void freeReleased() {
        textures_.releaseGone([](Held& held) {
            if (held.texture) SDL_DestroyTexture(held.texture);
        });
    }

    static bool same(const Held& held, const Texture& tex) {
        return held.width == tex.image.width && held.height == tex.image.height &&
               held.pixels == tex.image.pixels.data();
    }

    SDL_Renderer* sdl_;
    std::vector<Open> open_;
    HeldPictures<Held> textures_;
};

} // namespace

std::unique_ptr<Renderer> createGpuRenderer(SDL_Renderer* sdl) {
    SDL_RendererInfo info;
    if (!sdl || SDL_GetRendererInfo(sdl, &info) != 0 || !(info.flags & SDL_RENDERER_TARGETTEXTURE) ||
        (info.flags & SDL_RENDERER_SOFTWARE))
        return nullptr;
    auto renderer = std::make_unique<GpuRenderer>(sdl);
    if (!renderer->canBlend()) return nullptr;
    return renderer;
}

bool presentGpuFrame(Renderer& renderer, const Texture& frame) {
    auto* gpu = dynamic_cast<GpuRenderer*>(&renderer);
    return gpu && gpu->present(frame);
}

size_t gpuHeldTextures(const Renderer& renderer) {
    const auto* gpu = dynamic_cast<const GpuRenderer*>(&renderer);
    return gpu ? gpu->heldTextures() : 0;
}

} // namespace kite
