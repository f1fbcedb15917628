// The level frame: the buttons, their exits and the next button's reveal.
#include "common/level_frame.h"

#include "common/bridge_class.h"
#include "common/game_common.h"
#include "common/navigation.h"

#include <algorithm>

// Builds a level's buttons from its LevelChrome data, tests touches against them and carries out
// the exit that belongs to the pressed button. createNextButton leaves its button unseen until
// revealNext, which also opens it to touches and to the hint hand. An accepted press goes through
// touchButtons, leave and goTo, and leaving_ lets one exit run at a time. The hint hand's depth is
// one below the lower of the menu and next depths, so 99 when both are 100.
LevelFrame::LevelFrame(const SceneValues& values, const LevelChrome& chrome)
    : SceneFrame(values), chrome_(chrome), hint_(*this, std::min(chrome.menu.depth, chrome.next.depth) - 1) {}

void LevelFrame::onEnter() {
    SceneFrame::onEnter();
    // The first rest counts from when the level takes touches.
    hint_.rest(values().registrationDelay);
}

kite::Sprite* LevelFrame::createMenuButton() {
    menuButton_ = createSprite(this, "setting_Menu.png",
                               buttonPosition(chrome_.menu, designSize(), offset_, isIphone5), {.depth = chrome_.menu.depth});
    return menuButton_;
}

kite::Sprite* LevelFrame::createNextButton() {
    // For x = 60 from the right and belowTop = 60, in a 768 x 1024 design with offset 0, the
    // button stands at (708, 964).
    nextButton_ = createSprite(this, "setting_next.png",
                               buttonPosition(chrome_.next, designSize(), offset_, isIphone5), {.depth = chrome_.next.depth});
    if (chrome_.reveal.style == RevealStyle::Appear) {
        nextButton_->setOpacity(0);
        startPulse();
    } else {
        nextButton_->setScale(0.0f);
    }
    hint_.addFirst({.node = nextButton_, .live = [this] { return nextRevealed_; }});
    return nextButton_;
}

kite::Sprite* LevelFrame::createCameraButton() {
    cameraButton_ = createSprite(this, "Setting_Camera.png",
                                 buttonPosition(chrome_.camera, designSize(), offset_, isIphone5), {.depth = chrome_.camera.depth});
    return cameraButton_;
}

// scaleTo aims at absolute scales, so one pulse serves both styles: a GrowIn button starts at 0,
// reaches pulseScale in the first half, then swings between that and 1.0.
void LevelFrame::startPulse() {
    using namespace kite::act;
    const NextReveal& reveal = chrome_.reveal;
    nextButton_->runAction(repeatForever(sequence(scaleTo(reveal.pulseSeconds, reveal.pulseScale),
                                                  scaleTo(reveal.pulseSeconds, 1.0f))));
}

// Needs createNextButton to have run, as the button is used here without a null test.
bool LevelFrame::revealNext() {
    if (nextRevealed_) return false;
    nextRevealed_ = true;
    if (chrome_.reveal.style == RevealStyle::Appear) {
        nextButton_->setOpacity(255);
    } else {
        startPulse();
    }
    return true;
}

bool LevelFrame::touchButtons(kite::Vec2 point) {
    if (menuButton_ != nullptr && menuButton_->boundingBox().contains(point)) {
        leave(chrome_.menuExit, menuButton_);
        return true;
    }
    // An Appear button at opacity 0 still has its full box, so nextRevealed_ is what keeps a
    // hidden one from being pressed.
    if (nextButton_ != nullptr && nextRevealed_ && nextButton_->boundingBox().contains(point)) {
        leave(chrome_.nextExit, nextButton_);
        return true;
    }
    if (cameraButton_ != nullptr && cameraButton_->boundingBox().contains(point)) {
        TapButton();
        playSound("camera.mp3");
        return true;
    }
    return false;
}

void LevelFrame::leave(const LevelExit& exit, kite::Sprite* button) {
    // Once an exit has begun the scene is on its way out: a second press (during the wait,
    // the squeeze or the fade) neither sounds nor leaves again.
    if (leaving_) return;
    leaving_ = true;
    if (exit.nextSound && exit.soundBeforeAdvertisement) playSFX("next level.mp3");
    if (exit.advertisement) BridgeClass::ShowFullScreenAd();
    if (exit.nextSound && !exit.soundBeforeAdvertisement) playSFX("next level.mp3");
    if (exit.holdSeconds > 0.0f) HoldTouchOFF(exit.holdSeconds);
    TapButton();
    if (exit.press == ExitPress::Bounce) TapEffect(button);
    if (exit.stopAllEffects) kite::Engine::current().audio().stopAllEffects();

    using namespace kite::act;
    // The callbacks run after leave has returned, so they carry their own copy instead of the
    // caller's reference.
    const LevelExit to = exit;
    // The squeeze is its own wait of 0.4 s: exit.wait and exit.waitSeconds are not read on this
    // path.
    if (exit.press == ExitPress::Squeeze) {
        button->runAction(sequence(scaleTo(0.2f, 0.9f), scaleTo(0.2f, 1.0f),
                                   callFunc([this, to] { goTo(to); })));
    } else if (exit.wait == ExitWait::None) {
        goTo(exit);
    } else {
        kite::Node* waiter = exit.wait == ExitWait::Background ? background_ : button;
        waiter->runAction(sequence(delay(exit.waitSeconds), callFunc([this, to] { goTo(to); })));
    }
}

void LevelFrame::goTo(const LevelExit& exit) {
    if (exit.to == ExitTo::LevelScreen) {
        goToLevelScreen(exit.fadeSeconds);
    } else if (!startNextLevel(exit.fadeSeconds)) {
        // No scene to go to (one line logged): the level stays, and so do its buttons.
        leaving_ = false;
    }
}
