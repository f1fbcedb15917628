// The page's frame loop and the entry points of its script: touches, keys, visibility and
// size come in as the script reports them; each display frame runs one engine frame and
// draws it on the canvas: with WebGL straight onto it, or in software and copied where it
// changed. A frame that changed nothing touches the canvas not at all.
#include "web/page.h"

#include "core/frame_layout.h"
#include "platform/engine_loop.h"
#include "web/drivers.h"
#include "web/webgl_renderer.h"

#include <emscripten.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace kite {
namespace {

constexpr float kLongestStep = 0.1f;   // a stalled frame (a hidden tab) never jumps further
// After this many frames that changed nothing the page stops asking the browser for display
// frames and runs the game on a timer of the game's rate instead, which costs the browser
// far less; a frame that changes something, or the player's input, brings them back.
constexpr int kFramesToRest = 10;

EM_JS(void, jsCanvasSize, (int* width, int* height), {
    var size = Module.kite.canvasSize();
    HEAP32[width >> 2] = size[0];
    HEAP32[height >> 2] = size[1];
});
// `rects` holds `count` rectangles x0 y0 x1 y1 to copy; none: the whole frame.
EM_JS(void, jsPresent, (const unsigned char* pixels, int width, int height, const int* rects, int count), {
    Module.kite.present(new Uint8ClampedArray(HEAPU8.buffer, pixels, width * height * 4), width, height,
                        Array.from(HEAP32.subarray(rects >> 2, (rects >> 2) + count * 4)));
});
EM_JS(void, jsRendererChosen, (const char* name), { Module.kite.rendererChosen(UTF8ToString(name)); });
// Where the game's screen lies on the canvas, in canvas pixels.
EM_JS(void, jsFramed, (int x0, int y0, int x1, int y1), { Module.kite.framed([x0, y0, x1, y1]); });
EM_JS(void, jsEnded, (int status), { Module.kite.ended(status); });

// The one running page: the script's calls have no other way to it.
struct Page {
    std::unique_ptr<EngineLoop> engine;
    bool onGpu = false;                 // WebGL draws straight onto the canvas
    std::vector<unsigned char> shown;   // a software frame as the canvas takes it: opaque RGBA
    unsigned shownRevision = 0;
    bool shownOnce = false;
    std::vector<int> rects;
    double lastFrame = -1.0;
    bool background = false;
    unsigned frameRevision = 0;         // of the frame last drawn
    int stillFrames = 0;                // drawn in a row without a change
    bool resting = false;               // on the timer rather than display frames
};

Page* runningPage = nullptr;

// Copies a software frame to the canvas: nothing when it is the one shown, only what
// changed when it is the next one. Premultiplied colour over black is the colour itself:
// the canvas gets it opaque.
void present(Page& page, const Texture& frame) {
    const Image& image = frame.image;
    if (image.empty() || (page.shownOnce && frame.revision == page.shownRevision)) return;
    const size_t bytes = image.pixels.size();
    const bool whole = !page.shownOnce || page.shown.size() != bytes || frame.revision != page.shownRevision + 1 ||
                       frame.changed.empty();
    page.shown.resize(bytes);
    page.shownOnce = true;
    page.shownRevision = frame.revision;
    page.rects.clear();
    const auto copy = [&](const PixelRect& r) {
        for (int y = r.y0; y < r.y1; ++y) {
            const unsigned char* from = image.at(r.x0, y);
            unsigned char* to = page.shown.data() + (from - image.pixels.data());
            for (int x = r.x0; x < r.x1; ++x, from += 4, to += 4) {
                to[0] = from[0];
                to[1] = from[1];
                to[2] = from[2];
                to[3] = 255;
            }
        }
    };
    if (whole) {
        copy({0, 0, image.width, image.height});
    } else {
        for (const PixelRect& r : frame.changed) {
            copy(r);
            page.rects.insert(page.rects.end(), {r.x0, r.y0, r.x1, r.y1});
        }
    }
    jsPresent(page.shown.data(), image.width, image.height, page.rects.data(),
              static_cast<int>(page.rects.size() / 4));
}

// WebGL unless the software renderer is asked for or no context can be had.
std::unique_ptr<Renderer> pageRenderer(PageRenderer wanted) {
    std::unique_ptr<Renderer> gl;
    if (wanted != PageRenderer::Software)
        gl = createWebGlRenderer({.canvas = "#game", .newestVersion = wanted == PageRenderer::WebGl1 ? 1 : 2});
    if (gl) {
        const std::string name = "webgl" + std::to_string(webGlVersion(*gl));
        consoleLine("renderer: " + name);
        jsRendererChosen(name.c_str());
        return gl;
    }
    if (wanted == PageRenderer::WebGl || wanted == PageRenderer::WebGl1)
        consoleLine("wedding: no WebGL context could be had; drawing in software");
    consoleLine("renderer: software");
    jsRendererChosen("software");
    return createSoftwareRenderer();
}

void wake(Page& page) {
    page.stillFrames = 0;
    if (!page.resting) return;
    page.resting = false;
    emscripten_set_main_loop_timing(EM_TIMING_RAF, 1);
}

void runFrame(void*) {
    Page& page = *runningPage;
    EngineLoop& engine = *page.engine;
    const double now = emscripten_get_now() / 1000.0;
    const float interval = engine.frameInterval() > 0 ? engine.frameInterval() : 1.0f / 60;
    const float dt = page.lastFrame < 0 ? interval
                                        : std::clamp(static_cast<float>(now - page.lastFrame), 0.0f, kLongestStep);
    page.lastFrame = now;
    engine.frame(dt);
    if (engine.ended()) {
        engine.trace().write("exit", std::to_string(engine.exitStatus()));
        emscripten_cancel_main_loop();
        jsEnded(engine.exitStatus());
        return;
    }
    if (page.background) return;
    const Texture& frame = engine.drawFrame();
    if (!page.onGpu) present(page, frame);
    if (frame.revision != page.frameRevision) {
        page.frameRevision = frame.revision;
        wake(page);
    } else if (++page.stillFrames >= kFramesToRest && !page.resting) {
        page.resting = true;
        emscripten_set_main_loop_timing(EM_TIMING_SETTIMEOUT, static_cast<int>(1000 * interval));
    }
}

Size canvasSize() {
    int width = 0, height = 0;
    jsCanvasSize(&width, &height);
    return {static_cast<float>(std::max(1, width)), static_cast<float>(std::max(1, height))};
}

// The game's screen as a frame of true aspect on the canvas, the bands around it drawn by
// the engine; the page's script hears where the frame lies.
void frameOnCanvas(EngineLoop& engine, Size canvas) {
    const FrameLayout layout = layoutFrame(canvas);
    engine.setFraming(layout);
    jsFramed(layout.frame.x0, layout.frame.y0, layout.frame.x1, layout.frame.y1);
}

} // namespace

