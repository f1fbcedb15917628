// The software renderer. A surface whose drawing starts with a clear (the window's frame)
// is drawn anew each time, so its quads are held until end() and drawn by tiles: only the
// tiles that changed since its last drawing (and of each only the part where its quads
// changed), and in each tile nothing that a later opaque quad hides; a quad that changes
// no pixel (an invisible sprite) is dropped at once. Any other drawing (strokes into a
// render target) goes straight to the pixels. Surfaces nest (a render target drawn inside
// a frame).
#include "core/renderer.h"

#include "draw/rasterizer.h"
#include "draw/tile_plan.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace kite {
namespace {

class SoftwareRenderer final : public Renderer {
public:
    explicit SoftwareRenderer(SoftwareRendererDesc desc) : desc_(desc) {}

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
    };

    Kept* find(const Texture* surface) {
        auto found = kept_.find(surface->identity.id());
        return found == kept_.end() ? nullptr : &found->second;
    }

    // Draws the held quads; with `keep` only the tiles that changed since the surface's last
    // drawing, when nothing else has touched it since.
    void flushHeld(Open& open, bool keep) {
        Image& image = open.surface->image;
        const Kept* kept = find(open.surface);
        const bool same = keep && kept && kept->pixels == image.pixels.data() && kept->width == image.width &&
                          kept->height == image.height && kept->revision == open.surface->revision;
        SeenRevisions seen;
        const PlanBefore before = same ? PlanBefore{&kept->hashes, &kept->marks, &kept->seen} : PlanBefore{};
        TilePlan plan = planTiles(open.held, image.width, image.height, before, seen, opacity_);
        drawPlan(image, open.held, plan);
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
                 std::move(plan.hashes), std::move(plan.marks), std::move(seen)};
        } else {
            kept_.erase(open.surface->identity.id());
        }
    }

    SoftwareRendererDesc desc_;
    std::vector<Open> open_;
    std::unordered_map<std::uint64_t, Kept> kept_;   // by the surface's identity
    OpacityCache opacity_;
};

} // namespace

std::unique_ptr<Renderer> createSoftwareRenderer(SoftwareRendererDesc desc) {
    return std::make_unique<SoftwareRenderer>(desc);
}

} // namespace kite
