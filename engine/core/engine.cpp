// The engine: owns the services, the running scene and its replacement, the input queue
// and the clock, and runs one frame at a time in a fixed order.
#include "platform/engine_loop.h"

#include "build_config.h"
#include "core/action_manager.h"
#include "core/frame_bands.h"
#include "core/log.h"
#include "core/picture_store.h"
#include "core/scheduler.h"
#include "core/transition.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <optional>
#include <stdexcept>

namespace kite {

namespace {
Engine* gCurrent = nullptr;
constexpr Size kDefaultWindow{768, 1024};

// Lists a node before its children, in tree order. The list is complete before the first update
// runs, so an update that adds or removes children cannot disturb the walk.
void collectUpdating(Node* node, std::vector<Node*>& out) {
    if (node->wantsUpdate()) out.push_back(node);
    for (const auto& child : node->children()) collectUpdating(child.get(), out);
}
} // namespace

// Members are destroyed in reverse order of declaration. The trace stands first because audio,
// settings and host are handed a reference to it and must go before it does.
struct Engine::Impl {
    Trace trace;
    std::unique_ptr<LogDriver> log;
    std::optional<Audio> audio;
    std::optional<Settings> settings;
    std::optional<Host> host;
    std::optional<Content> content;
    Random random;
    std::unique_ptr<PictureStore> pictures;
    std::unique_ptr<Renderer> renderer;
    bool drawOnDemandOnly = false;

    ActionManager actions;
    Scheduler scheduler;
    EventDispatcher events;

    // Guards `tasks` alone, the one list that other threads may add to. The input queue has no
    // lock and belongs to the main thread.
    std::mutex tasksMutex;
    std::vector<std::function<void()>> tasks;
    std::vector<InputEvent> input;

    // Declared after the managers: scenes and nodes go first, while those still exist.
    std::unique_ptr<Scene> running;
    std::unique_ptr<Scene> pending;   // an at-once replacement, applied at the end of the frame
    std::unique_ptr<FadeTransition> fade;
    // Nodes let go of during the frame. They stay alive until its end, so raw pointers to them,
    // such as those in frame()'s update list, hold until then.
    std::vector<std::unique_ptr<Node>> detached;

