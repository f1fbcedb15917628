// The software renderer. A surface whose drawing starts with a clear (the window's frame)
// is drawn anew each time, so its quads are held until end() and drawn by tiles: only the
// tiles that changed since its last drawing (and of each only the part where its quads
// changed), and in each tile nothing that a later opaque quad hides; a quad that changes
// no pixel (an invisible sprite) is dropped at once. Any other drawing (strokes into a
// render target) goes straight to the pixels. Surfaces nest (a render target drawn inside
// a frame).
#include "core/renderer.h"

#include "draw/draw_threads.h"
#include "draw/pixel_math.h"
#include "draw/rasterizer.h"
#include "draw/spans.h"
#include "draw/tile_plan.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace kite {
namespace {

class SoftwareRenderer final : public Renderer {
public:
    explicit SoftwareRenderer(SoftwareRendererDesc desc) : desc_(desc) {
        if (desc.drawThreads > 1) threads_ = std::make_unique<DrawThreads>(desc.drawThreads);
    }

    void begin(Texture& surface) override {
        // A surface drawn into while another is held: the held quads must see the pictures
        // as they are now, so they are drawn first.
        for (Open& open : open_)
            if (open.holding) flushHeld(open, false);
        Open open;
        open.surface = &surface;
        open_.push_back(std::move(open));
    }

    void clear(Color4B color) override {
        if (open_.empty()) return;
        Open& open = open_.back();
        Image& image = open.surface->image;
        if (!open.changed && !open.holding) {
            open.holding = true;
        }
        if (open.holding) {
            HeldOp op;
            op.clear = true;
            op.clearColor = color;
            op.box = {0, 0, image.width, image.height};
            open.held.push_back(op);
            return;
        }
        fillImage(image, color);
        open.changed = true;
        open.rects.clear();
        open.area = {0, 0, image.width, image.height};
    }

    void drawQuad(const Quad& quad) override {
        // Neither held nor drawn: it would change no pixel, yet its place in a tile's hash
        // would redraw that tile each time it moves.
        if (open_.empty() || drawsNothing(quad)) return;
        Open& open = open_.back();
        Image& image = open.surface->image;
        if (!open.holding) open.rects.clear();   // drawn straight: anywhere
        if (open.holding) {
            HeldOp op;
            op.quad = quad;
            op.box = quadBox(quad, image.width, image.height);
            if (!op.box.empty()) open.held.push_back(op);
            return;
        }
        rasterizeQuad(image, quad);
        const PixelRect box = quadBox(quad, image.width, image.height);
        if (!box.empty()) {
            open.area = unite(open.area, box);
            open.changed = true;
        }
    }

    void prepare(const Texture& surface) override { underTheVeil(surface.image); }

    void end() override {
        if (open_.empty()) return;
        Open& open = open_.back();
        if (open.holding) flushHeld(open, !desc_.redrawEverything);
        else kept_.erase(open.surface->identity.id());
        if (open.changed) {
            Texture& surface = *open.surface;
            ++surface.revision;
            noteChange(surface, open.area.empty() ? PixelRect{0, 0, surface.image.width, surface.image.height} : open.area);
            surface.changed = std::move(open.rects);
        }
        if (Kept* kept = find(open.surface); kept) kept->revision = open.surface->revision;
        open_.pop_back();
        if (open_.empty()) std::erase_if(kept_, [](const auto& entry) { return entry.second.life.expired(); });
    }

private:
    struct Open {
        Texture* surface = nullptr;
        bool holding = false;   // quads are held until end()
        bool changed = false;   // pixels were written
        std::vector<PixelRect> rects;   // where, when only tiles were drawn
        PixelRect area;                 // the bounds of all that was drawn
        std::vector<HeldOp> held;
    };

    // What a surface held its last drawing as, to tell which tiles change.
    struct Kept {
        std::weak_ptr<const void> life;   // of the surface: the entry goes with it
        const void* pixels = nullptr;
        int width = 0, height = 0;
        unsigned revision = 0;
        std::vector<std::uint64_t> hashes;
        std::vector<OpMark> marks;
        SeenRevisions seen;
        bool veiled = false;   // the drawing ended with a colour over all of it
    };

