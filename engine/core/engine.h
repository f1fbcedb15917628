// The engine: one object that owns the main loop, the running scene, input, the clock and
// every service. The platform's main sets it up with an EngineDesc (zero fields mean
// defaults), hands it the Application, then drives frames:
//
//     kite::EngineDesc desc;              // 768x1024 window, silent audio, memory settings
//     desc.windowPixels = {768, 1024};
//     kite::Engine engine(std::move(desc));
//     engine.launch(app);                 // app.onLaunched() runs the first scene
//     while (!engine.ended()) engine.frame(1.0f / 60);
//
// There is one engine at a time; Engine::current() reaches it from nodes and game code.
// All of it runs on one thread; postToMainThread() is the only call other threads may make.
//
// A frame: run posted tasks; dispatch queued input (none while a transition runs); run
// scheduled callbacks, actions and node updates (unless paused); finish or advance a scene
// replacement; take in the pictures decoded meanwhile (while a fade still shows the outgoing
// scene, the incoming one's keep decoding until it turns); draw (when the platform wants
// frames); release detached nodes; then the clock moves on by dt. Pictures loaded by the
// game's work in a frame (and at launch) are decoded on worker threads meanwhile.
#pragma once

#include "core/application.h"
#include "core/content.h"
#include "core/facades.h"
#include "core/frame_layout.h"
#include "core/input.h"
#include "core/renderer.h"
#include "core/services.h"
#include "core/sprite.h"
#include "core/trace.h"
#include "core/view.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace kite {

class ActionManager;
class ParticleDefCache;
class Scheduler;
class TextureCache;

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
    // Threads that decode pictures while the game goes on. Zero: one for each core beyond
    // the first, at most four; negative: none, every picture is decoded where it is loaded.
    int pictureDecoders = 0;
};

class Engine {
public:
    explicit Engine(EngineDesc desc);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& current();
    static bool exists();

    // --- application life -------------------------------------------------------------
    void launch(Application& app);   // the surface exists: calls app.onLaunched()
    void enterBackground();          // calls the app's background hook
    void enterForeground();          // calls the app's foreground hook
    Application* application() const { return app_; }

    // --- view -------------------------------------------------------------------------
    View* view() const { return view_.get(); }
    void setView(std::unique_ptr<View> view);
    Size windowSize() const { return windowPixels_; }
    void setWindowSize(Size pixels);
    // Shows the game's screen as a frame inside a larger window (core/frame_layout.h): the
    // window size becomes the layout's screen, and drawFrame() draws the whole surface,
    // the scene continued into the bands and what no picture covers there filled from the
    // frame's edges. Without it the frame is the game's screen alone (headless).
    void setFraming(const FrameLayout& layout);
    const std::optional<FrameLayout>& framing() const { return framing_; }
    Size designSize() const;   // the view's design size, else the window size

    // --- scenes -----------------------------------------------------------------------
    void runWithScene(std::unique_ptr<Scene> scene);
    // Replaces the running scene at the end of this frame (fadeSeconds 0), or through a
    // fade to black and back of that length. Asked while another replacement is under
    // way, it is ignored with a log line.
    void replaceScene(std::unique_ptr<Scene> scene, float fadeSeconds = 0.0f);
    // Replaces the running scene with make()'s once every file of `group` is in (at once
    // where they are, as everywhere but on the web); until then the platform shows its
    // loading picture. A replacement asked for meanwhile takes this one's place.
    void replaceSceneWhenReady(const std::string& group, std::function<std::unique_ptr<Scene>()> make,
                               float fadeSeconds);
    Scene* runningScene() const;
    bool inTransition() const;
    Scene* incomingScene() const;   // the scene a fade is bringing in, else null

    // --- main loop --------------------------------------------------------------------
    void frame(float dt);
    void pause();
    void resume();
    bool paused() const { return paused_; }
    void end(int status);   // ends the main loop; the platform exits with `status`
    bool ended() const { return ended_; }
    int exitStatus() const { return exitStatus_; }
    double time() const { return time_; }   // seconds since start-up on the engine clock
    void setFrameInterval(float seconds) { frameInterval_ = seconds; }
    float frameInterval() const { return frameInterval_; }
    void setStatsDisplay(bool on) { statsDisplay_ = on; }
    bool statsDisplay() const { return statsDisplay_; }
    void setProjection2D() { projection2D_ = true; }
    // Thread-safe: `task` runs on the main loop at the start of the next frame.
    void postToMainThread(std::function<void()> task);

    // --- input ------------------------------------------------------------------------
    // Queued; dispatched by the next frame. Touch locations are clamped to one window size
    // beyond the window's edges; a touch at no finite location is dropped.
    void pushInput(const InputEvent& event);
    EventDispatcher& events();

    // --- drawing ----------------------------------------------------------------------
    // Draws the running scene (or the transition) into the frame and returns it.
    const Texture& drawFrame();
    // The same, with the frame's pixels in memory whatever the renderer (for shots).
    const Texture& drawFrameIntoMemory();
    const Texture& lastFrame() const;
    Renderer& renderer();

    // --- services ---------------------------------------------------------------------
    Audio& audio();
    Settings& settings();
    Host& host();
    Content& content();
    Random& random();
    Trace& trace();
    TextureCache& textures();
    ParticleDefCache& particleDefs();
    LogDriver& logDriver();
    const std::string& assetsDir() const { return assetsDir_; }

    // --- internals used by the node tree ------------------------------------------------
    ActionManager& actionManager();
    Scheduler& scheduler();
    void releaseLater(std::unique_ptr<Node> node);   // destroyed at the end of the frame

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::unique_ptr<View> view_;
    Application* app_ = nullptr;
    Size windowPixels_;
    std::optional<FrameLayout> framing_;
    std::string assetsDir_;
    double time_ = 0.0;
    float frameInterval_ = 1.0f / 60.0f;
    bool paused_ = false;
    bool ended_ = false;
    int exitStatus_ = 0;
    bool statsDisplay_ = true;
    bool projection2D_ = false;
};

} // namespace kite
