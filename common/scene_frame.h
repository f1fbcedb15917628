// The frame every screen of the game is built on: creation through a static factory and
// scene maker, the tall-screen squeeze, touches and the back key only after a
// registration delay, input holds, the back key's reaction and the touch-end log line.
//
// A screen derives from SceneOf<itself>, states its row of values and builds its nodes
// in buildContent():
//
//     class MainScreen : public SceneOf<MainScreen> {
//     public:
//         static constexpr SceneValues kValues{
//             .className = "MainScreen", .whichLevel = 0, .registrationDelay = 2.0f,
//             .inputHold = InputHold::Dispatch, .backgroundStretch = 1.32f, .logNumberStart = 0,
//             .touchEndFormat = "pos[%d]=Vec2(%0.2f,%0.2f);", .backKey = BackKey::quitApp()};
//         MainScreen() : SceneOf(kValues) {}
//     protected:
//         void buildContent() override;              // sets background_ among others
//         void touchBegan(const kite::Touch&) override;   // touchPoint_ is already set
//     };
//     engine.runWithScene(MainScreen::createScene());
#pragma once

#include "kite.h"

#include <memory>

// How an input hold switches input off.
enum class InputHold {
    Listener,   // only the scene's touch listener: the back key keeps working
    Dispatch,   // the engine's whole event dispatch: no touch and no key gets through
};

// What the back key (code 6) does.
struct BackKey {
    enum class Target {
        LevelScreen,   // the level sequence: busy test, interstitial, 2 s delay, leave
        MainScreen,    // straight to the main screen through the fade
        QuitApp,       // ends the main loop with status 0
    };
    Target target = Target::LevelScreen;
    bool busyTest = true;        // ignore the key while the background runs an action
    bool interstitial = false;   // ask the host for a full-screen ad before leaving
    float fadeSeconds = 0.5f;    // 0 = replace without a transition

    // A level leaving for the level screen.
    static constexpr BackKey toLevelScreen(float fade, bool interstitial, bool busyTest = true) {
        return {.target = Target::LevelScreen, .busyTest = busyTest, .interstitial = interstitial,
                .fadeSeconds = fade};
    }
    static constexpr BackKey toMainScreen(float fade) {
        return {.target = Target::MainScreen, .busyTest = false, .fadeSeconds = fade};
    }
    static constexpr BackKey quitApp() { return {.target = Target::QuitApp, .fadeSeconds = 0.0f}; }
};

// One scene's row of values.
struct SceneValues {
    static constexpr int kReadsLevel = -1;

    const char* className;        // also the scene's name in the trace
    // Written into whichLevel at set-up; kReadsLevel = left alone (a level's number is
    // written by the level table as it starts the level).
    int whichLevel = kReadsLevel;
    float registrationDelay;      // seconds until touches and the back key are taken
    InputHold inputHold;
    float backgroundStretch;      // background's Y scale on the tall-screen profile
    int logNumberStart;
    const char* touchEndFormat;   // printf format with %d, then x and y as floats
    BackKey backKey;
};

class SceneFrame : public kite::Layer {
public:
    static constexpr float kTallScreenOffset = 130.0f;
    static constexpr float kTallScreenSqueeze = 0.8f;

    explicit SceneFrame(const SceneValues& values);

    // Runs the set-up frame: tall-screen offset and squeeze, whichLevel, buildContent(),
    // log number, the delayed setTouchRegister, the background stretch.
    void setUp();

    // Registers the touch and key listeners (scheduled by setUp after the delay).
    void setTouchRegister();

    // Input hold: DisableTouch(), then EnableTouch() after `seconds`; a second hold while
    // one runs restarts the wait.
    void HoldTouchOFF(float seconds);
    void DisableTouch();
    void EnableTouch();

    const SceneValues& values() const { return values_; }
    kite::Vec2 touchPoint() const { return touchPoint_; }
    float offset() const { return offset_; }
    int logNumber() const { return logNumber_; }
    kite::Sprite* background() const { return background_; }

protected:
    // The scene's own nodes; set background_ here.
    virtual void buildContent() = 0;

    // The four touch operations. The frame has already converted the touch into the
    // layer's own space and stored it in touchPoint_; it claims the touch unless
    // touchBegan calls declineTouch().
    virtual void touchBegan(const kite::Touch& touch);
    virtual void touchMoved(const kite::Touch& touch);
    // Default: writes the touch-end log line. A scene that overrides it calls
    // logTouchEnd() at the step its own order asks for.
    virtual void touchEnded(const kite::Touch& touch);
    // Default: exactly what touchEnded does.
    virtual void touchCancelled(const kite::Touch& touch);
    // Default: code 6 runs backKeyPressed(); other codes are ignored.
    virtual void keyReleased(int keyCode);
    // Every touch event the listener takes (began, moved, ended, cancelled), before the
    // operation above.
    virtual void fingerSeen() {}

    // From touchBegan: this touch is not claimed, so no moved, ended or cancelled call
    // (and no touch-end log line) follows for it.
    void declineTouch() { touchDeclined_ = true; }
    // The row's back-key reaction.
    void backKeyPressed();
    // Writes the row's touch-end line with the log number (then + 1) and the touch point.
    void logTouchEnd();
    // Converts a view location (window pixels) into this layer's space.
    kite::Vec2 toLayerSpace(kite::Vec2 viewLocation) const;

    kite::Vec2 touchPoint_;
    float offset_ = 0.0f;
    int logNumber_ = 0;
    kite::Sprite* background_ = nullptr;
    kite::TouchListener* touchListener_ = nullptr;
    kite::KeyListener* keyListener_ = nullptr;

private:
    bool touchDeclined_ = false;
    SceneValues values_;
};

// The static factory and scene maker of a screen class T (T derives from SceneOf<T>).
// Scenes that share their behaviour (the two haldi levels) put it in a class derived from
// SceneFrame and name it as Base: class Haldi : public SceneOf<Haldi, HaldiCeremony>.
template <class T, class Base = SceneFrame>
class SceneOf : public Base {
public:
    using Base::Base;

    // Makes the screen and runs its set-up.
    static std::unique_ptr<T> create() {
        auto layer = std::make_unique<T>();
        layer->setUp();
        return layer;
    }
    // An engine scene named after the class, holding the screen as its only child.
    static std::unique_ptr<kite::Scene> createScene() {
        auto scene = kite::Scene::create(T::kValues.className);
        scene->addChild(create());
        return scene;
    }
};
