// The page's frame loop and the entry points of its script: touches, keys, visibility and
// size come in as the script reports them; each display frame runs one engine frame and
// shows the software frame on the canvas.
#include "web/page.h"

#include "platform/engine_loop.h"
#include "web/drivers.h"

#include <emscripten.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace kite {
namespace {

constexpr float kLongestStep = 0.1f;   // a stalled frame (a hidden tab) never jumps further

EM_JS(void, jsCanvasSize, (int* width, int* height), {
    var size = Module.kite.canvasSize();
    HEAP32[width >> 2] = size[0];
    HEAP32[height >> 2] = size[1];
});
EM_JS(void, jsPresent, (const unsigned char* pixels, int width, int height), {
    Module.kite.present(new Uint8ClampedArray(HEAPU8.buffer, pixels, width * height * 4), width, height);
});
EM_JS(void, jsEnded, (int status), { Module.kite.ended(status); });

// The one running page: the script's calls have no other way to it.
struct Page {
    std::unique_ptr<EngineLoop> engine;
    std::vector<unsigned char> shown;   // the frame as the canvas takes it: opaque RGBA
    double lastFrame = -1.0;
    bool background = false;
};

Page* runningPage = nullptr;

// Premultiplied colour over black is the colour itself: the canvas gets it opaque.
void present(Page& page, const Image& frame) {
    if (frame.empty()) return;
    const size_t bytes = frame.pixels.size();
    page.shown.resize(bytes);
    const unsigned char* from = frame.pixels.data();
    unsigned char* to = page.shown.data();
    for (size_t i = 0; i < bytes; i += 4) {
        to[i] = from[i];
        to[i + 1] = from[i + 1];
        to[i + 2] = from[i + 2];
        to[i + 3] = 255;
    }
    jsPresent(to, frame.width, frame.height);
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
    if (!page.background) present(page, engine.drawFrame().image);
}

Size canvasSize() {
    int width = 0, height = 0;
    jsCanvasSize(&width, &height);
    return {static_cast<float>(std::max(1, width)), static_cast<float>(std::max(1, height))};
}

} // namespace

void startPage(const PageOptions& options, const PageApplicationFactory& makeApp) {
    static Page page;
    runningPage = &page;

    EngineDesc desc;
    desc.windowPixels = canvasSize();
    desc.assetsDir = options.assetsDir;
    desc.seed = options.seed;
    desc.audio = createWebAudioDriver();
    desc.settings = createBrowserSettingsStorage(options.settingsKey);
    desc.host = createPageHostDriver();
    desc.log = createConsoleLogDriver();
    if (options.traceToConsole) desc.trace = [](const std::string& line) { consoleLine("trace " + line); };
    desc.drawOnDemandOnly = true;
    page.engine = std::make_unique<EngineLoop>(std::move(desc));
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
    kite::InputEvent event;
    event.type = kite::InputEvent::Type::Touch;
    event.phase = static_cast<kite::TouchPhase>(phase);
    event.id = id;
    event.location = {x, y};
    engine->pushInput(event);
}

EMSCRIPTEN_KEEPALIVE void kite_page_key(int keyCode) {
    kite::EngineLoop* engine = liveEngine();
    if (engine == nullptr) return;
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
        page.lastFrame = -1.0;   // the time spent hidden is not played
        engine->enterForeground();
    }
}

EMSCRIPTEN_KEEPALIVE void kite_page_resize(int width, int height) {
    kite::EngineLoop* engine = liveEngine();
    if (engine == nullptr || width < 1 || height < 1) return;
    const kite::Size pixels{static_cast<float>(width), static_cast<float>(height)};
    engine->setWindowSize(pixels);
    if (engine->view()) engine->view()->setWindowSize(pixels);
}

}
