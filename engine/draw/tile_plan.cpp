// Tile plans: hashing the held quads per tile, narrowing a changed tile to where the
// quads that changed lie, finding the tiles an opaque quad covers, and drawing the tiles
// that need it in runs.
#include "draw/tile_plan.h"

#include "draw/draw_threads.h"
#include "draw/pixel_math.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstring>
#include <unordered_map>

namespace kite {
namespace {

// Added at each step so that mixing in a zero still changes the hash: h = 0 and v = 0 give this
// constant times the multiplier, not 0.
constexpr std::uint64_t kHashSeed = 0x9E3779B97F4A7C15ull;

// The result depends on order: a then b generally gives another hash than b then a, which lets a
// tile's hash notice two ops changing places. Unsigned overflow simply wraps.
std::uint64_t mix(std::uint64_t h, std::uint64_t v) {
    h ^= v + kHashSeed + (h << 6) + (h >> 2);
    return h * 0xFF51AFD7ED558CCDull;
}

// Takes the exact bits, so the smallest movement of a corner counts, and 0.0 and -0.0 differ
// although they compare equal.
std::uint64_t bitsOf(float f) { return std::bit_cast<std::uint32_t>(f); }

} // namespace

// Folds what decides an op's look into one number, starting from 1 for a clear and 2 for a quad to
// keep the two apart. The texture's revision enters only through `revisionKey`: planTiles passes 0
// when the texture's notes account for the change, so that it need not dirty every tile under the
// quad.
std::uint64_t opHash(const HeldOp& op, unsigned revisionKey) {
    if (op.clear) {
        const Color4B c = op.clearColor;
        return mix(1, (std::uint64_t{c.r} << 24) | (std::uint64_t{c.g} << 16) | (std::uint64_t{c.b} << 8) | c.a);
    }
    const Quad& q = op.quad;
    std::uint64_t h = 2;
    for (int i = 0; i < 4; ++i) {
        h = mix(h, bitsOf(q.corners[i].x) << 32 | bitsOf(q.corners[i].y));
        h = mix(h, bitsOf(q.uv[i].x) << 32 | bitsOf(q.uv[i].y));
    }
    h = mix(h, std::bit_cast<std::uint32_t>(q.color));
    h = mix(h, static_cast<std::uint64_t>(q.blend.src) << 32 | static_cast<std::uint64_t>(q.blend.dst));
    if (q.texture) {
        h = mix(h, q.texture->identity.id());
        // The buffer's address counts too: awaitPixels moves decoded pixels in without raising the
        // revision, and the new address is then what changes the hash.
        h = mix(h, reinterpret_cast<std::uintptr_t>(q.texture->image.pixels.data()));
        h = mix(h, static_cast<std::uint64_t>(q.texture->image.width) << 32 | static_cast<std::uint32_t>(q.texture->image.height));
        h = mix(h, revisionKey);
    }
    return h;
}

namespace {

bool near(float a, float b) { return std::fabs(a - b) < 1e-4f; }

// For an opaque, axis-aligned quad drawn normally: the pixels it wholly covers (a pixel's
// margin inside its edges, so that no antialiased rim pixel is counted). Else empty.
PixelRect opaqueCore(const Quad& q, int width, int height) {
    // Only the quad's own colour is tested for opacity here; planTiles checks the texture's alpha
    // separately, through OpacityMap.
    if (pixel::classify(q.blend) != pixel::BlendMode::Normal || q.color.a != 255) return {};
    const Vec2 o = q.corners[0], e1 = q.corners[1] - o, e2 = q.corners[3] - o;
    // Accepts a quad turned by a quarter as well: either the first edge is horizontal and the
    // other vertical, or the reverse.
    const bool straight = (near(e1.y, 0) && near(e2.x, 0)) || (near(e1.x, 0) && near(e2.y, 0));
    if (!straight) return {};
    float minX = o.x, maxX = o.x, minY = o.y, maxY = o.y;
    for (const Vec2& c : q.corners) {
        // Written as a negation so that NaN fails it too. The bound keeps the casts to int below
        // within range.
        if (!(std::fabs(c.x) < 1e7f && std::fabs(c.y) < 1e7f)) return {};
        minX = std::min(minX, c.x); maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y); maxY = std::max(maxY, c.y);
    }
    // Rounds inwards and then gives up one more pixel: edges at 10.2 and 139.5 leave the pixels 12
    // .. 138. quadBox rounds the other way, because there too large is harmless and here too large
    // would hide ops that still show.
    PixelRect r{static_cast<int>(std::ceil(minX)) + 1, static_cast<int>(std::ceil(minY)) + 1,
                static_cast<int>(std::floor(maxX)) - 1, static_cast<int>(std::floor(maxY)) - 1};
    r.x0 = std::max(r.x0, 0); r.y0 = std::max(r.y0, 0);
    r.x1 = std::min(r.x1, width); r.y1 = std::min(r.y1, height);
    return r.empty() ? PixelRect{} : r;
}

// The texels a quad samples for the pixels of `r` (bilinear neighbours included).
void texelsUnder(const Quad& q, const PixelRect& r, int& tx0, int& ty0, int& tx1, int& ty1) {
    // Each pixel centre is written as o + s * e1 + t * e2 and solved for s and t by Cramer's rule;
    // the same s and t then interpolate the texture coordinates.
    const Vec2 o = q.corners[0], e1 = q.corners[1] - o, e2 = q.corners[3] - o;
    const float det = e1.x * e2.y - e1.y * e2.x;
    const Image& tex = q.texture->image;
    const float x0 = static_cast<float>(r.x0), y0 = static_cast<float>(r.y0);
    const float x1 = static_cast<float>(r.x1), y1 = static_cast<float>(r.y1);
    const float texWidth = static_cast<float>(tex.width), texHeight = static_cast<float>(tex.height);
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    // The mapping is affine, so the outermost pixel centres give the extremes for the whole
    // rectangle.
    for (const Vec2 p : {Vec2{x0 + 0.5f, y0 + 0.5f}, Vec2{x1 - 0.5f, y0 + 0.5f},
                         Vec2{x0 + 0.5f, y1 - 0.5f}, Vec2{x1 - 0.5f, y1 - 0.5f}}) {
        const Vec2 d = p - o;
        const float s = (d.x * e2.y - d.y * e2.x) / det, t = (e1.x * d.y - e1.y * d.x) / det;
        const Vec2 uv = q.uv[0] + (q.uv[1] - q.uv[0]) * s + (q.uv[3] - q.uv[0]) * t;
        // Subtracting half a texel puts texel centres on whole numbers: uv.x = 0.25 in a picture
        // 64 wide gives 15.5, halfway between texels 15 and 16.
        const float x = uv.x * texWidth - 0.5f, y = uv.y * texHeight - 0.5f;
        minX = std::min(minX, x); maxX = std::max(maxX, x);
        minY = std::min(minY, y); maxY = std::max(maxY, y);
    }
    // The bounds are inclusive and may lie outside the picture; OpacityMap::opaque clamps them.
    // The 15.5 above widens to 14 .. 17.
    tx0 = static_cast<int>(std::floor(minX)) - 1; tx1 = static_cast<int>(std::ceil(maxX)) + 1;
    ty0 = static_cast<int>(std::floor(minY)) - 1; ty1 = static_cast<int>(std::ceil(maxY)) + 1;
}

// The texels changed from revision `from` to the current one, if the notes tell it all.
bool changedSince(const Texture& tex, unsigned from, PixelRect& area) {
    // Needs one note for each revision after `from`, in rising order. From 5 to 7, notes 4 and 5
    // are skipped and the areas of 6 and 7 united. If `from` is already current, the answer is
    // true with an empty area.
    area = {};
    unsigned next = from + 1;
    for (const Texture::ChangeNote& n : tex.notes) {
        if (n.revision < next) continue;
        // A gap means that the note for `next` was dropped or never made, so the changed area is
        // unknown.
        if (n.revision != next) return false;
        area = area.empty() ? n.area
                            : PixelRect{std::min(area.x0, n.area.x0), std::min(area.y0, n.area.y0),
                                        std::max(area.x1, n.area.x1), std::max(area.y1, n.area.y1)};
        ++next;
    }
    // Also fails when the revision was raised without a note after the last one, as happens when a
    // picture becomes the placeholder.
    return next == tex.revision + 1;
}

// The surface pixels a quad draws from the texels of `area` (and their neighbours).
PixelRect pixelsOver(const Quad& q, const PixelRect& area, const PixelRect& box) {
    // The reverse of texelsUnder: solves the texture coordinates for s and u, then places those on
    // the surface. Where that cannot be done it falls back to the whole `box`, which redraws more
    // but misses nothing.
    const Image& tex = q.texture->image;
    const Vec2 du = q.uv[1] - q.uv[0], dv = q.uv[3] - q.uv[0];
    const float det = du.x * dv.y - du.y * dv.x;
    // Texture coordinates that span no area, such as one texel stretched over the quad, cannot be
    // inverted; NaN ends up here too.
    if (!(std::fabs(det) > 1e-12f)) return box;
    const Vec2 o = q.corners[0], e1 = q.corners[1] - o, e2 = q.corners[3] - o;
    const float x0 = static_cast<float>(area.x0), y0 = static_cast<float>(area.y0);
    const float x1 = static_cast<float>(area.x1), y1 = static_cast<float>(area.y1);
    const float texWidth = static_cast<float>(tex.width), texHeight = static_cast<float>(tex.height);
    float minX = 1e30f, maxX = -1e30f, minY = 1e30f, maxY = -1e30f;
    // One texel is added on each side because bilinear sampling lets a changed texel show in
    // pixels centred on its neighbours.
    for (const Vec2 t : {Vec2{x0 - 1.0f, y0 - 1.0f}, Vec2{x1 + 1.0f, y0 - 1.0f},
                         Vec2{x0 - 1.0f, y1 + 1.0f}, Vec2{x1 + 1.0f, y1 + 1.0f}}) {
        const Vec2 d = Vec2{t.x / texWidth, t.y / texHeight} - q.uv[0];
        const float s = (d.x * dv.y - d.y * dv.x) / det, u = (du.x * d.y - du.y * d.x) / det;
        const Vec2 p = o + e1 * s + e2 * u;
        minX = std::min(minX, p.x); maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y); maxY = std::max(maxY, p.y);
    }
    if (!(maxX - minX < 1e7f && maxY - minY < 1e7f)) return box;
    // A picture 64 texels wide drawn 128 pixels wide from x = 0, changed in texels 15 .. 31,
    // widens to 14 .. 32, maps to pixels 28 .. 64 and with the margin becomes 26 .. 66. Clipping
    // to `box` keeps the result inside the op's own area.
    const PixelRect r{std::max(box.x0, static_cast<int>(std::floor(minX)) - 2),
                      std::max(box.y0, static_cast<int>(std::floor(minY)) - 2),
                      std::min(box.x1, static_cast<int>(std::ceil(maxX)) + 2),
                      std::min(box.y1, static_cast<int>(std::ceil(maxY)) + 2)};
    return r.empty() ? PixelRect{} : r;
}

