// Paint targets: a snapshot drawn into a target matches the nodes drawn directly, the
// erasing brush clears the target only where it is opaque, and a stroke across the
// target reveals the picture beneath along its path only.
#include "core/sprite.h"
#include "draw/render_target.h"
#include "fixtures/draw_engine.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kite {
namespace {

using testing::Rgba;
using testing::pixelAt;

const BlendFunc kEraser{BlendFactor::Zero, BlendFactor::OneMinusSrcColor};
const Rgba kTransparent{0, 0, 0, 0};

// A white disc of the given radius, hard-edged, premultiplied.
std::shared_ptr<Texture> brushTexture(int radius) {
    const int size = radius * 2;
    const float r = static_cast<float>(radius);
    return testing::makeTexture(testing::makeImage(size, size, [r](int x, int y) {
        const float dx = static_cast<float>(x) + 0.5f - r, dy = static_cast<float>(y) + 0.5f - r;
        return std::sqrt(dx * dx + dy * dy) <= r - 0.5f ? Rgba{255, 255, 255, 255} : Rgba{0, 0, 0, 0};
    }), "brush");
}

std::unique_ptr<Sprite> solid(int w, int h, Rgba c) {
    return Sprite::createWithTexture(testing::makeTexture(testing::solidImage(w, h, c)));
}

// Stamps like the game's painting: one stamp per unit from `from` towards `to`.
void stroke(RenderTarget& target, Sprite& brush, Vec2 from, Vec2 to) {
    auto stamp = Sprite::createWithTexture(brush.texture());
    stamp->setBlend(brush.blend());
    const float d = from.distance(to);
    target.begin();
    for (int i = 0; static_cast<float>(i) < d; ++i) {
        stamp->setPosition(from + (to - from) * (static_cast<float>(i) / d));
        target.drawNode(*stamp);
    }
    target.end();
}

class PaintTarget : public testing::EngineTest {};

TEST_F(PaintTarget, ErasingStampClearsWhereTheBrushIsOpaqueOnly) {
    start({40, 40});
    auto target = RenderTarget::create(40, 40);
    target->clear({10, 200, 30, 255});
    auto brush = Sprite::createWithTexture(brushTexture(5));
    brush->setBlend(kEraser);
    brush->setPosition(20, 20);
    const unsigned before = target->texture()->revision;
    target->begin();
    target->drawNode(*brush);
    target->end();
    EXPECT_GT(target->texture()->revision, before);

    const Image& px = target->pixels();
    EXPECT_EQ(pixelAt(px, 20, 20), kTransparent);   // the disc's middle (rows run down)
    EXPECT_EQ(pixelAt(px, 17, 22), kTransparent);
    EXPECT_EQ(pixelAt(px, 14, 20), (Rgba{10, 200, 30, 255}));   // just outside the disc
    EXPECT_EQ(pixelAt(px, 20, 26), (Rgba{10, 200, 30, 255}));
    EXPECT_EQ(pixelAt(px, 2, 2), (Rgba{10, 200, 30, 255}));
}

TEST_F(PaintTarget, OutsideBeginAndEndNothingIsDrawn) {
    start({20, 20});
    auto target = RenderTarget::create(20, 20);
    auto node = solid(20, 20, {255, 0, 0, 255});
    node->setPosition(10, 10);
    target->drawNode(*node);
    target->end();
    EXPECT_EQ(pixelAt(target->pixels(), 10, 10), kTransparent);
}

// Nodes of a small scene: an opaque background and pictures turned, flipped, tinted.
struct Snapshot {
    std::vector<Sprite*> nodes;
};

Snapshot buildScene(Node& layer) {
    Snapshot s;
    Sprite* bg = layer.addChild(Sprite::createWithTexture(testing::makeTexture(testing::gradientImage(48, 32, 5))));
    bg->setPosition(24, 16);
    Sprite* turned = layer.addChild(solid(10, 6, {200, 40, 40, 255}));
    turned->setPosition(15.3f, 20.6f);
    turned->setRotation(33);
    turned->setScale(1.4f, 0.8f);
    Sprite* flipped = layer.addChild(Sprite::createWithTexture(testing::makeTexture(testing::gradientImage(8, 8, 30))));
    flipped->setPosition(34.5f, 10.25f);
    flipped->setFlippedX(true);
    flipped->setOpacity(160);
    Sprite* dimmer = layer.addChild(solid(12, 12, {255, 255, 255, 255}));
    dimmer->setPosition(38, 24);
    dimmer->setColor({0, 0, 0});
    dimmer->setOpacity(100);
    s.nodes = {bg, turned, flipped, dimmer};
    return s;
}

TEST_F(PaintTarget, SnapshotShownOnTheLayerEqualsTheNodesDrawnDirectly) {
    EngineLoop& engine = start({48, 32});
    auto scene = Scene::create("Snap");
    Layer* layer = scene->addChild(Layer::create());
    Snapshot snap = buildScene(*layer);
    engine.runWithScene(std::move(scene));
    const Image direct = engine.drawFrame().image;

    RenderTarget* target = layer->addChild(RenderTarget::create(48, 32), 3);
    target->setPosition(24, 16);
    target->clear({0, 0, 0, 0});
    target->begin();
    for (Sprite* node : snap.nodes) target->drawNode(*node);
    target->end();
    for (Sprite* node : snap.nodes) node->setVisible(false);
    const Image copied = engine.drawFrame().image;
    ASSERT_EQ(copied.width, 48);
    EXPECT_EQ(copied.pixels, direct.pixels);
}

TEST_F(PaintTarget, TargetHoldsTheSameCopyWhateverTheWindowOrTheLayersSqueeze) {
    // Window twice the design size, then a layer squeezed by 0.8: the target's pixels are
    // those of the nodes in design units, every time.
    EngineLoop& engine = start({96, 64}, {48, 32});
    auto scene = Scene::create("Snap");
    Layer* layer = scene->addChild(Layer::create());
    Snapshot snap = buildScene(*layer);
    engine.runWithScene(std::move(scene));
    auto capture = [&] {
        RenderTarget* target = layer->addChild(RenderTarget::create(48, 32), 3);
        target->setPosition(24, 16);
        target->begin();
        for (Sprite* node : snap.nodes) target->drawNode(*node);
        target->end();
        return target->pixels();
    };
    const Image plain = capture();
    layer->setScale(0.8f);
    const Image squeezed = capture();
    EXPECT_EQ(squeezed.pixels, plain.pixels);
    // And the plain copy is what a design-size window shows directly.
    Texture reference;
    reference.image = testing::solidImage(48, 32, kTransparent);
    auto renderer = createSoftwareRenderer();
    renderer->begin(reference);
    DrawContext ctx(*renderer, 48, 32);
    for (Sprite* node : snap.nodes) node->visit(ctx, Affine{1, 0, 0, -1, 0, 32});
    renderer->end();
    EXPECT_EQ(plain.pixels, reference.image.pixels);
}

TEST_F(PaintTarget, RubbingAcrossTheTargetRevealsThePictureBelowAlongTheStrokeOnly) {
    // Design 60x40 stretched onto a 120x80 window; the painted picture (red) lies under
    // the target, which holds a snapshot of the clean picture (blue).
    EngineLoop& engine = start({120, 80}, {60, 40});
    auto scene = Scene::create("Paint");
    Layer* layer = scene->addChild(Layer::create());
    Sprite* clean = layer->addChild(solid(60, 40, {0, 0, 255, 255}));
    clean->setPosition(30, 20);
    Sprite* painted = layer->addChild(solid(60, 40, {255, 0, 0, 255}));
    painted->setPosition(30, 20);
    RenderTarget* target = layer->addChild(RenderTarget::create(60, 40), 3);
    target->setPosition(30, 20);
    Sprite* brush = layer->addChild(Sprite::createWithTexture(brushTexture(3)), -100);
    brush->setPosition(100000, 100000);
    brush->setBlend(kEraser);
    engine.runWithScene(std::move(scene));

    target->clear({0, 0, 0, 0});
    target->begin();
    target->drawNode(*clean);
    target->end();

    const Rgba red{255, 0, 0, 255}, blue{0, 0, 255, 255};
    // Design point to the window pixel at its centre.
    auto shown = [&](const Image& frame, float x, float y) {
        return pixelAt(frame, static_cast<int>(x * 2), static_cast<int>(80 - y * 2));
    };
    const Image before = engine.drawFrame().image;
    EXPECT_EQ(shown(before, 30, 20), blue);

    stroke(*target, *brush, {10, 20}, {50, 20});
    const Image after = engine.drawFrame().image;
    ASSERT_EQ(after.width, 120);
    ASSERT_EQ(after.height, 80);
    for (float x = 10; x <= 50; x += 2.5f) {
        EXPECT_EQ(shown(after, x, 20), red) << x;
        EXPECT_EQ(shown(after, x, 21.5f), red) << x;
        EXPECT_EQ(shown(after, x, 30), blue) << x;
        EXPECT_EQ(shown(after, x, 10), blue) << x;
    }
    EXPECT_EQ(shown(after, 5, 20), blue);
    EXPECT_EQ(shown(after, 55, 20), blue);
}

} // namespace
} // namespace kite
