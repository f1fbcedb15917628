// The texture cache: each picture decoded once, by content whatever its name, and a
// missing or broken picture as a loud placeholder with one log line; a budget beyond which
// pictures nobody holds are let go; pictures a frame
// loads decoded on worker threads while the game goes on, a fade's incoming scene's until
// the fade turns, with the same frames and log lines as when decoded at once.
#include "build_config.h"
#include "core/actions.h"
#include "core/file_io.h"
#include "core/sprite.h"
#include "draw/picture_decoder.h"
#include "draw/render_target.h"
#include "draw/texture_cache.h"
#include "fixtures/draw_engine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>

#if defined(__linux__)
#include <sched.h>
#endif

namespace kite {
namespace {

using testing::Rgba;
using testing::pixelAt;

class Textures : public testing::EngineTest {};

TEST_F(Textures, LoadsEachPictureOnce) {
    writePicture("a.png", testing::gradientImage(3, 2));
    EngineLoop& engine = start({10, 10});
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
    EngineLoop& engine = start({10, 10});
    const auto tex = engine.textures().load("photo.jpg");
    EXPECT_FALSE(tex->placeholder);
    EXPECT_EQ(tex->image.width, 5);
    EXPECT_EQ(logLines_.size(), 0u);
}

// Over its budget the cache lets go of the pictures nobody else holds, the longest unused
// first; one in use stays whatever it takes, a dropped one comes back decoded anew, and a
// broken file's placeholder stays so that it is not logged again.
TEST_F(Textures, ABudgetDropsThePicturesNobodyHoldsLongestUnusedFirst) {
    for (const char* file : {"held.png", "old.png", "recent.png"}) writePicture(file, testing::gradientImage(10, 10));
    Engine& engine = start({10, 10});
    TextureCache& cache = engine.textures();
    const size_t picture = 10 * 10 * 4;
    const auto held = cache.load("held.png");
    const std::uint64_t oldIdentity = cache.load("old.png")->identity.id();
    cache.load("recent.png");
    cache.load("missing.png");
    ASSERT_EQ(logLines_.size(), 1u);
    cache.trim(SIZE_MAX);
    {
        const auto again = cache.load("recent.png");   // in use later than old.png
        cache.trim(SIZE_MAX);
    }

    const size_t placeholder = cache.bytes() - 3 * picture;
    cache.trim(placeholder + 2 * picture);
    EXPECT_TRUE(cache.contains("held.png"));
    EXPECT_FALSE(cache.contains("old.png"));
    EXPECT_TRUE(cache.contains("recent.png"));

    cache.trim(0);
    EXPECT_TRUE(cache.contains("held.png")) << "in use";
    EXPECT_FALSE(cache.contains("recent.png"));
    EXPECT_EQ(cache.bytes(), placeholder + picture);

    const auto back = cache.load("old.png");
    EXPECT_NE(back->identity.id(), oldIdentity);
    EXPECT_EQ(back->image.pixels, testing::gradientImage(10, 10).pixels);
    EXPECT_TRUE(cache.load("missing.png")->placeholder);
    EXPECT_EQ(logLines_.size(), 1u) << "the placeholder stayed";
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
    EngineLoop& engine = start({100, 100});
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
    [](const auto& test) { return std::string(test.param.name); });

class DecodeAhead : public testing::EngineTest {
protected:
    void SetUp() override {
        testing::EngineTest::SetUp();
        pictureDecoders_ = 2;
    }
    // Runs `work` inside the next frame, where the game's own work runs.
    void inNextFrame(std::function<void()> work) {
        engine_->postToMainThread(std::move(work));
        engine_->frame(1.0f / 60);
    }
    Scene* running() { return engine_->runningScene(); }
};

TEST_F(DecodeAhead, AFramesPicturesComeWithTheirSizeAtOnceAndTheirPixelsByItsEnd) {
    writePicture("a.png", testing::gradientImage(40, 30));
    writePicture("b.png", testing::gradientImage(5, 6));
    EngineLoop& engine = start({100, 100});
    engine.runWithScene(Scene::create("Probe"));
    std::shared_ptr<Texture> loaded;
    bool pixelsAtLoad = true;
    inNextFrame([&] {
        loaded = engine.textures().load("a.png");
        pixelsAtLoad = !loaded->image.pixels.empty();
        EXPECT_EQ(Sprite::createWithTexture(loaded)->contentSize(), (Size{40, 30}));
    });
    EXPECT_FALSE(pixelsAtLoad);
    EXPECT_TRUE(engine.textures().settled());
    EXPECT_EQ(loaded->image.pixels, testing::gradientImage(40, 30).pixels);
    // Outside a frame (tests, tools) a picture is decoded at once.
    EXPECT_FALSE(engine.textures().load("b.png")->image.pixels.empty());
}

TEST_F(DecodeAhead, AFadeKeepsTheIncomingScenesPicturesDecodingUntilItTurns) {
    writePicture("next.png", testing::makeImage(100, 100, [](int, int) { return testing::Rgba{0, 200, 0, 255}; }));
    EngineLoop& engine = start({100, 100});
    engine.runWithScene(Scene::create("Outgoing"));
    inNextFrame([&] {
        auto incoming = Scene::create("Incoming");
        incoming->addChild(Sprite::create("next.png"))->setPosition(50, 50);
        engine.replaceScene(std::move(incoming), 1.0f);
    });
    int framesBeforeTheTurn = 0;
    while (!engine.textures().settled()) {
        engine.drawFrame();   // the outgoing scene under its veil: it needs nothing decoding
        engine.frame(1.0f / 60);
        ++framesBeforeTheTurn;
    }
    EXPECT_EQ(framesBeforeTheTurn, 30);
    while (engine.inTransition()) engine.frame(1.0f / 60);
    EXPECT_EQ(pixelAt(engine.drawFrame().image, 50, 50), (Rgba{0, 200, 0, 255}));
}

TEST_F(DecodeAhead, APictureBrokenPastItsHeaderIsLoggedWhenTakenInAndShowsAsThePlaceholder) {
    writeFile("cut.png", pngHeader(8, 8));
    EngineLoop& engine = start({100, 100});
    engine.runWithScene(Scene::create("Probe"));
    Sprite* sprite = nullptr;
    int linesAtLoad = -1;
    inNextFrame([&] {
        sprite = running()->addChild(Sprite::create("cut.png"));
        sprite->setPosition(50, 50);
        sprite->setScale(4);
        linesAtLoad = logLinesContaining("cut.png");
    });
    EXPECT_EQ(linesAtLoad, 0);
    EXPECT_EQ(logLinesContaining("cannot decode picture \"cut.png\""), 1);
    EXPECT_TRUE(sprite->texture()->placeholder);
    EXPECT_EQ(sprite->texture()->image.width, TextureCache::kPlaceholderSize);
    EXPECT_EQ(sprite->contentSize(), (Size{8, 8}));   // laid out as its header said
    EXPECT_EQ(pixelAt(engine.drawFrame().image, 40, 41), (Rgba{255, 0, 255, 255}));
}

// An animation's later pictures decode while it shows its first: no frame's end waits for
// them, and the frame that shows one takes it in as if loaded then, a broken one as the
// placeholder with its log line.
TEST_F(DecodeAhead, APictureLoadedForLaterIsTakenInByTheFrameThatLoadsIt) {
    const Image green = testing::makeImage(10, 10, [](int, int) { return testing::Rgba{0, 200, 0, 255}; });
    writePicture("later.png", green);
    writeFile("cut.png", pngHeader(8, 8));
    EngineLoop& engine = start({100, 100});
    engine.runWithScene(Scene::create("Probe"));
    std::shared_ptr<Texture> later, broken;
    inNextFrame([&] {
        later = Sprite::pictureLater("later.png");
        broken = Sprite::pictureLater("cut.png");
    });
    EXPECT_TRUE(engine.textures().settled()) << "nothing for the frame's end to wait for";
    EXPECT_EQ(logLinesContaining("cut.png"), 0);
    EXPECT_EQ(later->image.width, 10) << "its size from the header at once";
    Sprite* sprite = nullptr;
    inNextFrame([&] {
        sprite = running()->addChild(Sprite::create("later.png"));
        sprite->setPosition(50, 50);
        running()->addChild(Sprite::create("cut.png"))->setPosition(20, 20);
    });
    EXPECT_EQ(sprite->texture(), later) << "the same picture, not read again";
    EXPECT_EQ(later->image.pixels, green.pixels);
    EXPECT_TRUE(broken->placeholder);
    EXPECT_EQ(logLinesContaining("cannot decode picture \"cut.png\""), 1);
    EXPECT_EQ(pixelAt(engine.drawFrame().image, 50, 50), (Rgba{0, 200, 0, 255}));
    // Outside a frame, a picture loaded for later and not yet taken in is taken in at once.
    writePicture("b.png", green);
    const std::shared_ptr<Texture> outside = engine.textures().loadLater("b.png");
    EXPECT_EQ(engine.textures().load("b.png")->image.pixels, green.pixels);
    EXPECT_FALSE(outside->decoding);
}

// An animation made with its scene and run after a delay (a blink, a wave) has all its
// pictures decoding from the moment it is made, its first frame's too: the frame that
// starts it finds them in, instead of waiting at its end for a decode.
TEST_F(DecodeAhead, AnAnimationDecodesEveryFrameFromWhenItIsMade) {
    const Image red = testing::makeImage(10, 10, [](int, int) { return testing::Rgba{200, 0, 0, 255}; });
    const Image blue = testing::makeImage(10, 10, [](int, int) { return testing::Rgba{0, 0, 200, 255}; });
    writePicture("rest.png", red);
    writePicture("wave1.png", blue);
    writePicture("wave2.png", red);
    EngineLoop& engine = start({100, 100});
    engine.runWithScene(Scene::create("Probe"));
    Sprite* sprite = nullptr;
    inNextFrame([&] {
        sprite = running()->addChild(Sprite::create("rest.png"));
        sprite->setPosition(50, 50);
        sprite->runAction(act::sequence(act::delay(0.5f), act::animate({"wave1.png", "wave2.png"}, 0.1f)));
    });
    EXPECT_TRUE(engine.textures().contains("wave1.png")) << "the first frame's picture is on its way";
    EXPECT_TRUE(engine.textures().contains("wave2.png"));
    for (int i = 0; i < 31 && sprite->pictureName() != "wave1.png"; ++i) engine.frame(1.0f / 60);
    ASSERT_EQ(sprite->pictureName(), "wave1.png");
    EXPECT_EQ(pixelAt(engine.drawFrame().image, 50, 50), (Rgba{0, 0, 200, 255}));
}

TEST_F(DecodeAhead, DrawingAPictureStillDecodingWaitsForIt) {
    writePicture("a.png", testing::gradientImage(20, 10));
    EngineLoop& engine = start({100, 100});
    engine.runWithScene(Scene::create("Probe"));
    std::unique_ptr<RenderTarget> target = RenderTarget::create(20, 10);
    inNextFrame([&] {   // as a painting scene takes a snapshot while it is built
        auto sprite = Sprite::create("a.png");
        sprite->setPosition(10, 5);
        target->begin();
        target->drawNode(*sprite);
        target->end();
    });
    EXPECT_EQ(target->pixels().pixels, testing::gradientImage(20, 10).pixels);
}

TEST_F(DecodeAhead, AFileNoWorkerStartedBeforeTheDecoderWentIsDecodedByWhoeverWaits) {
    const Image picture = testing::gradientImage(64, 64);
    writePicture("a.png", picture);
    std::string png;
    ASSERT_EQ(readWholeFile((assets_ / "a.png").string(), 1 << 20, png), FileRead::Ok);
    std::vector<std::shared_ptr<PictureDecoding>> jobs;
    {
        PictureDecoder decoder({.workers = 1});
        for (int i = 0; i < 50; ++i) jobs.push_back(decoder.decode(png));
    }   // gone with most of its queue not started
    for (const auto& job : jobs) EXPECT_EQ(job->wait().image.pixels, picture.pixels);
}

#if defined(__linux__)
// The default number of workers follows the cores the game may use (a taskset, a phone's
// restrictions), not the machine's: one beyond the first, at least one, at most four.
TEST(PictureDecoderWorkers, OneForEachUsableCoreBeyondTheFirstAtLeastOneAtMostFour) {
    cpu_set_t mine;
    ASSERT_EQ(sched_getaffinity(0, sizeof mine, &mine), 0);
    std::vector<int> cpus;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
        if (CPU_ISSET(cpu, &mine)) cpus.push_back(cpu);
    const struct {
        size_t cores;
        int workers;
    } cases[] = {{1, 1}, {2, 1}, {3, 2}, {6, 4}};
    for (const auto& c : cases) {
        if (c.cores > cpus.size()) continue;
        cpu_set_t some;
        CPU_ZERO(&some);
        for (size_t i = 0; i < c.cores; ++i) CPU_SET(cpus[i], &some);
        ASSERT_EQ(sched_setaffinity(0, sizeof some, &some), 0);
        EXPECT_EQ(PictureDecoder(PictureDecoderDesc{}).workers(), kWorkerThreads ? c.workers : 0) << c.cores << " cores";
    }
    sched_setaffinity(0, sizeof mine, &mine);
}
#endif

// What a player sees, frame by frame, through a fade from one scene to another whose
// pictures are loaded as it is built, with the engine's picture decoding threads given.
std::vector<std::vector<std::uint8_t>> playThroughAFade(EngineLoop& engine) {
    auto first = Scene::create("First");
    first->addChild(Sprite::create("a.png"))->setPosition(30, 30);
    engine.runWithScene(std::move(first));
    std::vector<std::vector<std::uint8_t>> seen;
    for (int frame = 0; frame < 50; ++frame) {
        if (frame == 3) {
            engine.postToMainThread([&engine] {
                auto second = Scene::create("Second");
                second->addChild(Sprite::create("b.png"))->setPosition(60, 60);
                second->addChild(Sprite::create("a.png"))->setPosition(20, 70);
                engine.replaceScene(std::move(second), 0.5f);
            });
        }
        engine.frame(1.0f / 60);
        seen.push_back(engine.drawFrame().image.pixels);
    }
    return seen;
}

TEST_F(DecodeAhead, FramesAreTheSameAsWhenDecodedAtOnce) {
    writePicture("a.png", testing::gradientImage(40, 30));
    writePicture("b.png", testing::gradientImage(30, 40, 7));
    std::vector<std::vector<std::vector<std::uint8_t>>> runs;
    for (int decoders : {-1, 1, 3}) {
        pictureDecoders_ = decoders;
        runs.push_back(playThroughAFade(start({100, 100})));
        engine_.reset();
    }
    for (size_t i = 1; i < runs.size(); ++i) {
        ASSERT_EQ(runs[i].size(), runs[0].size());
        for (size_t f = 0; f < runs[0].size(); ++f) EXPECT_TRUE(runs[i][f] == runs[0][f]) << "run " << i << " frame " << f;
    }
}

} // namespace
} // namespace kite
