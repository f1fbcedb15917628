// The main loop: the order of a frame's steps, scene replacement at once and through a
// fade (timing, picture, input held off), replacements asked from inside the outgoing
// scene, refused second replacements, pause, posted tasks and the engine's defaults.
#include "fixtures/loop_engine.h"

#include "build_config.h"

#include <algorithm>
#include <thread>

namespace kite::testing {
namespace {

// A solid rectangle from its bottom-left corner, for looking at frames.
class ColorNode : public Node {
public:
    // The anchor goes to (0, 0) so that a child left at its default place covers the scene from
    // the bottom-left corner upwards, which the pixel checks further down count on.
    ColorNode(Color4B color, Size size) : fill_(color) {
        setContentSize(size);
        setAnchor({0, 0});
    }
    // The four corners go through the transform one by one, so scaling or turning by a parent or
    // view shows in the picture. They run round the outline: bottom-left, bottom-right, top-right,
    // top-left. Swapping two neighbours would cross the shape over itself.
    void draw(DrawContext& ctx, const Affine& toSurface) override {
        const Size s = contentSize();
        Quad q;
        q.corners[0] = toSurface.apply({0, 0});
        q.corners[1] = toSurface.apply({s.width, 0});
        q.corners[2] = toSurface.apply({s.width, s.height});
        q.corners[3] = toSurface.apply({0, s.height});
        q.color = fill_;
        ctx.renderer().drawQuad(q);
    }

private:
    Color4B fill_;
};

// A node that animates itself every frame, as particle systems do.
class Ticker : public Node {
public:
    // Without this request the node would have to be given its updates some other way; the pause
    // test relies on one update per running frame.
    Ticker() { setWantsUpdate(true); }
    void update(float) override { ++updates; }
    // Public so a test can compare it with the number of frames stepped, for example 6 after
    // step(6).
    int updates = 0;
};

// Reads four consecutive bytes as red, green, blue and alpha. Row 0 is the top of the picture, so
// a node at the bottom of the scene is found at a large y.
Color4B pixel(const Texture& frame, int x, int y) {
    const std::uint8_t* p = frame.image.at(x, y);
    return {p[0], p[1], p[2], p[3]};
}

// Compares whole entries, so "A exit" is not found inside a longer line.
bool contains(const Events& events, const std::string& what) {
    return std::find(events.begin(), events.end(), what) != events.end();
}

// Gives the position of the first match, or events.size() when there is none. In
// EXPECT_LT(indexOf(x), indexOf(y)) a missing x therefore fails the check, while a missing y
// counts as coming last.
ptrdiff_t indexOf(const Events& events, const std::string& what) {
    return std::find(events.begin(), events.end(), what) - events.begin();
}

using SceneTest = EngineTest;
using namespace act;

TEST_F(SceneTest, AFrameRunsTasksInputCallbacksActionsReplacementDrawAndReleaseInOrder) {
    // Drawing is part of the order under test, so the frame is set to draw without waiting for a
    // demand.
    restart([](EngineDesc& d) { d.drawOnDemandOnly = false; });
    ProbeScene* a = runScene("A");
    Probe* p = a->addChild(std::make_unique<Probe>("p", events));
    TouchListener* l = engine->events().addTouchListener(p);
    // The lambda records into the same list as the probes, which is what lets one comparison cover
    // input, callbacks, actions and scene changes together.
    l->onBegan = [&](const Touch&) {
        events.push_back("touch");
        return true;
    };
    // A delay of 0 does not run the callback here; it waits for the next step, where it falls
    // after input and before actions.
    p->scheduleOnce("replace", 0.0f, [&] {
        events.push_back("callback");
        auto b = makeScene("B");
        // The draw flag has to be set before B is moved into the engine. It is what puts "q draw"
        // in the list and so shows that B is drawn in the very frame that replaced A.
        b->addChild(std::make_unique<Probe>("q", events))->recordDraws = true;
        engine->replaceScene(std::move(b));
        events.push_back("asked");
        EXPECT_EQ(engine->runningScene(), a) << "an at-once replacement waits for the frame's end";
    });
    // This action belongs to the outgoing scene. It still runs after the replacement was asked
    // for, which puts "action" behind "asked".
    p->runAction(callFunc([&] { events.push_back("action"); }));
    // The task is posted after the callback and the action were set up and still comes first, so
    // the order comes from the frame's steps and not from the order of these calls.
    engine->postToMainThread([&] { events.push_back("task"); });
    touch(TouchPhase::Down, 0, 5, 5);
    // Drops what setting up the scene recorded, leaving the list to the single step below.
    events.clear();

    step();

    // On both exit and enter the child comes before its scene, and A has left before B enters. A
    // is released after B has been drawn; there the order turns round, with the scene's own entry
    // before its child's.
    const Events expected{"task",    "touch",   "callback", "asked",       "action",
                          "p exit",  "A exit",  "q enter",  "B enter",     "q draw",
                          "A destroyed", "p destroyed"};
    EXPECT_EQ(events, expected);
    EXPECT_EQ(engine->runningScene()->name(), "B");
    // B's line is stamped 0 as well: the clock has not yet moved on when the first frame writes
    // it. "first" marks a scene with none before it, "none" a replacement without a fade.
    EXPECT_EQ(trace, (Events{"0 scene A first", "0 scene B none"}));
}

TEST_F(SceneTest, AFadeEntersTheNewSceneAtOnceRunsBothAndReleasesTheOldAtItsEnd) {
    ProbeScene* a = runScene("A");
    step();
    auto b = makeScene("B");
    // Moving b into the engine empties the unique_ptr, so the raw pointer is kept for the checks
    // that follow.
    ProbeScene* bRaw = b.get();
    // The same delay on both scenes shows that both run during the fade. B's callback is scheduled
    // before B has entered and must still fire.
    a->scheduleOnce("tick", 0.5f, [&] { events.push_back("A callback"); });
    bRaw->scheduleOnce("tick", 0.5f, [&] { events.push_back("B callback"); });
    events.clear();

    engine->replaceScene(std::move(b), 1.0f);
    // No step lies between the request and these checks, so B enters inside replaceScene itself.
    // runningScene() goes on naming A until the fade is over.
    EXPECT_TRUE(bRaw->running());
    EXPECT_TRUE(a->running());
    EXPECT_TRUE(engine->inTransition());
    EXPECT_EQ(engine->runningScene(), a);
    EXPECT_TRUE(traced("scene B fade 1"));

    // 54 frames of 1/60 s stay short of the 1 s fade but are well past the callbacks due at 0.5 s.
    step(54);   // 0.9 s
    EXPECT_TRUE(engine->inTransition());
    EXPECT_TRUE(contains(events, "A callback"));
    EXPECT_TRUE(contains(events, "B callback"));
    EXPECT_FALSE(contains(events, "A exit"));

    // With these 12 the total is 66 frames, which takes the fade past its end, so A has left and
    // been released by now.
    step(12);   // 1.1 s
    EXPECT_FALSE(engine->inTransition());
    EXPECT_EQ(engine->runningScene(), bRaw);
    EXPECT_LT(indexOf(events, "B callback"), indexOf(events, "A exit"));
    EXPECT_LT(indexOf(events, "A exit"), indexOf(events, "A destroyed"));
    EXPECT_FALSE(contains(events, "B exit"));
}

TEST_F(SceneTest, AnEngineEndedDuringAFadeReleasesBothScenes) {
    runScene("A");
    engine->replaceScene(makeScene("B"), 1.0f);
    engine->replaceScene(makeScene("C"), 1.0f);   // refused
    step(10);
    // Ten frames are about 0.17 s of a 1 s fade, so the engine holds both A and B when it goes. C
    // must be released too, although it never became part of the fade.
    engine.reset();
    for (const char* name : {"A", "B", "C"}) EXPECT_TRUE(contains(events, std::string(name) + " destroyed")) << name;
}

TEST_F(SceneTest, AFadeDarkensTheOldSceneThenLightensTheNewOne) {
    ProbeScene* a = runScene("A");
    a->addChild(std::make_unique<ColorNode>(Color4B{255, 0, 0, 255}, Size{768, 1024}));
    auto b = makeScene("B");
    b->addChild(std::make_unique<ColorNode>(Color4B{0, 0, 255, 255}, Size{768, 1024}));
    engine->replaceScene(std::move(b), 1.0f);
    // This frame does not count towards the fade: the first look, taken after it with no further
    // frames, must still show full red.
    step();   // the frame the fade was asked in

    struct Look {
        // Counted from the look before, so the looks fall at 0, 15, 30, 45 and 65 frames into the
        // fade.
        int frames;   // 1/60 s frames to run before looking
        Color4B expected;
    };
    // The first half scales the old scene by 1 - 2t and the second half the new one by 2t - 1,
    // with t the part of the fade gone by. At 15 frames t is 0.25, giving half of 255, or 127; at
    // 45 frames t is 0.75 and the new scene has the same half.
    const Look looks[] = {
        {0, {255, 0, 0, 255}},    // start: the old scene
        {15, {127, 0, 0, 255}},   // a quarter: half dark
        {15, {0, 0, 0, 255}},     // half way: black
        {15, {0, 0, 127, 255}},   // three quarters: the new scene half dark
        {20, {0, 0, 255, 255}},   // over: the new scene
    };
    for (const Look& look : looks) {
        step(look.frames);
        // The point is the middle of the 768 by 1024 frame, which both coloured nodes cover.
        const Color4B got = pixel(engine->drawFrame(), 384, 512);
        SCOPED_TRACE(engine->time());
        // Half of 255 is 127.5 and the frame times are added up in floating point, so a few steps
        // of colour either way are allowed.
        EXPECT_NEAR(got.r, look.expected.r, 3);
        EXPECT_NEAR(got.b, look.expected.b, 3);
        // Neither scene has any green, and the fade goes through opaque black, so these two must
        // match exactly at each look.
        EXPECT_EQ(got.g, 0);
        EXPECT_EQ(got.a, 255);
    }
}

// The old scene had switched the whole dispatch off; the new one may switch it on again
// while the fade runs. Either way no input gets through before the fade ends, and all of
// it does after.
TEST_F(SceneTest, AFadeHoldsAllInputUntilItEnds) {
    for (const bool newSceneSwitchesOn : {false, true}) {
        SCOPED_TRACE(newSceneSwitchesOn);
        // A new engine for each case, so the switched-off dispatch of one does not carry over into
        // the next.
        restart([](EngineDesc&) {});
        Events calls;
        auto listenOn = [&](Node* owner, const std::string& name) {
            TouchListener* l = engine->events().addTouchListener(owner);
            // The name is captured by value because the listener is called long after this helper
            // has returned.
            l->onBegan = [&calls, name](const Touch&) {
                calls.push_back(name + " touch");
                return true;
            };
            KeyListener* k = engine->events().addKeyListener(owner);
            k->onKeyReleased = [&calls, name](int) { calls.push_back(name + " key"); };
        };
        ProbeScene* a = runScene("A");
        listenOn(a, "A");
        engine->events().setEnabled(false);
        auto b = makeScene("B");
        listenOn(b.get(), "B");
        // 0.1 s falls well inside the 0.5 s fade, so the switch is made while input has to stay
        // held.
        if (newSceneSwitchesOn) b->scheduleOnce("on", 0.1f, [&] { engine->events().setEnabled(true); });
        engine->replaceScene(std::move(b), 0.5f);

        // A fade of 0.5 s takes about 30 frames. The limit of 40 keeps a fade that never ends from
        // hanging the test; the assertion after the loop then reports it.
        for (int i = 0; i < 40 && engine->inTransition(); ++i) {
            // Each frame uses a new touch id and lifts it again, so no touch is still down when
            // the fade ends.
            touch(TouchPhase::Down, i, 1, 1);
            touch(TouchPhase::Up, i, 1, 1);
            keyRelease(kBackKey);
            step();
        }
        ASSERT_FALSE(engine->inTransition());
        EXPECT_TRUE(calls.empty());

        touch(TouchPhase::Down, 99, 1, 1);
        keyRelease(kBackKey);
        step();
        // B hears both inputs even in the case where no one switched the dispatch back on, so the
        // fade's end does that itself. A's listeners no longer answer.
        EXPECT_EQ(calls, (Events{"B touch", "B key"}));
    }
}

TEST_F(SceneTest, ASecondReplacementWhileOneIsUnderWayIsRefusedWithOneLogLine) {
    // With 0 the first replacement is still waiting for the end of the frame; with 0.5 its fade is
    // running. Both count as under way.
    for (const float firstFade : {0.0f, 0.5f}) {
        SCOPED_TRACE(firstFade);
        restart([](EngineDesc&) {});
        // Clears what the engine of the previous round left behind, since the checks below count
        // log lines and look for C's entries.
        events.clear();
        logLines.clear();
        runScene("A");
        engine->replaceScene(makeScene("B"), firstFade);
        engine->replaceScene(makeScene("C"), 0.3f);
        step();
        // The refused scene was handed over by value, so refusing it means destroying it, without
        // its ever having entered.
        EXPECT_TRUE(contains(events, "C destroyed"));
        EXPECT_FALSE(contains(events, "C enter"));
        ASSERT_EQ(logLines.size(), 1u);
        EXPECT_NE(logLines[0].find("C"), std::string::npos);
        EXPECT_FALSE(traced("scene C fade 0.3"));
        // A log line has its tag in front and the trace line does not. Cutting after the first
        // space turns "[game] some text" into "some text", which the trace holds behind "log ".
        EXPECT_TRUE(traced("log " + logLines[0].substr(logLines[0].find(' ') + 1)));

        // With the step above, 41 frames are about 0.68 s, past the 0.5 s fade. Had C been queued
        // instead of refused, it would by now be the running scene or in the middle of its own
        // fade.
        step(40);
        EXPECT_EQ(engine->runningScene()->name(), "B");
        EXPECT_FALSE(engine->inTransition());
    }
}

// The outgoing scene asks for its own replacement from one of its callbacks and goes on
// using itself afterwards; it is released only after the callback has returned.
TEST_F(SceneTest, ASceneReplacedFromItsOwnCallbackIsReleasedSafelyAfterwards) {
    enum class From { Touch, ScheduledCallback, Action };
    struct Case {
        const char* name;
        From from;
        float fade;
    };
    const Case cases[] = {
        {"touch, at once", From::Touch, 0.0f},
        {"touch, fade", From::Touch, 0.5f},
        {"callback, at once", From::ScheduledCallback, 0.0f},
        {"callback, fade", From::ScheduledCallback, 0.5f},
        {"action, at once", From::Action, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restart([](EngineDesc&) {});
        events.clear();
        ProbeScene* a = runScene("A");
        Probe* button = a->addChild(std::make_unique<Probe>("button", events));
        // The scene and button pointers are copied into the lambda, so it can go on using them
        // after the function that set it up has moved on.
        auto leave = [&, a, button] {
            engine->replaceScene(makeScene("B"), c.fade);
            // These two calls would reach into freed memory if replaceScene released the old scene
            // before returning.
            button->setOpacity(254);   // the old scene is still alive here
            a->setTag(7);
            events.push_back("A went on");
        };
        switch (c.from) {
        case From::Touch: {
            TouchListener* l = engine->events().addTouchListener(button);
            // Keeps its own copy of leave, since the listener fires during the steps after the
            // switch.
            l->onBegan = [leave](const Touch&) {
                leave();
                return true;
            };
            touch(TouchPhase::Down, 0, 1, 1);
            break;
        }
        case From::ScheduledCallback:
            button->scheduleOnce("leave", 0.0f, leave);
            break;
        case From::Action:
            // 0.02 s is longer than one frame of 1/60 s, so the request comes from inside a
            // running sequence and not on its first frame.
            button->runAction(sequence(delay(0.02f), callFunc(leave)));
            break;
        }
        // 45 frames are 0.75 s, enough for the 0.5 s fade and the frames before it began.
        step(45);
        EXPECT_EQ(engine->runningScene()->name(), "B");
        EXPECT_LT(indexOf(events, "A went on"), indexOf(events, "A destroyed"));
        EXPECT_TRUE(contains(events, "button destroyed"));
    }
}

TEST_F(SceneTest, PauseStopsActionsCallbacksUpdatesAndDrawingButNotTheClock) {
    // With drawing on demand, a quiet pause could simply mean that nothing asked to be drawn.
    // Drawing every frame makes the missing draw entries mean something.
    restart([](EngineDesc& d) { d.drawOnDemandOnly = false; });
    ProbeScene* a = runScene("A");
    Probe* p = a->addChild(std::make_unique<Probe>("p", events));
    p->recordDraws = true;
    Ticker* ticker = a->addChild(std::make_unique<Ticker>());
    // 60 units in 1 s is one unit per frame, so the position counts the frames the action has run.
    p->runAction(moveBy(1.0f, {60, 0}));
    p->scheduleOnce("half", 0.5f, [&] { events.push_back("callback"); });
    step(6);
    EXPECT_NEAR(p->position().x, 6.0f, 1e-3f);
    EXPECT_EQ(ticker->updates, 6);

    engine->pause();
    events.clear();
    const double before = engine->time();
    step(60);
    // The 60 paused frames still add a full second to the engine's time, while position and update
    // count stay at 6.
    EXPECT_NEAR(engine->time() - before, 1.0, 1e-4);
    EXPECT_NEAR(p->position().x, 6.0f, 1e-3f);
    EXPECT_EQ(ticker->updates, 6);
    EXPECT_TRUE(events.empty()) << "no callback and no drawing while paused";

    engine->resume();
    step(30);
    // 6 frames before the pause and 30 after it give 36. A move that caught up on the paused
    // second would already have reached 60.
    EXPECT_NEAR(p->position().x, 36.0f, 1e-3f);
    EXPECT_EQ(ticker->updates, 36);
    EXPECT_TRUE(contains(events, "callback"));
    EXPECT_TRUE(contains(events, "p draw"));
}

TEST_F(SceneTest, TasksPostedFromOtherThreadsRunOnTheMainLoopInOrder) {
    constexpr int kThreads = 4, kTasks = 200;
    const std::thread::id mainThread = std::this_thread::get_id();
    // One list per posting thread. The tasks alone write to them, and since those run on one
    // thread neither the lists nor allOnMain needs a lock.
    std::vector<std::vector<int>> ran(kThreads);
    bool allOnMain = true;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < kTasks; ++i)
                engine->postToMainThread([&, t, i] {
                    // Once false it stays false, so a single task on a wrong thread is enough to
                    // fail the test.
                    allOnMain = allOnMain && std::this_thread::get_id() == mainThread;
                    ran[t].push_back(i);
                });
        });
    // Joining first makes sure that all 800 tasks are posted before the one step that has to run
    // them.
    for (auto& th : threads) th.join();
    step();
    EXPECT_TRUE(allOnMain);
    for (int t = 0; t < kThreads; ++t) {
        ASSERT_EQ(ran[t].size(), static_cast<size_t>(kTasks));
        // Each thread posted 0 to 199 in rising order. Order is checked within a thread; nothing
        // is expected between threads.
        EXPECT_TRUE(std::is_sorted(ran[t].begin(), ran[t].end()));
    }
}

