// The desktop main loop: SDL events in, one engine frame per display frame, the engine's
// frame (the game's screen with the bands around it) shown in the window.
#include "sdl/window.h"

#include "platform/engine_loop.h"
#include "core/frame_layout.h"
#include "core/quoted.h"
#include "sdl/event_mapper.h"
#include "sdl/frame_stats.h"
#include "sdl/gpu_renderer.h"
#include "sdl/input_recorder.h"
#include "sdl/mixer_audio.h"
#include "sdl/pending_events.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace kite {
namespace {

constexpr float kLongestStep = 0.1f;   // a stalled frame never jumps the game further
constexpr int kSoftwareDrawThreads = 2;   // the caller and one helper
// The window's largest side (a frame of 64 MiB; beyond a 4K display's height), less where
// the GPU's textures are smaller.
constexpr int kLargestSide = 4096;
// The window the game opens when not told its size: 3:5, where pictures draw true, within
// this share of the desktop's height.
constexpr Size kDefaultWindow{720, 1200};
constexpr float kDesktopShare = 0.9f;

// The default window for the desktop of the first display.
Size fittingWindow() {
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return kDefaultWindow;
    const float fit = std::min({1.0f, static_cast<float>(usable.h) * kDesktopShare / kDefaultWindow.height,
                                static_cast<float>(usable.w) * kDesktopShare / kDefaultWindow.width});
    return {std::floor(kDefaultWindow.width * fit), std::floor(kDefaultWindow.height * fit)};
}

// The window and its renderer, closed in reverse order.
class SdlWindow {
public:
    bool open(const WindowOptions& options) {
        // Touches come as touches; SDL must not also make mouse clicks of them.
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
        SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
        // A click that focuses the window is a touch too, as on a phone.
        SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return fail("SDL_Init");
        videoUp_ = true;
        const Size asked = options.windowPixels.width > 0 && options.windowPixels.height > 0
                               ? options.windowPixels
                               : fittingWindow();
        const int w = std::max(1, static_cast<int>(asked.width));
        const int h = std::max(1, static_cast<int>(asked.height));
        window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   w, h, SDL_WINDOW_RESIZABLE);
        if (!window_) return fail("SDL_CreateWindow");
        if (options.renderer != "software") openGpu(options.renderer == "gpu");
        if (gpu_) {
            SDL_RendererInfo info{};
            SDL_GetRendererInfo(renderer_, &info);
            std::fprintf(stderr, "renderer: gpu (%s)\n", info.name ? info.name : "?");
            if (info.max_texture_width > 0 && info.max_texture_height > 0)
                largestSide_ = std::min({kLargestSide, info.max_texture_width, info.max_texture_height});
            holdToLargestSide();
            return true;
        }
        // Software frames go to the window's own surface, the system's (shared memory on X11)
        // rather than one SDL would make on a GPU renderer.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        SDL_Surface* screen = SDL_GetWindowSurface(window_);
        if (!screen) return fail("SDL_GetWindowSurface");
        // Shown black once now: the system maps the surface's memory on its first writing
        // and showing, a frame's worth of work that the game's first frame need not pay.
        SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 0, 0, 0));
        SDL_UpdateWindowSurface(window_);
        if (options.renderer == "gpu")
            std::fprintf(stderr, "wedding: no GPU renderer could be made; drawing in software\n");
        std::fprintf(stderr, "renderer: software (window surface)\n");
        holdToLargestSide();
        return true;
    }

    // A window larger than the renderer draws is sized back (a window manager keeps to the
    // hint; a bare X server does not). Until it is back, nothing is drawn for it: a GL
    // driver would make buffers of its size (Mesa's llvmpipe crashes on them).
    void holdToLargestSide() {
        SDL_SetWindowMaximumSize(window_, largestSide_, largestSide_);
        if (oversized()) {
            const Size s = size();
            SDL_SetWindowSize(window_, std::min(static_cast<int>(s.width), largestSide_),
                              std::min(static_cast<int>(s.height), largestSide_));
        }
    }

    // Where the game's screen sits in the window now.
    FrameLayout layout() const { return layoutFrame(size(), largestSide_); }

    void mustShow() { mustShow_ = true; }

    // The GPU renderer when one was made (handed over once, to the engine), else null.
    std::unique_ptr<Renderer> takeGpuRenderer() { return std::move(gpu_); }
    void useGpu(Renderer* gpu) { drawnOnGpu_ = gpu; }

    ~SdlWindow() {
        gpu_.reset();   // its textures go before the SDL renderer
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (window_) SDL_DestroyWindow(window_);
        if (videoUp_) SDL_Quit();
    }

    Size size() const {
        int w = 0, h = 0;
        SDL_GetWindowSize(window_, &w, &h);
        return {static_cast<float>(w), static_cast<float>(h)};
    }

    // Shows the engine's frame (premultiplied RGBA rows, top row first, over black), unless
    // it is the one shown last and nothing asked for a repaint. A software frame one
    // revision on from the one shown is copied only where it changed.
    void present(const Texture& frame) {
        if (!mustShow_ && shown_ == &frame && shownRevision_ == frame.revision) return;
        const bool whole = mustShow_ || shown_ != &frame || shownRevision_ + 1 != frame.revision;
        mustShow_ = false;
        shown_ = &frame;
        shownRevision_ = frame.revision;
        if (drawnOnGpu_) {
            presentGpuFrame(*drawnOnGpu_, frame);
            return;
        }
        showOnSurface(frame, whole);
    }

    // Larger than the renderer draws: nothing is drawn or shown until it is sized back.
    bool oversized() const {
        const Size s = size();
        return s.width > static_cast<float>(largestSide_) || s.height > static_cast<float>(largestSide_);
    }

