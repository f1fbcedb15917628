// Sprites in the tree: where anchor, rotation, flips and negative scale put the picture's
// pixels, which of overlapping sprites shows, and opacity, tint and visibility.
#include "core/renderer.h"
#include "core/sprite.h"
#include "fixtures/draw_test_util.h"
#include "fixtures/draw_engine.h"

#include <gtest/gtest.h>

#include <functional>

namespace kite {
namespace {

using testing::Rgba;
using testing::pixelAt;

// Even, so the position (10, 10) used below is a corner between pixels and sprites of even size
// centred there cover whole pixels.
constexpr int kSurface = 20;

// Draws `root` onto a fresh transparent surface of kSurface x kSurface design units.
Image drawTree(Node& root, Rgba background = {0, 0, 0, 0}) {
    Texture surface;
    surface.image = testing::solidImage(kSurface, kSurface, background);
    auto renderer = createSoftwareRenderer();
    renderer->begin(surface);
    // The design size equals the surface size, so one unit in the tree is one pixel.
    DrawContext ctx(*renderer, kSurface, kSurface);
    // The tree has y up and the surface y down, so this root map sends y to 20 - y: a node at (3,
    // 5) is drawn at (3, 15).
    root.visit(ctx, Affine{1, 0, 0, -1, 0, static_cast<float>(kSurface)});
    renderer->end();
    return surface.image;
}

struct PlacementCase {
    const char* name;
    std::function<void(Sprite&)> place;
    // These pixels count rows from the top of the surface, while the positions set in `place`
    // count from the bottom.
    int topLeftX, topLeftY;           // pixel showing the picture's top-left texel
    int bottomRightX, bottomRightY;   // pixel showing its bottom-right texel
};

class SpritePlacement : public ::testing::TestWithParam<PlacementCase> {};

// Two opposite texels fix the picture's place and direction, and the count of covered pixels then
// rules out a blurred or stretched picture that happens to match at both.
TEST_P(SpritePlacement, PutsThePictureWhereExpected) {
    const PlacementCase& c = GetParam();
    const auto picture = testing::makeTexture(testing::gradientImage(4, 2, 60));
    auto root = Node::create();
    // The tree takes ownership and hands back a plain pointer, valid here while `root` lives.
    Sprite* sprite = root->addChild(Sprite::createWithTexture(picture));
    EXPECT_EQ(sprite->contentSize(), (Size{4, 2}));
    c.place(*sprite);
    const Image out = drawTree(*root);

    EXPECT_EQ(pixelAt(out, c.topLeftX, c.topLeftY), pixelAt(picture->image, 0, 0));
    EXPECT_EQ(pixelAt(out, c.bottomRightX, c.bottomRightY), pixelAt(picture->image, 3, 1));
    int covered = 0;
    for (int y = 0; y < kSurface; ++y)
        for (int x = 0; x < kSurface; ++x) covered += pixelAt(out, x, y)[3] != 0;
    // 4 x 2 texels at natural size; a placement off the pixel grid would leave partly covered
    // pixels and a higher count.
    EXPECT_EQ(covered, 8);
}

// Centred at (10, 10), the 4 x 2 picture spans x 8 to 12 and rows 9 to 11, so its end texels show
// at (8, 9) and (11, 10). After a clockwise quarter turn it spans x 9 to 11 and rows 8 to 12, and
// its top-left texel moves to the top right, at (10, 8).
INSTANTIATE_TEST_SUITE_P(
    Transforms, SpritePlacement,
    ::testing::Values(
        PlacementCase{"centreAnchor", [](Sprite& s) { s.setPosition(10, 10); }, 8, 9, 11, 10},
        PlacementCase{"bottomLeftAnchor", [](Sprite& s) { s.setAnchor({0, 0}); s.setPosition(3, 5); }, 3, 13, 6, 14},
        PlacementCase{"topRightAnchor", [](Sprite& s) { s.setAnchor({1, 1}); s.setPosition(10, 10); }, 6, 10, 9, 11},
        PlacementCase{"flippedX", [](Sprite& s) { s.setPosition(10, 10); s.setFlippedX(true); }, 11, 9, 8, 10},
        PlacementCase{"flippedY", [](Sprite& s) { s.setPosition(10, 10); s.setFlippedY(true); }, 8, 10, 11, 9},
        PlacementCase{"negativeScaleX", [](Sprite& s) { s.setPosition(10, 10); s.setScaleX(-1); }, 11, 9, 8, 10},
        PlacementCase{"negativeScaleY", [](Sprite& s) { s.setPosition(10, 10); s.setScaleY(-1); }, 8, 10, 11, 9},
        PlacementCase{"rotatedClockwise", [](Sprite& s) { s.setPosition(10, 10); s.setRotation(90); }, 10, 8, 9, 11},
        PlacementCase{"rotatedAboutCorner",
                      [](Sprite& s) { s.setAnchor({0, 0}); s.setPosition(5, 15); s.setRotation(90); }, 6, 5, 5, 8},
        PlacementCase{"rotatedHalfTurn", [](Sprite& s) { s.setPosition(10, 10); s.setRotation(180); }, 11, 10, 8, 9}),
    [](const auto& test) { return std::string(test.param.name); });

std::unique_ptr<Sprite> square(Rgba colour, int size = 4) {
    auto s = Sprite::createWithTexture(testing::makeTexture(testing::solidImage(size, size, colour)));
    s->setPosition(10, 10);
    return s;
}

TEST(SpriteDrawing, DepthDecidesWhatShowsAndEqualDepthsKeepTheirOrder) {
    const Rgba red{255, 0, 0, 255}, green{0, 255, 0, 255}, blue{0, 0, 255, 255};
    {
        auto root = Node::create();
        // The higher depth is added first, so drawing in the order of adding would put blue on top
        // and fail.
        root->addChild(square(red), 5);
        root->addChild(square(blue), 1);
        EXPECT_EQ(pixelAt(drawTree(*root), 10, 10), red) << "higher depth on top";
        // Added after the tree has been drawn once, so the order must also be right when children
        // change between draws.
        root->addChild(square(green), 5);
        EXPECT_EQ(pixelAt(drawTree(*root), 10, 10), green) << "equal depth: the later one on top";
    }
    {
        // Children below zero depth go under their parent's own picture, the rest over it.
        auto root = Node::create();
        Sprite* parent = root->addChild(square(red, 8));
        // A child's position is measured from its parent's bottom-left corner, so (4, 4) is the
        // middle of the 8 x 8 parent. Green then fills the surface, red covers 6 to 14 and blue 9
        // to 11, and the three pixels below each see a different layer.
        Sprite* under = parent->addChild(square(green, 20), -1);
        under->setPosition(4, 4);
        Sprite* over = parent->addChild(square(blue, 2), 1);
        over->setPosition(4, 4);
        const Image out = drawTree(*root);
        EXPECT_EQ(pixelAt(out, 10, 10), blue);
        EXPECT_EQ(pixelAt(out, 7, 7), red);
        EXPECT_EQ(pixelAt(out, 1, 1), green);
    }
}

TEST(SpriteDrawing, InvisibleSpritesAndTheirChildrenDrawNothing) {
    auto root = Node::create();
    Sprite* hidden = root->addChild(square({255, 0, 0, 255}));
    // Placed from the parent's corner at (8, 8), the child is centred at (18, 18): beside its
    // parent but still on the surface, where it would be seen if it were drawn.
    hidden->addChild(square({0, 255, 0, 255}));
    hidden->setVisible(false);
    const Image out = drawTree(*root);
    // ASSERT stops at the first stray byte instead of reporting each one.
    for (size_t i = 0; i < out.pixels.size(); ++i) ASSERT_EQ(out.pixels[i], 0);
}

TEST(SpriteDrawing, OpacityAndTintModulateThePicture) {
    // The tint is given unmultiplied. Red at opacity 128 becomes (128, 0, 0, 128), and over white
    // that is 128 + 127 = 255 in red and 127 in green and blue.
    struct Case { Color3B tint; std::uint8_t opacity; Rgba expected; };
    const Case cases[] = {
        {{255, 255, 255}, 255, {255, 255, 255, 255}},
        {{0, 0, 0}, 255, {0, 0, 0, 255}},           // the dimmer: black
        {{0, 0, 0}, 128, {127, 127, 127, 255}},     // half a dimmer over white
        {{255, 0, 0}, 128, {255, 127, 127, 255}},   // half red over white
        {{255, 255, 255}, 0, {255, 255, 255, 255}}, // gone
    };
    for (const Case& c : cases) {
        auto root = Node::create();
        Sprite* s = root->addChild(square({255, 255, 255, 255}));
        s->setColor(c.tint);
        s->setOpacity(c.opacity);
        // Over white, so a black tint darkens and half red keeps full red.
        EXPECT_EQ(pixelAt(drawTree(*root, {255, 255, 255, 255}), 10, 10), c.expected)
            << int(c.tint.r) << "," << int(c.tint.g) << " op " << int(c.opacity);
    }
}

class SpriteFiles : public testing::EngineTest {};

TEST_F(SpriteFiles, CreateLoadsThePictureAtItsPixelSize) {
    // The picture is written before the engine starts and is later found by its name alone.
    writePicture("card.png", testing::gradientImage(6, 3));
    start({20, 20});
    auto sprite = Sprite::create("card.png");
    EXPECT_EQ(sprite->contentSize(), (Size{6, 3}));
    EXPECT_EQ(sprite->pictureName(), "card.png");
    EXPECT_EQ(sprite->kind(), std::string("Sprite"));
    // A missing file is no error here: the sprite keeps the name it was asked for and takes the
    // size of the square placeholder, so the old 6 x 3 size must not linger.
    sprite->setTexture("missing.png");
    EXPECT_EQ(sprite->pictureName(), "missing.png");
    EXPECT_EQ(sprite->contentSize(), (Size{TextureCache::kPlaceholderSize, TextureCache::kPlaceholderSize}));
}

} // namespace
} // namespace kite
