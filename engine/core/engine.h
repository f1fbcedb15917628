// The engine as the game sees it: the running scene and its replacement, the view, the
// clock's pace, input listeners and the services (sound, settings, the host, random
// numbers, pictures). Engine::current() reaches the one engine from nodes and game code.
//
// The platform makes, launches and steps it through EngineLoop (platform/engine_loop.h, in
// kite_platform.h); the game never does. All of it runs on one thread; postToMainThread()
// is the only call other threads may make.
#pragma once

#include "core/content.h"
#include "core/facades.h"
#include "core/frame_layout.h"
#include "core/input.h"
#include "core/sprite.h"
#include "core/trace.h"
#include "core/view.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace kite {

class ActionManager;
class Application;
class ParticleDefCache;
class Scheduler;
class TextureCache;
struct EngineDesc;

class Engine {
public:
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& current();
    static bool exists();

    // --- view -------------------------------------------------------------------------
    View* view() const { return view_.get(); }
    void setView(std::unique_ptr<View> view);
    Size windowSize() const { return windowPixels_; }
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

    // --- the loop's pace ----------------------------------------------------------------
    void pause();
    void resume();
    bool paused() const { return paused_; }
    void end(int status);   // ends the main loop; the platform exits with `status`
    double time() const { return time_; }   // seconds since start-up on the engine clock
    void setFrameInterval(float seconds) { frameInterval_ = seconds; }
    float frameInterval() const { return frameInterval_; }
    void setStatsDisplay(bool on) { statsDisplay_ = on; }
    bool statsDisplay() const { return statsDisplay_; }
    void setProjection2D() { projection2D_ = true; }
    // Thread-safe: `task` runs on the main loop at the start of the next frame.
    void postToMainThread(std::function<void()> task);

    // --- input ------------------------------------------------------------------------
    EventDispatcher& events();

    // --- services ---------------------------------------------------------------------
    Audio& audio();
    Settings& settings();
    Host& host();
    Content& content();
    Random& random();
    Trace& trace();
    TextureCache& textures();
    ParticleDefCache& particleDefs();
    const std::string& assetsDir() const { return assetsDir_; }

private:
    // Only the platform's EngineLoop makes and ends an engine.
    friend class EngineLoop;
    explicit Engine(EngineDesc desc);
    ~Engine();

    // The node tree's own ways in: its actions, its callbacks, and nodes let go of.
    friend class Node;
    ActionManager& actionManager();
    Scheduler& scheduler();
    void releaseLater(std::unique_ptr<Node> node);   // destroyed at the end of the frame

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
