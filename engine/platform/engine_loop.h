// The engine as the platform drives it. The platform's main sets it up with an EngineDesc
// (zero fields mean defaults), hands it the Application, then drives frames:
//
//     kite::EngineDesc desc;              // 768x1024 window, silent audio, memory settings
//     desc.windowPixels = {768, 1024};
//     kite::EngineLoop engine(std::move(desc));
//     engine.launch(app);                 // app.onLaunched() runs the first scene
//     while (!engine.ended()) engine.frame(1.0f / 60);
//
// There is one engine at a time. A frame: run posted tasks; dispatch queued input (none
// while a transition runs); run scheduled callbacks, actions and node updates (unless
// paused); finish or advance a scene replacement; take in the pictures decoded meanwhile
// (while a fade still shows the outgoing scene, the incoming one's keep decoding until it
// turns); draw (when the platform wants frames); release detached nodes; then the clock
// moves on by dt. Pictures loaded by the game's work in a frame are decoded on worker
// threads meanwhile; those loaded at launch are in when launch() returns.
#pragma once

#include "core/application.h"
#include "core/engine.h"
#include "core/renderer.h"
#include "core/services.h"

#include <cstdint>
#include <memory>
#include <string>

namespace kite {

struct EngineDesc {
    Size windowPixels;                          // zero: 768 x 1024
    std::string assetsDir;                      // empty: the build's generated pack
    std::unique_ptr<AudioDriver> audio;         // null: silent
    std::unique_ptr<SettingsStorage> settings;  // null: in memory
    std::unique_ptr<HostDriver> host;           // null: the desktop host
    std::unique_ptr<LogDriver> log;             // null: stderr
    std::unique_ptr<Renderer> renderer;         // null: the software renderer
    std::unique_ptr<ContentDriver> content;     // null: every file is in the assets folder
    std::uint32_t seed = 0;                     // zero: Random::kDefaultSeed
    Trace::Sink trace;                          // empty: no trace
    bool drawOnDemandOnly = false;              // true: frames are drawn only by drawFrame()
    // Threads that decode pictures while the game goes on. Zero: one for each usable core
    // beyond the first, at least one and at most four; negative: none, every picture is
    // decoded where it is loaded.
    int pictureDecoders = 0;
    // Bytes of pictures the texture cache may keep, those no scene uses dropped beyond it
    // (TextureCache::trim). Zero: kDefaultTextureBudget; SIZE_MAX keeps every picture.
    size_t textureBudget = 0;
};

// A 2 GB phone leaves a game a few hundred MB: the running scenes' pictures are always kept,
// and of the others (the main screen's and level screen's between levels) this many bytes.
inline constexpr size_t kDefaultTextureBudget = 48u << 20;

class EngineLoop : public Engine {
public:
    explicit EngineLoop(EngineDesc desc) : Engine(std::move(desc)) {}
    ~EngineLoop() = default;

    // The running engine, which the platform made as an EngineLoop.
    static EngineLoop& current() { return static_cast<EngineLoop&>(Engine::current()); }

    // --- application life -------------------------------------------------------------
    void launch(Application& app);   // the surface exists: calls app.onLaunched()
    void enterBackground();          // calls the app's background hook
    void enterForeground();          // calls the app's foreground hook
    Application* application() const { return app_; }
    void setWindowSize(Size pixels);
    // Shows the game's screen as a frame inside a larger window (core/frame_layout.h): the
    // window size becomes the layout's screen, and drawFrame() draws the whole surface,
    // the scene continued into the bands and what no picture covers there filled from the
    // frame's edges. Without it the frame is the game's screen alone (headless).
    void setFraming(const FrameLayout& layout);
    const std::optional<FrameLayout>& framing() const { return framing_; }

    // --- main loop --------------------------------------------------------------------
    void frame(float dt);
    bool ended() const { return ended_; }
    int exitStatus() const { return exitStatus_; }

    // --- input ------------------------------------------------------------------------
    // Queued; dispatched by the next frame. Touch locations are clamped to one window size
    // beyond the window's edges; a touch at no finite location is dropped.
    void pushInput(const InputEvent& event);

    // --- drawing ----------------------------------------------------------------------
    // Draws the running scene (or the transition) into the frame and returns it.
    const Texture& drawFrame();
    // The same, with the frame's pixels in memory whatever the renderer (for shots).
    const Texture& drawFrameIntoMemory();
    const Texture& lastFrame() const;
    Renderer& renderer();
    LogDriver& logDriver();

    // --- what the node tree holds, for checks from outside (the monkey, tests) ---------
    ActionManager& actionManager() { return Engine::actionManager(); }
    Scheduler& scheduler() { return Engine::scheduler(); }

private:
    void sizeFrame();   // the frame's pixels, of the surface's size
};

} // namespace kite