void startPage(const PageOptions& options, const PageApplicationFactory& makeApp) {
    static Page page;
    runningPage = &page;

    EngineDesc desc;
    desc.renderer = pageRenderer(options.renderer);
    page.onGpu = webGlVersion(*desc.renderer) > 0;
    const Size canvas = canvasSize();   // its pixels follow the renderer chosen
    desc.windowPixels = layoutFrame(canvas).screen();
    desc.assetsDir = options.assetsDir;
    desc.seed = options.seed;
    desc.audio = createWebAudioDriver();
    desc.settings = createBrowserSettingsStorage(options.settingsKey);
    desc.host = createPageHostDriver();
    desc.content = createPageContentDriver();
    desc.log = createConsoleLogDriver();
    if (options.traceToConsole) desc.trace = [](const std::string& line) { consoleLine("trace " + line); };
    desc.drawOnDemandOnly = true;
    page.engine = std::make_unique<EngineLoop>(std::move(desc));
    drawOnCanvas(page.engine->renderer(), page.engine->lastFrame());
    frameOnCanvas(*page.engine, canvas);
    page.engine->launch(makeApp());
    emscripten_set_main_loop_arg(runFrame, nullptr, 0, 0);
}

} // namespace kite

namespace {

kite::EngineLoop* liveEngine() {
    if (kite::runningPage == nullptr || !kite::runningPage->engine) return nullptr;
    kite::EngineLoop* engine = kite::runningPage->engine.get();
    return engine->ended() ? nullptr : engine;
}

} // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void kite_page_touch(int phase, int id, float x, float y) {
    kite::EngineLoop* engine = liveEngine();
    if (engine == nullptr || phase < 0 || phase > 3) return;
    kite::wake(*kite::runningPage);
    kite::InputEvent event;
    event.type = kite::InputEvent::Type::Touch;
    event.phase = static_cast<kite::TouchPhase>(phase);
    event.id = id;
    event.location = engine->framing() ? engine->framing()->windowToScreen({x, y}) : kite::Vec2{x, y};
    engine->pushInput(event);
}

EMSCRIPTEN_KEEPALIVE void kite_page_key(int keyCode) {
    kite::EngineLoop* engine = liveEngine();
    if (engine == nullptr) return;
    kite::wake(*kite::runningPage);
    kite::InputEvent event;
    event.type = kite::InputEvent::Type::KeyReleased;
    event.keyCode = keyCode;
    engine->pushInput(event);
}

EMSCRIPTEN_KEEPALIVE void kite_page_visible(int visible) {
    kite::EngineLoop* engine = liveEngine();
    if (engine == nullptr) return;
    kite::Page& page = *kite::runningPage;
    if (!visible && !page.background) {
        page.background = true;
        engine->enterBackground();
    } else if (visible && page.background) {
        page.background = false;
        kite::wake(page);
        page.lastFrame = -1.0;   // the time spent hidden is not played
        engine->enterForeground();
    }
}

EMSCRIPTEN_KEEPALIVE void kite_page_resize(int width, int height) {
    kite::EngineLoop* engine = liveEngine();
    if (engine == nullptr || width < 1 || height < 1) return;
    kite::wake(*kite::runningPage);
    kite::frameOnCanvas(*engine, {static_cast<float>(width), static_cast<float>(height)});
}

}