TEST_F(SceneTest, TheFrameIsDrawnThroughTheViewAtTheWindowsPixelSize) {
    EXPECT_EQ(engine->drawFrame().image.width, 768) << "without a view, design = window";
    EXPECT_EQ(engine->lastFrame().image.height, 1024);

    restart([](EngineDesc& d) { d.windowPixels = {384, 512}; });
    auto view = std::make_unique<View>("wedding", Size{384, 512});
    // Fitting 768 by 1024 into 384 by 512 halves both axes, so the green node of 384 by 512 design
    // units covers 192 by 256 pixels.
    view->setDesignResolutionExactFit({768, 1024});
    engine->setView(std::move(view));
    ProbeScene* a = runScene("A");
    a->addChild(std::make_unique<ColorNode>(Color4B{0, 255, 0, 255}, Size{384, 512}));   // bottom-left quarter

    const Texture& frame = engine->drawFrame();
    ASSERT_EQ(frame.image.width, 384);
    ASSERT_EQ(frame.image.height, 512);
    // The green area spans x 0 to 191 and, counted from the top, y 256 to 511. (50, 400) lies in
    // it, (50, 100) above it and (300, 400) to its right.
    EXPECT_EQ(pixel(frame, 50, 400), (Color4B{0, 255, 0, 255}));
    EXPECT_EQ(pixel(frame, 50, 100), (Color4B{0, 0, 0, 255}));
    EXPECT_EQ(pixel(frame, 300, 400), (Color4B{0, 0, 0, 255}));
}

