// The GPU renderer's bookkeeping of its textures: a texture belongs to one picture for
// that picture's life (never to a new picture that took a freed one's address), and goes
// when its picture goes, so leaving a scene with render targets gives their memory back.
#include "hidden_gpu_window.h"
#include "sdl/gpu_renderer.h"

#include <gtest/gtest.h>

#include <memory>
#include <new>

namespace {

constexpr int kSide = 4;

void fill(kite::Image& img, kite::Color4B c) {
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            std::uint8_t* p = img.at(x, y);
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
        }
}

std::unique_ptr<kite::Texture> picture(int side, kite::Color4B c) {
    auto tex = std::make_unique<kite::Texture>();
    tex->name = "picture";
    tex->image.width = tex->image.height = side;
    tex->image.pixels.resize(static_cast<size_t>(side) * side * 4);
    fill(tex->image, c);
    return tex;
}

// One frame: `frame` cleared to black with each picture drawn over the whole of it.
void drawFrame(kite::Renderer& renderer, kite::Texture& frame, std::initializer_list<const kite::Texture*> pictures) {
    renderer.begin(frame);
    renderer.clear({0, 0, 0, 255});
    const float w = static_cast<float>(frame.image.width), h = static_cast<float>(frame.image.height);
    for (const kite::Texture* pic : pictures) {
        kite::Quad q;
        q.texture = pic;
        q.corners[0] = {0, h}, q.corners[1] = {w, h}, q.corners[2] = {w, 0}, q.corners[3] = {0, 0};
        renderer.drawQuad(q);
    }
    renderer.end();
}

kite::Color4B centre(kite::Renderer& renderer, kite::Texture& frame) {
    renderer.readBack(frame);
    const std::uint8_t* p = frame.image.at(frame.image.width / 2, frame.image.height / 2);
    return {p[0], p[1], p[2], p[3]};
}

using GpuTextures = HiddenGpuWindow;

TEST_F(GpuTextures, APictureMadeWhereAFreedOneLivedIsShownWithItsOwnPixels) {
    auto renderer = kite::createGpuRenderer(sdl_);
    ASSERT_TRUE(renderer);
    auto frame = picture(kSide, {0, 0, 0, 255});
    // The new picture takes the freed one's address, name, size, revision and even its
    // pixel buffer: only its identity tells it apart.
    alignas(kite::Texture) unsigned char place[sizeof(kite::Texture)];
    auto* red = new (place) kite::Texture(std::move(*picture(kSide, {255, 0, 0, 255})));
    red->revision = 0;
    drawFrame(*renderer, *frame, {red});
    ASSERT_EQ(centre(*renderer, *frame), (kite::Color4B{255, 0, 0, 255}));

    kite::Image pixels = std::move(red->image);
    std::destroy_at(red);
    auto* green = new (place) kite::Texture;
    green->name = "picture";
    green->image = std::move(pixels);
    fill(green->image, {0, 255, 0, 255});
    drawFrame(*renderer, *frame, {green});
    EXPECT_EQ(centre(*renderer, *frame), (kite::Color4B{0, 255, 0, 255}));
    std::destroy_at(green);
}

TEST_F(GpuTextures, TexturesOfReleasedPicturesAndTargetsAreFreed) {
    auto renderer = kite::createGpuRenderer(sdl_);
    ASSERT_TRUE(renderer);
    auto frame = picture(kSide, {0, 0, 0, 255});
    auto kept = picture(kSide, {0, 0, 255, 255});
    drawFrame(*renderer, *frame, {kept.get()});
    // Scenes visited one after another, each with a painting target drawn into and shown.
    for (int visit = 0; visit < 5; ++visit) {
        SCOPED_TRACE("visit " + std::to_string(visit));
        auto target = picture(256, {0, 0, 0, 0});
        auto brush = picture(kSide, {255, 255, 255, 255});
        drawFrame(*renderer, *target, {brush.get()});
        drawFrame(*renderer, *frame, {target.get()});
        EXPECT_EQ(kite::gpuHeldTextures(*renderer), 4u);   // frame, kept, target, brush
        EXPECT_EQ(centre(*renderer, *frame), (kite::Color4B{255, 255, 255, 255}));
    }
    // A living picture keeps its texture though no frame drew it lately.
    drawFrame(*renderer, *frame, {});
    EXPECT_EQ(kite::gpuHeldTextures(*renderer), 2u);
    kept.reset();
    drawFrame(*renderer, *frame, {});
    EXPECT_EQ(kite::gpuHeldTextures(*renderer), 1u);
}

} // namespace
