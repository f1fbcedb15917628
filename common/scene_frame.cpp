// The scene frame shared by every screen: set-up steps, listener registration, input
// holds, the back key and the touch-end log line.
#include "common/scene_frame.h"

#include "common/bridge_class.h"
#include "common/game_common.h"
#include "common/navigation.h"

namespace {
// Separate keys for the two delayed calls, so that a hold can cancel a pending EnableTouch without
// touching the registration timer.
constexpr const char* kRegisterKey = "setTouchRegister";
constexpr const char* kEnableKey = "EnableTouch";
constexpr float kBackKeyGuardSeconds = 2.0f;
}

SceneFrame::SceneFrame(const SceneValues& values) : values_(values) {}

void SceneFrame::setUp() {
    offset_ = 0.0f;
    if (isIphone5) {
        offset_ = kTallScreenOffset;
        const kite::Size design = designSize();
        // The squeeze acts along the longer side of the design: X when it is wider than high,
        // otherwise Y, square included.
        if (design.width > design.height) {
            setScaleX(kTallScreenSqueeze);
        } else {
            setScaleY(kTallScreenSqueeze);
        }
    }
    // Written before buildContent() so that the content can already read its own level number; a
    // row with kReadsLevel keeps the number the level was started with.
    if (values_.whichLevel != SceneValues::kReadsLevel) whichLevel = values_.whichLevel;

    buildContent();

    logNumber_ = values_.logNumberStart;
    scheduleOnce(kRegisterKey, values_.registrationDelay, [this] { setTouchRegister(); });
    // Comes after buildContent(), which sets background_. The stretch replaces a Y scale given
    // there instead of multiplying it; a screen without a background skips it.
    if (isIphone5 && background_ != nullptr) background_->setScaleY(values_.backgroundStretch);
}

void SceneFrame::setTouchRegister() {
    kite::EventDispatcher& events = kite::Engine::current().events();
    touchListener_ = events.addTouchListener(this);
    touchListener_->onBegan = [this](const kite::Touch& touch) {
        fingerSeen();
        touchPoint_ = toLayerSpace(touch.location);
        // Cleared for each new touch, so that a declineTouch() from an earlier one does not carry
        // over. The flag is read only after touchBegan() returns, which lets an override decline
        // at any point in its body.
        touchDeclined_ = false;
        touchBegan(touch);
        return !touchDeclined_;
    };
    touchListener_->onMoved = [this](const kite::Touch& touch) {
        fingerSeen();
        touchPoint_ = toLayerSpace(touch.location);
        touchMoved(touch);
    };
    touchListener_->onEnded = [this](const kite::Touch& touch) {
        fingerSeen();
        touchPoint_ = toLayerSpace(touch.location);
        touchEnded(touch);
    };
    touchListener_->onCancelled = [this](const kite::Touch& touch) {
        fingerSeen();
        touchPoint_ = toLayerSpace(touch.location);
        touchCancelled(touch);
    };
    keyListener_ = events.addKeyListener(this);
    keyListener_->onKeyReleased = [this](int keyCode) { keyReleased(keyCode); };
}

// The latest hold decides the end, even when it is the shorter one: a hold of 3 s followed 1 s
// later by a hold of 1 s gives input back 2 s after the first.
void SceneFrame::HoldTouchOFF(float seconds) {
    DisableTouch();
    unschedule(kEnableKey);
    scheduleOnce(kEnableKey, seconds, [this] { EnableTouch(); });
}

void SceneFrame::DisableTouch() {
    if (values_.inputHold == InputHold::Dispatch) {
        // This switch belongs to the engine, not to the scene: it stays off for every listener
        // until EnableTouch() runs. The Listener kind has nothing to switch before
        // setTouchRegister() has made the listener.
        kite::Engine::current().events().setEnabled(false);
    } else if (touchListener_ != nullptr) {
        touchListener_->setEnabled(false);
    }
}

void SceneFrame::EnableTouch() {
    if (values_.inputHold == InputHold::Dispatch) {
        kite::Engine::current().events().setEnabled(true);
    } else if (touchListener_ != nullptr) {
        touchListener_->setEnabled(true);
    }
}

void SceneFrame::touchBegan(const kite::Touch&) {}

void SceneFrame::touchMoved(const kite::Touch&) {}

void SceneFrame::touchEnded(const kite::Touch&) { logTouchEnd(); }

void SceneFrame::touchCancelled(const kite::Touch& touch) { touchEnded(touch); }

void SceneFrame::keyReleased(int keyCode) {
    if (keyCode == kite::kBackKey) backKeyPressed();
}

void SceneFrame::backKeyPressed() {
    const BackKey& back = values_.backKey;
    // Tested ahead of the target, so a running background action blocks whichever reaction the row
    // names, as long as busyTest is set.
    if (back.busyTest && background_ != nullptr && background_->busy()) return;
    kite::Engine& engine = kite::Engine::current();
    switch (back.target) {
    case BackKey::Target::QuitApp:
        engine.end(0);
        return;
    case BackKey::Target::MainScreen:
        goToMainScreen(back.fadeSeconds);
        return;
    case BackKey::Target::LevelScreen:
        if (back.interstitial) BridgeClass::ShowFullScreenAd();
        // The delay changes nothing on screen; it keeps the background busy for 2 s, so a second
        // press during the fade stops at the busy test above instead of leaving twice.
        if (background_ != nullptr) background_->runAction(kite::act::delay(kBackKeyGuardSeconds));
        goToLevelScreen(back.fadeSeconds);
        return;
    }
}

void SceneFrame::logTouchEnd() {
    kite::log(values_.touchEndFormat, logNumber_, touchPoint_.x, touchPoint_.y);
    ++logNumber_;
}

kite::Vec2 SceneFrame::toLayerSpace(kite::Vec2 viewLocation) const {
    const kite::View* view = kite::Engine::current().view();
    // Two steps: window pixels to design units, then through the layer's own transform, which
    // undoes the tall-screen squeeze. Without a view the location is taken as design units
    // already.
    const kite::Vec2 design = view != nullptr ? view->viewToDesign(viewLocation) : viewLocation;
    return toNodeSpace(design);
}