class RecordingApp : public Application {
public:
    explicit RecordingApp(Events& events, bool launches = true) : events_(events), launches_(launches) {}
    bool onLaunched() override {
        events_.push_back("launched");
        // False tells the engine to give up: launch then ends it with exit status 1.
        return launches_;
    }
    void onEnterBackground() override {
        events_.push_back("background");
        // The application does the pausing itself, through the current engine, so the checks on
        // paused() also show that the callback was reached.
        Engine::current().pause();
    }
    void onEnterForeground() override {
        events_.push_back("foreground");
        Engine::current().resume();
    }

private:
    Events& events_;
    bool launches_;
};

TEST_F(SceneTest, TheApplicationHearsLaunchBackgroundAndForeground) {
    RecordingApp app(events);
    engine->launch(app);
    EXPECT_EQ(engine->application(), &app);
    engine->enterBackground();
    EXPECT_TRUE(engine->paused());
    engine->enterForeground();
    EXPECT_FALSE(engine->paused());
    EXPECT_EQ(events, (Events{"launched", "background", "foreground"}));
    EXPECT_FALSE(engine->ended());

    engine->end(0);
    EXPECT_TRUE(engine->ended());
    EXPECT_EQ(engine->exitStatus(), 0);
    EXPECT_FALSE(traced("exit 0")) << "the runner writes the exit line";

    // The first engine has ended, so the refused launch needs a new one.
    restart([](EngineDesc&) {});
    RecordingApp givesUp(events, false);
    engine->launch(givesUp);
    EXPECT_TRUE(engine->ended());
    EXPECT_EQ(engine->exitStatus(), 1);
}

TEST_F(SceneTest, ZeroDescFieldsMeanDefaultsAndThereIsOneEngineAtATime) {
    EXPECT_TRUE(Engine::exists());
    EXPECT_EQ(&Engine::current(), engine.get());
    EXPECT_EQ(engine->windowSize(), (Size{768, 1024}));
    EXPECT_EQ(engine->designSize(), (Size{768, 1024}));
    EXPECT_EQ(engine->assetsDir(), std::string(kDefaultAssetsDir));
    // The engine's generator must start like a default-made one, so a zero seed in the description
    // is not used as it stands.
    Random reference;
    EXPECT_EQ(engine->random().next(), reference.next());
    EXPECT_EQ(engine->audio().playEffect("a.mp3"), 1u) << "silent audio hands out ids from 1";
    EXPECT_TRUE(engine->host().callStaticVoid("org/wedding/App", "openURL", "()V"));
    // The fixture's engine is still alive, so making another has to throw. Once that engine is
    // gone, exists() turns false.
    EXPECT_THROW(EngineLoop second{EngineDesc{}}, std::logic_error);

    engine.reset();
    EXPECT_FALSE(Engine::exists());
}

} // namespace
} // namespace kite::testing