private:
    // SDL's OpenGL ES 2 renderer where there is one (as on phones and in browsers), else any
    // accelerated one that can draw into textures. Unless asked for by name, a GPU that the
    // CPU emulates (Mesa's llvmpipe) is not used: it costs more than our tiles.
    void openGpu(bool evenEmulated) {
        const Uint32 flags = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE | SDL_RENDERER_PRESENTVSYNC;
        for (const char* driver : {"opengles2", ""}) {
            SDL_SetHint(SDL_HINT_RENDER_DRIVER, driver);
            renderer_ = SDL_CreateRenderer(window_, -1, flags);
            if (renderer_ && (evenEmulated || !emulatedGpu()) && (gpu_ = createGpuRenderer(renderer_))) break;
            if (renderer_) SDL_DestroyRenderer(renderer_);
            renderer_ = nullptr;
        }
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "");
    }

    // The GL renderer's name, as its driver gives it, tells a software rasterizer.
    static bool emulatedGpu() {
        using GetString = const unsigned char* (*)(unsigned);
        constexpr unsigned kGlRenderer = 0x1F01;
        const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
        const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
        if (!name) return false;
        const std::string text(reinterpret_cast<const char*>(name));
        for (const char* soft : {"llvmpipe", "softpipe", "swrast", "SwiftShader"})
            if (text.find(soft) != std::string::npos) return true;
        return false;
    }

    void showOnSurface(const Texture& frame, bool whole) {
        SDL_Surface* screen = SDL_GetWindowSurface(window_);   // made anew after a resize
        const Image& image = frame.image;
        if (!screen || image.empty()) return;
        // RGBA32 names the bytes in memory order: R, G, B, A. Premultiplied colour over black
        // is the colour itself: copied as it is.
        SDL_Surface* pixels = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(image.pixels.data()),
                                                                 image.width, image.height, 32, image.width * 4,
                                                                 SDL_PIXELFORMAT_RGBA32);
        if (!pixels) return;
        SDL_SetSurfaceBlendMode(pixels, SDL_BLENDMODE_NONE);
        if (image.width != screen->w || image.height != screen->h) {
            // A frame of the size before a resize, until the next one is drawn.
            SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 0, 0, 0));
            SDL_BlitScaled(pixels, nullptr, screen, nullptr);
            SDL_UpdateWindowSurface(window_);
        } else if (whole || frame.changed.empty()) {
            SDL_BlitSurface(pixels, nullptr, screen, nullptr);
            SDL_UpdateWindowSurface(window_);
        } else {
            rects_.clear();
            for (const PixelRect& r : frame.changed) {
                SDL_Rect area{r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0};
                SDL_BlitSurface(pixels, &area, screen, &area);
                rects_.push_back({r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0});
            }
            SDL_UpdateWindowSurfaceRects(window_, rects_.data(), static_cast<int>(rects_.size()));
        }
        SDL_FreeSurface(pixels);
    }

    bool fail(const char* what) {
        std::fprintf(stderr, "wedding: cannot open a window (%s: %s)\n", what, SDL_GetError());
        return false;
    }

    bool videoUp_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::vector<SDL_Rect> rects_;
    std::unique_ptr<Renderer> gpu_;
    Renderer* drawnOnGpu_ = nullptr;   // the engine's renderer, when it is the GPU one
    const Texture* shown_ = nullptr;
    unsigned shownRevision_ = 0;
    bool mustShow_ = true;
    int largestSide_ = kLargestSide;
};