// The last column and row are cut to the surface, whose size need not be a multiple of kTileSize.
PixelRect tileRect(int tx, int ty, int width, int height) {
    return {tx * kTileSize, ty * kTileSize, std::min((tx + 1) * kTileSize, width),
            std::min((ty + 1) * kTileSize, height)};
}

PixelRect overlap(const PixelRect& a, const PixelRect& b) {
    const PixelRect r{std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
    return r.empty() ? PixelRect{} : r;
}

// Adds to `boxes` the boxes of the ops in `was` that `now` lacks and of those in `now` that
// `was` lacks: an op in both has the same hash, so the same place, look and picture. False
// when the ops in both come in another order, which changes pixels anywhere they overlap.
bool changedBoxes(const std::vector<OpMark>& was, const std::vector<OpMark>& now, std::vector<PixelRect>& boxes) {
    // Counts rather than flags, because the same op may occur several times and each occurrence
    // must find its own partner.
    std::unordered_map<std::uint64_t, int> left;   // of each hash in `was`, not yet matched
    for (const OpMark& m : was) ++left[m.hash];
    std::vector<std::uint64_t> stayed;
    std::unordered_map<std::uint64_t, int> taken;
    for (const OpMark& m : now) {
        const auto found = left.find(m.hash);
        if (found != left.end() && found->second > 0) {
            --found->second;
            ++taken[m.hash];
            stayed.push_back(m.hash);
        } else {
            boxes.push_back(m.box);
        }
    }
    // `stayed` holds the matched hashes in their new order, and this walk meets them in the old
    // one. Was A B C, now A C D: the boxes of D and B are added and A C agrees. Was A B, now B A:
    // the first comparison fails. `taken` counts exactly the entries of `stayed`, so `next` cannot
    // run past its end.
    size_t next = 0;
    for (const OpMark& m : was) {
        const auto found = taken.find(m.hash);
        if (found != taken.end() && found->second > 0) {
            --found->second;
            if (stayed[next++] != m.hash) return false;
        } else {
            boxes.push_back(m.box);
        }
    }
    return true;
}

// Narrows each dirty tile to the part that the ops changed since the last plan touch.
void narrowRegions(TilePlan& plan, const std::vector<OpMark>& was, std::vector<PixelRect> boxes, int width,
                   int height) {
    // `boxes` comes in holding the areas of changed textures, which the marks cannot show because
    // those ops keep their hash. If the order changed, the partly filled list is dropped and the
    // dirty tiles keep their full regions.
    if (!changedBoxes(was, plan.marks, boxes)) return;
    std::vector<PixelRect> narrowed(plan.regions.size());
    for (const PixelRect& box : boxes) {
        if (box.empty()) continue;
        for (int ty = box.y0 / kTileSize; ty <= (box.y1 - 1) / kTileSize; ++ty)
            for (int tx = box.x0 / kTileSize; tx <= (box.x1 - 1) / kTileSize; ++tx) {
                const size_t t = static_cast<size_t>(ty) * plan.tilesX + tx;
                // Several changes in one tile become one rectangle around them all, so it may
                // include unchanged pixels between them.
                narrowed[t] = unite(narrowed[t], overlap(box, tileRect(tx, ty, width, height)));
            }
    }
    // A dirty tile that no box reaches keeps its whole rectangle, so a change that could not be
    // located is still redrawn.
    for (size_t t = 0; t < plan.regions.size(); ++t)
        if (plan.dirty[t] && !narrowed[t].empty()) plan.regions[t] = narrowed[t];
}

} // namespace