    Kept* find(const Texture* surface) {
        auto found = kept_.find(surface->identity.id());
        return found == kept_.end() ? nullptr : &found->second;
    }

    // What the surface's last drawing kept, when nothing else has touched it since.
    const Kept* untouched(const Texture& surface) {
        const Kept* kept = find(&surface);
        const Image& image = surface.image;
        const bool same = kept && kept->pixels == image.pixels.data() && kept->width == image.width &&
                          kept->height == image.height && kept->revision == surface.revision;
        return same ? kept : nullptr;
    }

    // A plan's comparison with the surface's last drawing, if that still holds.
    PlanBefore before(const Texture& surface) {
        const Kept* kept = untouched(surface);
        return kept ? PlanBefore{&kept->hashes, &kept->marks, &kept->seen} : PlanBefore{};
    }

    // Draws the held quads; with `keep` only the tiles that changed since the surface's last
    // drawing, when nothing else has touched it since.
    void flushHeld(Open& open, bool keep) {
        const bool veiled = !open.held.empty() && isVeil(open.held.back(), open.surface->image);
        if (keep && veiled && veilChanged(open)) drawUnderVeil(open);
        else drawTiles(open, keep);
    }

    void drawTiles(Open& open, bool keep) {
        Image& image = open.surface->image;
        const bool veiled = !open.held.empty() && isVeil(open.held.back(), image, true);
        SeenRevisions seen;
        TilePlan plan = planTiles(open.held, image.width, image.height, keep ? before(*open.surface) : PlanBefore{},
                                  seen, opacity_);
        drawPlan(image, open.held, plan, threads_.get());
        if (plan.anyDirty) {
            std::vector<PixelRect> rects = dirtyRects(plan);
            for (const PixelRect& r : rects) open.area = unite(open.area, r);
            if (!open.changed) open.rects = std::move(rects);
        }
        open.changed = open.changed || plan.anyDirty;
        open.held.clear();
        open.holding = false;
        if (keep) {
            Kept& k = kept_[open.surface->identity.id()];
            k = {open.surface->identity.life(), image.pixels.data(), image.width, image.height, 0,
                 std::move(plan.hashes), std::move(plan.marks), std::move(seen), veiled};
        } else {
            kept_.erase(open.surface->identity.id());
        }
    }

    // A quad of one colour over every pixel of the surface, neither clear nor (unless
    // `evenOpaque`) opaque.
    static bool isVeil(const HeldOp& op, const Image& surface, bool evenOpaque = false) {
        if (op.clear || op.quad.texture || pixel::classify(op.quad.blend) != pixel::BlendMode::Normal) return false;
        if (op.quad.color.a == 0 || (op.quad.color.a == 255 && !evenOpaque)) return false;
        const Quad& q = op.quad;
        const bool straight = (q.corners[0].y == q.corners[1].y && q.corners[0].x == q.corners[3].x &&
                               q.corners[2].y == q.corners[3].y && q.corners[2].x == q.corners[1].x) ||
                              (q.corners[0].x == q.corners[1].x && q.corners[0].y == q.corners[3].y &&
                               q.corners[2].x == q.corners[3].x && q.corners[2].y == q.corners[1].y);
        if (!straight) return false;
        float minX = q.corners[0].x, maxX = minX, minY = q.corners[0].y, maxY = minY;
        for (const Vec2& c : q.corners) {
            minX = std::min(minX, c.x); maxX = std::max(maxX, c.x);
            minY = std::min(minY, c.y); maxY = std::max(maxY, c.y);
        }
        return minX <= 0 && minY <= 0 && maxX >= static_cast<float>(surface.width) &&
               maxY >= static_cast<float>(surface.height);
    }