void deliver(EngineLoop& engine, const WindowEvent& e, InputRecorder* recorder) {
    switch (e.kind) {
    case WindowEvent::Kind::Input:
        if (recorder) {
            if (e.input.type == InputEvent::Type::Touch) {
                recorder->touch(e.input.phase, scriptPoint(engine, e.input.location));
            } else {
                recorder->key(e.input.keyCode);
            }
        }
        engine.pushInput(e.input);
        break;
    case WindowEvent::Kind::Background:
        if (recorder) recorder->pause();
        engine.enterBackground();
        break;
    case WindowEvent::Kind::Foreground:
        if (recorder) recorder->resume();
        engine.enterForeground();
        break;
    case WindowEvent::Kind::Resized:
    case WindowEvent::Kind::Quit:
        break;
    }
}

// Window points become points of the game's screen: a touch in a band lies off it.
WindowEvent onScreen(WindowEvent e, const FrameLayout& layout) {
    if (e.kind == WindowEvent::Kind::Input && e.input.type == InputEvent::Type::Touch)
        e.input.location = layout.windowToScreen(e.input.location);
    return e;
}

double secondsSince(Uint64 start) {
    return static_cast<double>(SDL_GetPerformanceCounter() - start) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

} // namespace

int runWindow(const WindowOptions& options, const WindowApplicationFactory& makeApp) {
    SdlWindow window;
    if (!window.open(options)) return 1;

    std::ofstream traceFile;
    if (!options.tracePath.empty()) {
        traceFile.open(options.tracePath);
        if (!traceFile) {
            std::fprintf(stderr, "wedding: cannot write the trace to %s\n", quotedWord(options.tracePath, kShownPath).c_str());
            return 1;
        }
    }
    std::ofstream recordFile;
    std::unique_ptr<InputRecorder> recorder;
    if (!options.recordPath.empty()) {
        recordFile.open(options.recordPath);
        if (!recordFile) {
            std::fprintf(stderr, "wedding: cannot write the recording to %s\n", quotedWord(options.recordPath, kShownPath).c_str());
            return 1;
        }
        const Size screen = window.layout().screen();
        recordFile << "# A session on a game screen of " << screen.width << "x" << screen.height
                   << " (replay with --window " << screen.width << "x" << screen.height << ")" << (options.seed ? ", seed " + std::to_string(options.seed) : std::string())
                   << ". Touch points are in the scene layer's space.\n";
        recorder = std::make_unique<InputRecorder>(recordFile);
    }

    std::string noAudio;
    EngineDesc desc;
    desc.windowPixels = window.layout().screen();
    desc.assetsDir = options.assetsDir;
    desc.seed = options.seed;
    desc.audio = createMixerAudioDriver(&noAudio, [](const std::string& line) {
        if (Engine::exists()) {
            EngineLoop::current().logDriver().write("audio", line);
        } else {
            std::fprintf(stderr, "[audio] %s\n", line.c_str());
        }
    });
    if (!options.settingsPath.empty()) desc.settings = createFileSettingsStorage(options.settingsPath);
    if (traceFile.is_open()) {
        desc.trace = [&traceFile](const std::string& line) {
            traceFile << line << '\n';
            traceFile.flush();
        };
    }
    desc.drawOnDemandOnly = true;
    desc.renderer = window.takeGpuRenderer();
    Renderer* gpu = desc.renderer.get();
    // In software, a frame that changes whole (a scene's first, a fade's) draws on two cores.
    if (!gpu) desc.renderer = createSoftwareRenderer({.drawThreads = kSoftwareDrawThreads});
    desc.log = options.verbose ? createStderrLogDriver() : createSilentLogDriver();

    EngineLoop engine(std::move(desc));
    engine.setFraming(window.layout());
    window.useGpu(gpu);
    if (!noAudio.empty()) std::fprintf(stderr, "wedding: %s; the game runs silent\n", noAudio.c_str());
    const Uint64 launchStart = SDL_GetPerformanceCounter();
    engine.launch(makeApp());

    EventMapper mapper;
    PendingEvents pending;
    std::vector<WindowEvent> translated;
    bool closed = false;
    Uint64 lastFrame = SDL_GetPerformanceCounter();
    bool firstFrame = true;
    FrameStats stats;
    stats.launched(secondsSince(launchStart));
    const Texture* lastDrawn = nullptr;
    unsigned lastRevision = 0;

    while (!engine.ended() && !closed) {
        const Uint64 frameStart = SDL_GetPerformanceCounter();
        FrameWork work;
        SDL_Event event;
        translated.clear();
        while (SDL_PollEvent(&event)) {
            if (event.type == SDL_WINDOWEVENT) window.mustShow();   // exposed, resized, shown ...
            mapper.translate(event, window.size(), translated);
        }
        for (const WindowEvent& e : translated) {
            if (e.kind == WindowEvent::Kind::Quit) {
                closed = true;
            } else if (e.kind == WindowEvent::Kind::Resized) {
                window.holdToLargestSide();
                engine.setFraming(window.layout());
            } else {
                pending.add(onScreen(e, *engine.framing()));
            }
        }
        if (closed) break;
        // Going to the background or coming back takes no frame of its own (as in the
        // runner); a touch or key does.
        while (const auto next = pending.take()) {
            deliver(engine, *next, recorder.get());
            if (next->kind == WindowEvent::Kind::Input) break;
        }

        // Before the first frame no scene has been drawn: that frame is a scene change.
        const SceneMoment before = firstFrame || !options.frameStats ? SceneMoment{} : sceneMoment(engine);
        work.events = secondsSince(frameStart);

        const float interval = engine.frameInterval() > 0 ? engine.frameInterval() : 1.0f / 60;
        float dt = interval;
        if (!recorder && !firstFrame) {
            dt = std::clamp(static_cast<float>(secondsSince(lastFrame)), 0.0f, kLongestStep);
        }
        firstFrame = false;
        lastFrame = frameStart;
        engine.frame(dt);
        if (recorder) recorder->frameRan();
        work.game = secondsSince(frameStart) - work.events;

        bool drew = false;
        if (!mapper.inBackground() && !window.oversized()) {
            const Texture& frame = engine.drawFrame();
            drew = &frame != lastDrawn || frame.revision != lastRevision;
            lastDrawn = &frame;
            lastRevision = frame.revision;
            work.drawing = secondsSince(frameStart) - work.events - work.game;
            window.present(frame);
        }
        work.showing = secondsSince(frameStart) - work.events - work.game - work.drawing;
        if (drew && options.frameStats) {
            const SceneMoment after = sceneMoment(engine);
            stats.add(work, frameMoment(before, after), secondsSince(launchStart) - work.total(), after);
        }
        // Vsync paces most displays; this keeps to the game's rate where there is none, and
        // lets the loop sleep when a frame cost nothing.
        const double left = interval - work.total();
        if (left > 0.001) SDL_Delay(static_cast<Uint32>(left * 1000));
    }

    if (recorder) recorder->finish();
    if (options.frameStats) std::fputs(stats.report().c_str(), stderr);
    // A trace or recording cut short (a full disk) fails the session, naming the file.
    for (auto [file, what, path] : {std::tuple{&traceFile, "trace", &options.tracePath},
                                    std::tuple{&recordFile, "recording", &options.recordPath}}) {
        if (!file->is_open() || file->flush()) continue;
        std::fprintf(stderr, "wedding: cannot write the %s to %s: it is cut short\n", what,
                     quotedWord(*path, kShownPath).c_str());
        return 1;
    }
    if (!engine.ended()) return 0;   // the window was closed: a normal end
    engine.trace().write("exit", std::to_string(engine.exitStatus()));
    return engine.exitStatus();
}

} // namespace kite