PixelRect unite(const PixelRect& a, const PixelRect& b) {
    // An empty rectangle adds nothing; without these tests its coordinates would stretch the
    // result. narrowRegions relies on this, since its regions start empty.
    if (a.empty()) return b;
    if (b.empty()) return a;
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

// Keeps one flag per block of kBlock by kBlock texels, nonzero when every texel in it has alpha
// 255. A new buffer, a new size or incomplete notes cause a full scan; otherwise only the blocks
// touched are scanned.
void OpacityMap::update(const Texture& tex) {
    const Image& img = tex.image;
    const bool samePicture = pixels_ == img.pixels.data() && width_ == img.width && height_ == img.height;
    if (samePicture && revision_ == tex.revision) return;
    // A picture drawn into (a paint target under the brush): only the blocks its notes say
    // changed are looked at again.
    PixelRect area;
    // changedSince must see the old revision_, so this comes before the assignment below.
    const bool known = samePicture && changedSince(tex, revision_, area);
    revision_ = tex.revision;
    if (!known) {
        pixels_ = img.pixels.data();
        width_ = img.width;
        height_ = img.height;
        // Rounds up, so that a partial block at the right or bottom edge gets a flag of its own.
        blocksX_ = (img.width + kBlock - 1) / kBlock;
        blocksY_ = (img.height + kBlock - 1) / kBlock;
        blocks_.assign(static_cast<size_t>(blocksX_) * blocksY_, 1);
        area = {0, 0, img.width, img.height};
    }
    area = {std::max(area.x0, 0), std::max(area.y0, 0), std::min(area.x1, img.width), std::min(area.y1, img.height)};
    if (!area.empty()) {
        const int bx0 = area.x0 / kBlock, bx1 = (area.x1 - 1) / kBlock;
        const int by0 = area.y0 / kBlock, by1 = (area.y1 - 1) / kBlock;
        const int x1 = std::min((bx1 + 1) * kBlock, img.width);
        // The scan can only clear flags, so each touched block is first set to opaque and then
        // read whole, including texels outside `area`; otherwise a block that has become opaque
        // would stay marked see-through.
        for (int by = by0; by <= by1; ++by)
            std::fill_n(&blocks_[static_cast<size_t>(by) * blocksX_ + bx0], bx1 - bx0 + 1, std::uint8_t{1});
        for (int y = by0 * kBlock; y < std::min((by1 + 1) * kBlock, img.height); ++y) {
            const auto* p = reinterpret_cast<const pixel::Packed*>(img.at(0, y));
            std::uint8_t* row = &blocks_[static_cast<size_t>(y / kBlock) * blocksX_];
            // A block's row is opaque when the AND of its pixels keeps alpha 255; a block
            // already found see-through is not looked at again.
            for (int bx = bx0; bx <= bx1; ++bx) {
                if (!row[bx]) continue;
                const int end = std::min((bx + 1) * kBlock, x1);
                pixel::Packed all = ~pixel::Packed{0};
                for (int x = bx * kBlock; x < end; ++x) all &= p[x];
                // Alpha is the top byte: texels of alpha 255 and 254 leave 254 there, and the
                // block is marked see-through.
                if (all >> 24 != 255) row[bx] = 0;
            }
        }
    }
    // The empty() test is needed because all_of is true for an empty list of blocks.
    all_ = !img.empty() && std::all_of(blocks_.begin(), blocks_.end(), [](std::uint8_t b) { return b != 0; });
}

// Takes inclusive texel bounds. Those outside the picture are clamped to its edge texels. One
// see-through texel anywhere in a touched block gives false, so the answer can be too cautious but
// does not claim opacity wrongly.
bool OpacityMap::opaque(int x0, int y0, int x1, int y1) const {
    if (all_) return true;
    if (width_ <= 0 || height_ <= 0) return false;
    x0 = std::clamp(x0, 0, width_ - 1) / kBlock; x1 = std::clamp(x1, 0, width_ - 1) / kBlock;
    y0 = std::clamp(y0, 0, height_ - 1) / kBlock; y1 = std::clamp(y1, 0, height_ - 1) / kBlock;
    for (int by = y0; by <= y1; ++by)
        for (int bx = x0; bx <= x1; ++bx)
            if (!blocks_[static_cast<size_t>(by) * blocksX_ + bx]) return false;
    return true;
}

// The reference is good only until the next call, which may erase or move entries; planTiles
// finishes with it before asking for another. Entries are found by the texture's identity, and
// update() brings a found one up to date.
const OpacityMap& OpacityCache::of(const Texture& tex) {
    for (Entry& e : entries_)
        if (e.picture == tex.identity.id()) {
            e.map.update(tex);
            return e.map;
        }
    // Pictures come and go with scenes: a small cache, the oldest out first.
    constexpr size_t kKept = 64;
    if (entries_.size() >= kKept) entries_.erase(entries_.begin());
    entries_.push_back({tex.identity.id(), {}});
    entries_.back().map.update(tex);
    return entries_.back().map;
}

// Rounds outwards plus one pixel, to take in an antialiased rim: 10.2 to 20.5 becomes 9 .. 22,
// then clipped to the surface. Huge or NaN corners give an empty box, and an op with an empty box
// is neither planned nor drawn.
PixelRect quadBox(const Quad& q, int width, int height) {
    float minX = q.corners[0].x, maxX = minX, minY = q.corners[0].y, maxY = minY;
    for (const Vec2& c : q.corners) {
        if (!(std::fabs(c.x) <= 1e7f && std::fabs(c.y) <= 1e7f)) return {};
        minX = std::min(minX, c.x); maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y); maxY = std::max(maxY, c.y);
    }
    PixelRect r{static_cast<int>(std::floor(minX)) - 1, static_cast<int>(std::floor(minY)) - 1,
                static_cast<int>(std::ceil(maxX)) + 1, static_cast<int>(std::ceil(maxY)) + 1};
    r.x0 = std::max(r.x0, 0); r.y0 = std::max(r.y0, 0);
    r.x1 = std::min(r.x1, width); r.y1 = std::min(r.y1, height);
    return r.empty() ? PixelRect{} : r;
}

