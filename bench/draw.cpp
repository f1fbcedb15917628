// Drawing benchmarks: the frame of a busy scene (full-screen background, two large
// characters, a panel of icons, a particle burst) at the design size and stretched onto a
// larger window, and one stroke of 500 erasing brush stamps into a full-size paint target.
#include "kite_platform.h"
#include "core/sprite.h"
#include "draw/particles.h"
#include "draw/render_target.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace {

using namespace kite;

// A w x h picture whose premultiplied pixels `paint(x, y, pixel)` fills.
template <class Paint>
std::shared_ptr<Texture> picture(const char* name, int w, int h, Paint paint) {
    // Runs `paint` once per pixel, row by row. The buffer starts zeroed, so a pixel that `paint`
    // leaves alone stays transparent.
    auto tex = std::make_shared<Texture>();
    tex->name = name;
    Image& img = tex->image;
    img.width = w;
    img.height = h;
    // Widening before the multiplication keeps the byte count out of int arithmetic; 768 x 1024
    // takes 3,145,728 bytes.
    img.pixels.resize(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) paint(x, y, img.at(x, y));
    return tex;
}

// An ellipse of one colour with a soft rim, transparent outside.
std::shared_ptr<Texture> ellipse(int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return picture("bench ellipse", w, h, [=](int x, int y, std::uint8_t* p) {
        // Pixel centres are mapped to -1..1 on both axes, so the shape is symmetric: at w = 360, x
        // = 0 gives about -0.997 and x = 359 about 0.997.
        const float dx = (static_cast<float>(x) + 0.5f) / static_cast<float>(w) * 2 - 1,
                    dy = (static_cast<float>(y) + 0.5f) / static_cast<float>(h) * 2 - 1;
        // The distance is 1 on the outline, and the factor 20 spreads the rim over the last
        // twentieth of the radius: 0.95 and less is opaque, 0.975 gives about half, 1 and more
        // gives nothing.
        const float edge = std::clamp((1.0f - std::sqrt(dx * dx + dy * dy)) * 20.0f, 0.0f, 1.0f);
        const auto a = static_cast<int>(edge * 255);
        // Colour is scaled by alpha to keep the pixels premultiplied: r = 220 at a = 127 is stored
        // as 109.
        p[0] = static_cast<std::uint8_t>(r * a / 255);
        p[1] = static_cast<std::uint8_t>(g * a / 255);
        p[2] = static_cast<std::uint8_t>(b * a / 255);
        p[3] = static_cast<std::uint8_t>(a);
    });
}

// An opaque gradient.
std::shared_ptr<Texture> opaque(int w, int h) {
    return picture("bench background", w, h, [](int x, int y, std::uint8_t* p) {
        // The casts wrap at 256, so the gradient repeats: x = 300 stores 44.
        p[0] = static_cast<std::uint8_t>(x);
        p[1] = static_cast<std::uint8_t>(y);
        p[2] = 120;
        p[3] = 255;
    });
}

// The design size stays 768 x 1024 whatever the window, so the same scene can be timed at several
// scales; 1080 x 1440 is 1.40625 times the design on both axes.
std::unique_ptr<EngineLoop> makeEngine(Size window) {
    EngineDesc desc;
    desc.windowPixels = window;
    desc.log = createSilentLogDriver();
    auto engine = std::make_unique<EngineLoop>(std::move(desc));
    auto view = std::make_unique<View>("bench", window);
    view->setDesignResolutionExactFit({768, 1024});
    engine->setView(std::move(view));
    return engine;
}

