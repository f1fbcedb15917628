// The texture cache: each picture decoded once, by content whatever its name, and a
// missing or broken picture as a loud placeholder with one log line.
#include "core/sprite.h"
#include "draw/texture_cache.h"
#include "engine_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

namespace kite {
namespace {

using testing::Rgba;
using testing::pixelAt;

class Textures : public testing::EngineTest {};

TEST_F(Textures, LoadsEachPictureOnce) {
    writePicture("a.png", testing::gradientImage(3, 2));
    Engine& engine = start({10, 10});
    TextureCache& cache = engine.textures();
    EXPECT_FALSE(cache.contains("a.png"));
    const auto first = cache.load("a.png");
    EXPECT_TRUE(cache.contains("a.png"));
    EXPECT_EQ(cache.load("a.png"), first);
    EXPECT_FALSE(first->placeholder);
    EXPECT_EQ(first->name, "a.png");
    EXPECT_EQ(pixelAt(first->image, 2, 1), pixelAt(testing::gradientImage(3, 2), 2, 1));
}

TEST_F(Textures, DecodesByContentNotByName) {
    writePicture("photo.jpg", testing::gradientImage(5, 4));   // PNG bytes under a .jpg name
    Engine& engine = start({10, 10});
    const auto tex = engine.textures().load("photo.jpg");
    EXPECT_FALSE(tex->placeholder);
    EXPECT_EQ(tex->image.width, 5);
    EXPECT_EQ(logLines_.size(), 0u);
}

struct BadPictureCase {
    const char* name;
    const char* file;
    std::optional<std::string> contents;   // nothing: no file at all
    const char* logged;
    bool folder = false;                   // a folder of that name instead of a file
};

// A PNG signature and header claiming `w` x `h` pixels, with no pixel data after it.
std::string pngHeader(std::uint32_t w, std::uint32_t h) {
    std::string bytes("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    for (std::uint32_t v : {w, h})
        for (int shift = 24; shift >= 0; shift -= 8) bytes += static_cast<char>((v >> shift) & 0xff);
    bytes += std::string("\x08\x06\0\0\0\0\0\0\0", 9);
    return bytes;
}

class BadPicture : public testing::EngineTest, public ::testing::WithParamInterface<BadPictureCase> {};

TEST_P(BadPicture, GivesAPlaceholderAndOneLogLine) {
    const BadPictureCase& c = GetParam();
    if (c.folder) std::filesystem::create_directories(assets_ / c.file);
    if (c.contents) writeFile(c.file, *c.contents);
    Engine& engine = start({100, 100});
    const auto tex = engine.textures().load(c.file);
    engine.textures().load(c.file);
    EXPECT_TRUE(tex->placeholder);
    EXPECT_EQ(tex->image.width, TextureCache::kPlaceholderSize);
    EXPECT_EQ(tex->image.height, TextureCache::kPlaceholderSize);
    EXPECT_EQ(logLinesContaining(c.file), 1);
    EXPECT_EQ(logLinesContaining(c.logged), 1);

    // And it shows: a sprite of it puts loud magenta on the screen.
    auto scene = Scene::create("Missing");
    Sprite* s = scene->addChild(Sprite::create(c.file));
    s->setPosition(50, 50);
    engine.runWithScene(std::move(scene));
    const Image& frame = engine.drawFrame().image;
    EXPECT_EQ(pixelAt(frame, 20, 21), (Rgba{255, 0, 255, 255}));
}

INSTANTIATE_TEST_SUITE_P(
    Files, BadPicture,
    ::testing::Values(BadPictureCase{"missing", "nowhere.png", std::nullopt, "missing picture"},
                      BadPictureCase{"junk", "junk.png", "not a picture", "cannot decode picture"},
                      BadPictureCase{"empty", "empty.jpg", "", "cannot decode picture"},
                      BadPictureCase{"otherFormat", "anim.png", std::string("GIF89a\x01\0\x01\0\0\0\0;", 14),
                                     "neither PNG nor JPEG"},
                      BadPictureCase{"truncated", "cut.png", pngHeader(8, 8), "cannot decode picture"},
                      BadPictureCase{"huge", "huge.png", pngHeader(16000, 16000), "more than 4096 on a side"},
                      BadPictureCase{"folder", "folder.png", std::nullopt, "not a regular file", true},
                      BadPictureCase{"assetsFolder", ".", std::nullopt, "not a regular file"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace kite