// Call it after raising the revision, and once per revision: the note is stamped with the current
// number, and changedSince skips a second note of the same number. Beyond 16 changes between two
// plans the oldest notes are gone and the picture counts as wholly changed.
void noteChange(Texture& tex, const PixelRect& area) {
    constexpr size_t kKept = 16;
    if (tex.notes.size() >= kKept) tex.notes.erase(tex.notes.begin());
    tex.notes.push_back({tex.revision, area});
}

// Hashes the ops into each tile they reach, in drawing order, and calls a tile dirty when its hash
// differs from the last plan's or a texture changed under it. On the way it records the topmost op
// that hides all below it in a tile; at the end it shrinks the dirty regions. drawPlan and
// dirtyRects work from the result.
TilePlan planTiles(const std::vector<HeldOp>& ops, int width, int height, const PlanBefore& before,
                   SeenRevisions& seenNow, OpacityCache& opacity) {
    TilePlan plan;
    plan.tilesX = (width + kTileSize - 1) / kTileSize;
    plan.tilesY = (height + kTileSize - 1) / kTileSize;
    const size_t tiles = static_cast<size_t>(plan.tilesX) * plan.tilesY;
    plan.hashes.assign(tiles, 0);
    plan.topOpaque.assign(tiles, -1);
    plan.marks.reserve(ops.size());
    std::vector<PixelRect> alsoDirty;
    // before.seen is still read after this, so it must not point to the same map as seenNow.
    seenNow.clear();
    const SeenRevisions* seenBefore = before.hashes ? before.seen : nullptr;
    for (size_t i = 0; i < ops.size(); ++i) {
        const HeldOp& op = ops[i];
        if (op.box.empty()) continue;
        unsigned revisionKey = 0;
        if (const Texture* tex = op.clear ? nullptr : op.quad.texture) {
            seenNow[tex->identity.id()] = tex->revision;
            revisionKey = tex->revision;
            const auto seen = seenBefore ? seenBefore->find(tex->identity.id()) : SeenRevisions::const_iterator{};
            PixelRect area;
            // With an unchanged revision changedSince is not called and `area` stays empty. With a
            // change the notes explain, say from 5 to 7 with notes 6 and 7, the key is 0 and only
            // the pixels over the changed texels are marked. Otherwise the revision goes into the
            // hash and every tile under the op can change.
            if (seenBefore && seen != seenBefore->end() &&
                (seen->second == tex->revision || changedSince(*tex, seen->second, area))) {
                revisionKey = 0;
                if (!area.empty()) alsoDirty.push_back(pixelsOver(op.quad, area, op.box));
            }
        }
        const std::uint64_t h = opHash(op, revisionKey);
        plan.marks.push_back({h, op.box});
        // x1 is exclusive, so the last tile is the one holding x1 - 1; a box ending on a tile's
        // edge must not reach into the next tile.
        const int tx0 = op.box.x0 / kTileSize, tx1 = (op.box.x1 - 1) / kTileSize;
        const int ty0 = op.box.y0 / kTileSize, ty1 = (op.box.y1 - 1) / kTileSize;
        for (int ty = ty0; ty <= ty1; ++ty)
            for (int tx = tx0; tx <= tx1; ++tx) {
                std::uint64_t& tileHash = plan.hashes[static_cast<size_t>(ty) * plan.tilesX + tx];
                tileHash = mix(tileHash, h);
            }

        // Tiles this op paints over opaquely: whatever came before there is hidden.
        PixelRect core = op.clear ? PixelRect{0, 0, width, height} : opaqueCore(op.quad, width, height);
        if (core.empty()) continue;
        if (op.clear && op.clearColor.a != 255) continue;
        // No map is needed for a clear or an untextured quad, whose colour is already known to
        // have alpha 255 here.
        const OpacityMap* map = (op.clear || !op.quad.texture) ? nullptr : &opacity.of(*op.quad.texture);
        for (int ty = core.y0 / kTileSize; ty <= (core.y1 - 1) / kTileSize; ++ty)
            for (int tx = core.x0 / kTileSize; tx <= (core.x1 - 1) / kTileSize; ++tx) {
                const PixelRect t = tileRect(tx, ty, width, height);
                // The tile must lie wholly inside the core, since one uncovered pixel would let
                // earlier ops show.
                if (t.x0 < core.x0 || t.y0 < core.y0 || t.x1 > core.x1 || t.y1 > core.y1) continue;
                if (map && !map->allOpaque()) {
                    int x0, y0, x1, y1;
                    texelsUnder(op.quad, t, x0, y0, x1, y1);
                    if (!map->opaque(x0, y0, x1, y1)) continue;
                }
                // Ops are visited in drawing order, so a later covering op overwrites an earlier
                // one and the highest index stays.
                plan.topOpaque[static_cast<size_t>(ty) * plan.tilesX + tx] = static_cast<int>(i);
            }
    }
    // Everything is dirty unless there are earlier hashes for the same number of tiles to compare
    // with.
    plan.dirty.assign(tiles, true);
    const bool compared = before.hashes && before.hashes->size() == tiles;
    if (compared) {
        for (size_t t = 0; t < tiles; ++t) plan.dirty[t] = plan.hashes[t] != (*before.hashes)[t];
        for (const PixelRect& r : alsoDirty) {
            // Empty rectangles must be skipped: with zeros for bounds, (0 - 1) / kTileSize
            // truncates to 0 and the loops would mark the first tile dirty.
            if (r.empty()) continue;
            for (int ty = r.y0 / kTileSize; ty <= (r.y1 - 1) / kTileSize; ++ty)
                for (int tx = r.x0 / kTileSize; tx <= (r.x1 - 1) / kTileSize; ++tx)
                    plan.dirty[static_cast<size_t>(ty) * plan.tilesX + tx] = true;
        }
    }
    plan.regions.assign(tiles, PixelRect{});
    for (int ty = 0; ty < plan.tilesY; ++ty)
        for (int tx = 0; tx < plan.tilesX; ++tx) {
            const size_t t = static_cast<size_t>(ty) * plan.tilesX + tx;
            if (plan.dirty[t]) plan.regions[t] = tileRect(tx, ty, width, height);
        }
    plan.anyDirty = std::find(plan.dirty.begin(), plan.dirty.end(), true) != plan.dirty.end();
    // Without a comparison each tile is new and must be drawn whole, so there is nothing to
    // narrow.
    if (plan.anyDirty && compared && before.marks) narrowRegions(plan, *before.marks, std::move(alsoDirty), width, height);
    return plan;
}

