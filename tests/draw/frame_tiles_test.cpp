// Frames drawn by tiles: a renderer that redraws only the changed tiles of a cleared
// surface, skips what opaque quads hide and keeps the scene under a fade's veil composed,
// must leave exactly the pixels that drawing every quad straight into the surface gives,
// frame after frame.
#include "core/renderer.h"
#include "draw/rasterizer.h"
#include "fixtures/draw_test_util.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <new>
#include <vector>

namespace kite {
namespace {

using testing::Rgba;
using testing::makeImage;
using testing::makeTexture;

// Not a whole number of tiles either way, so the last row and column of tiles are partial.
constexpr int kWidth = 200, kHeight = 150;

Quad placed(const Texture* tex, float cx, float cy, float w, float h, float degrees = 0) {
    const float r = degrees * 3.14159265f / 180, c = std::cos(r), s = std::sin(r);
    const auto at = [&](float x, float y) { return Vec2{cx + x * c - y * s, cy + x * s + y * c}; };
    Quad q;
    q.texture = tex;
    q.corners[0] = at(-w / 2, h / 2);
    q.corners[1] = at(w / 2, h / 2);
    q.corners[2] = at(w / 2, -h / 2);
    q.corners[3] = at(-w / 2, -h / 2);
    return q;
}

struct Pictures {
    std::shared_ptr<Texture> background = makeTexture(testing::gradientImage(100, 75, 2), "background");
    // Opaque in its middle, fading to nothing at its rim.
    std::shared_ptr<Texture> badge = makeTexture(makeImage(40, 40, [](int x, int y) {
        const int rim = std::min({x, y, 39 - x, 39 - y});
        const int a = std::min(255, rim * 40);
        return Rgba{a * 200 / 255, a * 50 / 255, a * 90 / 255, a};
    }), "badge");
    // Stands for a paint target: opaque until a hole is erased into it.
    std::shared_ptr<Texture> snapshot = makeTexture(makeImage(kWidth, kHeight, [](int x, int y) {
        return Rgba{(x * 3) % 256, 90, (y * 5) % 256, 255};
    }), "snapshot");
};

// One frame: a clear and the quads of a small scene whose parts move with `step`.
std::vector<Quad> sceneAt(const Pictures& p, int step) {
    std::vector<Quad> quads;
    quads.push_back(placed(p.background.get(), 100, 75, 200, 150));   // stretched, opaque
    const float t = static_cast<float>(step);
    Quad badge = placed(p.badge.get(), 40.0f + t * 7.3f, 60, 48, 48);
    quads.push_back(badge);
    quads.push_back(placed(p.badge.get(), 150, 100, 50, 30, t * 11.0f));   // turning
    Quad faded = placed(p.badge.get(), 120, 30, 40, 40);
    faded.color = {static_cast<std::uint8_t>(step * 20), 0, 0, static_cast<std::uint8_t>(step * 20)};
    quads.push_back(faded);
    if (step >= 2) quads.push_back(placed(p.snapshot.get(), 100.5f, 75.25f, 200 * 0.8f, 150 * 0.8f));
    Quad glow = placed(nullptr, 30, 120 - t, 12, 12, 45);
    glow.color = {40, 40, 10, 40};
    glow.blend = BlendFunc::additive();
    quads.push_back(glow);
    if (step == 1) {
        // Opaque, its left edge a fraction of a pixel inside a tile's first column.
        Quad wall = placed(nullptr, (64.4f + 200) / 2, 75, 200 - 64.4f, 150);
        wall.color = {10, 200, 10, 255};
        quads.push_back(wall);
    }
    if (step == 4) quads.push_back(placed(p.background.get(), 100, 75, 200, 150));   // covers it all
    return quads;
}

Image drawnStraight(const std::vector<Quad>& quads) {
    Image img = testing::solidImage(kWidth, kHeight, {0, 0, 0, 0});
    fillImage(img, {0, 0, 0, 255});
    for (const Quad& q : quads) rasterizeQuad(img, q);
    return img;
}

// The frames of a small scene through moves, stamps and a fade, drawn by the renderer with
// `threads` sharing each frame's tiles.
void expectEveryFrameAsDrawnStraight(int threads) {
    Pictures p;
    auto renderer = createSoftwareRenderer({.drawThreads = threads});
    Texture frame;
    frame.image = testing::solidImage(kWidth, kHeight, {0, 0, 0, 0});
    // Each step: what the scene shows, and what changes before it is drawn.
    const struct {
        const char* what;
        int step;
        std::function<void(Pictures&)> change;
        std::uint8_t veil = 0;   // a fade's black veil over everything, of this alpha
    } steps[] = {
        {"first frame", 0, nullptr},
        {"nothing changed", 0, nullptr},
        {"the badge moves, the turning quad turns, the glow rises", 1, nullptr},
        {"the snapshot covers most of it", 2, nullptr},
        {"nothing changed under the snapshot", 2, nullptr},
        {"a hole erased in the snapshot shows what lies under it",
         2, [](Pictures& pictures) {
             for (int y = 60; y < 80; ++y)
                 for (int x = 70; x < 110; ++x) std::fill_n(pictures.snapshot->image.at(x, y), 4, std::uint8_t{0});
             ++pictures.snapshot->revision;
         }},
        {"parts move under the snapshot", 3, nullptr},
        {"brush stamps erased through the renderer redraw only what lies under them",
         3, [&renderer](Pictures& pictures) {
             renderer->begin(*pictures.snapshot);
             for (int i = 0; i < 5; ++i) {
                 const float at = static_cast<float>(i);
                 Quad stamp = placed(pictures.badge.get(), 30.0f + at * 9, 100.0f - at * 3, 14, 14);
                 stamp.blend = {BlendFactor::Zero, BlendFactor::OneMinusSrcColor};
                 renderer->drawQuad(stamp);
             }
             renderer->end();
         }},
        {"nothing changed after the stamps", 3, nullptr},
        {"a fade's veil comes over the scene", 3, nullptr, 60},
        {"the veil darkens", 3, nullptr, 140},
        {"parts move under the veil", 2, nullptr, 200},
        {"nothing changed under the veil", 2, nullptr, 200},
        {"the veil is opaque at the fade's turn", 0, nullptr, 255},
        {"the veil lightens over another scene", 0, nullptr, 90},
        {"parts move under the lighter veil", 1, nullptr, 40},
        {"the veil lifts", 0, nullptr},
        {"an opaque quad covers everything", 4, nullptr},
        {"back to the start", 0, nullptr},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        if (s.change) s.change(p);
        std::vector<Quad> quads = sceneAt(p, s.step);
        if (s.veil) {
            Quad veil = placed(nullptr, kWidth / 2.0f, kHeight / 2.0f, kWidth, kHeight);
            veil.color = {0, 0, 0, s.veil};
            quads.push_back(veil);
        }
        const unsigned before = frame.revision;
        const Image previous = frame.image;
        renderer->begin(frame);
        renderer->clear({0, 0, 0, 255});
        for (const Quad& q : quads) renderer->drawQuad(q);
        renderer->end();
        EXPECT_EQ(frame.image.pixels, drawnStraight(quads).pixels);
        const bool unchanged = std::string(s.what).starts_with("nothing changed");
        EXPECT_EQ(frame.revision == before, unchanged) << "the revision moves only when pixels change";
        // Every pixel that changed lies in the rectangles the frame says changed.
        if (frame.revision == before + 1 && !frame.changed.empty())
            for (int y = 0; y < kHeight; ++y)
                for (int x = 0; x < kWidth; ++x) {
                    if (std::equal(previous.at(x, y), previous.at(x, y) + 4, frame.image.at(x, y))) continue;
                    const bool listed = std::any_of(frame.changed.begin(), frame.changed.end(), [&](const PixelRect& r) {
                        return x >= r.x0 && x < r.x1 && y >= r.y0 && y < r.y1;
                    });
                    ASSERT_TRUE(listed) << x << "," << y << " changed outside the changed rectangles";
                }
    }
}

TEST(FrameTiles, EveryFrameMatchesDrawingEveryQuad) {
    // The window shares a frame's rows of tiles among threads: the pixels must not depend on
    // who drew which row (three threads on three rows of tiles, two sharing them unevenly).
    for (const int threads : {1, 2, 3}) {
        SCOPED_TRACE(::testing::Message() << threads << " drawing threads");
        expectEveryFrameAsDrawnStraight(threads);
    }
}

// A small sprite that moves a little: only the pixels around its two places are drawn and
// shown again, not the whole tiles it lies in.
TEST(FrameTiles, ASmallMoveRedrawsOnlyWhereTheSpriteWasAndIs) {
    Pictures p;
    auto renderer = createSoftwareRenderer();
    Texture frame;
    frame.image = testing::solidImage(kWidth, kHeight, {0, 0, 0, 0});
    for (float x : {100.0f, 103.0f}) {
        const std::vector<Quad> quads = {placed(p.background.get(), 100, 75, 200, 150),
                                         placed(p.badge.get(), x, 75, 20, 20), placed(p.badge.get(), 30, 30, 20, 20)};
        renderer->begin(frame);
        renderer->clear({0, 0, 0, 255});
        for (const Quad& q : quads) renderer->drawQuad(q);
        renderer->end();
        ASSERT_EQ(frame.image.pixels, drawnStraight(quads).pixels);
    }
    ASSERT_FALSE(frame.changed.empty());
    for (const PixelRect& r : frame.changed) {
        // The badge's box at both places, with its antialiased rim: 89..114 by 64..86.
        EXPECT_GE(r.x0, 88); EXPECT_LE(r.x1, 115);
        EXPECT_GE(r.y0, 63); EXPECT_LE(r.y1, 87);
    }
}

// Quads that stay but change their order change pixels wherever they overlap, not only
// where the quads that moved lie.
TEST(FrameTiles, QuadsThatChangeTheirOrderAreRedrawn) {
    Pictures p;
    Quad a = placed(p.badge.get(), 95, 40, 40, 40), b = placed(p.badge.get(), 110, 45, 40, 40);
    b.color = {0, 120, 0, 160};
    // In the badges' tile but away from where they overlap.
    const auto mover = [&](float x) { return placed(p.badge.get(), x, 15, 6, 6); };
    const Quad background = placed(p.background.get(), 100, 75, 200, 150);
    const struct { const char* what; std::vector<Quad> before, after; } cases[] = {
        {"two badges swap their order while a small sprite moves",
         {background, a, b, mover(120)}, {background, b, a, mover(122)}},
        {"a badge is drawn again on top while a small sprite moves",
         {background, a, b, mover(120)}, {background, a, b, a, mover(122)}},
        {"the first of a badge's two drawings goes while a small sprite moves",
         {background, a, b, a, mover(120)}, {background, b, a, mover(122)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto renderer = createSoftwareRenderer();
        Texture frame;
        frame.image = testing::solidImage(kWidth, kHeight, {0, 0, 0, 0});
        for (const std::vector<Quad>* quads : {&c.before, &c.after}) {
            renderer->begin(frame);
            renderer->clear({0, 0, 0, 255});
            for (const Quad& q : *quads) renderer->drawQuad(q);
            renderer->end();
            EXPECT_EQ(frame.image.pixels, drawnStraight(*quads).pixels);
        }
    }
}

// Quads that change no pixel (an invisible sprite that pulses or animates, one shrunk to
// nothing) must not make the frame count as changed when they move, or a still scene never
// rests; quads that do change pixels, however faintly, still redraw their tiles.
TEST(FrameTiles, QuadsThatDrawNothingChangeNoTile) {
    Pictures p;
    const auto invisible = [](Quad q) { q.color = {0, 0, 0, 0}; return q; };
    const auto blended = [](Quad q, BlendFunc b) { q.blend = b; return q; };
    // Each case: the quad in the first frame and in the second, and whether the second differs.
    const struct { const char* what; std::function<Quad(float)> quad; bool changes; } cases[] = {
        {"an invisible sprite moves and grows",
         [&](float i) { return invisible(placed(p.badge.get(), 60.0f + i * 9, 70, 40.0f + i * 6, 40.0f + i * 6)); }, false},
        {"an invisible sprite shows another picture",
         [&](float i) { return invisible(placed(i != 0.0f ? p.snapshot.get() : p.badge.get(), 60, 70, 40, 40)); }, false},
        {"an invisible eraser stamp moves",
         [&](float i) {
             return invisible(blended(placed(p.badge.get(), 60.0f + i * 30, 70, 30, 30),
                                      {BlendFactor::Zero, BlendFactor::OneMinusSrcColor}));
         }, false},
        {"an invisible glow moves",
         [&](float i) { return invisible(blended(placed(nullptr, 30, 40.0f + i * 50, 20, 20), BlendFunc::additive())); },
         false},
        {"a sprite shrunk to nothing moves", [&](float i) { return placed(p.badge.get(), 60.0f + i * 70, 70, 0, 0); },
         false},
        {"a transparent quad whose blend keeps nothing of what lies under it",
         [&](float i) {
             return invisible(blended(placed(nullptr, 60.0f + i * 70, 70, 30, 30), {BlendFactor::One, BlendFactor::Zero}));
         }, true},
        {"a faint sprite moves",
         [&](float i) {
             Quad q = placed(p.badge.get(), 60.0f + i * 70, 70, 40, 40);
             q.color = {0, 0, 0, 1};
             return q;
         }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto renderer = createSoftwareRenderer();
        Texture frame;
        frame.image = testing::solidImage(kWidth, kHeight, {0, 0, 0, 0});
        unsigned drawnFirst = 0;
        for (int i = 0; i < 2; ++i) {
            const std::vector<Quad> quads = {placed(p.background.get(), 100, 75, 200, 150), c.quad(static_cast<float>(i))};
            renderer->begin(frame);
            renderer->clear({0, 0, 0, 255});
            for (const Quad& q : quads) renderer->drawQuad(q);
            renderer->end();
            EXPECT_EQ(frame.image.pixels, drawnStraight(quads).pixels);
            if (i == 0) drawnFirst = frame.revision;
        }
        EXPECT_EQ(frame.revision != drawnFirst, c.changes);
    }
}

// Drawn straight into a picture (a stroke into a paint target), a quad that changes no
// pixel leaves the picture's revision alone, so nothing showing it is drawn again.
TEST(FrameTiles, AnInvisibleStampLeavesATargetAsItIs) {
    Pictures p;
    auto renderer = createSoftwareRenderer();
    const unsigned before = p.snapshot->revision;
    Quad stamp = placed(p.badge.get(), 50, 50, 14, 14);
    stamp.blend = {BlendFactor::Zero, BlendFactor::OneMinusSrcColor};
    stamp.color = {0, 0, 0, 0};
    renderer->begin(*p.snapshot);
    renderer->drawQuad(stamp);
    renderer->end();
    EXPECT_EQ(p.snapshot->revision, before);
    stamp.color = {255, 255, 255, 255};
    renderer->begin(*p.snapshot);
    renderer->drawQuad(stamp);
    renderer->end();
    EXPECT_EQ(p.snapshot->revision, before + 1);
}

// Holes stamped one after another into an opaque paint target that covers the scene: each
// shows what lies under it in the next frame, though the target was wholly opaque before.
TEST(FrameTiles, HolesStampedIntoAnOpaqueTargetShowWhatLiesUnder) {
    Pictures p;
    auto renderer = createSoftwareRenderer();
    Texture frame;
    frame.image = testing::solidImage(kWidth, kHeight, {0, 0, 0, 0});
    const std::vector<Quad> quads = {placed(p.background.get(), 100, 75, 200, 150),
                                     placed(p.snapshot.get(), 100, 75, 200, 150)};
    for (const Vec2 hole : {Vec2{-1, -1}, Vec2{150, 40}, Vec2{30, 110}, Vec2{100, 75}}) {
        SCOPED_TRACE(::testing::Message() << "hole at " << hole.x << "," << hole.y);
        if (hole.x >= 0) {
            Quad stamp = placed(nullptr, hole.x, hole.y, 12, 12);
            stamp.blend = {BlendFactor::Zero, BlendFactor::OneMinusSrcAlpha};
            renderer->begin(*p.snapshot);
            renderer->drawQuad(stamp);
            renderer->end();
        }
        renderer->begin(frame);
        renderer->clear({0, 0, 0, 255});
        for (const Quad& q : quads) renderer->drawQuad(q);
        renderer->end();
        ASSERT_EQ(frame.image.pixels, drawnStraight(quads).pixels);
    }
}

TEST(FrameTiles, ASurfaceTouchedElsewhereIsDrawnWhole) {
    Pictures p;
    auto renderer = createSoftwareRenderer();
    Texture frame;
    frame.image = testing::solidImage(kWidth, kHeight, {0, 0, 0, 0});
    const std::vector<Quad> quads = sceneAt(p, 1);
    for (int i = 0; i < 2; ++i) {
        renderer->begin(frame);
        renderer->clear({0, 0, 0, 255});
        for (const Quad& q : quads) renderer->drawQuad(q);
        renderer->end();
        // Someone else writes into the frame between two drawings and says so.
        std::fill_n(frame.image.at(190, 140), 4, std::uint8_t{77});
        ++frame.revision;
    }
    renderer->begin(frame);
    renderer->clear({0, 0, 0, 255});
    for (const Quad& q : quads) renderer->drawQuad(q);
    renderer->end();
    EXPECT_EQ(frame.image.pixels, drawnStraight(quads).pixels);
}

TEST(FrameTiles, ATargetDrawnWhileAFrameIsHeldIsSeenAsItWasThen) {
    Pictures p;
    auto renderer = createSoftwareRenderer();
    Texture frame, target;
    frame.image = testing::solidImage(kWidth, kHeight, {0, 0, 0, 0});
    target.image = testing::solidImage(40, 40, {0, 0, 255, 255});
    const Quad shown = placed(&target, 100, 75, 40, 40);
    renderer->begin(frame);
    renderer->clear({0, 0, 0, 255});
    renderer->drawQuad(shown);                     // blue, as the target is now
    renderer->begin(target);
    renderer->clear({255, 0, 0, 255});             // red from now on
    renderer->end();
    renderer->end();
    EXPECT_EQ(testing::pixelAt(frame.image, 100, 75), (Rgba{0, 0, 255, 255}));
}

TEST(FrameTiles, APictureMadeWhereAFreedOneLivedIsDrawnWithItsOwnPixels) {
    auto renderer = createSoftwareRenderer();
    Texture frame;
    frame.image = testing::solidImage(kWidth, kHeight, {0, 0, 0, 0});
    const auto drawFrame = [&](const Texture* picture) {
        renderer->begin(frame);
        renderer->clear({0, 0, 0, 255});
        renderer->drawQuad(placed(picture, 100, 75, 40, 40));
        renderer->end();
        return testing::pixelAt(frame.image, 100, 75);
    };
    // The new picture takes the freed one's address, name, size, revision and even its
    // pixel buffer: only its identity tells it apart.
    alignas(Texture) unsigned char place[sizeof(Texture)];
    auto* red = new (place) Texture;
    red->image = testing::solidImage(40, 40, {255, 0, 0, 255});
    ASSERT_EQ(drawFrame(red), (Rgba{255, 0, 0, 255}));
    Image pixels = std::move(red->image);
    std::destroy_at(red);
    auto* green = new (place) Texture;
    green->image = std::move(pixels);
    std::fill(green->image.pixels.begin(), green->image.pixels.end(), std::uint8_t{0});
    for (size_t i = 1; i < green->image.pixels.size(); i += 2) green->image.pixels[i] = 255;   // G and A
    EXPECT_EQ(drawFrame(green), (Rgba{0, 255, 0, 255}));
    std::destroy_at(green);
}

} // namespace
} // namespace kite
