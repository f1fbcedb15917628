// Planning a surface's drawing by tiles, for the software renderer. Internal to engine/draw.
//
// A surface that is cleared and then drawn (the window's frame) has its quads held until
// end(). The plan splits the surface into square tiles and works out which tiles differ
// from the surface's last drawing (a hash of every quad that touches the tile: its place,
// colour, blend and picture with the picture's revision), which part of each such tile the
// quads that changed touch, and, within each tile, which quads lie wholly under a later
// opaque one and need not be drawn at all.
#pragma once

#include "core/renderer.h"
#include "draw/rasterizer.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace kite {

class DrawThreads;

inline constexpr int kTileSize = 64;

// One held call: a quad, or a clear of the whole surface.
struct HeldOp {
    bool clear = false;
    Color4B clearColor;
    Quad quad;
    PixelRect box;   // the pixels it may touch
};

// Which pixels of a picture are opaque, in blocks, worked out once per revision (of a
// picture drawn into, only where its notes say it changed).
class OpacityMap {
public:
    static constexpr int kBlock = 16;
    void update(const Texture& tex);
    bool allOpaque() const { return all_; }
    // Whether every texel in [x0, x1] x [y0, y1] (clamped to the picture) is opaque.
    bool opaque(int x0, int y0, int x1, int y1) const;

private:
    const void* pixels_ = nullptr;
    unsigned revision_ = ~0u;
    int width_ = 0, height_ = 0, blocksX_ = 0, blocksY_ = 0;
    bool all_ = false;
    std::vector<std::uint8_t> blocks_;
};

// Gives the opacity of any picture a plan meets; the renderer keeps one across frames.
class OpacityCache {
public:
    const OpacityMap& of(const Texture& tex);

private:
    struct Entry { std::uint64_t picture; OpacityMap map; };   // by the picture's identity
    std::vector<Entry> entries_;
};

// An op as a plan saw it: its hash and the pixels it may touch.
struct OpMark {
    std::uint64_t hash = 0;
    PixelRect box;
};

struct TilePlan {
    int tilesX = 0, tilesY = 0;
    std::vector<std::uint64_t> hashes;   // per tile, of every op that touches it
    std::vector<bool> dirty;             // per tile: must be drawn
    std::vector<PixelRect> regions;      // per dirty tile: the part of it to draw
    std::vector<int> topOpaque;          // per tile: the last op covering it opaquely, or -1
    std::vector<OpMark> marks;           // the ops in order, for the next plan
    bool anyDirty = false;
};

// The revision of each picture a plan saw, by the picture's identity.
using SeenRevisions = std::unordered_map<std::uint64_t, unsigned>;

// The hash a plan gives an op; `revisionKey` stands for its picture's contents: the
// picture's revision, or 0 where the plan follows the picture's changes by their notes.
std::uint64_t opHash(const HeldOp& op, unsigned revisionKey);

// What a plan is compared with: the last plan of the same surface.
struct PlanBefore {
    const std::vector<std::uint64_t>* hashes = nullptr;   // its tiles' hashes
    const std::vector<OpMark>* marks = nullptr;           // its ops
    const SeenRevisions* seen = nullptr;                  // the pictures' revisions then
};

// Plans `ops` on a surface of `width` x `height`. With the hashes of a last plan of the
// same size, the tiles whose hash is unchanged are left as they are, and of a changed tile
// only the part that the ops gone, come or changed since then touch is drawn (the whole
// tile when the ops that stayed changed their order); else every tile is drawn whole. A
// picture changed since the last plan whose notes say where dirties only the pixels over
// that area.
TilePlan planTiles(const std::vector<HeldOp>& ops, int width, int height, const PlanBefore& before,
                   SeenRevisions& seenNow, OpacityCache& opacity);

// Adds a note of `area` for the picture's current revision, keeping the last few.
void noteChange(Texture& tex, const PixelRect& area);

// Draws the plan's dirty regions of `ops` into `target`, in runs along each row of tiles;
// with `threads`, the rows are shared among them (the pixels are the same either way).
void drawPlan(Image& target, const std::vector<HeldOp>& ops, const TilePlan& plan, DrawThreads* threads = nullptr);

// The plan's dirty regions as rectangles: neighbours of a row of tiles whose regions line
// up are merged, and so are rows of the same span.
std::vector<PixelRect> dirtyRects(const TilePlan& plan);

// The smallest rectangle holding both (either may be empty).
PixelRect unite(const PixelRect& a, const PixelRect& b);

// The pixels a quad may touch (its bounding box with the antialiased rim), clipped.
PixelRect quadBox(const Quad& quad, int width, int height);

} // namespace kite