namespace {

// One row of tiles: each op that reaches it, drawn over the runs of its dirty tiles.
void drawTileRow(Image& target, const std::vector<HeldOp>& ops, const TilePlan& plan, int ty) {
    const size_t rowStart = static_cast<size_t>(ty) * plan.tilesX;
    const int y0 = ty * kTileSize, y1 = std::min(y0 + kTileSize, target.height);
    const auto region = [&](int x) { return plan.regions[rowStart + static_cast<size_t>(x)]; };
    // Ops go in list order within the row, because each one blends over what those before it left.
    for (size_t i = 0; i < ops.size(); ++i) {
        const HeldOp& op = ops[i];
        if (op.box.empty() || op.box.y1 <= y0 || op.box.y0 >= y1) continue;
        const int tx0 = op.box.x0 / kTileSize, tx1 = (op.box.x1 - 1) / kTileSize;
        const auto needs = [&](int x) {
            const size_t t = rowStart + static_cast<size_t>(x);
            // The op in topOpaque is itself drawn, hence <=; only those before it are skipped as
            // hidden.
            return plan.dirty[t] && plan.topOpaque[t] <= static_cast<int>(i) && !overlap(op.box, region(x)).empty();
        };
        // Runs of neighbouring tiles whose regions line up, each drawn clipped at once.
        for (int tx = tx0; tx <= tx1;) {
            if (!needs(tx)) { ++tx; continue; }
            PixelRect run = region(tx);
            int end = tx + 1;
            // Regions join only when they touch and have the same top and bottom, so the run stays
            // an exact rectangle: 0 .. 64 and 64 .. 128 of equal height become 0 .. 128.
            while (end <= tx1 && needs(end) && region(end).x0 == run.x1 && region(end).y0 == run.y0 &&
                   region(end).y1 == run.y1)
                run.x1 = region(end++).x1;
            const PixelRect clip = overlap(op.box, run);
            if (op.clear) fillRect(target, clip, op.clearColor);
            else rasterizeQuad(target, op.quad, clip);
            tx = end;
        }
    }
}

} // namespace