    // Whether the veil differs from the one the surface's last drawing ended with.
    bool veilChanged(const Open& open) {
        const Kept* kept = find(open.surface);
        return !kept || kept->marks.empty() || kept->marks.back().hash != opHash(open.held.back(), 0);
    }

    // The surface that keeps a fade's scene for a frame of the size of `image`.
    void underTheVeil(const Image& image) {
        if (under_ && under_->image.width == image.width && under_->image.height == image.height) return;
        under_ = std::make_shared<Texture>();
        under_->name = "under the veil";
        under_->image.width = image.width;
        under_->image.height = image.height;
        under_->image.pixels.assign(image.pixels.size(), 0);
    }

    // A fade: the scene under the veil is kept composed on a surface of its own (drawn there
    // by the tiles that changed), and the frame is that copy with the veil blended over it,
    // instead of the whole scene composed again each time the veil darkens or lightens.
    void drawUnderVeil(Open& open) {
        Image& image = open.surface->image;
        underTheVeil(image);
        // A fade's first frame: the frame still shows the scene as last drawn, unveiled, so the
        // copy under the veil starts from it and only what changed since is drawn there.
        if (const Kept* frameKept = untouched(*open.surface); frameKept && !frameKept->veiled) {
            std::copy(image.pixels.begin(), image.pixels.end(), under_->image.pixels.begin());
            Kept seeded = *frameKept;
            seeded.life = under_->identity.life();
            seeded.pixels = under_->image.pixels.data();
            seeded.revision = under_->revision;
            kept_[under_->identity.id()] = std::move(seeded);
        }
        const std::vector<HeldOp> all = std::move(open.held);
        Open scene;
        scene.surface = under_.get();
        scene.held.assign(all.begin(), all.end() - 1);
        drawTiles(scene, true);
        // The veil covers every pixel wholly: each is the one under it blended with its colour.
        const Color4B c = all.back().quad.color;
        const std::uint8_t veil[4] = {c.r, c.g, c.b, c.a};
        auto* out = reinterpret_cast<pixel::Packed*>(image.pixels.data());
        const auto* in = reinterpret_cast<const pixel::Packed*>(under_->image.pixels.data());
        const size_t pixels = static_cast<size_t>(image.width) * image.height;
        if (!threads_) {
            spans::blendSolidRow(out, in, static_cast<int>(pixels), pixel::load(veil));
        } else {
            // In bands of rows, taken in turn by the threads.
            const size_t band = static_cast<size_t>(image.width) * kTileSize;
            std::atomic<size_t> next{0};
            threads_->run([&] {
                for (size_t from; (from = next.fetch_add(band, std::memory_order_relaxed)) < pixels;)
                    spans::blendSolidRow(out + from, in + from, static_cast<int>(std::min(band, pixels - from)),
                                         pixel::load(veil));
            });
        }

        // The frame's notes, as if every op had been drawn on it, for the frames after.
        SeenRevisions seen;
        TilePlan plan = planTiles(all, image.width, image.height, before(*open.surface), seen, opacity_);
        kept_[open.surface->identity.id()] = {open.surface->identity.life(), image.pixels.data(), image.width,
                                              image.height, 0, std::move(plan.hashes), std::move(plan.marks),
                                              std::move(seen), true};
        open.area = {0, 0, image.width, image.height};
        open.rects.clear();   // all of it
        open.changed = true;
        open.holding = false;
    }

    SoftwareRendererDesc desc_;
    std::unique_ptr<DrawThreads> threads_;   // when more than the caller draws
    // The scene under a fade's veil; kept between fades, so that a fade's first frame does
    // not make (and the system zero) a frame's worth of memory again.
    std::shared_ptr<Texture> under_;
    std::vector<Open> open_;
    std::unordered_map<std::uint64_t, Kept> kept_;   // by the surface's identity
    OpacityCache opacity_;
};

} // namespace

std::unique_ptr<Renderer> createSoftwareRenderer(SoftwareRendererDesc desc) {
    return std::make_unique<SoftwareRenderer>(desc);
}

} // namespace kite
