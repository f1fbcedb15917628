// A surface's drawing held from its clear to its end, as a GPU renderer keeps it: the
// frame is drawn only when its operations differ from its last drawing, so an unchanged
// frame costs the GPU nothing. Pictures are compared by identity and revision, since a
// quad's picture pointer may be gone by the next frame.
#pragma once

#include "core/renderer.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace kite {

struct HeldOp {
    bool clear = false;
    Color4B color;               // a clear's colour
    Quad quad;                   // a quad's
    std::uint64_t picture = 0;   // the quad's picture's identity (0: solid colour)
    unsigned revision = 0;       // of the quad's picture

    static HeldOp clearing(Color4B c) { return {true, c, {}, 0, 0}; }
    static HeldOp drawing(const Quad& q) {
        return {false, {}, q, q.texture ? q.texture->identity.id() : 0, q.texture ? q.texture->revision : 0};
    }
    bool operator==(const HeldOp& o) const {
        if (clear != o.clear || !(color == o.color) || picture != o.picture || revision != o.revision) return false;
        const Quad &a = quad, &b = o.quad;
        for (int i = 0; i < 4; ++i)
            if (!(a.corners[i] == b.corners[i]) || !(a.uv[i] == b.uv[i])) return false;
        return a.color == b.color && a.blend == b.blend;
    }
};

using HeldDrawing = std::vector<HeldOp>;

// Where an operation may touch pixels of a `width` x `height` surface: a clear everywhere,
// a quad within its corners' box and one pixel around it (filtering reaches that far).
PixelRect reachOf(const HeldOp& op, int width, int height);

// A surface a GPU renderer draws into, between begin() and end(). One whose drawing starts
// with a clear (the window's frame) is held: its operations kept, not drawn, to its end.
struct OpenSurface {
    Texture* surface = nullptr;
    bool holding = false;
    bool drawn = false;   // something went straight into it
    HeldDrawing held;

    // Keeps `op` when the surface is held (a clear before anything was drawn straight starts
    // holding); false when the renderer is to draw it now.
    bool hold(const HeldOp& op) {
        if (op.clear && !drawn && !holding) holding = true;
        if (!holding) return false;
        held.push_back(op);
        return true;
    }
};

// What a GPU renderer holds for each picture or surface it drew (a texture, a target),
// known by the picture's identity, which no other picture ever gets, and let go once the
// picture is gone.
template <typename Held>
class HeldPictures {
public:
    Held& of(const Texture& picture) {
        auto [at, added] = entries_.try_emplace(picture.identity.id());
        if (added) at->second.life = picture.identity.life();
        return at->second.held;
    }
    Held* find(const Texture& picture) {
        const auto at = entries_.find(picture.identity.id());
        return at == entries_.end() ? nullptr : &at->second.held;
    }
    size_t size() const { return entries_.size(); }
    // `release(held)` for each, as the renderer goes.
    template <typename Release> void releaseAll(Release release) {
        for (auto& [id, entry] : entries_) release(entry.held);
        entries_.clear();
    }
    // `release(held)` for the pictures that are gone (a scene left with its targets).
    template <typename Release> void releaseGone(Release release) {
        for (auto at = entries_.begin(); at != entries_.end();) {
            if (!at->second.life.expired()) {
                ++at;
                continue;
            }
            release(at->second.held);
            at = entries_.erase(at);
        }
    }

private:
    struct Entry {
        std::weak_ptr<const void> life;   // of the picture
        Held held;
    };
    std::unordered_map<std::uint64_t, Entry> entries_;
};

// The pixels of a `width` x `height` surface that drawing `now` instead of `before` may
// change: the boxes of the operations between the two drawings' common beginning and
// common end (one sprite that changes leaves the rest of the frame alone). Empty when the
// drawings are equal.
PixelRect changedArea(const HeldDrawing& before, const HeldDrawing& now, int width, int height);

} // namespace kite