// Draws only inside the dirty regions, so `target` must still hold the pixels of the plan this one
// was compared with.
void drawPlan(Image& target, const std::vector<HeldOp>& ops, const TilePlan& plan, DrawThreads* threads) {
    if (!plan.anyDirty) return;
    std::vector<int> rows;
    for (int ty = 0; ty < plan.tilesY; ++ty) {
        const auto first = plan.dirty.begin() + static_cast<std::ptrdiff_t>(ty) * plan.tilesX;
        if (std::find(first, first + plan.tilesX, true) != first + plan.tilesX) rows.push_back(ty);
    }
    // A single row cannot be shared out, so it is drawn on the calling thread, as is everything
    // when there are fewer than two threads.
    if (!threads || threads->count() < 2 || rows.size() < 2) {
        for (int ty : rows) drawTileRow(target, ops, plan, ty);
        return;
    }
    // Rows of tiles touch no pixel of one another: whoever takes a row draws it whole.
    std::atomic<size_t> next{0};
    // The function given to run() uses `next` and `rows` by reference, so every call of it must
    // have ended before this function returns.
    threads->run([&] {
        // fetch_add hands each index to one caller. Relaxed order is enough, as the counter only
        // shares out work and the plan and ops are just read. With 3 rows, a caller that gets 3 or
        // more stops.
        for (size_t k; (k = next.fetch_add(1, std::memory_order_relaxed)) < rows.size();)
            drawTileRow(target, ops, plan, rows[k]);
    });
}