// The scene owns its nodes and the raw pointers here only borrow them; `particles` is still used
// after the scene has moved into the engine.
void buildBusyScene(EngineLoop& engine) {
    auto scene = Scene::create("Busy");
    Layer* layer = scene->addChild(Layer::create());
    layer->addChild(Sprite::createWithTexture(opaque(768, 1024)))->setPosition(384, 512);
    Sprite* groom = layer->addChild(Sprite::createWithTexture(ellipse(360, 700, 220, 160, 40)));
    // The half pixel puts the left edge at 70.5, so at design size this can't be a plain
    // whole-pixel copy.
    groom->setPosition(250.5f, 560.5f);
    Sprite* bride = layer->addChild(Sprite::createWithTexture(ellipse(340, 680, 200, 30, 60)));
    bride->setPosition(520.3f, 540.7f);
    bride->setFlippedX(true);
    const auto icon = ellipse(96, 96, 40, 200, 90);
    for (int i = 0; i < 24; ++i) {
        Sprite* s = layer->addChild(Sprite::createWithTexture(icon), 9);
        // Six columns and four rows: i = 23 is column 5, row 3, at (700, 420).
        s->setPosition(60.0f + static_cast<float>((i % 6) * 128), 90.0f + static_cast<float>((i / 6) * 110));
        // Only the first icon stays upright, and the scale runs from 0.8 to 1.26, so nearly all of
        // them need resampling.
        s->setRotation(static_cast<float>(i * 15));
        s->setScale(0.8f + 0.02f * static_cast<float>(i));
    }
    Sprite* dimmer = layer->addChild(Sprite::createWithTexture(opaque(768, 200)), 10);
    dimmer->setPosition(384, 100);
    dimmer->setColor({0, 0, 0});
    dimmer->setOpacity(90);
    ParticleDef burst;
    // At 400 a second the cap of 200 is reached in half a second, well inside the lifespan of 2.
    burst.maxParticles = 200;
    burst.lifespan = 2.0f;
    burst.emissionRate = 400;
    burst.speed = 150;
    burst.speedVariance = 60;
    burst.angleVariance = 180;
    burst.startSize = 24;
    burst.finishSize = 8;
    ParticleSystem* particles = layer->addChild(std::make_unique<ParticleSystem>(burst, "bench burst"), 1000);
    particles->setPosition(384, 512);
    engine.runWithScene(std::move(scene));
    particles->update(1.0f);   // a full burst in flight
}

// Setup stays outside the timed loop, and nothing in the loop advances the scene, so each
// iteration draws the same picture.
void frameOfBusyScene(benchmark::State& state, Size window) {
    auto engine = makeEngine(window);
    buildBusyScene(*engine);
    for (auto _ : state) benchmark::DoNotOptimize(engine->drawFrame().image.pixels.data());
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_BusyFrameAtDesignSize(benchmark::State& state) { frameOfBusyScene(state, {768, 1024}); }
void BM_BusyFrameStretched(benchmark::State& state) { frameOfBusyScene(state, {1080, 1440}); }

// Times only the stamping between begin and end; `state.range(0)` is the stamp's width and height
// in pixels.
void BM_StrokeOf500Stamps(benchmark::State& state) {
    auto engine = makeEngine({768, 1024});
    auto scene = Scene::create("Paint");
    Layer* layer = scene->addChild(Layer::create());
    RenderTarget* target = layer->addChild(RenderTarget::create(768, 1024), 3);
    target->setPosition(384, 512);
    Sprite* background = layer->addChild(Sprite::createWithTexture(opaque(768, 1024)));
    background->setPosition(384, 512);
    engine->runWithScene(std::move(scene));
    auto stamp = Sprite::createWithTexture(ellipse(static_cast<int>(state.range(0)),
                                                   static_cast<int>(state.range(0)), 255, 255, 255));
    // The target is multiplied by one minus the stamp. The stamp is premultiplied white, so all
    // four channels fall together: to 0 in the middle, to about half where the rim's alpha is 127.
    stamp->setBlend({BlendFactor::Zero, BlendFactor::OneMinusSrcColor});
    for (auto _ : state) {
        // The canvas is refilled off the clock; without this, later iterations would erase what is
        // already erased.
        state.PauseTiming();
        target->clear({0, 0, 0, 0});
        target->begin();
        target->drawNode(*background);
        target->end();
        state.ResumeTiming();
        // 500 stamps one unit apart, as a fast finger's move makes them.
        target->begin();
        // The last stamp lands at about (533, 511), so with a 48-pixel stamp the whole stroke
        // stays inside the target.
        for (int i = 0; i < 500; ++i) {
            stamp->setPosition(134.0f + static_cast<float>(i) * 0.8f, 212.0f + static_cast<float>(i) * 0.6f);
            target->drawNode(*stamp);
        }
        target->end();
        benchmark::DoNotOptimize(target->pixels().pixels.data());
    }
    // Counts stamps, so the reported rate is stamps per second, not strokes.
    state.SetItemsProcessed(state.iterations() * 500);
}

} // namespace

BENCHMARK(BM_BusyFrameAtDesignSize)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BusyFrameStretched)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StrokeOf500Stamps)->Arg(48)->Unit(benchmark::kMillisecond);