    Texture frame;
    FrameBands bands;
};

Engine::Engine(EngineDesc desc) {
    if (gCurrent) throw std::logic_error("kite: only one engine may exist at a time");
    impl_ = std::make_unique<Impl>();
    // Set before the services are made, so code they call while starting up can already reach the
    // engine through current().
    gCurrent = this;
    Impl& d = *impl_;

    windowPixels_ = (desc.windowPixels.width > 0 && desc.windowPixels.height > 0) ? desc.windowPixels
                                                                                  : kDefaultWindow;
    assetsDir_ = desc.assetsDir.empty() ? std::string(kDefaultAssetsDir) : std::move(desc.assetsDir);

    // The trace reads time_ through this clock, and time_ moves only at the end of a frame. Lines
    // written during one frame therefore carry the same time.
    d.trace.setClock([this] { return time_; });
    if (desc.trace) d.trace.attach(std::move(desc.trace));
    d.log = desc.log ? std::move(desc.log) : createStderrLogDriver();
    // A seed of 0 means none was given, and the default is used, so such launches draw the same
    // sequence of numbers.
    d.random.seed(desc.seed != 0 ? desc.seed : Random::kDefaultSeed);
    d.drawOnDemandOnly = desc.drawOnDemandOnly;
    d.renderer = desc.renderer ? std::move(desc.renderer) : createSoftwareRenderer();
    d.pictures = createPictureStore(assetsDir_, desc.pictureDecoders,
                                    desc.textureBudget != 0 ? desc.textureBudget : kDefaultTextureBudget);
    d.audio.emplace(desc.audio ? std::move(desc.audio) : createSilentAudioDriver(), d.trace, assetsDir_);
    d.host.emplace(desc.host ? std::move(desc.host) : createDesktopHostDriver(), d.trace);
    // A null driver may be passed on here: Content's constructor puts the local one in its place.
    d.content.emplace(std::move(desc.content));
    // Last: reading the store may log, which needs the log driver and the trace.
    d.settings.emplace(desc.settings ? std::move(desc.settings) : createMemorySettingsStorage(), d.trace);
}

Engine::~Engine() {
    Impl& d = *impl_;
    // A fade's incoming scene was entered when the fade began, so it needs its onExit() as much as
    // the running one. A pending scene was never entered and is just destroyed.
    if (d.fade && d.fade->incoming()->running()) d.fade->incoming()->onExit();
    if (d.running && d.running->running()) d.running->onExit();
    d.fade.reset();
    d.pending.reset();
    d.running.reset();
    // Each batch is destroyed at the end of its turn, and whatever its destructors hand to
    // releaseLater() is taken by the next turn. gCurrent is cleared only after this, since those
    // destructors may still ask for the current engine.
    while (!d.detached.empty()) {
        auto batch = std::move(d.detached);
        d.detached.clear();
    }
    gCurrent = nullptr;
}

Engine& Engine::current() {
    if (!gCurrent) throw std::logic_error("kite: no engine exists");
    return *gCurrent;
}

bool Engine::exists() { return gCurrent != nullptr; }

// --- application life ---------------------------------------------------------------------

void EngineLoop::launch(Application& app) {
    app_ = &app;
    // The first scene's pictures decode on the workers and are taken in before the first
    // frame, whose work is then the drawing alone.
    impl_->pictures->decodeAhead(true);
    // The result is kept until the pictures are settled and the frame prepared, so decodeAhead is
    // switched off again on the failing path too.
    const bool launched = app.onLaunched();
    impl_->pictures->decodeAhead(false);
    impl_->pictures->settle();
    // The memory of a tall screen's frame, and what the renderer keeps for it, is not the
    // first frame's work either.
    sizeFrame();
    impl_->renderer->prepare(impl_->frame);
    if (!launched) {
        logTagged("kite", "the application gave up at launch");
        end(1);
    }
}

void EngineLoop::enterBackground() {
    if (app_) app_->onEnterBackground();
}

void EngineLoop::enterForeground() {
    if (app_) app_->onEnterForeground();
}

// --- view ---------------------------------------------------------------------------------

void Engine::setView(std::unique_ptr<View> view) { view_ = std::move(view); }

// A plain window size drops any framing set before. setFraming() therefore calls this first and
// stores its layout afterwards; the other way round the layout would be lost at once.
void EngineLoop::setWindowSize(Size pixels) {
    windowPixels_ = pixels;
    framing_.reset();
    if (view_) view_->setWindowSize(pixels);
}

void EngineLoop::setFraming(const FrameLayout& layout) {
    setWindowSize(layout.screen());
    framing_ = layout;
}

Size Engine::designSize() const { return view_ ? view_->designSize() : windowPixels_; }

// --- scenes -------------------------------------------------------------------------------

void Engine::runWithScene(std::unique_ptr<Scene> scene) {
    // With a scene already running this becomes an at-once replacement. replaceScene() calls back
    // here only when nothing runs, so the two cannot call each other without end.
    if (!scene) return;
    if (impl_->running) {
        replaceScene(std::move(scene));
        return;
    }
    impl_->trace.write("scene", scene->name() + " first");
    impl_->running = std::move(scene);
    impl_->running->onEnter();
}

void Engine::replaceSceneWhenReady(const std::string& group, std::function<std::unique_ptr<Scene>()> make,
                                   float fadeSeconds) {
    // make() is not called before the group is in: within this call if it already is, otherwise
    // from the poll() in frame(). The scene it makes can still be refused if another replacement
    // is under way by then.
    impl_->content->await(group, [this, make = std::move(make), fadeSeconds] { replaceScene(make(), fadeSeconds); });
}

void Engine::replaceScene(std::unique_ptr<Scene> scene, float fadeSeconds) {
    Impl& d = *impl_;
    // Any direct request ends a wait for files, even one that is then ignored for want of a scene.
    // When the call comes from the wait itself, Content has already cleared it and this does
    // nothing.
    d.content->cancel();
    if (!scene) {
        logTagged("kite", "scene replacement without a scene ignored");
        return;
    }
    if (!d.running) {
        runWithScene(std::move(scene));
        return;
    }
    if (d.pending || d.fade) {
        logTagged("kite", "replacement by %s ignored: another replacement is under way",
                  scene->name().c_str());
        // The refused scene was never entered, so it gets no onExit(). It is destroyed at the end
        // of the frame.
        releaseLater(std::move(scene));
        return;
    }
    if (fadeSeconds <= 0.0f) {
        d.trace.write("scene", scene->name() + " none");
        d.pending = std::move(scene);
        return;
    }
    d.trace.write("scene", scene->name() + " fade " + traceNumber(fadeSeconds));
    // The pointer is taken before the fade becomes the owner. The fade is in place before
    // onEnter() runs, so incomingScene() and inTransition() already answer for it there, and a
    // replacement asked for from onEnter() is refused.
    Scene* incoming = scene.get();
    d.fade = std::make_unique<FadeTransition>(std::move(scene), fadeSeconds);
    incoming->onEnter();
}

Scene* Engine::runningScene() const { return impl_->running.get(); }

// True during a fade only. An at-once replacement waiting in `pending` does not count, though it
// too blocks further replacements.
bool Engine::inTransition() const { return impl_->fade != nullptr; }

Scene* Engine::incomingScene() const { return impl_->fade ? impl_->fade->incoming() : nullptr; }

// --- main loop ----------------------------------------------------------------------------

void EngineLoop::frame(float dt) {
    Impl& d = *impl_;
    d.pictures->decodeAhead(true);

    std::vector<std::function<void()>> tasks;
    {
        std::lock_guard lock(d.tasksMutex);
        // The list is swapped out under the lock and run without it. A task may thus post another
        // without locking up; that one runs in the next frame.
        tasks.swap(d.tasks);
    }
    for (auto& task : tasks) task();
    // A group that came in is noticed before the pending check below, so a replacement without a
    // fade takes over in this same frame.
    d.content->poll();

    std::vector<InputEvent> input;
    input.swap(d.input);
    // inTransition() is asked anew for each event: if one event starts a fade, the next is
    // dispatched as during a fade. Events pushed meanwhile wait for the next frame.
    for (const InputEvent& event : input) d.events.dispatch(event, inTransition());

    // A pause holds back the scheduler, actions, updates and fades. Tasks, input, at-once
    // replacements and the clock go on, so a task or a touch can still call resume().
    if (!paused_) {
        d.scheduler.tick(dt);
        d.actions.tick(dt);

        std::vector<Node*> updating;
        if (d.running) collectUpdating(d.running.get(), updating);
        if (d.fade) collectUpdating(d.fade->incoming(), updating);
        // An earlier update may have stopped a node further down the list, hence the check just
        // before each call. Nodes added by an update are not in the list and wait for the next
        // frame.
        for (Node* node : updating)
            if (node->running()) node->update(dt);

        if (d.fade && d.fade->advance(dt)) {
            // The fade is over: the incoming scene takes over, the outgoing one goes.
            d.running->onExit();
            // No onEnter() follows here, because replaceScene() already called it when the fade
            // began. The outgoing scene leaves first and is destroyed at the end of the frame.
            releaseLater(std::move(d.running));
            d.running = d.fade->takeIncoming();
            d.fade.reset();
            // The end of a fade lets input through again, whatever the old scene switched off.
            d.events.setEnabled(true);
        }
    }

    // The old scene exits before the new one enters. While the old one exits, `pending` is still
    // set and a further replacement is refused; by the new one's onEnter() it is empty, so a
    // replacement asked for there is accepted and applied at the end of the next frame.
    if (d.pending) {
        d.running->onExit();
        releaseLater(std::move(d.running));
        d.running = std::move(d.pending);
        d.running->onEnter();
    }

    // While a fade still shows the outgoing scene, settling is put off, so the incoming scene's
    // pictures do not hold up those frames.
    if (!d.fade || d.fade->showsIncoming()) d.pictures->settle();
    d.pictures->decodeAhead(false);

    if (!d.drawOnDemandOnly && !paused_) drawFrame();

    // Destroying a node may detach more (a destructor removing others): go until none is left.
    while (!d.detached.empty()) {
        auto batch = std::move(d.detached);
        d.detached.clear();
    }
    // The pictures of scenes gone are let go once the cache holds more than its budget.
    d.pictures->trim();

    // Added last and also while paused. With a dt of 0.5 the first frame runs at time 0 and the
    // second at 0.5.
    time_ += dt;
}

// Called from a task or an input listener, this already stops the current frame's updates. Called
// from an update, it lets the remaining updates finish but skips the frame's drawing.
void Engine::pause() { paused_ = true; }

void Engine::resume() { paused_ = false; }

// Only records the wish and the status; the frame in progress runs to its end.
void Engine::end(int status) {
    ended_ = true;
    exitStatus_ = status;
}

void Engine::postToMainThread(std::function<void()> task) {
    std::lock_guard lock(impl_->tasksMutex);
    impl_->tasks.push_back(std::move(task));
}

// --- input --------------------------------------------------------------------------------

void EngineLoop::pushInput(const InputEvent& event) {
    if (event.type != InputEvent::Type::Touch) {
        impl_->input.push_back(event);
        return;
    }
    // A finger may leave the window, but not by more than the window's own size: what lies
    // beyond (a broken driver, a bad script) would make strokes of absurd length.
    if (!std::isfinite(event.location.x) || !std::isfinite(event.location.y)) return;
    // With a window 768 wide, x is held between -768 and 1536, so 2000 becomes 1536. Values that
    // are not finite were dropped above because clamping leaves a NaN as it is.
    InputEvent clamped = event;
    const Vec2 size{windowPixels_.width, windowPixels_.height};
    clamped.location.x = std::clamp(event.location.x, -size.x, 2 * size.x);
    clamped.location.y = std::clamp(event.location.y, -size.y, 2 * size.y);
    impl_->input.push_back(clamped);
}

EventDispatcher& Engine::events() { return impl_->events; }

// --- drawing ------------------------------------------------------------------------------

void EngineLoop::sizeFrame() {
    // With a framing, the frame covers the whole surface, bands included, not just the window.
    // Sizes are rounded to whole pixels and kept at 1 or more, so the image is never empty.
    const Size surface = framing_ ? framing_->surface : windowPixels_;
    const int w = std::max(1, static_cast<int>(std::lround(surface.width)));
    const int h = std::max(1, static_cast<int>(std::lround(surface.height)));
    Image& image = impl_->frame.image;
    if (image.width != w || image.height != h) {
        image.width = w;
        image.height = h;
        // Four bytes a pixel. The cast comes first so that the product is worked out in size_t and
        // not in int. An unchanged size keeps its memory and its pixels.
        image.pixels.assign(static_cast<size_t>(w) * h * 4, 0);
    }
}

const Texture& EngineLoop::drawFrame() {
    Impl& d = *impl_;
    sizeFrame();
    const int w = d.frame.image.width, h = d.frame.image.height;
    d.frame.name = "frame";

    const Affine designToScreen =
        view_ ? view_->designToPixels() : View("window", windowPixels_).designToPixels();
    Renderer& r = *d.renderer;
    if (framing_) {
        // The scene as a fade shows it, without the fade's veil: that darkens the bands
        // once, when the surface is drawn.
        Scene* shown = d.fade ? (d.fade->showsIncoming() ? d.fade->incoming() : d.running.get()) : d.running.get();
        // The edges are drawn before r.begin() opens the frame itself. The fill then goes in after
        // the clear and before the scene, which is drawn over it.
        d.bands.drawEdges(r, *framing_, [&](DrawContext& ctx, const Affine& screenToStrip) {
            if (shown) shown->visit(ctx, screenToStrip * designToScreen);
        });
    }
    // The right-hand factor applies first: the view maps to screen pixels, then the frame's corner
    // is added. With x0 at 100, a point the view puts at 50 lands at 150.
    const Affine designToPixels =
        framing_ ? Affine::translation(static_cast<float>(framing_->frame.x0), static_cast<float>(framing_->frame.y0)) *
                       designToScreen
                 : designToScreen;
    r.begin(d.frame);
    r.clear({0, 0, 0, 255});
    if (framing_) d.bands.drawFill(r, *framing_);
    DrawContext ctx(r, w, h);
    // The fade owns only the incoming scene, so the outgoing one is passed in for it to draw.
    if (d.fade)
        d.fade->draw(ctx, d.running.get(), designToPixels);
    else if (d.running)
        d.running->visit(ctx, designToPixels);
    r.end();
    return d.frame;
}

const Texture& EngineLoop::drawFrameIntoMemory() {
    drawFrame();
    impl_->renderer->readBack(impl_->frame);
    return impl_->frame;
}

const Texture& EngineLoop::lastFrame() const { return impl_->frame; }

Renderer& EngineLoop::renderer() { return *impl_->renderer; }

// --- services -----------------------------------------------------------------------------

Audio& Engine::audio() { return *impl_->audio; }
Settings& Engine::settings() { return *impl_->settings; }
Host& Engine::host() { return *impl_->host; }
Content& Engine::content() { return *impl_->content; }
Random& Engine::random() { return impl_->random; }
Trace& Engine::trace() { return impl_->trace; }
TextureCache& Engine::textures() { return impl_->pictures->textures(); }
ParticleDefCache& Engine::particleDefs() { return impl_->pictures->particleDefs(); }
LogDriver& EngineLoop::logDriver() { return *impl_->log; }

ActionManager& Engine::actionManager() { return impl_->actions; }
Scheduler& Engine::scheduler() { return impl_->scheduler; }

// Null is ignored. Anything else outlives the current call, so a node can be let go of from within
// its own callback.
void Engine::releaseLater(std::unique_ptr<Node> node) {
    if (node) impl_->detached.push_back(std::move(node));
}

} // namespace kite