// Covers the dirty regions with fewer rectangles, joining first along a row of tiles and then
// downwards, and only where the union is exactly a rectangle.
std::vector<PixelRect> dirtyRects(const TilePlan& plan) {
    std::vector<PixelRect> rects;
    for (int ty = 0; ty < plan.tilesY; ++ty) {
        const size_t rowFirst = rects.size();
        for (int tx = 0; tx < plan.tilesX; ++tx) {
            const size_t t = static_cast<size_t>(ty) * plan.tilesX + tx;
            if (!plan.dirty[t]) continue;
            const PixelRect& r = plan.regions[t];
            // Only a rectangle of this same row may be extended sideways.
            PixelRect* last = rects.size() > rowFirst ? &rects.back() : nullptr;
            if (last && last->x1 == r.x0 && last->y0 == r.y0 && last->y1 == r.y1) last->x1 = r.x1;
            else rects.push_back(r);
        }
        // One of the same span that an earlier one ends where it starts extends that one.
        for (size_t k = rowFirst; k < rects.size();) {
            const PixelRect r = rects[k];
            const auto earlier = rects.begin() + static_cast<std::ptrdiff_t>(rowFirst);
            const auto above = std::find_if(rects.begin(), earlier, [&](const PixelRect& a) {
                return a.x0 == r.x0 && a.x1 == r.x1 && a.y1 == r.y0;
            });
            if (above == earlier) {
                ++k;
                continue;
            }
            // Done before the erase; `above` lies before position k, so erasing there does not
            // disturb it. k stays put because the next rectangle moves into its place. Spans 0 ..
            // 64 at y 0 .. 64 and 64 .. 128 end as one, 0 .. 64 by 0 .. 128.
            above->y1 = r.y1;
            rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(k));
        }
    }
    return rects;
}

} // namespace kite
