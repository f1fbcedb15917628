// The title screen's nodes, their idle animations and its four buttons.
#include "screens/main_screen.h"

#include "common/blink.h"
#include "common/bridge_class.h"
#include "common/game_common.h"
#include "common/navigation.h"

using namespace kite;

namespace {
// Swing between two random angles, each reached in a random time; drawn once, in the
// order angle, time, angle, time.
ActionPtr randomSwing(float maxAngle, float minTime, float timeSpan) {
    // Each draw gets its own named local because C++ leaves the evaluation order of function
    // arguments open; drawing inside the act:: calls could change the order. The second angle is
    // negated, so the node swings through upright, for example to 3 degrees and then to -4.
    const float angle1 = randomIn(1.0f, maxAngle);
    const float time1 = randomReal(minTime, timeSpan);
    const float angle2 = randomIn(1.0f, maxAngle);
    const float time2 = randomReal(minTime, timeSpan);
    return act::sequence(act::rotateTo(time1, angle1), act::rotateTo(time2, -angle2));
}
}

void MainScreen::buildContent() {
    whichLevel = 0;
    background_ = createSprite(this, "MS_bg.png", designCentre());
    buildCharacter();
    buildButtons();
    // Music outlives this scene, so a player who switched it off earlier has the volume set to
    // zero again here. Any value other than 1 counts as off.
    if (Music != 1) Engine::current().audio().setMusicVolume(0.0f);
}

void MainScreen::buildCharacter() {
    character_ = createSprite(this, "S_Character1.png", {377, 434}, {.depth = 2});
    // The frames end on S_Character1.png, the picture the sprite starts with, so it rests on that
    // one between plays. The delay is drawn once, when the action is built, so the pause stays the
    // same on every repeat.
    character_->runAction(act::repeatForever(act::sequence(
        act::delay(randomIn(2.0f, 5.0f)),
        act::animate({"S_Character2.png", "S_Character1.png"}, 0.2f))));

    // A child of character_, so its position is in the character's coordinates, not the screen's.
    eyeOverlay_ = createSprite(character_, "Main_Boy-Eb.png", {518, 697}, {.depth = 2});
    eyeOverlay_->setOpacity(0);
    runBlink(eyeOverlay_, randomIn(2.0f, 6.0f));

    positions_[1] = {538, 454};
    positions_[2] = {320, 462};
    garland1_ = createSprite(this, "S_VarMala1.png", positions_[1], {.depth = 2});
    garland2_ = createSprite(this, "S_VarMala2.png", positions_[2], {.depth = 2});
}

void MainScreen::buildButtons() {
    // Play drops in from above the top left with a spring, and pulses now and then.
    playButton_ = createSprite(this, "MS_play-button.png", {60, 1190 + offset_}, {.depth = 7});
    // This action and the next run at the same time: this one moves the position, the other
    // changes only scale and rotation, so they do not disturb each other.
    playButton_->runAction(act::elasticOut(act::jumpTo(0.8f, kPlayButtonPlace, 50, 1), 0.8f));
    playButton_->runAction(act::repeatForever(act::sequence(
        act::scaleTo(0.2f, 0.9f), act::scaleTo(0.2f, 1.1f), act::scaleTo(0.2f, 1.0f),
        act::rotateTo(0.2f, -5), act::rotateTo(0.2f, 5), act::rotateTo(0.2f, 0),
        act::delay(randomIn(5.0f, 8.0f)))));

    moreAppsButton_ = createSprite(this, "more-appss.png", {318, 82}, {.depth = 5});
    moreAppsButton_->runAction(act::repeatForever(randomSwing(5.0f, 1.0f, 1.0f)));

    rateUsButton_ = createSprite(this, "rate-us.png", {418, 82}, {.depth = 5});
    rateUsButton_->runAction(act::repeatForever(randomSwing(5.0f, 0.5f, 0.5f)));

    soundButton_ = createSprite(this, Music == 1 ? "Sound-On.png" : "Sound-OFF.png",
                                designCentre());
    soundButton_->setPosition(518, 82);
    soundButton_->setDepth(5);
    // The swing ends tilted, up to 40 degrees, so a last second turns the button upright before
    // the next round.
    soundButton_->runAction(act::repeatForever(
        act::sequence(randomSwing(40.0f, 0.2f, 0.8f), act::rotateTo(1.0f, 0))));
}

// The tests read touchPoint_, not the parameter, so it must be up to date before this runs. The
// first box that contains it wins, so one tap works at most one button.
void MainScreen::touchBegan(const Touch&) {
    if (playButton_->boundingBox().contains(touchPoint_)) {
        playSound("sparkle.mp3");
        HoldTouchOFF(2.0f);
        setParticle(this, playButton_->position(), false);
        background_->runAction(act::sequence(act::delay(0.5f), act::callFunc([] {
            goToLevelScreen(1.0f);
        })));
    } else if (moreAppsButton_->boundingBox().contains(touchPoint_)) {
        playSound("More apps.mp3");
        TapItem();
        TapEffect(moreAppsButton_);
        HoldTouchOFF(0.5f);
        BridgeClass::openURL();
    } else if (rateUsButton_->boundingBox().contains(touchPoint_)) {
        playSound("rate us.mp3");
        TapItem();
        TapEffect(rateUsButton_);
        HoldTouchOFF(0.5f);
        BridgeClass::openRateUs();
    } else if (soundButton_->boundingBox().contains(touchPoint_) && !soundSwitching_) {
        // Shown dimmed while it fades back in; taps wait for the fade to end.
        soundSwitching_ = true;
        soundButton_->setOpacity(254);
        // Only this callback clears soundSwitching_; stopping the button's actions before the half
        // second is up would leave the switch ignoring taps.
        soundButton_->runAction(act::sequence(act::fadeIn(0.5f),
                                              act::callFunc([this] { soundSwitching_ = false; })));
        TapItem();
        TapEffect(soundButton_);
        Audio& audio = Engine::current().audio();
        // Switching off sets only the music volume to zero and leaves the effects volume as it is.
        if (Music == 1) {
            Music = 0;
            soundButton_->setTexture("Sound-OFF.png");
            audio.setMusicVolume(0.0f);
        } else {
            Music = 1;
            soundButton_->setTexture("Sound-On.png");
            audio.setMusicVolume(1.0f);
            // Effects muted by an earlier trip to the background come back with the music.
            audio.setEffectsVolume(1.0f);
        }
    }
}
